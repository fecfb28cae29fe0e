#pragma once
// The "+n" badges of the board's piece sprites, kept for the whole run: a
// stage's sprites wear them on and off for as long as the stage lasts, and
// the next stage's sprites wear them again instead of building the badge's
// layout anew each time a sprite wants its first one.

#include <cstddef>
#include <vector>

#include "view/ClearingEffects.h"

class CountBadgePool {
public:
    static CountBadgePool& instance();

    // A badge for a piece value and count above 1, shown as a fresh one is;
    // null for a count of 1 or less.
    engine::RefPtr<AddNumberLayer> take(int fruitType, int count);
    // Keeps a badge for the next take; one still hung somewhere is left there.
    void giveBack(engine::RefPtr<AddNumberLayer> badge);

    std::size_t idleCount() const { return idle_.size(); }

private:
    std::vector<engine::RefPtr<AddNumberLayer>> idle_;
};
