#pragma once
// What the stage-end flow hands to the win screen and the offers, and the
// grading of a win.

#include <map>

#include "board/FruitChessBox.h"
#include "data/Stage.h"

struct StageResultArgs {
    Stage stageInfoData;
    std::map<int, ItemTargetCount> HadGetItemTargets;
    int remainNumberOfTurns = 0;
};

struct WinGrade {
    int stars = 0;
    int score = 0;    // 100 x the figure before any move bonus
    int percent = 0;  // the figure shown, move bonus included
};

// Stars and score from the goals collected; a boss stage adds
// floor(movesLeft / totalTurns x 200) to the figure before grading it.
WinGrade gradeWin(const Stage& stage, const std::map<int, ItemTargetCount>& collected, int movesLeft,
                  int totalTurns);

// The collected goals in the form the star rule reads.
std::map<int, ItemTarget> collectedTargets(const std::map<int, ItemTargetCount>& collected);
