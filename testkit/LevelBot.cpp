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
    }
    return "?";
}

namespace {

constexpr int kMoveLimit = 200;  // no stage has this many moves

int cleanKind(int v) { return v >= 7 && v <= 12 ? v - 6 : v; }

bool isGoal(const FruitChessBox& b, int type) {
    return std::find(b.tmpTargetList.begin(), b.tmpTargetList.end(), type) != b.tmpTargetList.end();
}

// How far the stage's goals still are: the units still missing.
double unitsMissing(const HeadlessStage& s) {
    double missing = 0;
    for (const auto& t : s.board.stageInfoData.level.itemTargets) {
        if (t.amount <= 0) continue;
        auto it = s.board.cb_HadGetItemTargets.find(t.type);
        const int got = it == s.board.cb_HadGetItemTargets.end() ? 0 : it->second.amount;
        missing += std::max(0, t.amount - got);
    }
    return missing;
}

std::vector<int> neighbours(int cell) {
    std::vector<int> out;
    const int r = (cell - 1) / 8, c = (cell - 1) % 8;
    if (r > 0) out.push_back(cell - 8);
    if (r < 7) out.push_back(cell + 8);
    if (c > 0) out.push_back(cell - 1);
    if (c < 7) out.push_back(cell + 1);
    return out;
}

// What one swap's first clear does for the goals: goal pieces by their
// worth, specials made, obstacles hit next to the clear.
double swapWorth(const FruitChessBox& b, const MatchCheckResult& result) {
    const bool chickGoal = isGoal(b, Constants::chicken) || isGoal(b, Constants::dinosaur);
    const bool berryGoal = isGoal(b, 6);
    std::set<int> cells;
    double worth = 0;
    for (const auto& g : result.groups) {
        cells.insert(g.array.begin(), g.array.end());
        cells.insert(g.cross.begin(), g.cross.end());
        if (g.ftype == MatchGroup::kFive) worth += 30;
        else if (g.ftype == MatchGroup::kCross) worth += 18;
        else if (g.ftype == MatchGroup::kFourOrMore) worth += 12;
        if (g.isEgg) worth += chickGoal ? 40 : 2;
    }
    std::set<int> hit;
    for (int c : cells) {
        const auto& cell = b.cb_cgArray[c];
        const int v = cell.item.cg_value;
        if (isGoal(b, cleanKind(v))) worth += 10.0 * std::max(1, cell.item.getGoodsCount());
        else worth += 1;
        if (cell.isIced()) worth += 4;
        worth += 0.3 * ((c - 1) / 8);  // low clears stir more of the board
        for (int n : neighbours(c)) hit.insert(n);
    }
    for (int n : hit) {
        if (cells.count(n)) continue;
        const int v = b.cb_cgArray[n].item.cg_value;
        if (v == Constants::GOODSTYPE_FLOWERS) worth += isGoal(b, Constants::GOODSTYPE_FLOWERS) ? 9 : 1;
        else if (v == Constants::GOODSTYPE_PAIL) worth += berryGoal ? 7 : 1;
    }
    return worth;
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

// A copy of the stage as it stands: the same seed and the same swaps.
std::unique_ptr<HeadlessStage> replay(const Stage& stage, unsigned seed, const std::vector<std::pair<int, int>>& history) {
    auto copy = std::make_unique<HeadlessStage>(stage, seed);
    for (const auto& [a, b] : history) copy->play(a, b);
    return copy;
}

// The strong policy's view of a position after a swap: goal units still
// missing weigh most, then what the best next swap would do.
double positionValue(HeadlessStage& s) {
    if (goalsMet(s)) return 1e6 + 1000.0 * s.board.cb_remainNumberOfTurns;
    const auto next = rankedSwaps(s);
    return -10.0 * unitsMissing(s) + (next.empty() ? -50.0 : 0.5 * next.front().second);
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
            copy->board.random = &copy->random;
        }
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
    if (need <= 0) return 1;
    return std::clamp(1.0 - unitsMissing(s) / need, 0.0, 1.0);
}

bool goalsMet(const HeadlessStage& s) { return s.flow->checkFinishMission(); }

std::vector<std::pair<std::pair<int, int>, double>> rankedSwaps(HeadlessStage& s) {
    std::vector<std::pair<std::pair<int, int>, double>> out;
    forEachClearingSwap(s.board, [&](int a, int b, const MatchCheckResult* clear) {
        out.push_back({{a, b}, clear ? swapWorth(s.board, *clear) : 60});
    });
    std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    return out;
}

BotPlay playStage(const Stage& stage, BotPolicy policy, unsigned seed, const BotSettings& settings) {
    BotPlay play;
    HeadlessStage s(stage, seed);
    engine::Random choices(seed * 2654435761u + 7u);
    std::vector<std::pair<int, int>> history;
    while (!s.over() && play.moves < kMoveLimit) {
        if (goalsMet(s)) break;
        std::pair<int, int> swap;
        switch (policy) {
            case BotPolicy::Random: swap = pickRandom(s, choices); break;
            case BotPolicy::Greedy: swap = pickGreedy(s); break;
            case BotPolicy::Strong: swap = pickStrong(stage, seed, history, s, settings); break;
        }
        if (swap.first == 0) break;  // no swap clears: the board waits for its shuffle
        const int before = s.board.cb_remainNumberOfTurns;
        s.play(swap.first, swap.second);
        history.push_back(swap);
        ++play.moves;
        if (s.board.cb_remainNumberOfTurns == before && !goalsMet(s)) break;  // the swap did not take
    }
    play.passes = s.ports.passes;
    if (goalsMet(s)) {
        play.won = true;
        play.movesLeft = s.board.cb_remainNumberOfTurns;
    }
    play.goalShare = goalShare(s);
    return play;
}
