/*
 * Compares the draw hashes of each pass with those of the pass before, to find how many leading
 * draws stay the same and for how long. Once that run is steady, worthKeeping offers its length,
 * keep copies the pixels and copyInto hands parts of them back. noteSignature has to run first in
 * a pass, since the other steps rely on the hashes it stores and on its dropping a picture whose
 * draws have changed.
 */
#include "engine/under_picture.h"

#include <algorithm>

namespace engine::detail {
namespace {

// Passes the first draws must stay the same before they are kept: half a
// second, so that a moving picture does not have the whole frame drawn again
// for each new start of its changes.
constexpr std::size_t kSteadyPasses = 30;
// Fewer first draws than this are cheaper to draw again than to keep.
constexpr std::size_t kFewestDraws = 3;

}  // namespace

std::uint64_t UnderPicture::fold(std::span<const std::uint64_t> draws) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t d : draws) h = (h ^ d) * 0x100000001B3ull + (h >> 29);
    return h;
}

void UnderPicture::noteSignature(std::span<const DrawRecord> draws) {
    // Has to come before last_ is overwritten. Hashes 5 6 7 9 after 5 6 8 9 give 2: the equal 9
    // after the first difference does not count.
    const auto common = static_cast<std::size_t>(
        std::mismatch(draws.begin(), draws.end(), last_.begin(), last_.end(),
                      [](const DrawRecord& d, std::uint64_t hash) { return d.hash == hash; })
            .first -
        draws.begin());
    last_.resize(draws.size());
    std::transform(draws.begin(), draws.end(), last_.begin(), [](const DrawRecord& d) { return d.hash; });
    const std::span<const std::uint64_t> hashes(last_);
    const std::uint64_t hash = fold(hashes.first(common));
    // The count alone would not do: two passes can share as many leading draws and yet different
    // ones.
    if (common == steadyDraws_ && hash == steadyHash_) {
        ++steadyPasses_;
    } else {
        steadyDraws_ = common;
        steadyHash_ = hash;
        steadyPasses_ = 1;
    }
    held_ = 0;
    if (keptDraws_ == 0) return;
    if (keptDraws_ <= hashes.size() && fold(hashes.first(keptDraws_)) == keptHash_) held_ = keptDraws_;
    else drop();
}

std::size_t UnderPicture::worthKeeping() const {
    // When every draw matches, nothing is drawn on top and no copy is offered: with 10 draws, a
    // steady run of 8 gives 8, a steady run of 10 gives 0.
    const bool worth = held_ == 0 && steadyPasses_ >= kSteadyPasses && steadyDraws_ >= kFewestDraws &&
                       steadyDraws_ < last_.size();
    return worth ? steadyDraws_ : 0;
}

void UnderPicture::keep(const PixelTarget& target, std::size_t draws) {
    if (draws == 0 || draws > last_.size() || target.width <= 0 || target.height <= 0) return;
    width_ = target.width;
    height_ = target.height;
    // Rows are packed without the target's pitch, so row y starts at y * width_.
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        std::copy(row, row + width_, pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_);
    }
    keptDraws_ = held_ = draws;
    keptHash_ = fold(std::span(last_).first(draws));
}

void UnderPicture::copyInto(PixelTarget& target, const PixelRect& area) const {
    // After drop the kept size is 0 by 0, so the loop below does not run.
    const PixelRect a = intersect(intersect(area, {0, 0, width_, height_}), {0, 0, target.width, target.height});
    for (int y = a.y0; y < a.y1; ++y) {
        const std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
        std::copy(row + a.x0, row + a.x1, target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + a.x0);
    }
}

void UnderPicture::drop() {
    pixels_ = {};
    width_ = height_ = 0;
    keptDraws_ = held_ = 0;
}

}  // namespace engine::detail
