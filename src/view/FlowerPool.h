#pragma once
// The bloom overlays of flower cells, kept for the whole run: a flower stage
// puts one on a flower cell and flies it off when it blooms, and loading its
// layout each time cost more than the rest of its life.

#include <cstddef>

#include "view/BoardOverlays.h"
#include "view/KeptLayouts.h"

class FlowerPool {
public:
    static FlowerPool& instance();

    // An overlay looking and behaving as a freshly loaded one, not hung
    // anywhere. Past the kept number a fresh one is made that lives as long
    // as what holds it, as before.
    engine::RefPtr<FarmFlower> take();

    static constexpr std::size_t kMaxKept = 32;

private:
    KeptLayouts<FarmFlower, kMaxKept> kept_;
};
