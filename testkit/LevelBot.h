#pragma once
// A player for the headless stage, to measure how hard a stage is. Three
// policies: random legal swaps; greedy (the swap whose first clear does most
// for the goals, every kind of goal reckoned in goal pieces by GoalProgress.h);
// strong (each of the greedy's best few swaps played on copies of the stage
// through the real flow and followed by a few greedy swaps, with refills
// drawn afresh so it cannot see what will drop; the best on average taken,
// judged by the goal work left). Besides them, one simple player per kind of
// goal that goes for that kind first, then for goal pieces: the yardstick
// that the greedy's valuation treats every kind fairly. No props, no
// boosters. A play is reproducible from its seed.

#include <string>
#include <utility>
#include <vector>

#include "data/Stage.h"
#include "testkit/GoalProgress.h"
#include "testkit/HeadlessFlow.h"

enum class BotPolicy { Random, Greedy, Strong, PiecesFirst, FlowersFirst, EggsFirst, PailsFirst, DirtyFirst, BossFirst };

const char* policyName(BotPolicy p);
// The player that goes for `kind` first.
BotPolicy firstPolicy(GoalKind kind);

struct BotSettings {
    int strongCandidates = 5;  // greedy's best swaps the strong policy tries
    int strongSamples = 2;     // refills drawn for each
    int strongRollout = 2;     // greedy swaps played after each before judging
};

struct BotPlay {
    bool won = false;
    int movesLeft = 0;       // when the goals were met; 0 on a loss
    double goalShare = 0;    // of the goal units met, 0..1
    int moves = 0;           // swaps played
    int passes = 0;          // clearing passes over all swaps
};

// The share of the goal units gathered so far, 0..1 (on a boss stage, of its health).
double goalShare(const HeadlessStage& s);
bool goalsMet(const HeadlessStage& s);

// Swaps that clear something, each with the greedy's worth.
std::vector<std::pair<std::pair<int, int>, double>> rankedSwaps(HeadlessStage& s);

BotPlay playStage(const Stage& stage, BotPolicy policy, unsigned seed, const BotSettings& settings = {});
