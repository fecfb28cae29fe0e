#pragma once
// A headless board with its flow, on a virtual clock with scripted draws,
// built from a text grid. The presentation and the play screen are
// recording fakes whose animations end on the clock.
//
// Grid: 8 rows of 8 tokens. A token is a piece code ("1".."12", "701",
// "999", ...), "F" (flower), "P" (pail), "B" (bomb), "." (drawn), or "#"
// (missing cell), with optional prefixes: "e" entry, "i" ice, "l" lawn,
// "d" dirt. Example: "ei3" is an iced grape on an entry cell.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/FruitChessBox.h"
#include "flow/BoardFlow.h"
#include "testkit/VirtualClock.h"

using VirtualClock = VirtualFlowClock;

class ScriptedRandom : public FlowRandom {
public:
    explicit ScriptedRandom(unsigned seed = 7) : gen_(seed) {}
    int uniform(int lo, int hi) override;
    std::deque<int> script;  // taken first, each clamped into [lo, hi]

private:
    std::mt19937 gen_;
};

class FakeView : public FlowViewPort, public BoardViewPort {
public:
    explicit FakeView(VirtualClock& clock) : clock_(clock) {}
    std::vector<std::string> calls;
    std::vector<EffectTimeLine> timeLines;
    std::vector<double> timeLineAt;  // clock time of each playTimeLine
    std::map<int, int> badges;  // cell -> count drawn last
    int queued = 0;
    std::vector<std::pair<int, int>> gained;  // (code, count) flown
    std::map<int, engine::Rect> bubbleBoxes;
    bool detached = false;  // the layer is gone: no animation ends any more
    int jets = 0;           // water jets reported in the air
    int jetsInFlight() override { return jets; }

    // FlowViewPort
    void playTimeLine(EffectTimeLine timeLine, std::function<void()> onEnd) override;
    void drawCountBadge(int cell, int count) override { badges[cell] = count; }
    void playDirtyLook(int cell, int, double, double, std::function<void()> onEnd) override;
    void SetEliminateWay(int way) override { calls.push_back("SetEliminateWay " + std::to_string(way)); }
    void clearTabFruitList() override { queued = 0; }
    void AddGainFruitSp(int code, double, double, int count, bool) override;
    void AddEggAnimal(int code, double, double) override;
    void GainFruitAnimation(std::function<void()> onDone) override;
    void updateIceLander(int cell, bool) override { calls.push_back("updateIceLander " + std::to_string(cell)); }
    void AddFlowerSp(int cell, int prev, int curr, double, double) override;
    void IceLanderAnimation() override {}
    void FlowerAnimation() override {}
    void PailAnimation() override {}
    void subBossBloodAnim() override { calls.push_back("subBossBloodAnim"); }
    void PigFleeAnimInChess() override {
        calls.push_back("PigFleeAnimInChess");
        thiefLooksStunned = false;
        if (onThiefRunEnd) later(1.0, [this] { onThiefRunEnd(thiefAt.first, thiefAt.second); });
    }
    // What the thief node shows: its stars from a stun until it comes to,
    // runs off or steals anew.
    bool thiefLooksStunned = false;
    // The thief node's end of its run (set by the rig): refill its cell.
    std::function<void(double, double)> onThiefRunEnd;
    std::pair<double, double> thiefAt;
    void SetFontEffect(const std::string& name, double, double) override { calls.push_back("praise " + name); }
    void NineBoom(int cell, double, double) override { calls.push_back("NineBoom " + std::to_string(cell)); }
    void HeroFly(double sx, double sy, int cell, double, std::function<void()> onArrive) override;
    void HeroModeBoom(int cell, std::function<void()> onDone) override;
    std::function<engine::Rect()> addBubble(int id, bool gem) override;
    void burstBubble(int id, const std::string& won) override;
    void addMole(int id, int cell, double, double, int, std::function<void()> onEatEnd,
                 std::function<void()> onRunEnd) override;
    void hitMole(int id, const std::string& won, std::function<void()> onStunEnd) override;
    double windowWidth() override { return 640; }

    // BoardViewPort
    void runGoodsMoveAction(int tag, const GoodsMoveAction& action, std::function<void()> onEnd) override;
    void SetFruitFocusTipsAnim(double, double, const std::string&) override {}
    void RemoveFruitFocusTipsAnim() override {}
    void FruitAnimationForSelf(int cell, int code, double, double, const std::string& timeline,
                               const landerChange& change, bool, std::function<void()> onEnd) override;
    void GoodsSpriteTipsAnim(int, int, double, double, const std::string&, int) override {}
    void CleanPreTipsFruit(const std::vector<PreTipsEntry>&) override {}
    void AddPigAnimInChess(double x, double y) override {
        thiefAt = {x, y};
        thiefLooksStunned = false;
    }
    void PigHitedStun() override { thiefLooksStunned = true; }
    void PigStunEnds() override {
        calls.push_back("PigStunEnds");
        thiefLooksStunned = false;
    }
    void refreshChessAnim(double, double) override { calls.push_back("refreshChessAnim"); }
    void AddIceLander(int, double, double, bool) override {}
    void AddPailSp(int cell, int prev, int curr, double, double) override;

    int count(const std::string& prefix) const;

private:
    void later(double seconds, std::function<void()> fn);
    VirtualClock& clock_;
};

class FakeStage : public FlowStagePort, public BoardStagePort {
public:
    std::vector<std::string> calls;
    int moves = -1;
    double movesAt = -1;  // clock time of the last updateNumOfTurns
    VirtualClock* clock = nullptr;
    int bonusCount = 0;
    int currentStage = 1;
    int hearts = 0, beans = 0, golds = 0, stageNum = 0;
    std::map<int, int> tally;
    std::vector<int> pushes;
    std::vector<std::string> statistics;
    std::function<void()> bannerEnd;  // the hero banner's end, held until a test runs it
    std::function<void()> finishTipsEnd;
    bool autoFinishTips = true;
    bool autoBanner = false;  // run the hero banner's end at once

    void updateNumOfTurns(int m) override {
        moves = m;
        if (clock) movesAt = clock->now();
    }
    int getBonusCount() override { return bonusCount; }
    void heroModeStart(std::function<void()> onBannerEnd) override {
        calls.push_back("heroModeStart");
        bannerEnd = std::move(onBannerEnd);
        if (autoBanner) bannerEnd();
    }
    void playKong() override { calls.push_back("playKong"); }
    void openFinishTips(std::function<void()> onEnd) override;
    void openWinScreen(const Stage&, const std::map<int, ItemTargetCount>&, int) override { calls.push_back("win"); }
    void openGiveUp(bool boss, const Stage&, const std::map<int, ItemTargetCount>&) override {
        calls.push_back(boss ? "giveUpBoss" : "giveUp");
    }
    void setNeedMoveHeadFlag(bool) override { calls.push_back("moveHead"); }
    int getCurentStageId() override { return currentStage; }
    void setCurentStageId(int id) override { currentStage = id; }
    void addHearts(int n) override { hearts += n; }
    void addBeans(int n) override { beans += n; calls.push_back("addBeans " + std::to_string(n)); }
    void addGolds(int n) override { golds += n; calls.push_back("addGolds " + std::to_string(n)); }
    void addStageNum(int n) override { stageNum += n; }
    void addFruitNum(const std::map<int, int>& t) override {
        for (auto [k, v] : t) tally[k] += v;
    }
    void requestPushApplication(int, int code) override { pushes.push_back(code); }

    void updateCurrFocusIndex(int) override {}
    void SetPropsController(bool enabled) override { calls.push_back(enabled ? "props on" : "props off"); }
    BoardTeachStep* getNewPlayerByStageId(int) override { return nullptr; }
    void addCurTeachStep() override {}
    void requestStatistics(int kind, int a, int b) override {
        statistics.push_back(std::to_string(kind) + "," + std::to_string(a) + "," + std::to_string(b));
    }
    void playEffect(const std::string& name, double) override { calls.push_back("sound " + name); }

    int count(const std::string& entry) const;
};

struct RigOptions {
    int stageId = 12;
    int moves = 20;
    std::vector<ItemTarget> targets{{2, 10}, {3, 0}};
    std::vector<SpawnableItem> spawn{{4, 1, 0, {}}, {5, 1, 0, {}}, {6, 1, 0, {}}};
    std::string gameMode = "meadrun_classic";
    std::array<int, 3> stars{10, 50, 90};
    unsigned seed = 7;
};

class FlowRig {
public:
    explicit FlowRig(const std::vector<std::string>& grid, RigOptions options = {});
    // A shipped stage, as the play screen would start it.
    FlowRig(const Stage& stage, unsigned seed, bool bombBooster = false);
    ~FlowRig();

    VirtualClock clock;
    ScriptedRandom random;
    FakeView view{clock};
    FakeStage stage;
    FruitChessBox board;
    std::unique_ptr<BoardFlow> flow;
    Stage level;

    CustomGoodsSprite& piece(int cell) { return board.cb_cgArray[cell].item; }
    int value(int cell) { return piece(cell).cg_value; }
    // Runs one player's swap of two cells through the board, as a drag would.
    void swap(int a, int b);
    // Each cell's code row by row, "#" for missing, "_" for a hole.
    std::string dump();
    // Whether any line of three stands on the board.
    bool hasLine();

private:
    void start(const Stage& stage, int moves, bool bombBooster);
};

// What a match check hands over when it finds nothing.
inline EliminationResult nothingFound() {
    EliminationResult r;
    r.origin = EliminationResult::Origin::Check;
    return r;
}

// Parses one grid into the level record's board.
std::array<CellCodes, 64> parseGrid(const std::vector<std::string>& grid);
