#pragma once
// Where a new picture differs from the one on the target, worked out from
// the draws of both: a window then redraws only those parts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/soft_raster.h"

namespace engine::detail {

// One draw of a picture: a hash of everything it depends on (its source,
// placement, colour, blend and clip) and the pixels it may touch.
struct DrawRecord {
    std::uint64_t hash = 0;
    PixelRect bounds;
    PixelRect cover;  // pixels it paints opaque (empty: none known)
};

// Drops the draws that lie inside a later draw's cover: they are never seen,
// so a change of theirs changes no pixel (the stars of a border under an
// opaque result panel). Only the few largest covers are looked at.
void dropHidden(std::vector<DrawRecord>& records);

PixelRect unite(const PixelRect& a, const PixelRect& b);

// Rectangles, none overlapping another, outside of which `shown` and `next`
// give the same pixels: a pixel that no changed, added or removed draw
// touches sees the same draws in the same order. Draws are paired in order
// (the same draw at the same place in the list when both lists are of one
// length, else by their hashes); the parts are gathered into at most
// `maxParts` rectangles, so that far-apart changes (a few particles on each
// side of the screen) do not take the whole screen between them.
std::vector<PixelRect> changedParts(std::span<const DrawRecord> shown, std::span<const DrawRecord> next,
                                    std::size_t maxParts = 12);

}  // namespace engine::detail
