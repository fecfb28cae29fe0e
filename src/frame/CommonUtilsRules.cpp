/*
 * Turns what was gathered in a stage into a percent, a score and stars, and prices revivals. Both
 * public overloads feed one template and differ only in how an entry yields its amount.
 */
#include <algorithm>
#include <cmath>

#include "frame/CommonUtils.h"

namespace CommonUtils {

namespace {
template <class Collected, class AmountOf>
StageSettlement settle(const Stage& stage, const Collected& collected, AmountOf amountOf) {
    double required = 0;
    for (const ItemTarget& t : stage.level.itemTargets) required += t.amount;
    double got = 0;
    // Kinds are not matched with goals: only the totals count, so 20 of one kind meets a goal of
    // 10 and 10.
    for (const auto& entry : collected) got += amountOf(entry);

    StageSettlement s;
    s.thresholds = stage.level.starlevel;
    // Leaves before the division below, which would have a zero divisor.
    if (required == 0) {
        s.stars = 3;
        s.percent = 100;
        s.score = 10000;
        return s;
    }
    // Quotient first, then the product, then the floor: 57 of 100 gives 56.
    double quotient = got / required;
    double product = quotient * 100;
    s.percent = static_cast<int>(std::floor(product));
    s.score = s.percent * 100;
    s.stars = starsForPercent(s.percent, s.thresholds);
    return s;
}
}  // namespace

// Expects ascending thresholds. With 60, 80, 100: 59 gives 0, 60 and 80 give 1, 81 and 100 give 2,
// 101 gives 3.
int starsForPercent(int percent, const std::array<int, 3>& thresholds) {
    if (percent < thresholds[0]) return 0;
    if (percent <= thresholds[1]) return 1;
    if (percent <= thresholds[2]) return 2;
    return 3;
}

StageSettlement settleStageStarAndScore(const Stage& stage, const std::map<int, ItemTarget>& collected) {
    return settle(stage, collected, [](const auto& entry) { return entry.second.amount; });
}

StageSettlement settleStageStarAndScore(const Stage& stage, const std::vector<ItemTarget>& collected) {
    return settle(stage, collected, [](const ItemTarget& t) { return t.amount; });
}

std::optional<int> ConsumeGoldsCount(int revivalsMade) {
    if (revivalsMade < 0) return std::nullopt;
    if (revivalsMade == 0) return 9;
    // The cap holds the price: 4 and 5 revivals both give 21.
    return 9 + 3 * std::min(revivalsMade, 4);
}

}  // namespace CommonUtils
