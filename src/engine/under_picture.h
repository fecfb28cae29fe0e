#pragma once
// The picture that the first draws of a frame leave, kept while those draws
// stay the same from frame to frame: a partial redraw copies it under its
// parts instead of drawing them again (the background and the board under
// the sparkles of a border).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/picture_damage.h"
#include "engine/soft_raster.h"

namespace engine::detail {

class UnderPicture {
public:
    // After each signature pass: all of its draws in order, hidden ones too
    // (what a kept picture holds must not have changed even where it is
    // painted over now).
    void noteSignature(std::span<const DrawRecord> draws);

    // How many first draws of the latest pass the kept picture stands for (0: none).
    std::size_t heldDraws() const { return held_; }
    // How many first draws to keep the picture after now, when none is held
    // and the same first draws have come back pass after pass while later
    // ones changed (0: not now).
    std::size_t worthKeeping() const;

    // Keeps `target` as the picture of the latest pass's first `draws` draws.
    void keep(const PixelTarget& target, std::size_t draws);
    // Copies the kept picture's `area` into `target`.
    void copyInto(PixelTarget& target, const PixelRect& area) const;
    // Lets the kept picture go (the target's size or its mapping changed).
    void drop();

private:
    static std::uint64_t fold(std::span<const std::uint64_t> draws);

    std::vector<std::uint64_t> last_;  // the hashes of the draws of the pass before
    std::size_t steadyDraws_ = 0, steadyPasses_ = 0;
    std::uint64_t steadyHash_ = 0;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0, height_ = 0;
    std::size_t keptDraws_ = 0, held_ = 0;
    std::uint64_t keptHash_ = 0;
};

}  // namespace engine::detail
