#pragma once
// A whole stage run headless: the board and its flow over presentation and
// play-screen stand-ins that end every animation on a virtual clock, and make
// the few changes to the board that the presentation makes (water jets land
// on their pieces). Used by tests, benchmarks and tools that play stages
// many times; not part of the game.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "board/FruitChessBox.h"
#include "engine/random.h"
#include "flow/BoardFlow.h"
#include "testkit/VirtualClock.h"

struct MatchCheckResult;

// Draws that are the same for a seed on every standard library.
class SeededFlowRandom : public FlowRandom {
public:
    explicit SeededFlowRandom(unsigned seed) : gen_(seed) {}
    int uniform(int lo, int hi) override { return static_cast<int>(gen_.nextInt(lo, hi)); }

private:
    engine::Random gen_;
};

// Presentation, play screen and stores that do nothing but end animations
// on the clock and keep the few numbers a player needs.
class HeadlessFlowPorts : public FlowViewPort, public BoardViewPort, public FlowStagePort, public BoardStagePort {
public:
    explicit HeadlessFlowPorts(VirtualFlowClock& clock) : clock_(clock) {}
    bool won = false, lost = false;
    BoardFlow* flow = nullptr;  // the thief's run ends into it
    int queued = 0;
    int passes = 0;  // clearing passes played

    void playTimeLine(EffectTimeLine t, std::function<void()> onEnd) override;
    void drawCountBadge(int, int) override {}
    void playDirtyLook(int, int, double, double, std::function<void()> onEnd) override { later(0.5, std::move(onEnd)); }
    void SetEliminateWay(int) override {}
    void clearTabFruitList() override { queued = 0; }
    void AddGainFruitSp(int, double, double, int, bool) override { ++queued; }
    void AddEggAnimal(int, double, double) override { ++queued; }
    void GainFruitAnimation(std::function<void()> onDone) override;
    void updateIceLander(int, bool) override {}
    void AddFlowerSp(int, int, int, double, double) override {}
    void IceLanderAnimation() override {}
    void FlowerAnimation() override {}
    void PailAnimation() override;
    int jetsInFlight() override { return jetsInFlight_; }
    void subBossBloodAnim() override {}
    void PigFleeAnimInChess() override;
    void SetFontEffect(const std::string&, double, double) override {}
    void NineBoom(int, double, double) override {}
    void HeroFly(double, double, int, double, std::function<void()> onArrive) override { later(0.5, std::move(onArrive)); }
    void HeroModeBoom(int, std::function<void()> onDone) override { later(0.4, std::move(onDone)); }
    std::function<engine::Rect()> addBubble(int, bool) override { return [] { return engine::Rect(); }; }
    void burstBubble(int, const std::string&) override {}
    void addMole(int, int, double, double, int, std::function<void()> onEatEnd, std::function<void()> onRunEnd) override;
    void hitMole(int, const std::string&, std::function<void()> onStunEnd) override { later(0.5, std::move(onStunEnd)); }
    double windowWidth() override { return 640; }

    void runGoodsMoveAction(int, const GoodsMoveAction& a, std::function<void()> onEnd) override {
        later(a.totalTime(), std::move(onEnd));
    }
    void SetFruitFocusTipsAnim(double, double, const std::string&) override {}
    void RemoveFruitFocusTipsAnim() override {}
    void FruitAnimationForSelf(int, int, double, double, const std::string&, const landerChange&, bool,
                               std::function<void()> onEnd) override {
        later(0.3, std::move(onEnd));
    }
    void GoodsSpriteTipsAnim(int, int, double, double, const std::string&, int) override {}
    void CleanPreTipsFruit(const std::vector<PreTipsEntry>&) override {}
    void AddPigAnimInChess(double x, double y) override { thiefAt_ = {x, y}; }
    void PigHitedStun() override {}
    void PigStunEnds() override {}
    void refreshChessAnim(double, double) override {}
    void AddIceLander(int, double, double, bool) override {}
    void AddPailSp(int cell, int prevStatus, int currStatus, double, double) override;

    void updateNumOfTurns(int) override {}
    int getBonusCount() override { return 0; }
    void heroModeStart(std::function<void()> onBannerEnd) override { later(0.5, std::move(onBannerEnd)); }
    void playKong() override {}
    void openFinishTips(std::function<void()> onEnd) override { later(1, std::move(onEnd)); }
    void openWinScreen(const Stage&, const std::map<int, ItemTargetCount>&, int) override { won = true; }
    void openGiveUp(bool, const Stage&, const std::map<int, ItemTargetCount>&) override { lost = true; }
    void setNeedMoveHeadFlag(bool) override {}
    int getCurentStageId() override { return 1; }
    void setCurentStageId(int) override {}
    void addHearts(int) override {}
    void addBeans(int) override {}
    void addGolds(int) override {}
    void addStageNum(int) override {}
    void addFruitNum(const std::map<int, int>&) override {}
    void requestPushApplication(int, int) override {}

    void updateCurrFocusIndex(int) override {}
    void SetPropsController(bool) override {}
    BoardTeachStep* getNewPlayerByStageId(int) override { return nullptr; }
    void addCurTeachStep() override {}
    void requestStatistics(int, int, int) override {}
    void playEffect(const std::string&, double) override {}

    // The presentation's flight and landing times of a water jet.
    static constexpr double kJetFlight = 0.7, kJetLanding = 0.2, kJetLandingOnDirt = 0.43;

private:
    struct PailRecord {
        int prevStatus = 0;
        bool spilled = false;  // updated since the last PailAnimation
    };
    void later(double seconds, std::function<void()> fn) { clock_.performWithDelay(seconds, std::move(fn)); }
    void landJet(int cell, const std::shared_ptr<GoodsSprite>& aimed, int aimedValue);
    VirtualFlowClock& clock_;
    std::pair<double, double> thiefAt_;
    std::map<int, PailRecord> pails_;
    int jetsInFlight_ = 0;
};


// Calls `visit` for every neighbour swap on `board` that would clear
// something, with the swap still made and its first check's clear; a bomb's
// swap comes with no clear.
void forEachClearingSwap(FruitChessBox& board, const std::function<void(int a, int b, const MatchCheckResult* clear)>& visit);
// The first of those swaps that moves two plain pieces: a scripted player's
// move that no special piece or ground turns into something else.
std::optional<std::pair<int, int>> firstPlainClearingSwap(FruitChessBox& board);

// The clearing swap of plain matches (bombs left alone) that clears most of
// the `wanted` kinds, as low on the board as it can, where more falls after;
// with `avoidGoals` the one that clears fewest, as high as it can.
std::optional<std::pair<int, int>> goalSwap(FruitChessBox& board, const std::set<int>& wanted, bool avoidGoals);

// One finger drags the piece in cell `from` onto cell `to`, as the touch
// layer hands a drag to the board.
void dragPiece(FruitChessBox& board, int from, int to);

class HeadlessStage {
public:
    HeadlessStage(const Stage& stage, unsigned seed);
    ~HeadlessStage();

    VirtualFlowClock clock;
    SeededFlowRandom random;
    HeadlessFlowPorts ports{clock};
    FruitChessBox board;
    std::unique_ptr<BoardFlow> flow;

    // Every neighbour swap that would clear something (or sets off a bomb),
    // with the number of cells its first check clears.
    std::vector<std::pair<std::pair<int, int>, int>> scoredMoves();
    // Swaps as a drag would and runs the clock until the turn has settled.
    void play(int a, int b);
    bool over() const { return flow->settled || board.cb_remainNumberOfTurns <= 0 || board.getLockScreen(); }
};
