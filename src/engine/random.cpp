/*
 * Steps a 64-bit linear congruential state and scrambles it into 32-bit outputs. The integer and
 * floating draws are built on nextU32, so the results depend on the order of calls as well as the
 * seed.
 */
#include "engine/random.h"

#include <utility>

namespace engine {

void Random::setSeed(std::uint64_t seed, std::uint64_t stream) {
    // The PCG reference seeding: step, add the seed, step.
    state_ = 0;
    // An odd increment gives the full 2^64 period; the shift drops the stream's top bit.
    increment_ = (stream << 1u) | 1u;
    nextU32();
    state_ += seed;
    nextU32();
}

std::uint32_t Random::nextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns rot = 0 into a shift by 0, as a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

std::int64_t Random::nextInt(std::int64_t lo, std::int64_t hi) {
    if (hi < lo) std::swap(lo, hi);
    std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    if (span == 0) return lo;
    // Draw 32 or 64 bits and reject the incomplete top bucket.
    if (span < 0xFFFFFFFFULL) {
        std::uint32_t range = static_cast<std::uint32_t>(span) + 1;
        // For range 6, 2^32 leaves 4 over: limit is 4294967291 and the top 4 values are redrawn. A
        // power of two rejects none.
        std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % range + 1) % range;
        std::uint32_t r;
        do { r = nextU32(); } while (r > limit);
        return lo + static_cast<std::int64_t>(r % range);
    }
    std::uint64_t r;
    // Here span + 1 would wrap to 0 and could not divide, and any 64-bit value fits.
    if (span == ~0ULL) {
        r = (static_cast<std::uint64_t>(nextU32()) << 32) | nextU32();
    } else {
        std::uint64_t range = span + 1;
        std::uint64_t limit = ~0ULL - (~0ULL % range + 1) % range;
        do { r = (static_cast<std::uint64_t>(nextU32()) << 32) | nextU32(); } while (r > limit);
        r %= range;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + r);
}

double Random::nextDouble() {
    // 53 random bits.
    std::uint64_t hi = nextU32() >> 5;   // 27 bits
    std::uint64_t lo = nextU32() >> 6;   // 26 bits
    return static_cast<double>((hi << 26) | lo) / 9007199254740992.0;
}

Random& random() {
    static Random r;
    return r;
}

}  // namespace engine
