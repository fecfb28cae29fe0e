#pragma once
// Shared services: text lookup access, board list helpers, the star and
// score rule, the revival price, and music and effects that honour the
// player's sound settings.

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Stage.h"

namespace CommonUtils {

// --- Board list helpers -------------------------------------------------

// The board row of a cell index, 1 at the top: ceil(index / 8), so -7..0 give 0.
constexpr int getRowWithIndex(int index) {
    int q = index / 8;
    return (index % 8 > 0) ? q + 1 : q;
}

// The 1-based position of the first element equal to `value`, or nothing.
template <class T, class U>
std::optional<int> isExistIndexForTable(const std::vector<T>& list, const U& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return std::nullopt;
    return static_cast<int>(it - list.begin()) + 1;
}

// Appends `source` to `target`, then sorts `target` greatest first; duplicates stay.
template <class T>
void InsertTableSort(std::vector<T>& target, const std::vector<T>& source) {
    target.insert(target.end(), source.begin(), source.end());
    std::stable_sort(target.begin(), target.end(), std::greater<T>());
}

// --- Star and score rule ------------------------------------------------

struct StageSettlement {
    int stars = 0;
    int score = 0;    // percent x 100
    int percent = 0;  // floor(got / required x 100), may exceed 100
    std::array<int, 3> thresholds{};
};

// Stars for a percent: below s1 none, up to s2 one, up to s3 two, above three.
int starsForPercent(int percent, const std::array<int, 3>& thresholds);

// The stars, score and percent of a finished stage. `collected` maps a goal
// kind to what was gathered of it (its `amount`). A stage that requires
// nothing gives 3 stars, percent 100 and score 10000.
StageSettlement settleStageStarAndScore(const Stage& stage, const std::map<int, ItemTarget>& collected);
StageSettlement settleStageStarAndScore(const Stage& stage, const std::vector<ItemTarget>& collected);

// The gem price of the next revival after `revivalsMade` (9, 12, 15, 18,
// then 21); nothing for a negative count.
std::optional<int> ConsumeGoldsCount(int revivalsMade);

}  // namespace CommonUtils
