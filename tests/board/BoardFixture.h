/*
 * Lets a test write a board as text, run it without a screen and look at what the board asked for.
 * Grids become either ready cells or a level record; BoardRig builds a real board from a record
 * and wires it to the clock, the random source and the fakes. The fakes log calls, and the view
 * holds back the end callbacks of moves and copies until the test releases them, so a test decides
 * when an animation is over. Time passes when the test moves the rig's clock.
 */
#pragma once
// Board test fixture: cells and level records from text grids, a virtual
// clock, seeded and scripted random sources, and recording fakes of the
// ports the board calls.

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/FlowClock.h"
#include "board/FruitChessBox.h"
#include "testkit/VirtualClock.h"

namespace boardtest {

// Whitespace is ignored; a grid has 64 characters, row 1 (cells 1..8) first.
inline std::string squeeze(const std::string& grid) {
    std::string out;
    for (char c : grid)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    // The callers index 64 characters without checking, so a grid of any other size is refused
    // here.
    if (out.size() != 64) throw std::invalid_argument("grid needs 64 cells, has " + std::to_string(out.size()));
    return out;
}

// Pieces: 1-6 clean kinds, a-f dirty kinds (7-12), F flower, P pail,
// E/K/C chicken egg, broken egg, chick, G/H/J/D dinosaur line, X bomb,
// T thief's cell (999, unmovable), '-' a cleared hole, '.' empty (value 0).
inline int pieceCode(char c) {
    // Digits stand for themselves and a-f go on from 7, so 'c' gives 9. Case matters: 'd' is 10
    // but 'D' is 715.
    if (c >= '1' && c <= '6') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 7;
    switch (c) {
        case 'F': return 701;
        case 'P': return 710;
        case 'E': return 702;
        case 'K': return 703;
        case 'C': return 704;
        case 'G': return 712;
        case 'H': return 713;
        case 'J': return 714;
        case 'D': return 715;
        case 'X': case 'T': return 999;
        // A cleared hole still needs a piece value; cellsFromGrid marks it as a hole through its
        // status. An unknown character falls to the default and counts as empty.
        case '-': return 1;
        default: return 0;
    }
}

// Ground: '.' normal, 'i' ice, 'l' lawn, 'd' dirt, '#' missing, 'e' entry.
inline CellArray cellsFromGrid(const std::string& pieces, const std::string& ground = "") {
    // Cells are numbered from 1 and the squeezed strings from 0, hence the i - 1 below. Without a
    // ground grid every cell is normal.
    const std::string p = squeeze(pieces);
    const std::string g = ground.empty() ? std::string(64, '.') : squeeze(ground);
    CellArray cells;
    for (int i = 1; i <= 64; ++i) {
        ChessCell& cell = cells[i];
        const char pc = p[static_cast<std::size_t>(i - 1)];
        const char gc = g[static_cast<std::size_t>(i - 1)];
        // Row and column from 1: cell 10 gives row 2, column 2, and cell 16 gives row 2, column 8,
        // where the remainder 0 has to be read as 8.
        const int r = (i + 7) / 8, c = i % 8 == 0 ? 8 : i % 8;
        // A missing cell gets its ground and nothing else; the character in the piece grid is
        // ignored.
        if (gc == '#') {
            cell.landtype[3] = Constants::TERRAIN_BLOCK;
            cell.item.pre_landtype = Constants::TERRAIN_BLOCK;
            continue;
        }
        // Each ground has its own slot in landtype: entry in 1, ice in 2, lawn and dirt in 3.
        if (gc == 'i') cell.landtype[2] = Constants::TERRAIN_ICE;
        if (gc == 'l') cell.landtype[3] = Constants::TERRAIN_LAWN;
        if (gc == 'd') cell.landtype[3] = Constants::TERRAIN_DIRT;
        if (gc == 'e') cell.landtype[1] = Constants::TERRAIN_EXIT;
        const int code = pieceCode(pc);
        // Later lines win: ice overrides the piece's own status, and a hole overrides ice. A
        // flower on ice therefore ends with FREEZE_STATUS.
        int status = WAIT_STATUS;
        if (code == 701 || code == 710 || pc == 'T') status = UNABLE_MOVE_STATUS;
        else if (isEggLineCode(code)) status = WAIT_MERGER;
        if (gc == 'i') status = FREEZE_STATUS;
        if (pc == '-') status = CLEAR_STATUS;
        // Cells are 80 wide with y pointing up, so cell 10 has its centre at x 120, y 520, and row
        // 1 lies at y 600. An empty cell is set up as piece 1 and gets its value 0 afterwards.
        cell.item.initData(code == 0 ? 1 : code, 40 + 80 * (c - 1), 640 - (40 + 80 * (r - 1)), status,
                           cell.landtype[3]);
        if (code == 0) cell.item.cg_value = 0;
    }
    return cells;
}

// Level record codes of one cell from the two grids ('.' piece = drawn).
inline CellCodes levelCodes(char pc, char gc) {
    // Ground codes come before the piece code: piece '3' on ice gives 502, 3. A missing cell has
    // the single code 504. A record holds no status, so '-' is written as plain piece 1.
    CellCodes codes;
    if (gc == '#') return {504};
    if (gc == 'e') codes.push_back(601);
    if (gc == 'i') codes.push_back(502);
    if (gc == 'l') codes.push_back(711);
    if (gc == 'd') codes.push_back(717);
    if (pc != '.') codes.push_back(pieceCode(pc));
    else codes.push_back(0);
    return codes;
}

// Makes a level of 20 turns from the grids. boardState counts from 0, so cell 1 of the board is
// entry 0 here.
inline Stage stageFromGrid(const std::string& pieces, const std::string& ground = "",
                           std::vector<SpawnableItem> spawn = {}, int id = 20) {
    const std::string p = squeeze(pieces);
    const std::string g = ground.empty() ? std::string(64, '.') : squeeze(ground);
    Stage stage;
    stage.id = id;
    stage.level.numberOfTurns = 20;
    stage.level.gameMode = "meadrun_classic";
    for (int i = 0; i < 64; ++i) stage.level.boardState[static_cast<std::size_t>(i)] = levelCodes(p[i], g[i]);
    // Without a list of its own, the level gets kinds 1 to 6 with equal numbers.
    if (spawn.empty())
        for (int k = 1; k <= 6; ++k) spawn.push_back({k, 100, 0, std::nullopt});
    stage.level.spawnableItems = std::move(spawn);
    return stage;
}

// The board's timer tests read exact times: every call runs at its own time.
struct FakeClock : VirtualFlowClock {
    FakeClock() : VirtualFlowClock(Timing::Exact) {}
};

// Serves scripted values first, then draws from the seeded engine.
class SeededRandom : public FlowRandom {
public:
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    int uniform(int lo, int hi) override {
        ++draws;
        if (!script.empty()) {
            // A scripted value is returned as it stands, without regard to lo and hi, so the test
            // must keep it in range. It uses up nothing of the engine, whose sequence starts at
            // the first unscripted draw.
            const int v = script.front();
            script.pop_front();
            return v;
        }
        return std::uniform_int_distribution<int>(lo, hi)(engine_);
    }
    std::deque<int> script;  // served first
    // Counts scripted and seeded draws alike.
    int draws = 0;

private:
    std::mt19937 engine_;
};

// Records every call; move actions and copies wait until finished by hand.
class RecordingView : public BoardViewPort {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<int, GoodsMoveAction>> moves;
    std::vector<std::function<void()>> pendingMoves;
    std::vector<std::function<void()>> pendingCopies;
    std::vector<landerChange> copyChanges;
    std::vector<std::string> copyTimelines;
    std::vector<std::vector<PreTipsEntry>> cleaned;
    std::vector<int> hintTags;

    void runGoodsMoveAction(int tag, const GoodsMoveAction& action, std::function<void()> onEnd) override {
        moves.emplace_back(tag, action);
        // The move stays open for the board until finishMoves calls this.
        pendingMoves.push_back(std::move(onEnd));
    }
    void SetFruitFocusTipsAnim(double, double, const std::string& timeline) override { calls.push_back("focus:" + timeline); }
    void RemoveFruitFocusTipsAnim() override { calls.push_back("unfocus"); }
    void FruitAnimationForSelf(int cell, int, double, double, const std::string& timeline, const landerChange& change,
                               bool, std::function<void()> onEnd) override {
        // Entries are written as name, cell and detail with colons between, to be counted by
        // prefix.
        calls.push_back("copy:" + std::to_string(cell) + ":" + timeline);
        copyChanges.push_back(change);
        copyTimelines.push_back(timeline);
        pendingCopies.push_back(std::move(onEnd));
    }
    void GoodsSpriteTipsAnim(int cell, int, double, double, const std::string& name, int tag) override {
        calls.push_back("hint:" + std::to_string(cell) + ":" + name);
        hintTags.push_back(tag);
    }
    void CleanPreTipsFruit(const std::vector<PreTipsEntry>& entries) override {
        calls.push_back("cleanHints");
        cleaned.push_back(entries);
    }
    void AddPigAnimInChess(double, double) override { calls.push_back("pig"); }
    void PigHitedStun() override { calls.push_back("pigyun"); }
    void PigStunEnds() override { calls.push_back("pigstunends"); }
    void PigFleeAnimInChess() override { calls.push_back("pigrun"); }
    void refreshChessAnim(double, double) override { calls.push_back("refresh"); }
    void AddIceLander(int cell, double, double, bool) override { calls.push_back("ice:" + std::to_string(cell)); }
    void AddPailSp(int cell, int, int, double, double) override { calls.push_back("pail:" + std::to_string(cell)); }

    // Ends every move action started so far (and those they start).
    void finishMoves() {
        while (!pendingMoves.empty()) {
            // The callbacks may start new moves, which would change the list being walked; they
            // run from a batch taken out first, and the loop goes on until no new move appears.
            // The clear is needed because a moved-from vector has no promised content.
            auto batch = std::move(pendingMoves);
            pendingMoves.clear();
            for (auto& fn : batch) fn();
        }
    }
    // Runs one batch only: copies started by these callbacks wait for the next call, unlike in
    // finishMoves.
    void finishCopies() {
        auto batch = std::move(pendingCopies);
        pendingCopies.clear();
        for (auto& fn : batch) fn();
    }
    // Matches the start of an entry, so "ice:1" also counts cells 10 to 19, while "copy:1:" counts
    // cell 1 alone.
    int count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

// The turn flow's side as far as the board needs it: the hub ends a swap
// or a swap back once both pieces have arrived.
class FakeFlow : public BoardFlowPort {
public:
    // Not owned. While it is null, calls are logged and nothing is passed on.
    FruitChessBox* board = nullptr;
    std::vector<std::string> calls;
    std::map<int, int> badges;
    bool matchOnCheck = false;  // what the first check after a swap finds

    void callbackFunction(int index, const std::string& kind) override {
        calls.push_back("hub:" + std::to_string(index) + ":" + kind);
        if (!board) return;
        // Waits for the other arrivals: with step 0 and animAccount 1, the first call raises step
        // to 1 and the second goes on to end the swap.
        if (board->step < board->animAccount) {
            ++board->step;
            return;
        }
        if (kind == "normaltype") board->exchangeFruitFinish();
        // The pieces are back where they were, so the round is closed, the props are enabled again
        // and the screen is unlocked for the next touch.
        if (kind == "renormaltype") {
            board->SetEveryRoundFinish(true);
            if (board->callbackListener) board->callbackListener->SetPropsController(true);
            board->lockScreen(false);
        }
    }
    void DropCallbackFunction(bool isFirst) override {
        calls.push_back(isFirst ? "check:first" : "check");
        // By default the first check finds no match, so the swap is sent back. With matchOnCheck
        // set nothing more happens here, and the test carries the board on itself.
        if (board && isFirst && !matchOnCheck) board->exchangeFruitMove("renormaltype");
    }
    void boom9Round(int cell) override { calls.push_back("boom:" + std::to_string(cell)); }
    // Keeps the latest count for each cell, not the history.
    void addAnimation(int cell, int count) override { badges[cell] = count; }
    void onPreExit() override { calls.push_back("exit"); }
};

// A tutorial step whose answers the test sets beforehand. Advancing it changes no answer; it just
// adds to a counter.
class FakeTeachStep : public BoardTeachStep {
public:
    std::optional<std::pair<int, int>> cells;
    bool move = true;
    int advances = 0;
    std::optional<std::pair<int, int>> getSDIndex() const override { return cells; }
    bool isMove() const override { return move; }
    void addCurTeachStep() override { ++advances; }
};

class RecordingStage : public BoardStagePort {
public:
    std::vector<int> focused;
    std::vector<bool> props;
    // The steps are not owned, so they must outlive their use by the board. A stage id without an
    // entry has no tutorial and gives null.
    std::map<int, FakeTeachStep*> tutorials;  // stage id -> active step
    // Counts advances asked of the stage itself, apart from those asked of a FakeTeachStep.
    int registryAdvances = 0;
    std::vector<std::string> effects;
    std::vector<std::tuple<int, int, int>> statistics;

    void updateCurrFocusIndex(int index) override { focused.push_back(index); }
    void SetPropsController(bool enabled) override { props.push_back(enabled); }
    BoardTeachStep* getNewPlayerByStageId(int stageId) override {
        auto it = tutorials.find(stageId);
        return it == tutorials.end() ? nullptr : it->second;
    }
    void addCurTeachStep() override { ++registryAdvances; }
    void requestStatistics(int kind, int a, int b) override { statistics.emplace_back(kind, a, b); }
    void playEffect(const std::string& name, double) override { effects.push_back(name); }
};

// One board wired to the fakes, built from a level record.
struct BoardRig {
    FakeClock clock;
    SeededRandom random{7};
    RecordingView view;
    FakeFlow flow;
    RecordingStage stage;
    CheckEliminable finder;
    // Declared last and so destroyed first, while the clock, the view and the other fakes it was
    // given still exist.
    std::unique_ptr<FruitChessBox> board = std::make_unique<FruitChessBox>();

    explicit BoardRig(const Stage& level, unsigned seed = 7, bool usedBomb = false) : random(seed), finder(nullptr) {
        build(level, usedBomb);
    }
    // Leaves the board without a level until build is called, so a test can first script the
    // random source or set up tutorials.
    BoardRig() : finder(nullptr) {}

    void build(const Stage& level, bool usedBomb = false) {
        // Set before initData, so that a flow call made during set-up already finds the board. The
        // board is handed the addresses of this rig's members, so the rig must stay in place while
        // the board is in use.
        flow.board = board.get();
        BoardInitArgs args;
        args.stageId = level.id;
        args.stealType = level.level.stealType;
        args.NumberOfTurns = level.level.numberOfTurns;
        args.IsUsedBomb = usedBomb;
        args.callbackListener = &stage;
        args.stageInfo = level;
        args.clock = &clock;
        args.random = &random;
        args.flow = &flow;
        board->initData(args);
        board->initUI({640, 1136}, &view);
        // The finder looks straight at the board's own cell array, so it sees later changes
        // without being set again.
        finder = CheckEliminable(&board->cb_cgArray);
        board->setCheckEliminableListener(&finder);
    }

    // Replaces the cells after set-up (pieces keep sprites on the layer).
    void setCells(const CellArray& cells) {
        // Assigns into the same array, so the finder's pointer to it stays good.
        board->cb_cgArray = cells;
        board->cb_layer.children.clear();
        for (int i = 1; i <= 64; ++i) {
            auto& piece = board->cb_cgArray[i].item;
            if (board->cb_cgArray[i].isMissing()) {
                // The copied cells may bring a sprite along; a missing cell must not keep one.
                piece.cg_Sprite.reset();
                continue;
            }
            piece.cg_Sprite = std::make_shared<GoodsSprite>();
            piece.cg_Sprite->setFrame(piece.cg_value);
            piece.cg_Sprite->setPosition(piece.cg_position);
            // The sprite's tag is its cell number. An empty cell gets a sprite too, with the frame
            // for value 0.
            board->cb_layer.addChild(piece.cg_Sprite, 0, i);
        }
    }

    int value(int i) const { return board->cb_cgArray[i].item.cg_value; }
    // Board-layer point in the middle of cell i.
    engine::Point centre(int i) const { return board->getXYWithIndex(i); }
    bool press(int i) { auto p = centre(i); return board->onTouchBegan(p.x, p.y); }
    // Sends one move, measured from the middle of cell i; a dx of 80 reaches the middle of the
    // next cell to the right. It neither presses nor releases.
    void drag(int i, double dx, double dy) {
        auto p = centre(i);
        board->onTouchMoved(p.x + dx, p.y + dy);
    }
};

// Every horizontal and vertical run of three or more of one kind (dirty and
// clean of a kind alike), as lists of cells.
inline std::vector<std::vector<int>> linesOfThree(const CellArray& cells) {
    // 0 stands for a cell that ends a run: missing, cleared, empty, or holding 701, 710 or 999.
    // Other pieces that are no fruit, such as eggs, match by their exact code.
    auto kindAt = [&](int i) {
        const ChessCell& c = cells[i];
        if (c.isMissing() || c.item.cg_move_status == CLEAR_STATUS) return 0;
        const int v = c.item.cg_value;
        if (v == 701 || v == 710 || v == 999 || v == 0) return 0;
        return isFruitCode(v) ? fruitKind(v) : v;
    };
    std::vector<std::vector<int>> lines;
    // The first pass reads columns and the second rows, so vertical lines come first in the
    // result. A cell where two lines cross is listed in both.
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
        for (int a = 1; a <= 8; ++a) {
            std::vector<int> run;
            int kind = 0;
            auto flush = [&] {
                // A run is stored whole: five in a row give one list of five cells, not three of
                // three.
                if (run.size() >= 3) lines.push_back(run);
                run.clear();
            };
            for (int b = 1; b <= 8; ++b) {
                // With a = 2 and b = 3 this is cell 11 when reading rows and cell 18 when reading
                // columns.
                const int i = horizontal ? (a - 1) * 8 + b : (b - 1) * 8 + a;
                const int k = kindAt(i);
                if (k != 0 && k == kind) {
                    run.push_back(i);
                } else {
                    // The old run is stored before the new kind starts, and this cell is then the
                    // first of the new run.
                    flush();
                    kind = k;
                    if (k != 0) run.push_back(i);
                }
            }
            // A run that reaches the edge has no differing cell after it, so it is closed here and
            // cannot carry on into the next line.
            flush();
        }
    }
    return lines;
}

}  // namespace boardtest
