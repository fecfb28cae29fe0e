/*
 * Runs a stage on the virtual clock: what would be an animation becomes a delay, and its end
 * callback carries the turn on. HeadlessStage ties a board, a flow, the ports and a seeded random
 * source together, and play() drags a piece, then runs the clock until it settles. The free
 * functions try swaps in place on the live board, hand those that clear to a visitor and then undo
 * them, so the pickers built on them need no copy of the board.
 */
#include "testkit/HeadlessFlow.h"

#include <algorithm>
#include <set>

#include "board/FriuteEliminate.h"
#include "board/SwapRules.h"

// The actions run at once, in step order, before this returns. Only onEnd waits, 0.1 s a step, so
// three steps end after 0.3 s.
void HeadlessFlowPorts::playTimeLine(EffectTimeLine t, std::function<void()> onEnd) {
    ++passes;
    for (const auto& s : t.steps)
        for (const auto& e : s.entries)
            if (e.action) e.action();
    later(0.1 * static_cast<double>(t.steps.size()), std::move(onEnd));
}

void HeadlessFlowPorts::GainFruitAnimation(std::function<void()> onDone) {
    // Integer division gives 0.3 s for up to 9 queued units and 0.6 s for 10 to 14.
    later(0.3 * std::max(1, queued / 5), std::move(onDone));
}

void HeadlessFlowPorts::AddPailSp(int cell, int prevStatus, int, double, double) {
    // The first report of a cell just registers its pail; each later one marks a spill for
    // PailAnimation to use up.
    auto [it, first] = pails_.try_emplace(cell);
    it->second.prevStatus = prevStatus;
    it->second.spilled = !first;
}

// A spilled pail sends a jet to each target chosen for it; a jet turns the
// piece it aimed at into a blueberry (a dirty one on dirt) if that piece is
// still there and at rest when it lands, as the presentation does.
void HeadlessFlowPorts::PailAnimation() {
    if (!flow) return;
    auto& board = flow->board;
    for (auto& [cell, rec] : pails_) {
        if (!rec.spilled) continue;
        // Cleared before the status test, so a report that sends no jets is used up too and cannot
        // fire on a later call.
        rec.spilled = false;
        if (rec.prevStatus != HIGHWATER_STATUS) continue;
        auto it = board.cb_destinationWater.find(20000 + cell);
        if (it == board.cb_destinationWater.end()) continue;
        for (const auto& target : it->second) {
            // The piece as it is at launch. Holding the shared_ptr keeps the sprite alive during
            // the flight, so a new sprite cannot reuse its address and pass for it in landJet.
            std::shared_ptr<GoodsSprite> aimed;
            int aimedValue = 0;
            if (CellArray::isCell(target.index)) {
                aimed = board.cb_cgArray[target.index].item.cg_Sprite;
                aimedValue = board.cb_cgArray[target.index].item.cg_value;
            }
            ++jetsInFlight_;
            later(kJetFlight, [this, cell = target.index, aimed, aimedValue] { landJet(cell, aimed, aimedValue); });
        }
    }
}

// Each path must lower jetsInFlight_ once: the early returns do it here, a jet that hits does it
// in the landing callback.
void HeadlessFlowPorts::landJet(int cell, const std::shared_ptr<GoodsSprite>& aimed, int aimedValue) {
    if (!flow || !CellArray::isCell(cell)) {
        --jetsInFlight_;
        return;
    }
    auto& c = flow->board.cb_cgArray[cell];
    auto& piece = c.item;
    if (!piece.cg_Sprite || piece.cg_Sprite != aimed || piece.cg_value != aimedValue ||
        piece.cg_move_status != WAIT_STATUS) {
        --jetsInFlight_;
        return;
    }
    // Hidden until the landing callback shows it again, though its code changes now; 12 is the
    // dirty form of 6.
    piece.setCustomGoodsVisible(false);
    const bool dirt = c.ground() == Constants::TERRAIN_DIRT;
    piece.setValue(dirt ? 12 : 6);
    const auto sprite = piece.cg_Sprite;
    later(dirt ? kJetLandingOnDirt : kJetLanding, [this, cell, sprite, dirt] {
        --jetsInFlight_;
        if (!flow) return;
        auto& cc = flow->board.cb_cgArray[cell];
        auto& p = cc.item;
        if (p.cg_Sprite != sprite) return;
        if (!dirt && p.getGoodsCount() <= 1 && cc.ground() == Constants::TERRAIN_LAWN)
            p.setGoodsCount(p.getGoodsCount() + 2);
        p.setCustomGoodsVisible(true);
    });
}

void HeadlessFlowPorts::addMole(int, int, double, double, int, std::function<void()> onEatEnd,
                                std::function<void()> onRunEnd) {
    later(1.0, [this, onEatEnd, onRunEnd] {
        onEatEnd();
        later(0.5, onRunEnd);
    });
}

void HeadlessFlowPorts::PigFleeAnimInChess() {
    if (!flow) return;
    later(1.0, [this] {
        if (flow->board.isPointOnBoard(thiefAt_.first, thiefAt_.second))
            flow->thiefRunEnd(flow->board.getIndexWithXY(thiefAt_.first, thiefAt_.second));
    });
}

HeadlessStage::HeadlessStage(const Stage& stage, unsigned seed) : random(seed) {
    flow = std::make_unique<BoardFlow>(board, ports, ports);
    ports.flow = flow.get();
    BoardInitArgs args;
    args.stageId = stage.id;
    args.stealType = stage.level.stealType;
    args.NumberOfTurns = stage.level.numberOfTurns;
    args.callbackListener = &ports;
    args.stageInfo = stage;
    args.clock = &clock;
    args.random = &random;
    args.hintSeed = seed;
    args.flow = flow.get();
    board.initData(args);
    board.initUI({640, 960}, &ports, {80, 80});
    flow->logic.init(*flow);
    board.CheckChessStatus();
    board.InitCleanDirtyFruit();
    // Lets start-up work on the clock finish, so the first swap meets a board at rest.
    clock.settle();
}

// The body runs before the members are destroyed, so the timers stop while flow, board and clock
// still exist.
HeadlessStage::~HeadlessStage() { board.stopAllTimers(); }

void forEachClearingSwap(FruitChessBox& board, const std::function<void(int, int, const MatchCheckResult*)>& visit) {
    FriuteEliminate finder;
    for (int i = 1; i <= 64; ++i) {
        // Cells run from 1 to 64 in rows of 8, so right and down neighbours cover each pair once;
        // 8 and 9 lie in different rows and are skipped.
        for (int j : {i + 1, i + 8}) {
            if (j > 64 || (j == i + 1 && i % 8 == 0)) continue;
            if (!canSwap(board.cb_cgArray[i]) || !canSwap(board.cb_cgArray[j])) continue;
            // Bombs are visited with both pieces still in their own cells, unlike plain swaps, and
            // with a null clear that visitors must test for.
            if (board.cb_cgArray[i].item.cg_value == Constants::colorfulFruit ||
                board.cb_cgArray[j].item.cg_value == Constants::colorfulFruit) {
                // A bomb with nothing to blast swaps back and spends no move.
                if (swapBlastsBomb(board.cb_cgArray, i, j)) visit(i, j, nullptr);
                continue;
            }
            // As the swap does: each piece takes the code its new ground gives
            // it (dirt soils, lawn washes) and keeps the one it had as its
            // previous value, so the clear is the one that plays.
            CustomGoodsSprite& atI = board.cb_cgArray[i].item;
            CustomGoodsSprite& atJ = board.cb_cgArray[j].item;
            std::swap(atI, atJ);
            // Taken after the swap but before the codes change, so copying these back and swapping
            // again restores both cells.
            const CustomGoodsSprite keptI = atI, keptJ = atJ;
            for (auto [cell, piece] : {std::pair{i, &atI}, std::pair{j, &atJ}}) {
                piece->cg_prevalue = piece->cg_value;
                piece->cg_value = codeAfterSwapOnto(board.cb_cgArray[cell], piece->cg_value);
            }
            const auto result = finder.check(&board.cb_cgArray);
            if (result.found) visit(i, j, &result);
            atI = keptI;
            atJ = keptJ;
            std::swap(atI, atJ);
        }
    }
}

std::optional<std::pair<int, int>> firstPlainClearingSwap(FruitChessBox& board) {
    auto plain = [&](int i) { return isCleanFruitCode(board.cb_cgArray[i].item.cg_value); };
    std::optional<std::pair<int, int>> first;
    forEachClearingSwap(board, [&](int a, int b, const MatchCheckResult* clear) {
        // Codes are read while swapped, so a piece that its new ground would soil is not plain.
        if (!first && clear && plain(a) && plain(b)) first = std::make_pair(a, b);
    });
    return first;
}

std::optional<std::pair<int, int>> goalSwap(FruitChessBox& board, const std::set<int>& wanted, bool avoidGoals) {
    std::optional<std::pair<int, int>> best;
    int bestScore = -1;
    forEachClearingSwap(board, [&](int i, int j, const MatchCheckResult* clear) {
        if (!clear) return;
        int goals = 0;
        for (const auto& g : clear->groups)
            for (int c : g.array) {
                const int v = board.cb_cgArray[c].item.cg_value;
                goals += wanted.count(isDirtyFruitCode(v) ? v - 6 : v) ? 1 : 0;  // a dirty piece counts as its kind
            }
        // j is at most 64, so one goal piece more outweighs any position: 3 goals at j 40 score
        // 340, 2 at j 64 score 264. When avoiding, no goals at j 10 scores 9990.
        const int score = avoidGoals ? 10000 - goals * 100 - j : goals * 100 + j;
        if (score > bestScore) {
            bestScore = score;
            best = std::make_pair(i, j);
        }
    });
    return best;
}

std::vector<std::pair<std::pair<int, int>, int>> HeadlessStage::scoredMoves() {
    std::vector<std::pair<std::pair<int, int>, int>> out;
    forEachClearingSwap(board, [&](int a, int b, const MatchCheckResult* clear) {
        if (!clear) {
            out.push_back({{a, b}, 9});
            return;
        }
        // A set, so a cell listed more than once counts once.
        std::set<int> cells;
        for (const auto& g : clear->groups) {
            cells.insert(g.array.begin(), g.array.end());
            cells.insert(g.cross.begin(), g.cross.end());
        }
        out.push_back({{a, b}, static_cast<int>(cells.size())});
    });
    return out;
}

void dragPiece(FruitChessBox& board, int from, int to) {
    const auto pa = board.getXYWithIndex(from);
    const auto pb = board.getXYWithIndex(to);
    board.touchBegan(1, pa.x, pa.y);
    board.touchMoved(1, pb.x, pb.y);
    board.touchEnded(1);
}

void HeadlessStage::play(int a, int b) {
    dragPiece(board, a, b);
    clock.settle();
}
