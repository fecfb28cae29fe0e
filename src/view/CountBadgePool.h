#pragma once
// The "+n" badges of the board's piece sprites and their animated copies,
// kept for the whole run: a stage's sprites wear them on and off for as long
// as the stage lasts, the copies take one at each use, and the next stage's
// sprites wear them again, instead of building the badge's layout anew each
// time a sprite wants its first one or a copy one for its use.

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
    // Hangs a badge on `on` at `at` (z 5, `tag`); null for a count of 1 or
    // less. The badge comes back by itself once taken off (removeChildByTag).
    engine::Node* hang(engine::Node& on, int fruitType, int count, int tag, engine::Vec2 at);

    std::size_t idleCount() const { return idle_.size(); }

private:
    // Takes the hung badges that were taken off back among the idle ones.
    void collectTakenOff();

    std::vector<engine::RefPtr<AddNumberLayer>> idle_;
    std::vector<engine::RefPtr<AddNumberLayer>> hung_;
};
