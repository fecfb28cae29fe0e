// The dead-board check and the shuffle.
#include <algorithm>
#include <array>
#include <set>

#include "board/FriuteEliminate.h"
#include "board/FruitChessBox.h"
#include "board/SwapRules.h"

namespace {
// Time for a flight of one cell height: a leg of four cell heights takes 0.32.
constexpr double kFlightTimePerCell = 0.08;
constexpr double kFlightEaseRate = 2;
}  // namespace

// Needs an unlocked screen, a finished round and normal mode together; during a swap, a fall or a
// shuffle the pieces are not at rest.
bool FruitChessBox::canRunDeadCheck() const { return !cb_lock && cb_turnOnceRound && isNormalMode(); }

// The check runs from a timer with delay 0, not inside the caller. Both conditions are tested
// again there, since the board may have been locked or checked in between.
void FruitChessBox::runPendingDeadCheckSoon() {
    if (!cb_deadCheckPending || !canRunDeadCheck()) return;
    timers.performWithDelay(0, [this] {
        if (cb_deadCheckPending && canRunDeadCheck()) CheckChessStatus();
    });
}

void FruitChessBox::CheckChessBoxDied() { CheckChessStatus(); }

// A check that comes too early is remembered, not lost: the flag stays set until
// runPendingDeadCheckSoon finds the board ready. The tutorial step is looked at first, as a board
// with some move may still lack the one the tutorial asks for.
void FruitChessBox::CheckChessStatus() {
    if (!canRunDeadCheck()) {
        cb_deadCheckPending = true;
        return;
    }
    cb_deadCheckPending = false;
    passTutorialSwapThatCannotAct();
    const CellArray copy = cb_cgArray;
    if (!CheckIsDied(copy)) RefreshChessBox();
}

// Despite the name, true means that a move was found, and callers shuffle on false. Each call also
// replaces the hint groups, so a caller that tries several boards must save the groups it wants to
// keep.
bool FruitChessBox::CheckIsDied(const CellArray& cells) {
    CheckEliminable local(&cb_cgArray);
    CheckEliminable& finder = checkEliminableObj ? *checkEliminableObj : local;
    MoveCheckResult result = finder.doCheckEliminable(&cells);
    cb_isChessboxDied = result.found;
    cb_PreTipsList = std::move(result.groups);
    return cb_isChessboxDied;
}

bool FruitChessBox::swapWouldAct(int a, int b) const {
    const ChessCell &first = cb_cgArray[a], &second = cb_cgArray[b];
    if (!canSwap(first) || !canSwap(second)) return false;
    // A swap with the bomb lines nothing up; it acts if the bomb has something to blast.
    if (first.item.cg_value == Constants::colorfulFruit || second.item.cg_value == Constants::colorfulFruit)
        return swapBlastsBomb(cb_cgArray, a, b) || swapBlastsBomb(cb_cgArray, b, a);
    CellArray copy = cb_cgArray;
    std::swap(copy[a].item, copy[b].item);
    // Ground can change the code of an arriving piece, so the line test has to see the codes as
    // they will be after landing.
    for (int index : {a, b}) copy[index].item.cg_value = codeAfterSwapOnto(copy[index], copy[index].item.cg_value);
    return FriuteEliminate(&copy).check().found;
}

// During a move step touches are limited to the two cells of that step. If swapping them would do
// nothing, the player could not go on, so the step is passed over.
void FruitChessBox::passTutorialSwapThatCannotAct() {
    BoardTeachStep* teach = callbackListener ? callbackListener->getNewPlayerByStageId(stageId) : nullptr;
    if (!teach || !teach->isMove()) return;
    const auto cells = teach->getSDIndex();
    if (!cells || !CellArray::isCell(cells->first) || !CellArray::isCell(cells->second)) return;
    if (!swapWouldAct(cells->first, cells->second)) teach->addCurTeachStep();
}

bool FruitChessBox::isShuffleMovable(const CellArray& cells, int index) const {
    const ChessCell& cell = cells[index];
    const int status = cell.item.cg_move_status;
    return !cell.isMissing() && !cell.isIced() && status != UNABLE_MOVE_STATUS && status != CLEAR_STATUS;
}

// Position and piece are swapped separately so that positions stay with the cells. If the piece at
// a has x 0 and the one at b has x 80, the first swap exchanges the numbers and the second carries
// each piece to the cell that matches its new number.
void FruitChessBox::exchangeCopyFruitItem(CellArray& cells, int a, int b) {
    std::swap(cells[a].item.cg_position, cells[b].item.cg_position);
    std::swap(cells[a].item, cells[b].item);
}

namespace {
// The live cell whose piece ends in `cell` once `plan` has been applied.
int originOfCell(const std::vector<ShufflePair>& plan, int cell) {
    std::array<int, 65> from{};
    for (int k = 0; k <= 64; ++k) from[k] = k;
    // Replays the swaps on cell numbers. For the pairs 1-5 and 5-9, cell 1 ends with the piece
    // from 5, cell 5 with the one from 9 and cell 9 with the one from 1.
    for (const ShufflePair& p : plan) std::swap(from[p.itemSelect], from[p.itemDest]);
    return from[cell];
}

// The flown pieces as the ground will leave them when they land, as after a
// swap: whether a bomb has something to blast depends on it.
CellArray asLanded(CellArray cells, const std::vector<ShufflePair>& plan) {
    for (const ShufflePair& pair : plan) {
        for (int index : {pair.itemSelect, pair.itemDest}) {
            CustomGoodsSprite& piece = cells[index].item;
            piece.cg_value = codeAfterSwapOnto(cells[index], piece.cg_value);
        }
    }
    return cells;
}
}  // namespace

// Plans a shuffle without moving live pieces. An attempt walks the cells upward and swaps each
// movable one with a random later cell whose piece forms no line there. The result is a list of
// pairs that must be applied in order, or an empty list if no attempt gave a board with a move.
// The hint groups are left matching the result.
std::vector<ShufflePair> FruitChessBox::ResetChessBoxList() {
    std::vector<ShufflePair> plan;
    struct Fallback {
        std::vector<ShufflePair> plan;
        std::vector<MoveGroup> groups;
        int bombCell;
    };
    std::optional<Fallback> fallback;
    // Only the attempt whose plan is used may turn a piece into the bomb, so
    // attempts plan it on their copy and the live board gets it at the end.
    auto useBomb = [this](const std::vector<ShufflePair>& used, int bombCell) {
        // bombCell is a place in the finished arrangement, but the live board has not been swapped
        // yet. The piece is therefore looked up at its present cell and carries the bomb along
        // when the plan is applied.
        if (bombCell != 0)
            cb_cgArray[originOfCell(used, bombCell)].item.setColorfulValue(Constants::colorfulFruit);
    };
    for (int attempt = 0; attempt < kShuffleAttemptLimit; ++attempt) {
        CellArray copy = cb_cgArray;
        std::array<bool, 65> movable{};
        for (int i = 1; i <= 64; ++i) {
            movable[i] = isShuffleMovable(copy, i);
            if (movable[i]) copy[i].item.setCustomGoodsVisible(true);
        }
        plan.clear();
        int bombCell = 0;
        for (int i = 1; i <= 63; ++i) {
            if (!movable[i]) continue;
            // Cell 63 has 64 as its sole partner. If that one cannot move, 63 gets no pair of its
            // own, though an earlier pair may still have sent a piece there.
            if (i == 63 && !movable[64]) continue;
            std::set<int> drawn;
            int lastRefused = 0;
            bool placed = false;
            // Ends when each later cell has been drawn at least once: for i = 60 those are 61 to
            // 64, four cells. Immovable cells count as drawn too, otherwise the loop could run
            // forever.
            while (static_cast<int>(drawn.size()) < 64 - i) {
                const int j = randomInt(i + 1, 64);
                drawn.insert(j);
                if (!movable[j]) continue;
                if (!linkTest(copy, i, copy[j].item.cg_value)) {
                    plan.push_back({i, j});
                    exchangeCopyFruitItem(copy, i, j);
                    placed = true;
                    break;
                }
                lastRefused = j;
            }
            if (placed) continue;
            // Every movable partner would form a line here. The last one is taken anyway and
            // planned as the bomb, which breaks its line; this happens once per attempt, and a
            // line left at a further such cell shows up in the check below.
            if (lastRefused != 0) {
                plan.push_back({i, lastRefused});
                exchangeCopyFruitItem(copy, i, lastRefused);
                // Later pairs only reach cells after i: the piece stays here.
                if (bombCell == 0) {
                    bombCell = i;
                    copy[i].item.cg_value = Constants::colorfulFruit;  // the copy's sprites are the live ones
                }
            } else {
                // No movable partner is left. The pair with itself keeps the piece in place but
                // lets it fly to the centre and back.
                plan.push_back({i, i});
            }
        }
        if (CheckIsDied(asLanded(copy, plan))) {
            // A plan that leaves a line of three at rest would hand the next
            // swap a free clear: keep looking, and use it only if nothing better comes.
            if (!FriuteEliminate(&copy).check().found) {
                useBomb(plan, bombCell);
                return plan;
            }
            // Keeps the first usable plan together with its hint groups, because the next attempt
            // overwrites cb_PreTipsList.
            if (!fallback) fallback = Fallback{plan, cb_PreTipsList, bombCell};
        }
    }
    if (fallback) {
        useBomb(fallback->plan, fallback->bombCell);
        cb_isChessboxDied = true;
        cb_PreTipsList = fallback->groups;
        return fallback->plan;
    }
    // No arrangement found: nothing flies, and a movable piece becomes the
    // bomb, one that has something to blast where there is such a piece. A
    // board that already holds a bomb (it blasts nothing, or the board would
    // not be dead) gets no second one that blasts nothing either.
    plan.clear();
    int bomb = 0, firstMovable = 0;
    for (int i = 1; i <= 64 && bomb == 0; ++i) {
        if (!isShuffleMovable(cb_cgArray, i)) continue;
        // The value -1 marks a bomb already on the board. It stops a later piece from becoming the
        // default choice, while the loop still looks for one that has something to blast.
        if (cb_cgArray[i].item.cg_value == Constants::colorfulFruit) firstMovable = -1;
        if (firstMovable == 0) firstMovable = i;
        CellArray trial = cb_cgArray;
        trial[i].item.cg_value = Constants::colorfulFruit;
        if (bombCanBlast(trial, i)) bomb = i;
    }
    if (bomb == 0) bomb = firstMovable;
    if (bomb > 0) cb_cgArray[bomb].item.setColorfulValue(Constants::colorfulFruit);
    // The board may just have gained a bomb, so hints and state are taken from it again.
    CheckIsDied(CellArray(cb_cgArray));
    return plan;
}

// The path goes to the piece that moves from b to a, since a is its final cell: later pairs reach
// only higher cells. It leads through the centre, four cells in from the edge on both axes. The
// other piece gets its path when a later pair settles it, or in RefreshChessBox if it ends in 63
// or 64.
void FruitChessBox::exchangeFruitItem(int a, int b) {
    CustomGoodsSprite& select = cb_cgArray[a].item;
    CustomGoodsSprite& dest = cb_cgArray[b].item;
    std::swap(select.cg_position, dest.cg_position);
    dest.addMovePath(engine::Point(cb_GridSize.width * 4, cb_GridSize.height * 4));
    dest.addMovePath(dest.cg_position);
    std::swap(cb_cgArray[a].item, cb_cgArray[b].item);
    if (a != b) exchangeSpriteTags(a, b);
}

void FruitChessBox::RefreshChessBox() {
    const std::vector<ShufflePair> plan = ResetChessBoxList();
    if (chessBoxAnimObj) chessBoxAnimObj->refreshChessAnim(cb_layer.contentSize.width / 2, cb_layer.contentSize.height / 2);
    cb_chessboxStatus = std::string(Constants::ChessRefreshMode);
    step = 1;
    lockScreen(true);
    std::set<int> flying;
    for (const ShufflePair& pair : plan) {
        exchangeFruitItem(pair.itemSelect, pair.itemDest);
        flying.insert(pair.itemSelect);
        flying.insert(pair.itemDest);
    }
    // The live board may hold a bomb the planning copy did not see: the
    // hints describe what the player will actually have.
    if (!plan.empty()) CheckIsDied(asLanded(cb_cgArray, plan));
    // Pieces pushed into the last two cells may have got no path from a pair, so their own
    // position is added as the end point. For a piece that already has a path this adds a leg of
    // length 0.
    for (int corner : {63, 64}) {
        if (flying.count(corner)) {
            CustomGoodsSprite& piece = cb_cgArray[corner].item;
            piece.addMovePath(piece.cg_position);
        }
    }
    // Without flights no landing would come to end the shuffle, so normal mode and input are
    // restored directly.
    if (flying.empty()) {
        ResetChessModeStatus();
        return;
    }
    // Set before the first flight starts, because without a view port the end callback runs at
    // once and compares step with it.
    animAccount = static_cast<int>(flying.size());
    for (int index : flying) {
        GoodsMoveAction action = RefreshGoodsMoveAction(index);
        std::optional<engine::Point> end;
        if (!action.moves.empty()) end = action.moves.back().to;
        auto onEnd = guard([this, index, end] {
            if (GoodsSprite* sprite = cb_layer.getChildByTag(index); sprite && end) sprite->setPosition(*end);
            RefreshCallbackFunction(index);
        });
        if (chessBoxAnimObj) chessBoxAnimObj->runGoodsMoveAction(index, action, std::move(onEnd));
        else onEnd();
    }
}

GoodsMoveAction FruitChessBox::RefreshGoodsMoveAction(int index) {
    CustomGoodsSprite& piece = cb_cgArray[index].item;
    GoodsMoveAction action;
    action.flag = "refresh";
    action.status = Constants::FocusTypeDrop;
    const GoodsSprite* sprite = cb_layer.getChildByTag(index);
    engine::Point from = sprite ? sprite->getPosition() : piece.cg_position;
    // A cell height of 0 is replaced by 1 to avoid a division by zero. With height 80, a leg of
    // 160 takes 2 times 0.08, or 0.16.
    const double h = cb_GridSize.height > 0 ? cb_GridSize.height : 1;
    for (const MovePathPoint& p : piece.getMovePath()) {
        const engine::Point to(static_cast<float>(p.x), static_cast<float>(p.y));
        action.moves.push_back({to, from.distance(to) / h * kFlightTimePerCell, GoodsMoveSegment::Ease::InOut,
                                kFlightEaseRate});
        from = to;
    }
    // The path is used up here; points left behind would be flown again with the next move.
    piece.cleanMovePath();
    return action;
}

// Counts landings from 1: with three flights the first two raise step to 3 and the third finds it
// equal to animAccount. The shuffle then ends after the longest ground effect reported by the
// pieces.
void FruitChessBox::RefreshCallbackFunction(int index) {
    refreshMaxTime = std::max(refreshMaxTime, refreshChessBoxExchangeFruitFinishAnim(index));
    if (step == animAccount) {
        timers.performWithDelay(refreshMaxTime, [this] { ResetChessModeStatus(); });
    } else {
        ++step;
    }
}

double FruitChessBox::refreshChessBoxExchangeFruitFinishAnim(int index) {
    ChessCell& cell = cb_cgArray[index];
    if (cell.isMissing()) return 0;
    CustomGoodsSprite& piece = cell.item;
    const int code = piece.cg_value;
    const int ground = cell.ground();
    const engine::Point at = piece.getPosition();
    auto isGoal = [&](int c) { return std::find(tmpTargetList.begin(), tmpTargetList.end(), c) != tmpTargetList.end(); };

    if (ground == Constants::TERRAIN_DIRT) {
        piece.setPreCustomForLand(Constants::TERRAIN_DIRT);
        if (!isCleanFruitCode(code)) return 0;
        piece.setCustomGoodsVisible(false);
        // The code changes at once and the picture when the animation ends, so board checks in
        // between already see the dirty fruit.
        piece.cg_value = code + 6;
        piece.setGoodsCount(1);
        landerChange change{true, Constants::NormalToDirt, false, true, -1};
        auto onEnd = guardPiece(index, [](CustomGoodsSprite& p) {
            p.setValue(p.cg_value);
            if (p.cg_Sprite) p.cg_Sprite->removeChildByTag(kCountBadgeTag);
            p.setCustomGoodsVisible(true);
        });
        if (chessBoxAnimObj) chessBoxAnimObj->FruitAnimationForSelf(index, code, at.x, at.y, "dirty", change, false, onEnd);
        else onEnd();
        return Constants::dirtytime;
    }
    if (ground == Constants::TERRAIN_LAWN) {
        const bool wasOnLawn = piece.pre_landtype == Constants::TERRAIN_LAWN;
        piece.setPreCustomForLand(Constants::TERRAIN_LAWN);
        if (isCleanFruitCode(code)) {
            if (!wasOnLawn && isGoal(code)) {
                piece.setGoodsCount(piece.getGoodsCount() + 2);
                redrawCountBadge(index, piece.getGoodsCount());
            }
            return 0;
        }
        if (!isDirtyFruitCode(code)) return 0;
        // Cleaning can turn a piece into a goal, so the bonus is due even if it stood on lawn
        // before. If the dirty code itself is the goal, the piece must have come from other
        // ground.
        const bool addTwo = isGoal(fruitKind(code)) || (!wasOnLawn && isGoal(code));
        piece.setCustomGoodsVisible(false);
        piece.cg_value = fruitKind(code);
        landerChange change{true, Constants::DirtToLawn, addTwo, true, -1};
        auto onEnd = guardPiece(index, [this, index, addTwo](CustomGoodsSprite& p) {
            p.setValue(p.cg_value);
            if (addTwo) {
                p.setGoodsCount(p.getGoodsCount() + 2);
                redrawCountBadge(index, p.getGoodsCount());
            }
            p.setCustomGoodsVisible(true);
        });
        if (chessBoxAnimObj) chessBoxAnimObj->FruitAnimationForSelf(index, code, at.x, at.y, "clear", change, false, onEnd);
        else onEnd();
        return Constants::cleantime;
    }
    if (isCleanFruitCode(code)) {
        leaveLawn(index);
    }
    return 0;
}

// Both ways out of a shuffle end here, after the last landing or at once when nothing flies.
// Normal mode is restored before the lock is lifted, so code that reacts to the unlocking finds
// the final mode.
void FruitChessBox::ResetChessModeStatus() {
    refreshMaxTime = 0;
    cb_chessboxStatus = std::string(Constants::ChessNormalMode);
    lockScreen(false);
    // The shuffle guarantees some move, not the tutorial's.
    passTutorialSwapThatCannotAct();
}
