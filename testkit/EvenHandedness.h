#pragma once
// Whether the greedy player's valuation treats every kind of goal fairly:
// per kind, its win rates on the stages that set that kind against those of
// the simple player that goes for that kind first. A valuation that
// undervalues a kind shows as a greedy player that loses those stages more
// often than the simple one.

#include <vector>

#include "testkit/GoalProgress.h"

struct StageRates {
    int stage = 0;
    double greedy = 0, first = 0;  // win rates, 0..1
};

struct KindVerdict {
    GoalKind kind = GoalKind::Pieces;
    int stages = 0;
    double greedy = 0, first = 0;  // mean win rates over the stages
    double gap = 0;                // mean of greedy - first
    double gapError = 0;           // its standard error over the stages
    int behind = 0, ahead = 0;     // stages where the greedy trails or leads by more than kClearGap

    static constexpr double kClearGap = 0.10;
    static constexpr double kTolerance = 0.02;
    // Below by more than the tolerance, and by more than twice the error.
    bool systematicallyBelow() const { return gap < -kTolerance && gap + 2 * gapError < 0; }
};

KindVerdict judgeKind(GoalKind kind, const std::vector<StageRates>& rates);
