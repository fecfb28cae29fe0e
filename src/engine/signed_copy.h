#pragma once
// What a copy's signing works out, kept by the node that makes the copy: a
// copy whose inputs are the same as at its last signing, byte for byte,
// takes its hash, bounds and cover again instead of working them out anew
// (most copies of a still screen). Keyed by the inputs themselves, so no
// setter has to say that it changed something.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/geometry.h"
#include "engine/soft_raster.h"

namespace engine {

namespace detail {

// Whether two objects of N bytes (a multiple of 8) are the same, a word at a
// time without branches: a library memcmp call would cost what it saves.
template <std::size_t N>
bool sameBytes(const void* a, const void* b) {
    static_assert(N % 8 == 0);
    std::uint64_t diff = 0;
    for (std::size_t at = 0; at < N; at += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, static_cast<const char*>(a) + at, 8);
        std::memcpy(&y, static_cast<const char*>(b) + at, 8);
        diff |= x ^ y;
    }
    return diff == 0;
}

// Everything a copy's record is made from, signed as one block.
struct CopyInputs {
    std::uint64_t texture = 0;
    Rect src, dst;
    AffineTransform transform;
    Color4B color;
    std::uint32_t kindAndBlend = 0;
    PixelRect clip;

    bool sameAs(const CopyInputs& o) const { return sameBytes<sizeof(CopyInputs)>(this, &o); }
};
// Compared and signed as bytes: no padding may hide between the fields.
static_assert(sizeof(CopyInputs) == 8 + 2 * sizeof(Rect) + sizeof(AffineTransform) + 4 + 4 + sizeof(PixelRect));

// What the signing of a copy works out from its inputs and its renderer.
struct CopyWork {
    std::uint64_t hash = 0;
    AffineTransform toPixels;
    PixelRect reach;  // the pixels it may touch
    PixelRect cover;  // the pixels it paints opaque, before the clip
    // The cover was looked up in the texture's pixels, which a texture can let go of.
    bool coverFromPixels = false;

    bool sameAs(const CopyWork& o) const {
        return hash == o.hash && std::memcmp(&toPixels, &o.toPixels, sizeof(toPixels)) == 0 &&
               std::memcmp(&reach, &o.reach, sizeof(reach)) == 0 &&
               std::memcmp(&cover, &o.cover, sizeof(cover)) == 0 && coverFromPixels == o.coverFromPixels;
    }
};

}  // namespace detail

// Held by a node for each copy it draws; only the renderer reads or writes it.
class SignedCopy {
private:
    friend class Renderer;
    detail::CopyInputs inputs;
    detail::CopyWork work;
    // The renderer and letterbox it was worked out for (0: nothing kept).
    std::uint64_t stamp = 0;
};

}  // namespace engine
