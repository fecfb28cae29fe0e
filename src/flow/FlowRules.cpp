/*
 * Stateless arithmetic for the turn flow: each result depends on the arguments alone, so draws and
 * stage data come from the caller.
 */
#include "flow/FlowRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flow_rules {

int addBonus(int count, int n) {
    // With the cap at 10, 8 + 5 gives 10, while 12 + 5 stays 12 through the outer max.
    return std::max(count, std::min(count + n, kMaxPieceCount));
}

double heading(double sx, double sy, double dx, double dy) {
    const double ddx = dx - sx;
    const double ddy = dy - sy;
    if (ddy == 0) {
        if (ddx > 0) return 90;
        if (ddx < 0) return -90;
        return 180;
    }
    double a = std::atan(ddx / ddy) * 180.0 / std::numbers::pi;
    if (a == 0) return ddy > 0 ? 0 : 180;
    // atan gives opposite directions the same angle; a sign that disagrees with the x direction
    // means the other half turn. From (0,0) to (1,-1), -45 becomes 135.
    if ((a > 0 && dx < sx) || (a < 0 && dx > sx)) a += 180;
    return a;
}

std::optional<int> winPushCode(int stageId, int stars) {
    if (stars < 1) return std::nullopt;
    const int s = std::min(stars, 3);
    // Two stars give 6 up to stage 20 and 9 beyond it.
    return (stageId <= 20 ? 4 : 7) + s;
}

int lossPushCode(int stageId) { return stageId <= 20 ? 11 : 12; }

int coinsForDraw(int draw1to10) {
    if (draw1to10 < 3) return 1;
    if (draw1to10 < 7) return 3;
    return 5;
}

int bossProportion(int proportion, int movesLeft, int numberOfTurns) {
    if (numberOfTurns <= 0) return proportion;
    // 5 moves left of 20 add 50; the fraction is floored away.
    return proportion + static_cast<int>(std::floor(static_cast<double>(movesLeft) / numberOfTurns * 200.0));
}

}  // namespace flow_rules
