/*
 * Turns the matches on the board into a clearing record and a time line of effects. doEliminate
 * runs the matcher, and eliminateFriuteIndexArray builds the record, keeps the groups and a
 * snapshot of the board, and hands the record to the flow. createAnimation reads those kept groups
 * to raise the counts of goal pieces and fill aManager, which animationPlay gives to the view
 * before the flow goes on to GainFruitAnimation. The bomb makes a record without groups, and hero
 * mode just raises counts. init must come first, since the board is reached through the flow it
 * stores.
 */
#include "flow/EliminateLogic.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/CellIndex.h"
#include "board/FruitChessBox.h"
#include "board/SwapRules.h"
#include "flow/BoardFlow.h"
#include "flow/FlowRules.h"
#include "frame/ATC.h"
#include "frame/Constants.h"

namespace {

bool isFlowerOrPail(int code) { return code == Constants::GOODSTYPE_FLOWERS || code == Constants::GOODSTYPE_PAIL; }

}  // namespace

// Throws instead of following a null pointer when init hasn't run. Being const protects this
// object alone: the board it returns can still be changed.
FruitChessBox& EliminateLogic::board() const {
    if (!flow_) throw std::logic_error("EliminateLogic used before init");
    return flow_->board;
}

// Binds the first flow it is given; a later call with another one just refreshes the snapshot from
// the first flow's board.
void EliminateLogic::init(BoardFlow& flow) {
    if (!flow_) flow_ = &flow;
    takeSnapshot();
}

void EliminateLogic::takeSnapshot() {
    auto& cells = board().cb_cgArray;
    // Index 0 is a filler so that cells 1 to 64 can be used as indexes directly. addCountToCgArray
    // takes the size of 65 as the sign that a snapshot exists.
    cb_cgArray.assign(65, SnapshotCell{});
    for (int i = 1; i <= 64; ++i) {
        const auto& c = cells[i];
        cb_cgArray[i] = {c.ground(), c.isIced(), c.item.cg_value, c.item.cg_move_status, c.item.cg_count};
    }
}

bool EliminateLogic::isClearFriut(int cell) const {
    if (!CellArray::isCell(cell)) return false;
    const auto& c = board().cb_cgArray[cell];
    return !c.isMissing() && isCleanFruitCode(c.item.cg_value);
}

// Tells whether a piece can gain a bonus count. Flowers, pails, eggs and dirty fruit are refused
// even if the target list names them, and so are iced or missing cells. A cleared piece isn't
// refused here, so a caller that cares has to test its move status.
bool EliminateLogic::getMissionFriutByIndex(int cell) const {
    if (!CellArray::isCell(cell)) return false;
    auto& b = board();
    const auto& c = b.cb_cgArray[cell];
    if (c.isMissing() || c.isIced()) return false;
    const int v = c.item.cg_value;
    if (isFlowerOrPail(v) || isEggLineCode(v) || isDirtyFruitCode(v)) return false;
    return std::find(b.tmpTargetList.begin(), b.tmpTargetList.end(), v) != b.tmpTargetList.end();
}

// Writes the new count to the board and the snapshot together so that the two agree. The cell
// number isn't checked and must be within 1 to 64.
void EliminateLogic::addCountToCgArray(int cell, int n) {
    if (!flow_ || cb_cgArray.size() != 65) throw std::logic_error("addCountToCgArray before init");
    auto& piece = board().cb_cgArray[cell].item;
    piece.cg_count = flow_rules::addBonus(piece.cg_count, n);
    cb_cgArray[cell].count = piece.cg_count;
}

std::vector<int> EliminateLogic::goalNeighbours(int cell) const {
    std::vector<int> out;
    CellIndex::forEachNeighbour4(cell, [&](int n) {
        // Pieces cleared by any group of this pass gain nothing, so allEliminateFriute must be
        // filled before this is used.
        if (allEliminateFriute.count(n)) return;
        if (board().cb_cgArray[n].item.cg_move_status == CLEAR_STATUS) return;  // a hole gains nothing
        if (getMissionFriutByIndex(n)) out.push_back(n);
    });
    return out;
}

// A neighbour touching several of the cells appears once here, whereas buildFourSteps calls
// goalNeighbours per cell to keep the repeats.
std::set<int> EliminateLogic::goalNeighboursOnce(const std::vector<int>& cells) const {
    std::set<int> out;
    for (int c : cells)
        for (int n : goalNeighbours(c)) out.insert(n);
    return out;
}

// Maps each neighbouring cell to the flowers or pails it touches, so a cleared cell can look up
// what it hits. getFlower belongs to the matcher, so this has to run after its check.
std::map<int, std::vector<int>> EliminateLogic::processFlowerAround() const {
    std::map<int, std::vector<int>> around;
    if (!friuteEliminate) return around;
    const auto& cells = board().cb_cgArray;
    for (int f : friuteEliminate->getFlower()) {
        CellIndex::forEachNeighbour4(f, [&](int n) {
            const auto& c = cells[n];
            if (!c.isMissing() && !isFlowerOrPail(c.item.cg_value)) around[n].push_back(f);
        });
    }
    return around;
}

std::vector<int> EliminateLogic::groupCells(const LogicGroup& g) const {
    std::vector<int> cells = g.array;
    if (g.ftype == MatchGroup::kCross) cells.insert(cells.end(), g.cross.begin(), g.cross.end());
    return cells;
}

// Picks the cell a group gathers on: the highest-numbered moved cell, or the highest of all if
// none moved. Cells {3, 4, 5} with moved {4, 12} give 4, and with nothing moved give 5. An empty
// group gives 0, which is no cell.
int EliminateLogic::chooseMoved(const std::vector<int>& cells, const std::set<int>& moved) const {
    int best = 0;
    for (int c : cells)
        if (moved.count(c)) best = std::max(best, c);
    if (best) return best;
    return cells.empty() ? 0 : *std::max_element(cells.begin(), cells.end());
}

void EliminateLogic::doEliminate(bool first) {
    auto& b = board();
    TaskFruitList.clear();
    if (!friuteEliminate) friuteEliminate = std::make_unique<FriuteEliminate>(&b.cb_cgArray);
    MatchCheckResult result = friuteEliminate->check(&b.cb_cgArray, &b.cb_moveTag);
    eliminateFriute.clear();
    for (auto& g : result.groups) {
        LogicGroup lg;
        // Just the matcher's part of the group is moved in; the fields LogicGroup adds keep their
        // initial values until the record is built.
        static_cast<MatchGroup&>(lg) = std::move(g);
        eliminateFriute.push_back(std::move(lg));
    }
    // The flow is called back even without a match, with false and an empty record, so that it can
    // carry on from here.
    if (!result.found || eliminateFriute.empty()) {
        eliminateFriute.clear();
        EliminationResult none;
        none.origin = EliminationResult::Origin::Check;
        flow_->DropCallbackFunctionByEliminate(false, none);
        return;
    }
    aManager.clear();
    eliminateFriuteIndexArray(first);
}

void EliminateLogic::eliminateFriuteIndexArray(bool first) {
    auto& b = board();
    const auto flowerAround = processFlowerAround();
    // On the first pass of a turn the moved cells are the two that were swapped; later passes take
    // the board's own list. They decide where each group gathers.
    if (first) {
        first_moveTag.clear();
        if (CellArray::isCell(b.cb_currentSelectitemIndex)) first_moveTag.insert(b.cb_currentSelectitemIndex);
        if (CellArray::isCell(b.destItemIndex)) first_moveTag.insert(b.destItemIndex);
        moved_ = first_moveTag;
    } else {
        first_moveTag.clear();
        moved_ = b.cb_cb_moveTag;
    }
    bonusCount = flow_->stage.getBonusCount();

    EliminationResult record;
    record.origin = EliminationResult::Origin::Check;
    std::vector<int> sounds;
    std::set<int> cleared;
    for (auto& g : eliminateFriute) {
        const auto cells = groupCells(g);
        // A group contributes at most one sound, from its first cell that isn't iced. Egg groups
        // count as already served, and a wholly iced group stays silent.
        bool soundChosen = g.isEgg;
        for (int c : cells) {
            cleared.insert(c);
            const int v = b.cb_cgArray[c].item.cg_value;
            if (isCleanFruitCode(v)) ++TaskFruitList[v];
            sortTable(record.removeListIndex, c);
            if (!soundChosen && !b.cb_cgArray[c].isIced()) {
                sortTable(sounds, c);
                soundChosen = true;
            }
        }
        // In a five group just the fiveCombo cells hit flowers and pails; the group's remaining
        // cells are cleared without hitting them.
        const std::vector<int>& hitCells = g.ftype == MatchGroup::kFive ? g.fiveCombo : cells;
        // The set makes one group hit a flower once however many of its cells touch it. A flower
        // beside two cells of one group and one cell of another ends with a count of 2, not 3.
        std::set<int> hitByGroup;
        for (int c : hitCells) {
            auto it = flowerAround.find(c);
            if (it == flowerAround.end()) continue;
            for (int f : it->second) hitByGroup.insert(f);
        }
        for (int f : hitByGroup) {
            auto [pos, added] = record.flowerListIndex.try_emplace(f, FlowerHit{f, 1});
            if (added)
                sortTable(record.removeListIndex, f);
            else
                ++pos->second.count;
        }
        if (g.isEgg) {
            // A centre of 0 means none was set, and the moved cell is used instead. The kept cell
            // becomes moveTag, where appendEggSteps later slides the other eggs.
            const int kept = g.centre ? g.centre : chooseMoved(g.array, moved_);
            sortTable(record.eggListIndex, kept);
            g.moveTag = kept;
        } else if (g.ftype == MatchGroup::kFive) {
            g.moveTag = chooseMoved(g.fiveCombo, moved_);
        } else if (g.ftype == MatchGroup::kCross) {
            g.moveTag = g.centre;
        } else {
            g.moveTag = chooseMoved(g.array, moved_);
        }
    }
    record.soundListIndex = sounds;
    allEliminateFriute = cleared;
    // The reset comes before the snapshot so that the snapshot holds the new starting counts. Both
    // come before the callback, which hands control to the flow.
    if (first) resetChessBoxGoods(cleared);
    takeSnapshot();
    tmpEliminateFriuteArray = record;
    flow_->stage.addFruitNum(TaskFruitList);
    flow_->DropCallbackFunctionByEliminate(true, record);
}

// Sets the starting counts for a turn: 3 for a goal piece on lawn, 1 for the others. Cells being
// cleared are left alone because their counts are still to be summed for the label. Hero mode
// skips the reset, which keeps the counts it has added.
void EliminateLogic::resetChessBoxGoods(const std::set<int>& cleared) {
    auto& b = board();
    if (b.cb_isEnterHeroMode) return;
    for (int i = 1; i <= 64; ++i) {
        if (cleared.count(i)) continue;
        auto& cell = b.cb_cgArray[i];
        if (cell.isMissing()) continue;
        const int v = cell.item.cg_value;
        const bool goalKind = std::find(b.tmpTargetList.begin(), b.tmpTargetList.end(), v) != b.tmpTargetList.end();
        if (cell.ground() == Constants::TERRAIN_LAWN && goalKind && !isEggLineCode(v)) {
            // A swapped piece that would qualify for 3 keeps the count it already has.
            if (i == b.cb_currentSelectitemIndex || i == b.destItemIndex) continue;
            cell.item.cg_count = 3;
            addAnimation(i, 3);
        } else {
            cell.item.cg_count = 1;
            addAnimation(i, 1);
        }
    }
}

// Redraws a piece's badge, using its own count when none is given. The old badge is removed first
// so that two never stack, and a count of 1 leaves the sprite without one. The view is told in
// either case.
void EliminateLogic::addAnimation(int cell, std::optional<int> count) {
    if (!flow_ || !CellArray::isCell(cell)) return;
    auto& piece = board().cb_cgArray[cell].item;
    const int n = count.value_or(piece.cg_count);
    if (piece.cg_Sprite) {
        piece.cg_Sprite->removeChildByTag(kCountBadgeTag);
        if (n > 1) piece.cg_Sprite->addChild(kCountBadgeTag);
    }
    flow_->view.drawCountBadge(cell, n);
}

void EliminateLogic::badgeEntry(EffectStep& step, int cell, int count) {
    EffectEntry e;
    e.kind = EffectEntry::Kind::Function;
    e.what = "badge";
    e.cell = cell;
    e.value = count;
    // The time line plays after the refill has moved pieces in the model: the
    // badge follows its piece (by sprite), wherever it stands now; a piece
    // cleared or re-initialised since gets none.
    e.action = [this, count, sprite = board().cb_cgArray[cell].item.cg_Sprite] {
        const int now = board().cb_cgArray.cellWithSprite(sprite);
        if (!now) return;
        const auto& piece = board().cb_cgArray[now].item;
        // Comparing counts also silences outdated entries: if a piece was recorded at 3 and has
        // since reached 5, the entry for 3 draws nothing and the one for 5 does.
        if (piece.cg_move_status != CLEAR_STATUS && piece.cg_count == count) addAnimation(now, count);
    };
    step.entries.push_back(std::move(e));
}

// Adds the entry to the newest step, so the step must be opened before its entries. Cell, position
// and z are overwritten here; target, delay and code have to be set by the caller beforehand.
void EliminateLogic::addChildToParent(int cell, EffectEntry entry, int z) {
    const auto p = board().getXYWithIndex(cell);
    entry.cell = cell;
    entry.x = p.x;
    entry.y = p.y;
    entry.z = z;
    if (aManager.steps.empty()) aManager.advancing();
    aManager.steps.back().entries.push_back(std::move(entry));
}

namespace {

EffectEntry effect(EffectEntry::Kind kind, std::string timeline = {}, bool reports = false) {
    EffectEntry e;
    e.kind = kind;
    e.timeline = std::move(timeline);
    e.reports = reports;
    return e;
}

}  // namespace

// Works through the groups in order, and counts are raised while the steps are built, not while
// they play. A later group therefore starts from the gains of an earlier one.
void EliminateLogic::createAnimation() {
    if (eliminateFriute.empty()) return;  // a record from the bomb or a prop
    auto& b = board();
    dirtyTurned_.clear();
    for (const auto& g : eliminateFriute) {
        const auto cells = groupCells(g);
        if (g.isDirty) turnDirty(cells);
        if (g.ftype == MatchGroup::kFive)
            buildFiveSteps(g);
        else if (g.ftype == MatchGroup::kCross)
            buildCrossSteps(g, cells);
        else if (g.ftype == MatchGroup::kFourOrMore)
            buildFourSteps(g, cells);
        else
            appendNeighbourGains(cells);
        if (g.isEgg)
            appendEggSteps(g);
        else
            appendCountLabel(g);
    }
    for (const auto& d : dirtyTurned_) {
        auto& piece = b.cb_cgArray[d.cell].item;
        piece.setCustomGoodsVisible(false);
        const int dirtyCode = d.cleanCode + 6;
        const auto p = b.getXYWithIndex(d.cell);
        auto token = life_.token();
        flow_->view.playDirtyLook(d.cell, d.cleanCode, p.x, p.y, [this, token, d, dirtyCode, sprite = piece.cg_Sprite] {
            // Just pieces that were iced are shown again after the dirty look. The lookup goes by
            // sprite because the piece may have moved, and the code test skips one that has
            // changed since. The token covers this object being gone by then.
            if (token.expired() || !d.wasIced) return;
            CustomGoodsSprite* now = board().cb_cgArray.pieceWithSprite(sprite);
            if (now && now->cg_value == dirtyCode && now->cg_move_status != CLEAR_STATUS) now->setCustomGoodsVisible(true);
        });
    }
}

// A dirty group turns its clean pieces dirty before anything plays.
void EliminateLogic::turnDirty(const std::vector<int>& cells) {
    auto& b = board();
    for (int c : cells) {
        auto& piece = b.cb_cgArray[c].item;
        if (!isCleanFruitCode(piece.cg_value)) continue;
        // Noted before the code is raised, so the entry keeps the clean code that createAnimation
        // needs for the dirty look.
        dirtyTurned_.push_back({c, piece.cg_value, b.cb_cgArray[c].isIced()});
        piece.cg_value += 6;
    }
}

// Plays the neighbours' gains, then the combo with its flashes, then leaves flying to the cells
// outside fiveCombo. In each waiting step a single entry reports, and that one releases the step.
void EliminateLogic::buildFiveSteps(const LogicGroup& g) {
    const int origin = g.moveTag;
    appendNeighbourGains(g.fiveCombo);
    aManager.waitingStep();
    addChildToParent(origin, effect(EffectEntry::Kind::Combo, "shizixiaochu4", true), 2);
    for (int c : g.fiveCombo) addChildToParent(c, effect(EffectEntry::Kind::Flash, "shanguang"), 1);
    std::vector<int> off;
    for (int c : g.array)
        if (std::find(g.fiveCombo.begin(), g.fiveCombo.end(), c) == g.fiveCombo.end()) off.push_back(c);
    // With no cells outside the combo these steps are left out: a waiting step without a reporting
    // entry would never hand on.
    if (!off.empty()) {
        appendLeaves(origin, off);
        aManager.waitingStep();
        bool firstFlash = true;
        for (int c : off) {
            addChildToParent(c, effect(EffectEntry::Kind::Flash, "shizishanguang", firstFlash), 2);
            firstFlash = false;
        }
    }
}

void EliminateLogic::buildCrossSteps(const LogicGroup& g, const std::vector<int>& cells) {
    auto& b = board();
    // These gains get no badge of their own. A neighbour that also lies in the centre's row or
    // column gains 1 here and 3 more below, and its badge then shows the total.
    for (int n : goalNeighboursOnce(cells)) addCountToCgArray(n, 1);
    const int centre = g.centre;
    std::vector<int> line;
    for (int i = 1; i <= 64; ++i) {
        if (i == centre) continue;
        const bool inLine = CellIndex::rowOf(i) == CellIndex::rowOf(centre) || CellIndex::columnOf(i) == CellIndex::columnOf(centre);
        if (!inLine) continue;
        if (allEliminateFriute.count(i) || cb_cgArray[i].moveStatus == CLEAR_STATUS) continue;
        if (!getMissionFriutByIndex(i)) continue;
        line.push_back(i);
    }
    aManager.advancing();
    for (int i : line) {
        addCountToCgArray(i, 3);
        auto e = effect(EffectEntry::Kind::Flash, "shizishanguang_qiu_" + std::to_string(b.cb_cgArray[i].item.cg_value));
        // The cell shares a row or a column with the centre, so one of the two terms is 0. A piece
        // three cells away starts after 3 * CROSS_ADD_ANI_TIME, which makes the flashes spread
        // outwards.
        const int dist = std::abs(CellIndex::rowOf(i) - CellIndex::rowOf(centre)) +
                         std::abs(CellIndex::columnOf(i) - CellIndex::columnOf(centre));
        e.delay = ATC::CROSS_ADD_ANI_TIME * dist;
        addChildToParent(i, std::move(e), 3);
    }
    // The reference points into the steps vector and may dangle once another step is added, so the
    // badges go in before waitingStep is called.
    auto& s2 = aManager.advancing();
    for (int i : line) badgeEntry(s2, i, b.cb_cgArray[i].item.cg_count);
    aManager.waitingStep();
    addChildToParent(centre, effect(EffectEntry::Kind::Combo, "shizixiaochu", true), 2);
    for (int c : std::set<int>(cells.begin(), cells.end()))
        addChildToParent(c, effect(EffectEntry::Kind::Flash, "shanguang"), 1);
}

void EliminateLogic::buildFourSteps(const LogicGroup& g, const std::vector<int>& cells) {
    auto& b = board();
    const int origin = g.moveTag;
    // A goal piece touching two cleared cells is listed twice: it gets two leaves and gains 2
    // twice.
    std::vector<int> gains;  // one per (cell, neighbour) pair
    for (int c : cells)
        for (int n : goalNeighbours(c)) gains.push_back(n);
    aManager.waitingStep();
    addChildToParent(origin, effect(EffectEntry::Kind::Combo, "shizixiaochu4", true), 2);
    for (int c : cells) addChildToParent(c, effect(EffectEntry::Kind::Flash, "shanguang"), 1);
    if (!gains.empty()) {
        appendLeaves(origin, gains);
        auto& s3 = aManager.waitingStep();
        bool firstFlash = true;
        for (int n : gains) {
            addCountToCgArray(n, 2);
            // The badge stores the count as it stands after this gain. For a piece listed twice,
            // the entry that still matches its final count is the one that draws.
            badgeEntry(s3, n, b.cb_cgArray[n].item.cg_count);
            EffectEntry squash;
            squash.what = "squash";
            squash.cell = n;
            squash.delay = ATC::SHAKE_DELAY_TIME;
            s3.entries.push_back(std::move(squash));
            addChildToParent(n, effect(EffectEntry::Kind::Flash, "shizishanguang", firstFlash), 2);
            firstFlash = false;
        }
    }
}

// A waiting step of leaves flying from the group's origin to each target; the first reports.
void EliminateLogic::appendLeaves(int origin, const std::vector<int>& targets) {
    aManager.waitingStep();
    bool first = true;
    for (int target : targets) {
        auto e = effect(EffectEntry::Kind::Leaf, {}, first);
        e.target = target;
        first = false;
        addChildToParent(origin, std::move(e), 3);
    }
}

// Each goal neighbour of the cells gains one, its badge shown in an advancing step.
void EliminateLogic::appendNeighbourGains(const std::vector<int>& cells) {
    auto& b = board();
    // The step is added even when no neighbour gains anything; being an advancing step, it needs
    // no entry to report.
    auto& s1 = aManager.advancing();
    for (int n : goalNeighboursOnce(cells)) {
        addCountToCgArray(n, 1);
        badgeEntry(s1, n, b.cb_cgArray[n].item.cg_count);
    }
}

void EliminateLogic::appendCountLabel(const LogicGroup& g) {
    auto& b = board();
    const std::vector<int> cells = g.ftype == MatchGroup::kFive ? g.fiveCombo : groupCells(g);
    if (cells.empty()) return;
    int sum = 0;
    for (int c : cells) sum += b.cb_cgArray[c].item.cg_count;
    const int n = static_cast<int>(cells.size());
    // A label appears if some piece counts for more than 1, or the group is dirty. Counts 1, 3 and
    // 1 sum to 5 over 3 cells, so with a bonusCount of 2 it shows 7; three plain pieces show none.
    // A dirty group shows 0.
    if (!(sum > n || g.isDirty)) return;
    // The label sits halfway between the lowest- and highest-numbered cells, which in a straight
    // group is its middle.
    const int lo = *std::min_element(cells.begin(), cells.end());
    const int hi = *std::max_element(cells.begin(), cells.end());
    const auto a = b.getXYWithIndex(lo);
    const auto z = b.getXYWithIndex(hi);
    auto& step = aManager.advancing();
    EffectEntry e = effect(EffectEntry::Kind::CountLabel, "disappear");
    e.value = g.isDirty ? 0 : sum + bonusCount;
    e.x = (a.x + z.x) / 2;
    e.y = (a.y + z.y) / 2;
    e.z = 2;
    e.cell = lo;
    step.entries.push_back(std::move(e));
}

void EliminateLogic::appendEggSteps(const LogicGroup& g) {
    const int kept = g.moveTag;
    // Read from the snapshot because UpdateEggsStatus may already have advanced the egg on the
    // board; the steps need the code it had when matched.
    const int code = cb_cgArray[kept].value;
    const bool keptIced = cb_cgArray[kept].iced;
    std::set<int> others;
    for (int c : groupCells(g))
        if (c != kept) others.insert(c);
    if (!others.empty()) {
        aManager.waitingStep();
        bool firstSlide = true;
        for (int c : others) {
            auto e = effect(EffectEntry::Kind::EggSlide, {}, firstSlide);
            e.code = cb_cgArray[c].value;
            e.target = kept;
            firstSlide = false;
            addChildToParent(c, std::move(e), 1);
        }
    }
    struct Line {
        int code;
        const char* still;
        const char* step;
    };
    static const Line lines[] = {{Constants::chickenEgg, "catepillar_1_3", "catepillar_1_1"},
                                 {Constants::chickenBrokenEgg, "catepillar_1_4", "catepillar_1_2"},
                                 {Constants::dinosaurGrassEgg, "catepillar_2_shui", "catepillar_2_3"},
                                 {Constants::dinosaurEgg, "catepillar_2_4", "catepillar_2_1"},
                                 {Constants::dinosaurBrokenEgg, "catepillar_2_5", "catepillar_2_2"}};
    // An egg code outside the table adds no node here; the closing step below still follows.
    for (const auto& l : lines) {
        if (l.code != code) continue;
        aManager.waitingStep();
        auto e = effect(EffectEntry::Kind::EggLineNode, l.step, true);
        e.still = l.still;
        e.code = code;
        e.what = isChickenLineCode(code) ? "CatepillarLayer" : "CatepillarLayer2";
        addChildToParent(kept, std::move(e), 1);
    }
    auto& last = aManager.waitingStep();
    EffectEntry fn;
    fn.cell = kept;
    fn.reports = true;
    // A broken egg under ice doesn't hatch, matching UpdateEggsStatus, which leaves iced eggs as
    // they are. It is shown again instead.
    const bool hatches = !keptIced && (code == Constants::chickenBrokenEgg || code == Constants::dinosaurBrokenEgg);
    fn.what = hatches ? "hatch" : "showEgg";
    auto token = life_.token();
    fn.action = [this, token, hatches, code, kept, sprite = board().cb_cgArray[kept].item.cg_Sprite] {
        if (token.expired()) return;
        if (hatches) {
            // The snapshot code is one short of the animal, so code + 1 names what hatches. This
            // branch uses the kept cell; the other finds the piece by sprite, wherever it now
            // stands.
            flow_->AddEggAnimal(code + 1, kept);
        } else if (CustomGoodsSprite* piece = board().cb_cgArray.pieceWithSprite(sprite)) {
            if (isEggLineCode(piece->cg_value) && piece->cg_move_status != CLEAR_STATUS) piece->setCustomGoodsVisible(true);
        }
    };
    last.entries.push_back(std::move(fn));
}

void EliminateLogic::animationPlay() {
    // The line is moved out before playing, so aManager is free to be filled again while the view
    // still plays this one. An empty line goes straight on, since there is nothing to wait for.
    EffectTimeLine line = std::move(aManager);
    aManager.clear();
    if (line.empty()) {
        flow_->GainFruitAnimation();
        return;
    }
    auto token = life_.token();
    flow_->view.playTimeLine(std::move(line), [this, token] {
        if (!token.expired()) flow_->GainFruitAnimation();
    });
}

// Besides listing the blast, this adds 2 to each goal piece in it, so calling it twice for one
// bomb would add the bonus twice.
std::vector<int> EliminateLogic::getOneFrituAround(int cell) {
    const auto out = bombBlastCells(board().cb_cgArray, cell);
    for (int n : out)
        if (getMissionFriutByIndex(n)) addCountToCgArray(n, 2);
    return out;
}

void EliminateLogic::boom9Round(int cell) {
    auto& b = board();
    // With the groups emptied, createAnimation returns at once for a bomb and doesn't replay those
    // of an earlier pass.
    eliminateFriute.clear();
    const auto blast = getOneFrituAround(cell);
    EliminationResult record;
    record.origin = EliminationResult::Origin::Bomb;
    if (blast.empty()) {
        flow_->DropCallbackFunctionByEliminate(false, record);
        return;
    }
    sortTable(record.removeListIndex, cell);
    for (int n : blast) sortTable(record.removeListIndex, n);
    record.way = Constants::BombBrokenEliminate;
    b.callbackListener->playEffect("ef_bomb_broken", ATC::BOMBBORKEN_VOLUME);
    // Counting from 1 staggers the blasts: the third cell starts after 3 *
    // BOOM_PARTICAL_DELAY_TIME. The record is handed over without waiting for them.
    int k = 1;
    for (int n : blast) {
        const auto p = b.getXYWithIndex(n);
        b.timers.performWithDelay(k * ATC::BOOM_PARTICAL_DELAY_TIME, [this, n, p] { flow_->view.NineBoom(n, p.x, p.y); });
        ++k;
    }
    flow_->DropCallbackFunctionByEliminate(true, record);
}

void EliminateLogic::createHeroModeaniAndPlayer(std::function<void()> continuation) {
    auto& b = board();
    std::vector<int> candidates;
    for (int i = 1; i <= 64; ++i)
        if (getMissionFriutByIndex(i) && b.cb_cgArray[i].item.cg_move_status != CLEAR_STATUS) candidates.push_back(i);
    // With no goal piece to fly to, the continuation runs immediately and the screen isn't locked.
    if (candidates.empty()) {
        continuation();
        return;
    }
    int n = b.random->uniform(3, 5);
    // Two candidates with a draw of 5 give two flights. This number is also what the finished
    // flights are counted against.
    n = std::min<int>(n, static_cast<int>(candidates.size()));
    b.lockScreen(true);
    // The flights share one counter because they end at different times; whichever brings it to n
    // runs the continuation, so it runs once.
    auto redraws = std::make_shared<int>(0);
    auto cont = std::make_shared<std::function<void()>>(std::move(continuation));
    for (int i = 1; i <= n; ++i) {
        b.timers.performWithDelay((i - 1) * 0.1, [this, candidates, n, redraws, cont] {
            auto& bb = board();
            // Targets are drawn with repeats allowed, so one piece can be hit by several flights
            // and gains 1 from each.
            const int target = candidates[bb.random->uniform(0, static_cast<int>(candidates.size()) - 1)];
            const double w = flow_->view.windowWidth();
            // The flight starts beyond the side opposite its target: at a width of 640, columns 1
            // to 4 are reached from x = 720 and the others from x = -80.
            const double sx = CellIndex::columnOf(target) <= 4 ? w + 80 : 640 - w - 80;
            const double sy = 80.0 * bb.random->uniform(0, 8);
            const auto to = bb.getXYWithIndex(target);
            const double h = flow_rules::heading(sx, sy, to.x, to.y);
            flow_->view.HeroFly(sx, sy, target, h, [this, target, n, redraws, cont] {
                addCountToCgArray(target, 1);
                flow_->view.HeroModeBoom(target, [this, target, n, redraws, cont] {
                    addAnimation(target);
                    if (++*redraws == n) (*cont)();
                });
            });
        });
    }
}
