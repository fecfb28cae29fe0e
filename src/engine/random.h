#pragma once
// The game's random source: PCG32 (O'Neill's PCG-XSH-RR, 64-bit state,
// 32-bit output) with our own range mapping, so a seed gives the same draws
// on every standard library.

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr std::uint64_t kDefaultStream = 721347520444481703ULL;

    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL, std::uint64_t stream = kDefaultStream) {
        setSeed(seed, stream);
    }
    // Reseeds; the stream picks one of 2^63 independent sequences.
    void setSeed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);
    std::uint32_t nextU32();
    // Uniform in [lo, hi], both included (unbiased, by rejection).
    // Swaps the bounds when hi < lo.
    std::int64_t nextInt(std::int64_t lo, std::int64_t hi);
    // Uniform in [0, 1).
    double nextDouble();

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1442695040888963407ULL;
};

// The shared generator (seeded once at start-up; tests seed it themselves).
Random& random();

}  // namespace engine
