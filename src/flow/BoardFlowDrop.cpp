// Drop and refill: emptying cleared cells, finding each hole's source,
// moving pieces in the model, new pieces at entry cells, and the animated
// drop with its landing effects.

#include <algorithm>

#include "board/CellIndex.h"
#include "flow/BoardFlow.h"
#include "frame/ATC.h"
#include "frame/Constants.h"

namespace {

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void addOnce(std::vector<int>& list, int v) {
    if (!contains(list, v)) list.push_back(v);
}

}  // namespace

namespace {

// Short tests on one cell index, which must be 1 to 64. hole and movable look just at the piece's
// status, so callers test blocked first where a cell may be missing or iced.
struct Cells {
    FruitChessBox& b;
    bool blocked(int i) const { return b.cb_cgArray[i].isMissing() || b.cb_cgArray[i].isIced(); }
    bool hole(int i) const { return b.cb_cgArray[i].item.cg_move_status == CLEAR_STATUS; }
    bool movable(int i) const {
        const int s = b.cb_cgArray[i].item.cg_move_status;
        return s != CLEAR_STATUS && s != UNABLE_MOVE_STATUS;
    }
    bool entry(int i) const { return b.cb_cgArray[i].isEntry(); }
};

}  // namespace

// Works in two rounds over the removal list: the first empties the cells, the second finds what
// can fill them. They cannot be merged, because the search upwards has to see all the new holes. A
// non-empty mode empties cells without the gain flight and without counting towards the goals.
void BoardFlow::GroupDropSource(const std::string& mode) {
    auto& cells = board.cb_cgArray;
    for (int c : board.cb_removelistIndex) {
        if (!CellArray::isCell(c) || cells[c].isMissing()) continue;
        auto& cell = cells[c];
        auto& piece = cell.item;
        const bool kept = contains(board.cb_cornerEggList, c);
        if (cell.isIced()) {
            // Ice takes the hit in place of the piece: an ordinary piece stays and is merely
            // freed. An egg-line piece is still cleared, unless it is the one kept in
            // cb_cornerEggList.
            cell.landtype[2] = -1;
            view.updateIceLander(c, true);
            if (isEggLineCode(piece.cg_value)) {
                piece.cg_move_status = WAIT_MERGER;
                if (!kept) {
                    piece.cg_move_status = CLEAR_STATUS;
                    piece.setCustomGoodsVisible(false);
                }
            } else {
                piece.cg_move_status = WAIT_STATUS;
                board.cb_avaiableRmList.push_back(c);
            }
            continue;
        }
        if (piece.cg_move_status == WAIT_STATUS) {
            if (mode.empty()) {
                if (piece.cg_value != Constants::GOODSTYPE_FLOWERS)
                    view.AddGainFruitSp(piece.cg_value, piece.cg_position.x, piece.cg_position.y, piece.cg_count,
                                        contains(board.cb_soundIndexList, c));
                itemTargetsStatistics(piece.cg_value, piece.cg_count);
            }
            piece.cg_move_status = CLEAR_STATUS;
            piece.setCustomGoodsVisible(false);
        } else if (piece.cg_move_status == WAIT_MERGER) {
            // The kept egg cell holds the merged result, so it must not become a hole.
            if (!kept) {
                piece.cg_move_status = CLEAR_STATUS;
                piece.setCustomGoodsVisible(false);
            }
        }
    }
    const Cells k{board};
    for (int v : board.cb_removelistIndex) {
        if (!CellArray::isCell(v) || cells[v].isMissing()) continue;
        // Three outcomes: a piece in the same column falls straight down; a blocked column is
        // filled from its entry cell or from a diagonal neighbour; an open column is refilled from
        // its top cell.
        const auto [flag, s] = JudgeColumnIsCrimp(v);
        if (flag) {
            addOnce(board.cb_dropDirectBorrowlistIndex, s);
        } else if (s > 0) {
            if (k.entry(s)) {
                addOnce(board.cb_dropexitlistIndex, s);
            } else {
                const int b = treeTraversalLeftUpWard(v);
                if (b != -1) addOnce(board.cb_dropSideByBorrowListIndex, b);
            }
        } else {
            // A negative result carries the top-row cell with its sign turned, so -2 means cell 2.
            const int t = -s;
            if (cells[t].item.cg_move_status != UNABLE_MOVE_STATUS && !cells[t].isMissing())
                addOnce(board.cb_dropexitlistIndex, t);
        }
    }
}

// Climbs the column through holes, 8 cells to a row, and returns {true, a} for the piece found at
// a, {false, i} when the climb is stopped above i, or {false, -i} when it reaches the top row.
// From 26, with 18 a hole: a piece in 10 gives {true, 10}, ice on 10 gives {false, 18}, and holes
// up to the top give {false, -2}.
std::pair<bool, int> BoardFlow::JudgeColumnIsCrimp(int index) const {
    const Cells k{board};
    int i = index;
    while (true) {
        const int a = i - 8;
        if (a < 1) return {false, -i};
        if (k.blocked(a)) return {false, i};
        if (k.hole(a)) {
            i = a;
            continue;
        }
        if (k.movable(a)) return {true, a};
        return {false, i};
    }
}

// Tries the upper left, then the upper right, and gives -1 when neither can move. From 28 these
// are cells 19 and 21.
int BoardFlow::treeTraversalLeftUpWard(int index) const {
    const Cells k{board};
    const int ul = index - 9;
    // Without the edge test, cell 17 would borrow from 8, at the far end of another row.
    if (!CellIndex::onLeftEdge(index) && ul >= 1 && !k.blocked(ul) && k.movable(ul)) return ul;
    return treeTraversalRightUpWard(index);
}

int BoardFlow::treeTraversalRightUpWard(int index) const {
    const Cells k{board};
    const int ur = index - 7;
    if (!CellIndex::onRightEdge(index) && ur >= 1 && !k.blocked(ur) && k.movable(ur)) return ur;
    return -1;
}

namespace {

void createAtEntry(BoardFlow& f, int e, bool staying) {
    auto& b = f.board;
    auto& piece = b.cb_cgArray[e].item;
    // Read before initData overwrites the piece that holds them.
    const double x = piece.cg_position.x, y = piece.cg_position.y;
    const int code = b.FruitProbabilityValue();
    const int status = isEggLineCode(code) ? WAIT_MERGER : WAIT_STATUS;
    // The new piece starts one cell height above the entry and stays hidden until
    // dropMoveAnimStart shows it. Its status is no longer CLEAR_STATUS, so the cell stops being a
    // hole.
    piece.initData(code, x, y + b.cb_GridSize.height, status, 0, b.random);
    piece.setCustomGoodsVisible(false);
    piece.addMovePath(engine::Point(x, y));
    // A piece that stays in the entry cell is registered as moving here. One that falls further is
    // registered by exchangeItem under the cell where it lands.
    if (staying) {
        piece.addMovePath(b.getXYWithIndex(e));
        if (!b.cb_moveTag.count(e)) {
            b.cb_moveTag.insert(e);
            b.cb_moveSortTag.push_back(e);
        }
    }
}

}  // namespace

void BoardFlow::dealDropDataUpdates() {
    auto& all = board.cb_dropdescendtogether;
    all.clear();
    for (const auto* list : {&board.cb_dropDirectBorrowlistIndex, &board.cb_dropSideByBorrowListIndex,
                             &board.cb_dropexitlistIndex})
        for (int v : *list) addOnce(all, v);
    // Highest index first, so lower rows are served first and make room for the pieces above them.
    std::sort(all.begin(), all.end(), std::greater<int>());
    const Cells k{board};
    for (int v : std::vector<int>(all)) {
        board.cb_currSourceDropIndex = v;
        if (!dealData()) {
            // Read again, because dealData moves the current source upwards as it works.
            const int c = board.cb_currSourceDropIndex;
            if (k.entry(c) && k.hole(c)) createAtEntry(*this, c, true);
        }
    }
}

// Moves the piece at the current source as far down as it goes, then calls itself for whatever can
// fill the cell left behind. For an entry at 4 with holes at 4, 12 and 20 and no side moves, new
// pieces land in 20, then 12, and the last stays in 4. False tells the caller that nothing moved
// or that the chain ended, so the caller checks whether the entry still needs a piece.
bool BoardFlow::dealData() {
    const Cells k{board};
    const int c = board.cb_currSourceDropIndex;
    // This walk also writes its steps into the path of the source's piece, so calling it is not a
    // mere query.
    int d = treeTraversalDownWard(c);
    if (d == c) return false;
    if (k.entry(c) && k.hole(c)) {
        createAtEntry(*this, c, false);
        // Walked again because the first walk wrote its steps before the new piece existed.
        d = treeTraversalDownWard(c);
    } else if (k.hole(c)) {
        // A hole has nothing to drop, so the steps just recorded on its old piece are wiped.
        board.cb_cgArray[c].item.cg_movePath.clear();
        return false;
    }
    exchangeItem(d);
    const int n = treeTraversal(c);
    if (n == -1 && !k.entry(c)) return false;
    // With -1 at an entry cell the source stays where it is, and the next round creates a piece
    // there.
    if (n != -1) board.cb_currSourceDropIndex = n;
    if (!dealData()) {
        const int cur = board.cb_currSourceDropIndex;
        if (k.entry(cur) && k.hole(cur)) createAtEntry(*this, cur, true);
    }
    return true;
}

// Finds the cell that should supply the one just vacated. It climbs through holes and returns the
// piece found, a diagonal neighbour when the column is blocked, or the top-row cell itself. At a
// blocked entry cell it returns -1, since new pieces are made there.
int BoardFlow::treeTraversal(int index) const {
    const Cells k{board};
    const int a = index - 8;
    if (a < 1) return index;
    if (k.blocked(a)) return k.entry(index) ? -1 : treeTraversalLeftUpWard(index);
    if (k.hole(a)) return treeTraversal(a);
    if (!k.movable(a)) return k.entry(index) ? -1 : treeTraversalLeftUpWard(index);
    return a;
}

// Follows the fall from index and returns the resting cell. Each step is added to the path of the
// piece at cb_currSourceDropIndex, not at index, because the piece does not change cells until
// exchangeItem. A straight fall goes before a slide, and left before right.
int BoardFlow::treeTraversalDownWard(int index) {
    const Cells k{board};
    const int b = index + 8;
    if (b > 64) return index;
    if (k.blocked(b) || !k.hole(b)) return treeTraversalLeftDownWard(index);
    board.cb_cgArray[board.cb_currSourceDropIndex].item.addMovePath(board.getXYWithIndex(b));
    return treeTraversalDownWard(b);
}

namespace {

// Whether the piece may slide into `to`: a hole its own column cannot fill.
bool slideTarget(const BoardFlow& f, int to) {
    const Cells k{f.board};
    if (to > 64 || k.blocked(to) || !k.hole(to)) return false;
    const auto [flag, v] = f.JudgeColumnIsCrimp(to);
    // A negative v means the column is open to the top row, and an entry cell makes its own
    // pieces; in both cases the hole is left to its column.
    return !flag && v > 0 && !k.entry(v);
}

}  // namespace

int BoardFlow::treeTraversalLeftDownWard(int index) {
    // The lower-left neighbour: from 20 this is 27. The third value in the path point marks the
    // step as a slide.
    const int l = index + 7;
    if (CellIndex::onLeftEdge(index) || !slideTarget(*this, l)) return treeTraversalRightDownWard(index);
    board.cb_cgArray[board.cb_currSourceDropIndex].item.addMovePath({board.getXYWithIndex(l).x, board.getXYWithIndex(l).y, true});
    return treeTraversalDownWard(l);
}

int BoardFlow::treeTraversalRightDownWard(int index) {
    const int r = index + 9;
    if (CellIndex::onRightEdge(index) || !slideTarget(*this, r)) return index;
    board.cb_cgArray[board.cb_currSourceDropIndex].item.addMovePath({board.getXYWithIndex(r).x, board.getXYWithIndex(r).y, true});
    return treeTraversalDownWard(r);
}

void BoardFlow::exchangeItem(int destIndex) {
    const int c = board.cb_currSourceDropIndex;
    auto& from = board.cb_cgArray[c].item;
    auto& to = board.cb_cgArray[destIndex].item;
    // The positions are swapped before the pieces so that they end up back with their cells: cell
    // c keeps its own position while the piece and its path move on.
    std::swap(from.cg_position, to.cg_position);
    std::swap(from, to);
    // Tags follow the pieces (through the temporary tag, as the layer needs).
    if (to.cg_Sprite) to.cg_Sprite->setTag(kSwapTemporaryTag);
    if (from.cg_Sprite) from.cg_Sprite->setTag(c);
    if (to.cg_Sprite) to.cg_Sprite->setTag(destIndex);
    // The set keeps a cell from being listed twice. The list's size becomes animAccount, so a
    // duplicate would make callbackFunction count a wrong number of pieces.
    if (!board.cb_moveTag.count(destIndex)) {
        board.cb_moveTag.insert(destIndex);
        board.cb_moveSortTag.push_back(destIndex);
    }
}

void BoardFlow::GainFruitAnimation() {
    view.GainFruitAnimation([this] { playAllDropAnim(); });
}

void BoardFlow::AddEggAnimal(int type, int index) {
    const auto p = board.getXYWithIndex(index);
    view.AddEggAnimal(type, p.x, p.y);
}

void BoardFlow::thiefRunEnd(int cell) {
    if (!CellArray::isCell(cell)) return;
    board.rabbitIsFlee = true;
    // GroupDropSource clears a cell in this status. The mode passed below keeps the thief from
    // counting as a gained fruit.
    board.cb_cgArray[cell].item.cg_move_status = WAIT_STATUS;
    board.cb_removelistIndex = {cell};
    GroupDropSource(std::string(Constants::RabbitStealMode));
    dealDropDataUpdates();
    playAllDropAnim();
}

void BoardFlow::playAllDropAnim() {
    // The lists of this pass are spent and must be empty before the next one adds to them.
    board.cb_removelistIndex.clear();
    board.cb_soundIndexList.clear();
    board.cb_dropdescendtogether.clear();
    board.cb_dropDirectBorrowlistIndex.clear();
    board.cb_dropSideByBorrowListIndex.clear();
    board.cb_dropexitlistIndex.clear();
    board.cb_remainPreRemoveListIndex.clear();
    // Holes that found no source are remembered, so the next pass can try them again.
    for (int i = 1; i <= 64; ++i)
        if (!board.cb_cgArray[i].isMissing() && board.cb_cgArray[i].item.cg_move_status == CLEAR_STATUS)
            board.cb_remainPreRemoveListIndex.push_back(i);
    board.step = 1;
    board.animAccount = static_cast<int>(board.cb_moveSortTag.size());
    // Copied before the list is cleared below. Sorted so that the lowest pieces start first, each
    // DROP_DELAY_ANI_TIME after the one before.
    std::vector<int> order = board.cb_moveSortTag;
    std::sort(order.begin(), order.end(), std::greater<int>());
    board.cb_cb_moveTag = board.cb_moveTag;
    board.cb_moveTag.clear();
    board.cb_moveSortTag.clear();
    // No piece moves, so no "droptype" report will come; the turn has to be carried on or closed
    // from here.
    if (board.animAccount == 0) {
        if (stillPassLeftALine()) {
            ++stillPassChecks;
            // A zero delay hands the check to the timer instead of nesting it inside this call.
            startDelayed(0, [this] { DropCallbackFunction(false); });
            return;
        }
        stillPassChecks = 0;
        resetTurnState();
        if (!settled && (board.cb_remainNumberOfTurns <= 0 || checkFinishMission())) {
            // The moves are spent or the goals met: the turn still settles.
            settledEnd();
            return;
        }
        if (board.getLockScreen()) {
            board.lockScreen(false);
            board.SetEveryRoundFinish(true);
            if (board.callbackListener) board.callbackListener->SetPropsController(true);
        }
        maxTime = 0;
        // The turn closes here without settledEnd, so the board's status check is started
        // directly.
        startDelayed(0.38, [this] { board.CheckChessStatus(); });
        return;
    }
    stillPassChecks = 0;
    passStartLook_.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int cell = order[k];
        startDelayed(static_cast<double>(k) * ATC::DROP_DELAY_ANI_TIME, [this, cell] { dropMoveAnimStart(cell); });
    }
}

// Five numbers per cell, 320 in all, in a fixed order, so two snapshots can be compared as plain
// vectors.
std::vector<int> BoardFlow::cellsLook() const {
    std::vector<int> look;
    look.reserve(64 * 5);
    for (int i = 1; i <= 64; ++i) {
        const auto& cell = board.cb_cgArray[i];
        look.insert(look.end(), {cell.item.cg_value, cell.item.cg_move_status, cell.item.getGoodsAnimStatus(),
                                 cell.landtype[2], cell.landtype[3]});
    }
    return look;
}

bool BoardFlow::stillPassLeftALine() {
    // A pass that changed nothing would find the same lines again. A drop
    // reached without a pass of its own (thief, shovel) has no snapshot.
    const bool changed = cellsLook() != passStartLook_;
    passStartLook_.clear();
    if (stillPassChecks >= kMaxStillPassChecks || !changed) return false;
    return FriuteEliminate(&board.cb_cgArray).check(&board.cb_cgArray).found;
}

void BoardFlow::dropMoveAnimStart(int index) {
    auto& piece = board.cb_cgArray[index].item;
    piece.setCustomGoodsVisible(true);
    if (piece.cg_value != Constants::colorfulFruit && !isEggLineCode(piece.cg_value) && isFruitCode(piece.cg_value))
        piece.setFruitUI(piece.cg_value + 12);
    board.startGoodsMoveAction(index, "droptype", Constants::FocusTypeDrop);
}

// Applies the ground under the landed piece and returns how many seconds to wait before the next
// match check. Dirt soils a clean fruit; lawn cleans a dirty one and adds 2 to the count of a goal
// fruit. The ground and any loss of count are recorded at once, while a changed code or a gain
// waits for the animation to end.
double BoardFlow::dropMoveFinishAnim(int index, bool islastdrop) {
    auto& cell = board.cb_cgArray[index];
    auto& piece = cell.item;
    const int code = piece.cg_value;
    const int ground = cell.ground();
    const bool clean = isCleanFruitCode(code), dirty = isDirtyFruitCode(code);
    // Pieces that are not fruits are not changed by the ground and need no waiting time.
    if (!clean && !dirty) {
        if (ground == Constants::TERRAIN_DIRT || ground == Constants::TERRAIN_LAWN) piece.pre_landtype = ground;
        if (code != Constants::colorfulFruit && !isEggLineCode(code)) piece.setFruitUI(code);
        return 0;
    }
    landerChange change;
    std::string timeline = clean ? "xialuo" : "xialuo_copy";
    double wait = 0.3;
    if (ground == Constants::TERRAIN_DIRT) {
        piece.pre_landtype = ground;
        if (clean) {
            change.islandchange = true;
            change.changeMode = Constants::NormalToDirt;
            wait = 0.57;
        }
    } else if (ground == Constants::TERRAIN_LAWN) {
        if (clean) {
            // Compares with the ground the fruit came from, so moving from lawn to lawn does not
            // add the 2 again. pre_landtype must therefore be updated after this.
            change.isNeedAddTwo = piece.pre_landtype != Constants::TERRAIN_LAWN && isGoalKind(code);
            change.islandchange = true;
            change.changeMode = Constants::NormalToLawn;
        } else {
            change.isNeedAddTwo = isGoalKind(code - 6);
            change.islandchange = true;
            change.changeMode = Constants::DirtToLawn;
            wait = 0.57;
        }
        piece.pre_landtype = ground;
    } else {
        if (clean && piece.pre_landtype == Constants::TERRAIN_LAWN) {
            // Leaving the lawn takes its bonus back: 3 becomes 1, and the floor of 1 keeps a fruit
            // without the bonus from reaching zero.
            piece.cg_count = std::max(1, piece.cg_count - 2);
            logic.addAnimation(index, piece.cg_count);
        }
        piece.pre_landtype = Constants::TERRAIN_NORMAL;
    }
    // Hidden while FruitAnimationForSelf plays in its place; the callback shows it again.
    piece.setCustomGoodsVisible(false);
    const auto p = piece.cg_position;
    // The change is decided now and applied to the same piece only.
    auto sprite = piece.cg_Sprite;
    board.chessBoxAnimObj->FruitAnimationForSelf(
        index, code, p.x, p.y, timeline, change, islastdrop, [this, index, code, change, sprite] {
            auto& now = board.cb_cgArray[index].item;
            // Another piece may be in the cell by now, or this one may have been cleared or
            // changed, and the decided change would then be wrong.
            if (now.cg_Sprite != sprite || now.cg_value != code || now.cg_move_status == CLEAR_STATUS) return;
            if (change.islandchange && change.changeMode == Constants::NormalToDirt) {
                now.cg_value = fruitKind(code) + 6;
                // A soiled fruit counts as one, so a lawn bonus it carried is lost.
                now.cg_count = 1;
                logic.addAnimation(index, 1);
            } else if (change.islandchange && change.changeMode == Constants::DirtToLawn) {
                // Dirty codes lie 6 above their clean ones. With the bonus, a count of 1 becomes
                // 3.
                now.cg_value = code - 6;
                if (change.isNeedAddTwo) now.cg_count += 2;
                logic.addAnimation(index, now.cg_count);
            } else if (change.islandchange && change.changeMode == Constants::NormalToLawn && change.isNeedAddTwo) {
                now.cg_count += 2;
                logic.addAnimation(index, now.cg_count);
            }
            // Needed even without a change of ground, since the piece still wears its falling
            // picture.
            now.setFruitUI(now.cg_value);
            now.setCustomGoodsVisible(true);
        });
    return wait;
}

// tmpTargetList holds clean codes, which is why the lawn case above passes code - 6 for a dirty
// fruit.
bool BoardFlow::isGoalKind(int code) const {
    return std::find(board.tmpTargetList.begin(), board.tmpTargetList.end(), code) != board.tmpTargetList.end();
}
