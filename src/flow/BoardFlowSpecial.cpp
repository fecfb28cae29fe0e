// Eggs that advance and hatch, flowers that bloom, pails that fill and
// spill water; the ice branch lives in GroupDropSource.

#include <algorithm>
#include <set>

#include "flow/BoardFlow.h"
#include "frame/Constants.h"

namespace {

// Eggs step on towards their animal; the animal itself is the end of the line.
bool advancesFrom(int code) { return isEggLineCode(code) && code != Constants::chicken && code != Constants::dinosaur; }

}  // namespace

// Moves each listed egg one code up, which relies on the codes of a line being consecutive. Iced
// eggs and missing cells stay as they are, yet the whole list is still stored at the end.
void BoardFlow::UpdateEggsStatus(const std::vector<int>& egglist) {
    for (int v : egglist) {
        if (!CellArray::isCell(v)) continue;
        auto& cell = board.cb_cgArray[v];
        if (cell.isIced() || cell.isMissing()) continue;
        auto& piece = cell.item;
        if (!advancesFrom(piece.cg_value)) continue;
        piece.setValue(piece.cg_value + 1);
        piece.setCustomGoodsVisible(false);
        // The animal counts towards the goal as soon as the code reaches it, and its piece is
        // marked cleared in the same step.
        if (piece.cg_value == Constants::chicken || piece.cg_value == Constants::dinosaur) {
            piece.cg_move_status = CLEAR_STATUS;
            itemTargetsStatistics(piece.cg_value, 1);
        }
    }
    board.cb_cornerEggList = egglist;
}

// A flower moves one status per call, however many hits its entry carries. One already at
// BLOOM_STATUS is collected by its next hit: it returns to the default status and waits, and the
// result becomes true.
bool BoardFlow::UpdateFlower(const std::map<int, FlowerHit>& flowerPail) {
    bool collected = false;
    std::vector<int> noted;
    for (const auto& [cell, hit] : flowerPail) {
        if (!CellArray::isCell(cell)) continue;
        auto& piece = board.cb_cgArray[cell].item;
        if (piece.cg_value != Constants::GOODSTYPE_FLOWERS || piece.cg_move_status == CLEAR_STATUS) continue;
        const int next = piece.getGoodsAnimStatus() + 1;
        if (next > BLOOM_STATUS) {
            piece.setGoodsAnimStatus(DEFAULT_FRUIT_ANIM_STATUS);
            piece.cg_move_status = WAIT_STATUS;
            noted.push_back(cell);
            collected = true;
        } else {
            piece.setGoodsAnimStatus(next);
        }
        piece.setCustomGoodsVisible(false);
        view.AddFlowerSp(cell, piece.getGoodsAnimPreStatus(), piece.getGoodsAnimStatus(), piece.cg_position.x,
                         piece.cg_position.y);
    }
    // The collected flowers' cells join the pool that chooseWaterTargets draws from, so they can
    // become water targets afterwards.
    board.cb_avaiableRmList.insert(board.cb_avaiableRmList.end(), noted.begin(), noted.end());
    return collected;
}

namespace {

// Indexes the board directly, so the caller must have checked the cell number first; the
// short-circuit in chooseWaterTargets does that.
bool refusedTarget(const FruitChessBox& b, int cell, const std::set<int>& chosen) {
    const auto& c = b.cb_cgArray[cell];
    const int v = c.item.cg_value;
    return std::find(b.cb_moveSortTag.begin(), b.cb_moveSortTag.end(), cell) != b.cb_moveSortTag.end() ||
           chosen.count(cell) ||
           std::find(b.cb_remainPreRemoveListIndex.begin(), b.cb_remainPreRemoveListIndex.end(), cell) !=
               b.cb_remainPreRemoveListIndex.end() ||
           c.isMissing() || c.item.cg_move_status == CLEAR_STATUS || v == Constants::water ||
           v == Constants::colorfulFruit || isEggLineCode(v);
}

// Picks up to three different cells by drawing from the pool until one is acceptable. The pool may
// repeat cells, so giving up is measured against the distinct ones. With {5, 5, 9} and both cells
// acceptable, two jets take 5 and 9 in some order; the third draws until it has tried both, then
// stops, leaving two targets.
std::vector<WaterTarget> chooseWaterTargets(FruitChessBox& b) {
    std::vector<WaterTarget> out;
    const auto& pool = b.cb_avaiableRmList;
    if (pool.empty()) return out;
    const std::set<int> distinct(pool.begin(), pool.end());
    std::set<int> chosen;
    for (int jet = 1; jet <= 3; ++jet) {
        std::set<int> tried;
        int cell = pool[static_cast<std::size_t>(b.random->uniform(1, static_cast<int>(pool.size())) - 1)];
        tried.insert(cell);
        bool stop = false;
        while (!CellArray::isCell(cell) || refusedTarget(b, cell, chosen)) {
            if (tried.size() >= distinct.size()) {
                stop = true;
                break;
            }
            cell = pool[static_cast<std::size_t>(b.random->uniform(1, static_cast<int>(pool.size())) - 1)];
            tried.insert(cell);
        }
        // Refusals only grow within this call, so once one jet finds nothing, a later jet couldn't
        // either.
        if (stop) break;
        chosen.insert(cell);
        const auto p = b.getXYWithIndex(cell);
        out.push_back({cell, p.x, p.y});
    }
    return out;
}

}  // namespace

bool BoardFlow::UpdatePailStatus(const std::map<int, FlowerHit>& flowerPail) {
    bool spilled = false;
    for (const auto& [cell, hit] : flowerPail) {
        if (!CellArray::isCell(cell)) continue;
        auto& piece = board.cb_cgArray[cell].item;
        if (piece.cg_value != Constants::GOODSTYPE_PAIL) continue;
        const int next = piece.getGoodsAnimStatus() + 1;
        if (next > HIGHWATER_STATUS) {
            piece.setGoodsAnimStatus(EMPTY_STATUS);
            spilled = true;
            // A pail in cell 12 stores its targets under key 20012. The list may be empty, and the
            // pail still counts as spilled.
            board.cb_destinationWater[20000 + cell] = chooseWaterTargets(board);
        } else {
            piece.setGoodsAnimStatus(next);
        }
        piece.setCustomGoodsVisible(false);
        // Without an animation object the pail's status still changes; just the picture is left
        // out.
        if (board.chessBoxAnimObj)
            board.chessBoxAnimObj->AddPailSp(cell, piece.getGoodsAnimPreStatus(), piece.getGoodsAnimStatus(),
                                             piece.cg_position.x, piece.cg_position.y);
    }
    return spilled;
}

void BoardFlow::FlowerOrPailAnimation() {
    view.IceLanderAnimation();
    view.FlowerAnimation();
    view.PailAnimation();
}
