#pragma once
// The play screen's arithmetic: cell geometry, the goal percentage, stars,
// the mission bar's bands, the boar's health, the props bar's locks and its
// cool-down fraction, the goal banner's row. Pure, so tests pin it down.

#include <optional>
#include <vector>

#include <array>

#include "data/Stage.h"
#include "engine/geometry.h"

namespace StageRules {

struct ColumnRow {
    int column = 0;  // 1 = left
    int row = 0;     // 1 = bottom
};
// Cell 1 is (1, 8), 64 is (8, 1).
ColumnRow getXYByIndex(int index);
// Offsets of the neighbours on the board, from +8, -8, -1, +1 in that order.
std::vector<int> getUdlr(int index);
// The board-edge sides of a cell: entries 1..4 = -8 (top), +8 (bottom),
// +1 (right), -1 (left); absent where the cell is not on that edge.
struct Border {
    bool flag = false;
    std::optional<int> sides[4];
    std::vector<int> list() const;
};
Border getBorder(int index);

// floor(sum / total * 100); a zero total counts as 0.
int goalPercent(long long sum, long long total);
// 0..3 stars for a percentage against the level's three thresholds.
int starsFor(int percent, const std::array<int, 3>& starlevel);
// The mission bar's fill for a percentage: 50 at s1, 75 at s2, 100 at s3.
// A band of zero width counts as reached.
int barPercent(int percent, const std::array<int, 3>& starlevel);
// The boar's health: 100 - percent, never below 0.
int bossHealth(int percent);
// Idle pose for a health: "boss_1" above 68, "boss_2" to 35, "boss_3" from 34 down.
const char* bossPoseFor(int health);

// A props bar slot with unlock stage N is locked when the furthest stage is
// below N and the stage played is not N - 1.
bool isSlotLocked(int unlockStage, int furthestStage, int stageId);
// The fifth prop: 102 when the board has dirt or dirty pieces or the spawn
// table has a dirty piece, 206 when it spawns eggs (702, 712), else -1.
int chooseLastPropsType(bool boardHasDirt, const std::vector<SpawnableItem>& spawnable);
// The part of a refill already done, in percent; a zero refill time is full.
float coolDownPercent(double secondsLeft, double fullSeconds);

// The scale that keeps a label of unscaled width `width` within `maxWidth`,
// never above `baseScale`; an empty label keeps the base.
float fitScale(float baseScale, float width, float maxWidth);

// Centres of the goal banner's icons on a layer of width w, height h.
std::vector<engine::Point> goalRowPositions(int n, float w, float h);

}  // namespace StageRules
