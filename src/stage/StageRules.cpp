/*
 * Holds the stage screen's calculations as functions that depend only on their arguments and the
 * board's index helpers. Cell functions answer with index offsets, so a result can be added to a
 * cell number. The progress functions build on one percentage: goalPercent yields it, and
 * starsFor, barPercent and bossHealth read it. The star thresholds must be in ascending order.
 */
#include "stage/StageRules.h"

#include <cmath>

#include "board/CellIndex.h"
#include "board/CustomGoodsSprite.h"
#include "frame/Constants.h"

namespace StageRules {

ColumnRow getXYByIndex(int index) {
    return {CellIndex::columnOf(index), CellIndex::rowFromBottom(index)};
}

// The top left cell, 1, gives {8, 1}.
std::vector<int> getUdlr(int index) {
    std::vector<int> out;
    if (!CellIndex::onBottomEdge(index)) out.push_back(CellIndex::kDown);
    if (!CellIndex::onTopEdge(index)) out.push_back(CellIndex::kUp);
    if (!CellIndex::onLeftEdge(index)) out.push_back(CellIndex::kLeft);
    if (!CellIndex::onRightEdge(index)) out.push_back(CellIndex::kRight);
    return out;
}

std::vector<int> Border::list() const {
    std::vector<int> out;
    for (const auto& s : sides)
        if (s) out.push_back(*s);
    return out;
}

// Each side has a fixed slot, so a caller can test one directly, while list packs those present:
// cell 1 gives {-8, -1}.
Border getBorder(int index) {
    Border b;
    if (CellIndex::onTopEdge(index)) b.sides[0] = CellIndex::kUp;
    if (CellIndex::onBottomEdge(index)) b.sides[1] = CellIndex::kDown;
    if (CellIndex::onRightEdge(index)) b.sides[2] = CellIndex::kRight;
    if (CellIndex::onLeftEdge(index)) b.sides[3] = CellIndex::kLeft;
    for (const auto& s : b.sides) b.flag = b.flag || s.has_value();
    return b;
}

// Rounds down, so 199 of 200 is 99 and not yet complete. The result isn't capped and passes 100
// when sum exceeds total.
int goalPercent(long long sum, long long total) {
    if (total <= 0) return 0;
    return static_cast<int>(std::floor(static_cast<double>(sum) / static_cast<double>(total) * 100.0));
}

// The first threshold is met by reaching it, the others only by passing them: with {30, 60, 90},
// 60 gives 1 star and 61 gives 2.
int starsFor(int p, const std::array<int, 3>& s) {
    if (p < s[0]) return 0;
    if (p <= s[1]) return 1;
    if (p <= s[2]) return 2;
    return 3;
}

namespace {
// floor(part / width * span), a band of zero width being already full.
int band(double part, double width, int span) {
    if (width <= 0) return span;
    return static_cast<int>(std::floor(part / width * span));
}
}  // namespace

// With {30, 60, 90}, 45 is halfway through the second band: 50 + floor(12.5) = 62. If s[0] is 0, a
// q of 0 already gives 50.
int barPercent(int q, const std::array<int, 3>& s) {
    if (q <= s[0]) return band(q, s[0], 50);
    if (q <= s[1]) return 50 + band(q - s[0], s[1] - s[0], 25);
    if (q <= s[2]) return 75 + band(q - s[1], s[2] - s[1], 25);
    return 100;
}

int bossHealth(int percent) { return percent >= 100 ? 0 : 100 - percent; }

const char* bossPoseFor(int h) {
    if (h <= 34) return "boss_3";
    if (h <= 68) return "boss_2";
    return "boss_1";
}

bool isSlotLocked(int unlockStage, int furthestStage, int stageId) {
    // The stage just before the unlock stage has the slot open: with unlock stage 12 and furthest
    // stage 11, it is open in stage 11 but locked in stage 5.
    return furthestStage < unlockStage && stageId != unlockStage - 1;
}

int chooseLastPropsType(bool boardHasDirt, const std::vector<SpawnableItem>& spawnable) {
    if (boardHasDirt) return Constants::PropsNameCleanFruit;
    bool egg = false;
    for (const auto& item : spawnable) {
        if (isDirtyFruitCode(item.type)) return Constants::PropsNameCleanFruit;
        // An egg is only noted, since a dirty piece later in the table takes precedence.
        if (item.type == Constants::chickenEgg || item.type == Constants::dinosaurGrassEgg) egg = true;
    }
    return egg ? Constants::PropsNameEvoluation : -1;
}

float coolDownPercent(double left, double full) {
    if (full <= 0) return 100;
    // 30 s left of 120 gives 75; the clamp covers a remaining time above full or below zero.
    const double p = (full - left) / full * 100.0;
    return static_cast<float>(p < 0 ? 0 : p > 100 ? 100 : p);
}

float fitScale(float baseScale, float width, float maxWidth) {
    if (width <= 0 || width * baseScale <= maxWidth) return baseScale;
    return maxWidth / width;
}

// Spaces icons 80 wide evenly about the middle. For n = 3, w = 640, h = 200 the gap is 140 and the
// centres are x = 100, 320, 540 at y = 100.
std::vector<engine::Point> goalRowPositions(int n, float w, float h) {
    std::vector<engine::Point> out;
    if (n <= 0) return out;
    const float g = (w - 80) / static_cast<float>(n + 1);
    const float y = 40 + (h - 80) / 2;
    const float x1 = 40 + (w - static_cast<float>(n) * 80 - static_cast<float>(n - 1) * g) / 2;
    for (int k = 0; k < n; ++k) out.push_back({x1 + static_cast<float>(k) * (g + 80), y});
    return out;
}

}  // namespace StageRules
