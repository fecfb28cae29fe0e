/*
 * Measures a board against its stage's goals without changing the board. missingOf compares the
 * targets with what was gathered, clearOutcome counts what a found match would yield, clearWorth
 * caps that by what is still missing, and workLeft sums what remains. Flowers and eggs are counted
 * in steps and scaled by kStep, so that they add up with plain pieces and water. A boss level also
 * keeps one pool over its targets, which replaces the separate remainders of the plain goals.
 */
#include "testkit/GoalProgress.h"

#include <algorithm>
#include <functional>
#include <set>

#include "board/CellIndex.h"
#include "frame/Constants.h"

using namespace goal_worth;

const char* goalKindName(GoalKind kind) {
    switch (kind) {
        case GoalKind::Pieces: return "pieces";
        case GoalKind::Flowers: return "flowers";
        case GoalKind::Eggs: return "eggs";
        case GoalKind::Pails: return "pails";
        case GoalKind::Dirty: return "dirty";
        case GoalKind::Boss: return "boss";
    }
    return "?";
}

namespace {

bool isBoss(const StageLevel& level) { return level.gameMode == Constants::FarmBossMode; }

bool isFlowerOrPail(int code) { return code == Constants::GOODSTYPE_FLOWERS || code == Constants::GOODSTYPE_PAIL; }

bool isGoal(const FruitChessBox& b, int type) {
    return std::find(b.tmpTargetList.begin(), b.tmpTargetList.end(), type) != b.tmpTargetList.end();
}

// Pieces standing on the board (not holes) whose code passes `take`.
int countOnBoard(const FruitChessBox& b, const std::function<bool(const CustomGoodsSprite&)>& take) {
    int n = 0;
    for (const ChessCell& c : b.cb_cgArray)
        n += !c.isMissing() && c.item.cg_move_status != CLEAR_STATUS && take(c.item);
    return n;
}

int piecesOf(const FruitChessBox& b, int code) {
    return countOnBoard(b, [code](const CustomGoodsSprite& p) { return p.cg_value == code; });
}

// Bloom steps still to take so that `missing` more flowers are gathered: the
// most advanced flowers on the board go first.
double flowerStepsLeft(const FruitChessBox& b, int missing) {
    std::vector<int> taken;
    for (const ChessCell& c : b.cb_cgArray)
        if (!c.isMissing() && c.item.cg_value == Constants::GOODSTYPE_FLOWERS && c.item.cg_move_status != CLEAR_STATUS)
            taken.push_back(std::clamp(c.item.getGoodsAnimStatus() - BUD_STATUS, 0, 2));
    // Sorted from the most advanced down, so the loop takes the best `missing` flowers. With 2
    // missing and flowers at 2, 1 and 1, three steps come off kFlowerSteps * 2.
    std::sort(taken.rbegin(), taken.rend());
    double steps = kFlowerSteps * missing;
    for (std::size_t i = 0; i < taken.size() && i < static_cast<std::size_t>(missing); ++i) steps -= taken[i];
    return steps;
}

// Egg groups still to match for `missing` more animals: each cracked egg on
// the board is a match done, a dinosaur's broken egg four.
double chickStepsLeft(const FruitChessBox& b, int missing) {
    // An animal takes three eggs, so cracked eggs beyond 3 * missing save nothing: with one
    // missing and five cracked, three count.
    const int cracked = std::min(piecesOf(b, Constants::chickenBrokenEgg), 3 * missing);
    return kChickSteps * missing - cracked;
}

double dinosaurStepsLeft(const FruitChessBox& b, int missing) {
    const int broken = std::min(piecesOf(b, Constants::dinosaurBrokenEgg), 3 * missing);
    // Three cracked eggs go into a broken one and three broken ones into an animal, so broken eggs
    // lower the need for cracked ones. With 1 missing, 1 broken and 10 cracked, 3 * (3 - 1) = 6
    // cracked count, and 4 + 6 = 10 steps come off.
    const int cracked = std::min(piecesOf(b, Constants::dinosaurEgg), 3 * (3 * missing - broken));
    return kDinosaurSteps * missing - 4 * broken - cracked;
}

// Blueberries already on their way: the pails' fill steps.
double pailFill(const FruitChessBox& b) {
    double fill = 0;
    for (const ChessCell& c : b.cb_cgArray)
        if (!c.isMissing() && c.item.cg_value == Constants::GOODSTYPE_PAIL)
            fill += std::clamp(c.item.getGoodsAnimStatus() - EMPTY_STATUS, 0, 2) * kStep;
    return fill;
}

// The kept egg of an egg group: its centre, else the highest moved cell.
int keptEgg(const MatchGroup& g, int from, int to) {
    if (g.centre) return g.centre;
    // Cells are numbered from 1, so 0 stands for none. If neither swapped cell is in the group,
    // its last cell is taken.
    int best = 0;
    for (int c : g.array)
        if (c == from || c == to) best = std::max(best, c);
    return best ? best : (g.array.empty() ? 0 : g.array.back());
}

// The units a piece yields: its count, or for one of the swap's pieces the
// count its new ground gives it before the first clear, as the swap's end
// does: a clean goal piece reaching lawn gains 2, a clean piece leaving it
// loses 2 (a washed one gains its 2 only after its look has played).
int unitsOf(const FruitChessBox& b, int cell, bool swapped) {
    const ChessCell& c = b.cb_cgArray[cell];
    const int count = std::max(1, c.item.getGoodsCount());
    if (!swapped || !isCleanFruitCode(c.item.getPreValue())) return count;
    const bool cameFromLawn = c.item.getPreCustomForLand() == Constants::TERRAIN_LAWN;
    // A piece of 1 arriving on lawn yields 3, a piece of 3 leaving it yields 1, and a piece of 2
    // leaving it still yields 1. A move from lawn to lawn changes nothing.
    if (c.ground() == Constants::TERRAIN_LAWN) return cameFromLawn ? count : count + 2;
    return cameFromLawn ? std::max(1, count - 2) : count;
}

std::vector<int> cellsOf(const MatchGroup& g) {
    std::vector<int> cells = g.array;
    if (g.ftype == MatchGroup::kCross) cells.insert(cells.end(), g.cross.begin(), g.cross.end());
    return cells;
}

// Units a target still misses (for a boss: the pool's).
struct Missing {
    std::map<int, int> units;  // by goal type
    int bossPool = 0;
    bool boss = false;
};

Missing missingOf(const FruitChessBox& b) {
    Missing m;
    m.boss = isBoss(b.stageInfoData.level);
    long need = 0, got = 0;
    for (const auto& t : b.stageInfoData.level.itemTargets) {
        if (t.amount <= 0) continue;
        const int g = gathered(b, t.type);
        // A surplus of one goal does not help another here, but it does in the boss's pool.
        // Targets of 10 and 10 with 14 and 2 gathered leave units of 0 and 8, and a pool of 20 -
        // 16 = 4.
        m.units[t.type] = std::max(0, t.amount - g);
        need += t.amount;
        got += g;
    }
    m.bossPool = static_cast<int>(std::max(0L, need - got));
    return m;
}

}  // namespace

std::vector<GoalKind> goalKindsOf(const Stage& stage) {
    const StageLevel& level = stage.level;
    std::set<int> goals;
    for (const auto& t : level.goals()) goals.insert(t.type);
    // Pails have to stand in the level's board state; dirt counts also when it can only spawn in.
    bool pails = false, dirty = false;
    for (const CellCodes& cell : level.boardState)
        for (int code : cell) {
            pails |= code == Constants::GOODSTYPE_PAIL;
            dirty |= isDirtyFruitCode(code) || code == Constants::TERRAIN_DIRT;
        }
    for (const auto& s : level.spawnableItems) dirty |= isDirtyFruitCode(s.type);
    // Also true for a level without goals, which counts as Pieces unless it is a boss level.
    const bool fruitOnly = std::all_of(goals.begin(), goals.end(), [](int t) { return isCleanFruitCode(t); });

    std::vector<GoalKind> out;
    if (!isBoss(level) && fruitOnly) out.push_back(GoalKind::Pieces);
    if (goals.count(Constants::GOODSTYPE_FLOWERS)) out.push_back(GoalKind::Flowers);
    if (goals.count(Constants::chicken) || goals.count(Constants::dinosaur)) out.push_back(GoalKind::Eggs);
    if (pails && goals.count(Constants::water)) out.push_back(GoalKind::Pails);
    if (dirty) out.push_back(GoalKind::Dirty);
    if (isBoss(level)) out.push_back(GoalKind::Boss);
    return out;
}

int gathered(const FruitChessBox& b, int type) {
    const auto it = b.cb_HadGetItemTargets.find(type);
    return it == b.cb_HadGetItemTargets.end() ? 0 : it->second.amount;
}

int unitsMissing(const FruitChessBox& b) {
    const Missing m = missingOf(b);
    if (m.boss) return m.bossPool;
    int missing = 0;
    for (const auto& [type, units] : m.units) missing += units;
    return missing;
}

ClearOutcome clearOutcome(const FruitChessBox& b, const MatchCheckResult& clear, int from, int to) {
    ClearOutcome out;
    const CellArray& cells = b.cb_cgArray;
    // Sets, so that a cell shared by two groups, or a flower beside several cleared cells, counts
    // once.
    std::set<int> cleared, soiled, hit;
    for (const MatchGroup& g : clear.groups) {
        const std::vector<int> groupCells = cellsOf(g);
        cleared.insert(groupCells.begin(), groupCells.end());
        // One dirty group is enough: a cell it shares with a clean group is still soiled.
        if (g.isDirty) soiled.insert(groupCells.begin(), groupCells.end());
        // A five hits only what stands beside its own line.
        for (int c : g.ftype == MatchGroup::kFive ? g.fiveCombo : groupCells)
            CellIndex::forEachNeighbour4(c, [&](int n) {
                const ChessCell& f = cells[n];
                if (!f.isMissing() && f.item.cg_move_status != CLEAR_STATUS && isFlowerOrPail(f.item.cg_value)) hit.insert(n);
            });
        if (!g.isEgg) continue;
        // An egg group moves one egg on, so it counts as one step however many eggs it holds.
        const int kept = keptEgg(g, from, to);
        if (!kept || cells[kept].isIced()) continue;  // an iced egg stays as it is
        const int code = cells[kept].item.cg_value;
        if (isChickenLineCode(code) && isGoal(b, Constants::chicken)) {
            ++out.chicks.steps;
            // A hatch is counted in both steps and hatches; clearWorth subtracts the two to get
            // the cracks.
            out.chicks.hatches += code == Constants::chickenBrokenEgg;
        } else if (isDinosaurLineCode(code) && isGoal(b, Constants::dinosaur)) {
            ++out.dinosaurs.steps;
            out.dinosaurs.hatches += code == Constants::dinosaurBrokenEgg;
        }
    }
    for (int n : hit) {
        // Pail hits are counted even where water is no goal; clearWorth then gives them no worth.
        if (cells[n].item.cg_value == Constants::GOODSTYPE_PAIL) ++out.pailHits;
        else if (isGoal(b, Constants::GOODSTYPE_FLOWERS)) ++out.flowerHits;
    }
    for (int c : cleared) {
        const ChessCell& cell = cells[c];
        const int v = cell.item.cg_value;
        // Counted before the ice test, so `cells` includes iced ones that yield nothing else.
        ++out.cells;
        if (cell.isIced()) continue;  // the match only frees it
        if (isDirtyFruitCode(v)) ++out.dirtyCleared;
        if (!isCleanFruitCode(v) || !isGoal(b, v)) continue;
        const int units = unitsOf(b, c, c == from || c == to);
        if (soiled.count(c)) out.soiledGoalPieces += units;
        else out.pieces[v] += units;
    }
    return out;
}

double workLeft(const FruitChessBox& b) {
    const Missing m = missingOf(b);
    // The fill counts only toward water, and the max further down keeps a surplus from paying for
    // other goals: 5 missing with a fill of 2 leaves 3, with a fill of 7 it leaves 0.
    const double fill = m.units.count(Constants::water) ? pailFill(b) : 0;
    double work = 0;
    for (const auto& [type, missing] : m.units) {
        if (missing == 0) continue;
        if (type == Constants::GOODSTYPE_FLOWERS) work += kStep * flowerStepsLeft(b, missing);
        else if (type == Constants::chicken) work += kStep * chickStepsLeft(b, missing);
        else if (type == Constants::dinosaur) work += kStep * dinosaurStepsLeft(b, missing);
        else if (!m.boss) work += std::max(0.0, missing - (type == Constants::water ? fill : 0));
    }
    // On a boss level the loop skips the plain goals, and they are counted here together as the
    // pool.
    if (m.boss) work += std::max(0.0, m.bossPool - fill);
    return work;
}

ClearWorth clearWorth(const FruitChessBox& b, const ClearOutcome& clear) {
    const Missing m = missingOf(b);
    auto missing = [&](int type) {
        const auto it = m.units.find(type);
        return it == m.units.end() ? 0 : it->second;
    };
    ClearWorth w;
    // With 3 missing, 5 units are worth 3. On a boss level the 5 count whole here, and the next
    // line limits the sum to the pool.
    for (const auto& [type, units] : clear.pieces) w.pieces += m.boss ? units : std::min(units, missing(type));
    if (m.boss) w.pieces = std::min<double>(w.pieces, m.bossPool);
    if (m.units.count(Constants::water))
        w.pails = std::min<double>(clear.pailHits * kStep, m.boss ? m.bossPool : missing(Constants::water));
    if (const int flowers = missing(Constants::GOODSTYPE_FLOWERS))
        w.flowers = kStep * std::min<double>(clear.flowerHits, flowerStepsLeft(b, flowers));
    // Cracks by the step, a hatch as the whole animal.
    auto eggs = [&](int animal, const ClearOutcome::EggSteps& done, double animalSteps, double stepsLeft) {
        // With one animal missing, a hatch takes up the whole need: the steps left less
        // animalSteps are at most 0, so cracks made by the same clear add nothing. A second hatch
        // is cut off as well.
        const int hatches = std::min(done.hatches, missing(animal));
        const int cracks = done.steps - done.hatches;
        return kStep * (hatches * animalSteps + std::min<double>(cracks, std::max(0.0, stepsLeft - hatches * animalSteps)));
    };
    if (const int chicks = missing(Constants::chicken))
        w.eggs += eggs(Constants::chicken, clear.chicks, kChickSteps, chickStepsLeft(b, chicks));
    if (const int dinosaurs = missing(Constants::dinosaur))
        w.eggs += eggs(Constants::dinosaur, clear.dinosaurs, kDinosaurSteps, dinosaurStepsLeft(b, dinosaurs));
    return w;
}
