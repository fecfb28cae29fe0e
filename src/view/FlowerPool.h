#pragma once
// The bloom overlays of flower cells, kept for the whole run: a flower stage
// puts one on a flower cell and flies it off when it blooms, and loading its
// layout each time cost more than the rest of its life. A kept overlay is
// worn again only once nothing but the pool holds it and it hangs nowhere,
// so one still flying or still on its cell is never handed out twice.

#include <cstddef>
#include <vector>

#include "view/BoardOverlays.h"

class FlowerPool {
public:
    static FlowerPool& instance();

    // An overlay looking and behaving as a freshly loaded one, not hung
    // anywhere. Past the kept number a fresh one is made that lives as long
    // as what holds it, as before.
    engine::RefPtr<FarmFlower> take();

    static constexpr std::size_t kMaxKept = 32;

private:
    std::vector<engine::RefPtr<FarmFlower>> kept_;
};
