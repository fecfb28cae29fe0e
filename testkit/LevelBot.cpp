/*
 * Plays whole stages by a chosen policy and reports how they went. playStage asks a picker for a
 * swap, plays it on its HeadlessStage and records it, until the goals are met, the stage is over
 * or no swap is left. The pickers return a pair of cells, with {0, 0} for no swap, which works
 * because cells start at 1. Greedy takes the top of rankedSwaps, while the strong policy rebuilds
 * the stage from its seed and swap history to try the best few out.
 */
#include "testkit/LevelBot.h"

#include <algorithm>
#include <memory>
#include <set>

#include "board/FriuteEliminate.h"
#include "engine/random.h"
#include "frame/Constants.h"

const char* policyName(BotPolicy p) {
    switch (p) {
        case BotPolicy::Random: return "random";
        case BotPolicy::Greedy: return "greedy";
        case BotPolicy::Strong: return "strong";
        case BotPolicy::PiecesFirst: return "pieces-first";
        case BotPolicy::FlowersFirst: return "flowers-first";
        case BotPolicy::EggsFirst: return "eggs-first";
        case BotPolicy::PailsFirst: return "pails-first";
        case BotPolicy::DirtyFirst: return "dirty-first";
        case BotPolicy::BossFirst: return "boss-first";
    }
    return "?";
}

// PiecesFirst and BossFirst both take the default case in firstWorth, so they choose alike; on a
// boss stage the pieces they count are its damage.
BotPolicy firstPolicy(GoalKind kind) {
    switch (kind) {
        case GoalKind::Pieces: return BotPolicy::PiecesFirst;
        case GoalKind::Flowers: return BotPolicy::FlowersFirst;
        case GoalKind::Eggs: return BotPolicy::EggsFirst;
        case GoalKind::Pails: return BotPolicy::PailsFirst;
        case GoalKind::Dirty: return BotPolicy::DirtyFirst;
        case GoalKind::Boss: return BotPolicy::BossFirst;
    }
    return BotPolicy::PiecesFirst;
}

namespace {

constexpr int kMoveLimit = 200;  // no stage has this many moves
constexpr double kPointsPerPiece = 10;

// What one swap's first clear does: the goal work it does, then specials
// made, ice broken and low clears, which stir more of the board.
double swapWorth(const FruitChessBox& b, const MatchCheckResult& result, int from, int to) {
    const ClearOutcome outcome = clearOutcome(b, result, from, to);
    // Three goal pieces cleared in the bottom row, cells 57 to 59, come to 30 + 3 + 0.3 * 7 * 3 =
    // 39.3 with no specials or ice.
    double worth = kPointsPerPiece * clearWorth(b, outcome).total() + outcome.cells;
    std::set<int> cells;
    for (const auto& g : result.groups) {
        cells.insert(g.array.begin(), g.array.end());
        cells.insert(g.cross.begin(), g.cross.end());
        if (g.ftype == MatchGroup::kFive) worth += 30;
        else if (g.ftype == MatchGroup::kCross) worth += 18;
        else if (g.ftype == MatchGroup::kFourOrMore) worth += 12;
    }
    // The set keeps a cell shared between groups from earning its ice and depth points twice;
    // depth runs from 0 in the top row to 2.1 in the bottom one.
    for (int c : cells) {
        if (b.cb_cgArray[c].isIced()) worth += 4;
        worth += 0.3 * ((c - 1) / 8);
    }
    return worth;
}

// The simple player's measure of a clear: its kind's work first, then goal
// pieces, then cells.
double firstWorth(BotPolicy policy, const FruitChessBox& b, const MatchCheckResult& result, int from, int to) {
    const ClearOutcome outcome = clearOutcome(b, result, from, to);
    const ClearWorth w = clearWorth(b, outcome);
    double first = 0;
    switch (policy) {
        case BotPolicy::FlowersFirst: first = w.flowers; break;
        case BotPolicy::EggsFirst: first = w.eggs; break;
        case BotPolicy::PailsFirst: first = w.pails; break;
        case BotPolicy::DirtyFirst: first = outcome.dirtyCleared; break;
        default: first = w.pieces; break;
    }
    // With flowers first, flower work of 3, 3 goal pieces and 4 cells give 30000 + 300 + 4 =
    // 30304.
    return 1e4 * first + 100 * w.pieces + outcome.cells;
}

std::pair<int, int> pickRandom(HeadlessStage& s, engine::Random& rng) {
    const auto moves = s.scoredMoves();
    if (moves.empty()) return {0, 0};
    return moves[static_cast<std::size_t>(rng.nextInt(0, static_cast<std::int64_t>(moves.size()) - 1))].first;
}

std::pair<int, int> pickGreedy(HeadlessStage& s) {
    const auto ranked = rankedSwaps(s);
    return ranked.empty() ? std::pair<int, int>{0, 0} : ranked.front().first;
}

std::pair<int, int> pickFirst(HeadlessStage& s, BotPolicy policy) {
    std::pair<int, int> best{0, 0};
    double bestWorth = -1;
    forEachClearingSwap(s.board, [&](int a, int b, const MatchCheckResult* clear) {
        // A bomb's 0 still beats the starting -1, so a bomb is played when no clear is on offer.
        const double worth = clear ? firstWorth(policy, s.board, *clear, a, b) : 0;
        if (worth > bestWorth) {
            bestWorth = worth;
            best = {a, b};
        }
    });
    return best;
}

// A copy of the stage as it stands: the same seed and the same swaps.
std::unique_ptr<HeadlessStage> replay(const Stage& stage, unsigned seed, const std::vector<std::pair<int, int>>& history) {
    // Rebuilt by playing from the start, so it matches only if history holds each swap made so
    // far, in order, and the seed is the live stage's. The cost grows with the history, for each
    // candidate and sample.
    auto copy = std::make_unique<HeadlessStage>(stage, seed);
    for (const auto& [a, b] : history) copy->play(a, b);
    return copy;
}

// The strong policy's view of a position after a swap: the goal work left
// weighs most, then what the best next swap would do.
double positionValue(HeadlessStage& s) {
    if (goalsMet(s)) return 1e6 + 1000.0 * s.board.cb_remainNumberOfTurns;
    const auto next = rankedSwaps(s);
    // With 12 pieces of work left and a best next swap worth 40 this is -120 + 20 = -100; with no
    // swap left it is -170. Met goals score above 1e6 instead, more with moves to spare.
    return -kPointsPerPiece * workLeft(s.board) + (next.empty() ? -50.0 : 0.5 * next.front().second);
}

std::pair<int, int> pickStrong(const Stage& stage, unsigned seed, const std::vector<std::pair<int, int>>& history,
                               HeadlessStage& now, const BotSettings& settings) {
    auto ranked = rankedSwaps(now);
    if (ranked.empty()) return {0, 0};
    if (ranked.size() == 1) return ranked.front().first;
    const std::size_t tried = std::min<std::size_t>(ranked.size(), static_cast<std::size_t>(settings.strongCandidates));
    double best = -1e18;
    std::pair<int, int> choice = ranked.front().first;
    for (std::size_t k = 0; k < tried; ++k) {
        double total = 0;
        for (int sample = 0; sample < settings.strongSamples; ++sample) {
            auto copy = replay(stage, seed, history);
            // The seed depends on the sample but not on the candidate k, so all candidates are
            // judged on the same set of seeds. It is put in after the replay, which needs the
            // stage's own draws.
            SeededFlowRandom fresh(seed * 7919u + static_cast<unsigned>(history.size()) * 131u +
                                   static_cast<unsigned>(sample) * 17u + 1u);
            copy->board.random = &fresh;
            copy->play(ranked[k].first.first, ranked[k].first.second);
            for (int d = 0; d < settings.strongRollout && !copy->over() && !goalsMet(*copy); ++d) {
                const auto next = pickGreedy(*copy);
                if (next.first == 0) break;
                copy->play(next.first, next.second);
            }
            total += positionValue(*copy);
            // fresh is destroyed before copy, so the board must not be left pointing at it.
            copy->board.random = &copy->random;
        }
        // Candidates get equal numbers of samples, so sums compare like averages; a tie keeps the
        // higher ranked swap.
        if (total > best) {
            best = total;
            choice = ranked[k].first;
        }
    }
    return choice;
}

}  // namespace

double goalShare(const HeadlessStage& s) {
    double need = 0;
    for (const auto& t : s.board.stageInfoData.level.itemTargets) need += std::max(0, t.amount);
    // A stage without goal amounts counts as done, which also avoids dividing by zero. With 50
    // units needed and 10 missing the share is 0.8.
    if (need <= 0) return 1;
    return std::clamp(1.0 - unitsMissing(s.board) / need, 0.0, 1.0);
}

bool goalsMet(const HeadlessStage& s) { return s.flow->checkFinishMission(); }

std::vector<std::pair<std::pair<int, int>, double>> rankedSwaps(HeadlessStage& s) {
    std::vector<std::pair<std::pair<int, int>, double>> out;
    forEachClearingSwap(s.board, [&](int a, int b, const MatchCheckResult* clear) {
        // swapWorth must run inside the visit, while the swap is still on the board. A bomb has no
        // clear to measure and gets a flat 60.
        out.push_back({{a, b}, clear ? swapWorth(s.board, *clear, a, b) : 60});
    });
    // Stable, so equal swaps keep their board order and a seed gives the same choice each time.
    std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    return out;
}

BotPlay playStage(const Stage& stage, BotPolicy policy, unsigned seed, const BotSettings& settings) {
    BotPlay play;
    HeadlessStage s(stage, seed);
    // Separate from the stage's generator, so random choices do not use up the board's draws.
    engine::Random choices(seed * 2654435761u + 7u);
    std::vector<std::pair<int, int>> history;
    while (!s.over() && play.moves < kMoveLimit) {
        if (goalsMet(s)) break;
        std::pair<int, int> swap;
        switch (policy) {
            case BotPolicy::Random: swap = pickRandom(s, choices); break;
            case BotPolicy::Greedy: swap = pickGreedy(s); break;
            case BotPolicy::Strong: swap = pickStrong(stage, seed, history, s, settings); break;
            default: swap = pickFirst(s, policy); break;
        }
        if (swap.first == 0) break;  // no swap clears: the board waits for its shuffle
        const int before = s.board.cb_remainNumberOfTurns;
        s.play(swap.first, swap.second);
        history.push_back(swap);
        ++play.moves;
        // Without this, a policy that picks the same swap again would repeat it until kMoveLimit.
        if (s.board.cb_remainNumberOfTurns == before && !goalsMet(s)) break;  // the swap did not take
    }
    play.passes = s.ports.passes;
    // Tested again after the loop, since the last move can meet the goals and end the stage at
    // once.
    if (goalsMet(s)) {
        play.won = true;
        play.movesLeft = s.board.cb_remainNumberOfTurns;
    }
    play.goalShare = goalShare(s);
    return play;
}
