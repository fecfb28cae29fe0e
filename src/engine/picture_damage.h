#pragma once
// Where a new picture differs from the one on the target, worked out from
// the draws of both: a window then redraws only that part.

#include <cstdint>
#include <span>

#include "engine/soft_raster.h"

namespace engine::detail {

// One draw of a picture: a hash of everything it depends on (its source,
// placement, colour, blend and clip) and the pixels it may touch.
struct DrawRecord {
    std::uint64_t hash = 0;
    PixelRect bounds;
};

PixelRect unite(const PixelRect& a, const PixelRect& b);

// The smallest rectangle outside of which `shown` and `next` give the same
// pixels. Draws outside it are the same draws in the same order; within the
// differing run, draws are compared place by place when both runs are of
// one length, and taken whole otherwise.
PixelRect changedArea(std::span<const DrawRecord> shown, std::span<const DrawRecord> next);

}  // namespace engine::detail
