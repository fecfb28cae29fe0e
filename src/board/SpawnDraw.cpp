/*
 * Draws piece types by weight: a random number is looked up in a table of running sums. On top of
 * that, FruitProbabilityValue redraws until it meets an item below its cap and counts it at once,
 * while the patch draw ignores caps and leaves the counting to ConfrimFruitProbability. Both work
 * on the amounts in cb_HadSpawnableItem, which the caps are checked against.
 */
#include "board/SpawnDraw.h"

#include <algorithm>
#include <stdexcept>

#include "board/FlowClock.h"
#include "board/FruitChessBox.h"

int spawnPickPosition(const std::vector<int>& areaLevel, int maxWeight, FlowRandom& random) {
    const int w = random.uniform(1, maxWeight);
    // With weights 3, 0, 2 the sums are 3, 3, 5: w = 3 gives position 0 and w = 4 gives 2.
    // Position 1 never comes up, because lower_bound stops at the first of equal sums.
    auto it = std::lower_bound(areaLevel.begin(), areaLevel.end(), w);
    return static_cast<int>(it - areaLevel.begin());
}

void requireSpawnableWeights(const std::vector<SpawnableItem>& items) {
    bool positive = false;
    for (const auto& item : items) {
        if (item.weight < 0) throw std::invalid_argument("spawnableItems: negative weight");
        positive = positive || item.weight > 0;
    }
    if (!positive) throw std::invalid_argument("spawnableItems: no item with a positive weight");
}

int FruitChessBox::weightedPick() {
    if (maxWeight <= 0 || cb_areaLevel.empty() || !random)
        throw std::logic_error("spawn draw without a spawn table");
    return spawnPickPosition(cb_areaLevel, maxWeight, *random);
}

std::pair<int, int> FruitChessBox::FruitProbabilityValueForPatch() {
    const int k = weightedPick();
    return {cb_HadSpawnableItem[k].type, k + 1};
}

// Takes the 1-based k that FruitProbabilityValueForPatch returned; a k outside the table, 0
// included, changes nothing.
void FruitChessBox::ConfrimFruitProbability(int k) {
    if (k >= 1 && k <= static_cast<int>(cb_HadSpawnableItem.size())) ++cb_HadSpawnableItem[k - 1].amount;
}

int FruitChessBox::FruitProbabilityValue() {
    const auto& items = stageInfoData.level.spawnableItems;
    // A cap of 0 or less means no limit, and this method leaves such items uncounted.
    auto capOf = [&](int k) { return k < static_cast<int>(items.size()) ? items[k].maxOnBoard : 0; };
    auto available = [&](int k) { return capOf(k) <= 0 || cb_HadSpawnableItem[k].amount < capOf(k); };
    bool anyAvailable = false;
    for (int k = 0; k < static_cast<int>(cb_HadSpawnableItem.size()); ++k)
        if (k < static_cast<int>(items.size()) && items[k].weight > 0 && available(k)) anyAvailable = true;
    if (!anyAvailable) {
        // Every item is at its cap: the board still needs a piece, so the
        // caps give way and the pick is not counted.
        return cb_HadSpawnableItem[weightedPick()].type;
    }
    // Redrawing after a capped pick keeps the remaining items in proportion to their weights.
    for (int tries = 0; tries < kSpawnRedrawLimit; ++tries) {
        const int k = weightedPick();
        if (capOf(k) <= 0) return cb_HadSpawnableItem[k].type;
        if (cb_HadSpawnableItem[k].amount < capOf(k)) {
            ++cb_HadSpawnableItem[k].amount;
            return cb_HadSpawnableItem[k].type;
        }
    }
    // Astronomically unlikely; take the first item still available.
    for (int k = 0; k < static_cast<int>(cb_HadSpawnableItem.size()); ++k) {
        if (items[k].weight > 0 && available(k)) {
            if (capOf(k) > 0) ++cb_HadSpawnableItem[k].amount;
            return cb_HadSpawnableItem[k].type;
        }
    }
    return cb_HadSpawnableItem[weightedPick()].type;
}
