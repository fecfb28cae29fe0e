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
    std::size_t number = 0;  // its place among the draws of its pass, hidden ones counted
};

// Drops the draws that lie inside a later draw's cover: they are never seen,
// so a change of theirs changes no pixel (the stars of a border under an
// opaque result panel). Only the few largest covers are looked at.
// `hidden` gets a flag for each draw, by its place among the records given.
void dropHidden(std::vector<DrawRecord>& records, std::vector<std::uint8_t>& hidden);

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

// A part of a partial picture and the first draw that can show in it.
struct PartFrom {
    PixelRect area;
    std::size_t firstDraw = 0;  // a DrawRecord::number
};

// `parts` cut where a draw of `draws` paints a sizeable piece of one opaque:
// there the draws before it are never seen, and that piece is redrawn from
// it on (inside a result panel, only the panel and what lies on it).
std::vector<PartFrom> firstDrawsInParts(std::span<const PixelRect> parts, std::span<const DrawRecord> draws);

}  // namespace engine::detail
