/*
 * Grades a finished stage: the collected counts are turned into the form the star rule reads, and
 * the shared settling rule gives stars, score and percent.
 */
#include "screens/StageResult.h"

#include "flow/FlowRules.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"

std::map<int, ItemTarget> collectedTargets(const std::map<int, ItemTargetCount>& collected) {
    std::map<int, ItemTarget> out;
    for (const auto& [type, got] : collected) out[type] = ItemTarget{type, got.amount};
    return out;
}

WinGrade gradeWin(const Stage& stage, const std::map<int, ItemTargetCount>& collected, int movesLeft,
                  int totalTurns) {
    const auto settled = CommonUtils::settleStageStarAndScore(stage, collectedTargets(collected));
    WinGrade grade{settled.stars, settled.score, settled.percent};
    if (stage.level.gameMode == Constants::FarmBossMode) {
        // The percent is replaced before the stars because they are graded from it again; the
        // score stays as settled, without the move bonus.
        grade.percent = flow_rules::bossProportion(settled.percent, movesLeft, totalTurns);
        grade.stars = CommonUtils::starsForPercent(grade.percent, stage.level.starlevel);
    }
    return grade;
}
