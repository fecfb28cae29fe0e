/*
 * Runs a real board and its flow without a screen: text grids become cell codes, draws come from a
 * script or a seeded generator, and the view and stage fakes record what they are asked to do.
 * Fake animations hand their end callbacks to one helper, which puts them on the virtual clock, so
 * the flow moves on as a test advances that clock. Start-up wires flow, board and fakes in a fixed
 * order, then empties the call logs so that a test sees its own calls. The destructor detaches the
 * view first, which silences callbacks still waiting.
 */
#include "FlowRig.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "board/FriuteEliminate.h"
#include "testkit/HeadlessFlow.h"

// ---- ScriptedRandom ----

int ScriptedRandom::uniform(int lo, int hi) {
    // Scripted values go first and are clamped, so a script of 99 for a draw from 1 to 6 yields 6.
    // They leave the generator untouched, and the seeded sequence begins only once the script is
    // empty. Both paths need lo <= hi.
    if (!script.empty()) {
        const int v = script.front();
        script.pop_front();
        return std::clamp(v, lo, hi);
    }
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

// ---- FakeView ----

void FakeView::later(double seconds, std::function<void()> fn) {
    // The flag is read when the delay ends, not when it is set, so detaching the view also
    // silences callbacks queued earlier.
    clock_.performWithDelay(seconds, [this, fn = std::move(fn)] {
        if (!detached) fn();
    });
}

void FakeView::playTimeLine(EffectTimeLine timeLine, std::function<void()> onEnd) {
    timeLines.push_back(timeLine);
    timeLineAt.push_back(clock_.now());
    calls.push_back("playTimeLine");
    // Runs every step's actions at once, in order, and delays only the end: three steps finish
    // after 0.3 s. The loop walks the local copy, so an action that starts another time line and
    // grows the recorded list does not disturb it.
    for (const auto& step : timeLine.steps)
        for (const auto& e : step.entries)
            if (e.action) e.action();
    later(0.1 * static_cast<double>(timeLine.steps.size()), std::move(onEnd));
}

void FakeView::playDirtyLook(int cell, int, double, double, std::function<void()> onEnd) {
    calls.push_back("dirty " + std::to_string(cell));
    later(0.5, std::move(onEnd));
}

void FakeView::AddGainFruitSp(int code, double, double, int count, bool) {
    // Fruits and egg animals share this number; it sets the length of the next gain animation
    // until clearTabFruitList puts it back to 0.
    ++queued;
    gained.emplace_back(code, count);
}

void FakeView::AddEggAnimal(int code, double, double) {
    ++queued;
    calls.push_back("AddEggAnimal " + std::to_string(code));
}

void FakeView::GainFruitAnimation(std::function<void()> onDone) {
    // Whole-number division: up to 9 queued items take 0.3 s, 10 to 14 take 0.6 s.
    const double wait = 0.3 * std::max(1, queued / 5);
    later(wait, std::move(onDone));
}

void FakeView::AddFlowerSp(int cell, int prev, int curr, double, double) {
    calls.push_back("flower " + std::to_string(cell) + " " + std::to_string(prev) + "->" + std::to_string(curr));
}

void FakeView::AddPailSp(int cell, int prev, int curr, double, double) {
    calls.push_back("pail " + std::to_string(cell) + " " + std::to_string(prev) + "->" + std::to_string(curr));
}

void FakeView::HeroFly(double sx, double, int cell, double, std::function<void()> onArrive) {
    calls.push_back("HeroFly " + std::to_string(cell) + " from " + std::to_string(static_cast<int>(sx)));
    later(0.5, std::move(onArrive));
}

void FakeView::HeroModeBoom(int cell, std::function<void()> onDone) {
    calls.push_back("HeroModeBoom " + std::to_string(cell));
    later(0.4, std::move(onDone));
}

std::function<engine::Rect()> FakeView::addBubble(int id, bool gem) {
    calls.push_back(std::string("bubble ") + (gem ? "gem" : "coin"));
    // Looks the box up at each call, so a test can place or move the bubble later. Without an
    // entry the result is an empty rectangle.
    return [this, id] {
        auto it = bubbleBoxes.find(id);
        return it == bubbleBoxes.end() ? engine::Rect() : it->second;
    };
}

void FakeView::burstBubble(int id, const std::string& won) {
    calls.push_back("burst " + std::to_string(id) + " " + won);
}

void FakeView::addMole(int id, int cell, double, double, int, std::function<void()> onEatEnd,
                       std::function<void()> onRunEnd) {
    calls.push_back("mole " + std::to_string(id) + " at " + std::to_string(cell));
    // The run's end is queued only after the eating has ended, so the callbacks come in that
    // order, at 1.0 s and 1.5 s.
    later(1.0, [this, onEatEnd, onRunEnd] {
        onEatEnd();
        later(0.5, onRunEnd);
    });
}

void FakeView::hitMole(int id, const std::string& won, std::function<void()> onStunEnd) {
    calls.push_back("hit " + std::to_string(id) + " " + won);
    later(0.5, std::move(onStunEnd));
}

void FakeView::runGoodsMoveAction(int, const GoodsMoveAction& action, std::function<void()> onEnd) {
    // Lasts as long as the action says, so moves of different lengths end in their true order.
    later(action.totalTime(), std::move(onEnd));
}

void FakeView::FruitAnimationForSelf(int cell, int, double, double, const std::string& timeline,
                                     const landerChange& change, bool, std::function<void()> onEnd) {
    calls.push_back("land " + std::to_string(cell) + " " + timeline + " mode " + std::to_string(change.changeMode) +
                    (change.isNeedAddTwo ? " +2" : ""));
    later(0.3, std::move(onEnd));
}

int FakeView::count(const std::string& prefix) const {
    // Matches the start of an entry, so "NineBoom" counts the blasts of all cells, but "hit 1"
    // would count "hit 12" too. The stage's count() wants the whole entry.
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// ---- FakeStage ----

void FakeStage::openFinishTips(std::function<void()> onEnd) {
    calls.push_back("finishTips");
    // With the flag off the callback is kept in finishTipsEnd and the flow waits until a test runs
    // it.
    if (autoFinishTips)
        onEnd();
    else
        finishTipsEnd = std::move(onEnd);
}

int FakeStage::count(const std::string& entry) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), entry));
}

// ---- Grid ----

std::array<CellCodes, 64> parseGrid(const std::vector<std::string>& grid) {
    if (grid.size() != 8) throw std::invalid_argument("grid needs 8 rows");
    std::array<CellCodes, 64> out{};
    for (int r = 0; r < 8; ++r) {
        std::istringstream in(grid[static_cast<std::size_t>(r)]);
        std::string tok;
        for (int c = 0; c < 8; ++c) {
            if (!(in >> tok)) throw std::invalid_argument("grid row needs 8 tokens: " + grid[static_cast<std::size_t>(r)]);
            CellCodes codes;
            std::size_t i = 0;
            // Prefixes are the lower-case letters, which is why the piece letters F, P and B are
            // capitals. "ei3" gives the exit code, the ice code and then 3.
            for (; i < tok.size() && std::islower(static_cast<unsigned char>(tok[i])); ++i) {
                switch (tok[i]) {
                    case 'e': codes.push_back(Constants::TERRAIN_EXIT); break;
                    case 'i': codes.push_back(Constants::TERRAIN_ICE); break;
                    case 'l': codes.push_back(Constants::TERRAIN_LAWN); break;
                    case 'd': codes.push_back(Constants::TERRAIN_DIRT); break;
                    default: throw std::invalid_argument("grid prefix: " + tok);
                }
            }
            // A token made of prefixes alone leaves this empty, and stoi then throws
            // std::invalid_argument, the type the other grid errors use.
            const std::string rest = tok.substr(i);
            if (rest == "#") codes.push_back(Constants::TERRAIN_BLOCK);
            else if (rest == "F") codes.push_back(Constants::GOODSTYPE_FLOWERS);
            else if (rest == "P") codes.push_back(Constants::GOODSTYPE_PAIL);
            else if (rest == "B") codes.push_back(Constants::colorfulFruit);
            else if (rest == ".") codes.push_back(Constants::GOODSTYPE_RADOM);
            else codes.push_back(std::stoi(rest));
            // Stored from 0 while the board counts cells from 1: row 2, column 3 is entry 19,
            // which is cell 20.
            out[static_cast<std::size_t>(r * 8 + c)] = codes;
        }
    }
    return out;
}

// ---- FlowRig ----

FlowRig::FlowRig(const std::vector<std::string>& grid, RigOptions o) : random(o.seed) {
    Stage s;
    s.id = o.stageId;
    s.level.boardState = parseGrid(grid);
    s.level.itemTargets = o.targets;
    s.level.spawnableItems = o.spawn;
    s.level.gameMode = o.gameMode;
    s.level.numberOfTurns = o.moves;
    s.level.starlevel = o.stars;
    start(s, o.moves, false);
}

FlowRig::FlowRig(const Stage& s, unsigned seed, bool bombBooster) : random(seed) {
    start(s, s.level.numberOfTurns, bombBooster);
}

void FlowRig::start(const Stage& s, int moves, bool bombBooster) {
    level = s;
    stage.clock = &clock;
    // Built before the board is initialised, because the init arguments carry its pointer.
    flow = std::make_unique<BoardFlow>(board, view, stage);
    BoardInitArgs args;
    args.stageId = s.id;
    args.stealType = s.level.stealType;
    args.NumberOfTurns = moves;
    args.IsUsedBomb = bombBooster;
    args.callbackListener = &stage;
    args.stageInfo = level;
    args.clock = &clock;
    args.random = &random;
    args.flow = flow.get();
    board.initData(args);
    board.initUI({640, 960}, &view, {80, 80});
    // The level record places no bomb; the booster does. Put the grid's bombs in.
    for (int i = 1; i <= 64; ++i) {
        // Shifts from the board's 1 to 64 to the record's 0 to 63.
        const auto& codes = level.level.boardState[static_cast<std::size_t>(i - 1)];
        if (std::find(codes.begin(), codes.end(), Constants::colorfulFruit) != codes.end())
            board.cb_cgArray[i].item.setColorfulValue(Constants::colorfulFruit);
    }
    // Has to come before any check or bonus, since changing a count on logic without init throws
    // std::logic_error.
    flow->logic.init(*flow);
    // Refills the cell where the thief's run ended; a point off the board has no cell and is
    // ignored.
    view.onThiefRunEnd = [this](double x, double y) {
        if (board.isPointOnBoard(x, y)) flow->thiefRunEnd(board.getIndexWithXY(x, y));
    };
    // Last, so that calls made during start-up are not counted by a test. Badges, time lines and
    // the other records are not cleared.
    stage.calls.clear();
    view.calls.clear();
}

// Runs before any member is destroyed, so a late callback cannot reach a flow or board that is
// going away.
FlowRig::~FlowRig() { view.detached = true; }

void FlowRig::swap(int a, int b) { dragPiece(board, a, b); }

// Shows piece codes only. Counts, ice and other ground do not appear, so equal dumps do not prove
// that those are unchanged.
std::string FlowRig::dump() {
    std::string out;
    for (int i = 1; i <= 64; ++i) {
        const auto& c = board.cb_cgArray[i];
        if (c.isMissing()) out += "#";
        else if (c.item.cg_move_status == CLEAR_STATUS) out += "_";
        else out += std::to_string(c.item.cg_value);
        out += i % 8 == 0 ? "\n" : " ";
    }
    return out;
}

bool FlowRig::hasLine() {
    // Uses a finder of its own, so the flow's last record stays readable after the question is
    // asked.
    FriuteEliminate finder(&board.cb_cgArray);
    return finder.check(&board.cb_cgArray).found;
}
