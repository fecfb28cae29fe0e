#pragma once
// The animation layer of one stage: everything that moves over the board
// without being a piece of the model (flights to the goals, landing copies,
// overlays, hints, focus, praise, props, the thief), and the mirror of the
// board's own piece sprites. It is driven by the board, the flow and the
// play screen and calls back a fixed few things. It decides one rule of its
// own: a water jet that lands writes its piece, which turns into a water
// piece (dirty on dirt) and, on lawn, gains the lawn's +2 count.
//
// Its parts: set-up (ChessBoxAnimLayer.cpp), the time line, flights and
// copies, overlays and water jets, hints/props/bomb/hero effects, the thief
// and the bonus game (ChessBoxAnim*.cpp).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardTimerGroup.h"
#include "board/BoardViewPort.h"
#include "board/FruitChessBox.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "flow/FlowViewPort.h"
#include "view/AnimationManager.h"
#include "view/BoardOverlays.h"
#include "view/BoardSpriteLayer.h"
#include "view/BoardTipNodes.h"
#include "view/ChessBoxStagePort.h"
#include "view/FriutBase.h"
#include "view/TopEffect.h"

class FruitChessBox;
class BoardFlow;
class CatepillarBase;

struct TargetItemPos {
    int type = 0;
    engine::Point pos;  // world coordinates
};

struct CollectedEntry {
    int value = 0;
    engine::RefPtr<engine::Node> itemSprite;
    engine::RefPtr<FriutBase> itemObj;
    std::optional<int> count;
    bool isplay = false;
    std::optional<int> tag;  // a flower's overlay
};

class ChessBoxAnimLayer : public FlowViewPort, public BoardViewPort, public TimeLineOwner {
public:
    static constexpr int kFocusTag = 7758, kShovelTag = 7759, kRefreshTag = 7760, kCartTag = 7761,
                         kMagicTag = 7762, kPigTag = 7763, kFontTag = 7764;
    static constexpr int kFlowerTagBase = 10000, kPailTagBase = 20000, kIceTagBase = 30000;

    ChessBoxAnimLayer();
    ~ChessBoxAnimLayer() override;
    ChessBoxAnimLayer(const ChessBoxAnimLayer&) = delete;
    ChessBoxAnimLayer& operator=(const ChessBoxAnimLayer&) = delete;

    // ---- set-up, in the play screen's order
    engine::Node* createLayer();
    void initData(std::vector<TargetItemPos> targets, const std::string& gameMode);
    // Also binds the time line to this stage and puts every timer of the
    // layer on the board's clock (cancelled with the stage).
    void setCallBackListener(FruitChessBox* board, BoardFlow* flow = nullptr);
    void setStageProperty(ChessBoxStagePort* stage) { StagePropertyController = stage; }
    void setTargetItemPos();
    // Cancels every timer of the layer (the stage's tear-down).
    void stopAllTimers() { timers_.cancelAll(); }

    engine::Node* getLayer() const { return layer.get(); }
    // The engine sprites of the board's pieces (the play screen adds it under this layer).
    engine::Node* boardSpriteLayer() const { return sprites_.layer(); }
    BoardSpriteLayer& sprites() { return sprites_; }

    // ---- FlowViewPort
    void playTimeLine(EffectTimeLine timeLine, std::function<void()> onEnd) override;
    void drawCountBadge(int cell, int count) override { sprites_.drawCountBadge(cell, count); }
    void playDirtyLook(int cell, int cleanCode, double x, double y, std::function<void()> onEnd) override;
    void SetEliminateWay(int way) override { EliminateWay = way; }
    void clearTabFruitList() override { tabFruitList.clear(); }
    void AddGainFruitSp(int value, double x, double y, int count, bool enablePlay) override;
    void AddEggAnimal(int type, double x, double y) override;
    void GainFruitAnimation(std::function<void()> onDone) override;
    void updateIceLander(int cell, bool isUpdate) override;
    void AddFlowerSp(int cell, int pre, int curr, double x, double y) override;
    void IceLanderAnimation() override;
    void FlowerAnimation() override;
    void PailAnimation() override;
    void subBossBloodAnim() override;
    void PigFleeAnimInChess() override;
    void SetFontEffect(const std::string& type, double x, double y) override;
    void NineBoom(int cell, double x, double y) override;
    void HeroFly(double sx, double sy, int cell, double heading, std::function<void()> onArrive) override;
    void HeroModeBoom(int cell, std::function<void()> onDone) override;
    std::function<engine::Rect()> addBubble(int id, bool gem) override;
    void burstBubble(int id, const std::string& won) override;
    void addMole(int id, int cell, double x, double y, int pieceCode, std::function<void()> onEatEnd,
                 std::function<void()> onRunEnd) override;
    void hitMole(int id, const std::string& won, std::function<void()> onStunEnd) override;
    double windowWidth() override { return 640; }

    // ---- BoardViewPort
    void runGoodsMoveAction(int tag, const GoodsMoveAction& action, std::function<void()> onEnd) override {
        sprites_.runGoodsMoveAction(tag, action, std::move(onEnd));
    }
    void SetFruitFocusTipsAnim(double x, double y, const std::string& animName) override;
    void RemoveFruitFocusTipsAnim() override;
    void FruitAnimationForSelf(int cell, int value, double x, double y, const std::string& animName,
                               const landerChange& change, bool islastdrop, std::function<void()> onEnd) override;
    void GoodsSpriteTipsAnim(int cell, int value, double x, double y, const std::string& animName, int tag) override;
    void CleanPreTipsFruit(const std::vector<PreTipsEntry>& entries) override;
    void AddPigAnimInChess(double x, double y) override;
    void PigHitedStun() override;
    void PigStunEnds() override;
    void refreshChessAnim(double x, double y) override;
    void AddIceLander(int cell, double x, double y, bool isUpdate) override;
    void AddPailSp(int cell, int pre, int curr, double x, double y) override;

    // ---- TimeLineOwner
    void GainFruitAnimation() override;
    BoardTimerGroup& timeLineTimers() override { return timers_; }

    // ---- play screen
    void setChessAnimModeStatus(const std::string& mode) { GainFruitMode = mode; }
    void SetEradicateAnimInChess(double x, double y);
    void SetCartsAnimInChess(double x, double y);
    void SetMagicAnimInChess(double x, double y);
    // onEnd (optional) runs when the node's step has ended, so a prop can
    // count its nodes down before it unlocks the board.
    void EggBrokenAnimForSelf(int cell, int value, double x, double y, const std::string& animName, bool flag,
                              bool isjudge, std::function<void()> onEnd = {});

    // ---- call-backs of the nodes
    void recycleFruit(engine::Node* node, FriutBase* copy, int kind);
    void hintEnded(GoodsSpriteTipsNode* tip);
    void eggStepWritten(const std::shared_ptr<GoodsSprite>& egg, int value, bool isjudge);
    void eggHatched(int value, double x, double y);

    // Water jets still in the air.
    int jetsInFlight() override { return jetsInFlight_; }

    // ---- fields
    engine::RefPtr<engine::Node> layer;
    engine::Size cb_GridSize{80, 80};
    std::vector<TargetItemPos> targetPosList;
    std::map<int, engine::Point> destTargetPosList;
    std::string gameMode = "meadrun_classic";
    int EliminateWay = 0;
    std::string GainFruitMode = "chessbox_normal";
    int turnOnceTotalBloodvalue = 0;
    FruitChessBox* callbackListener = nullptr;
    BoardFlow* flow = nullptr;
    ChessBoxStagePort* StagePropertyController = nullptr;
    std::vector<CollectedEntry> tabFruitList;

    struct OverlayRecord {
        engine::RefPtr<EffectNode> obj;
        int pre = 0, curr = 0;
        bool isUpdate = false;
    };
    std::map<int, OverlayRecord> tabFlowerList, tabPailList, tabIceLanderList;

    engine::RefPtr<ThiefNode> pigObj;
    int pigIndex = 0;
    engine::RefPtr<FruitFocusTips> focusTip;
    engine::RefPtr<FarmFontEffectTipsNode> fontEffect;
    std::vector<engine::RefPtr<GoodsSpriteTipsNode>> GoodsSpriteTipsObjArr;  // the free hint copies
    std::map<int, engine::RefPtr<GoodsSpriteTipsNode>> cb_fruitObj;          // hint copies by node tag
    std::map<int, engine::RefPtr<FriutBase>> landingByTag;

private:
    struct Jet {
        int target = 0;
        engine::Point destXY;
    };
    bool isBoss() const { return gameMode == "meadrun_boss"; }
    engine::Node* top();
    void FruitAnimation(CollectedEntry entry);
    void FruitAnimationSmallScale(CollectedEntry entry);
    void arrive(const CollectedEntry& entry, bool flown);
    void poseForFlight(const CollectedEntry& entry);
    void playKindSound(const CollectedEntry& entry);
    void WaterMoveAnim(engine::Node* node, FriutBase* copy, const WaterTarget& target, engine::Point from);
    void jetLanded(FriutBase* copy, int cell, const std::shared_ptr<GoodsSprite>& aimed, int aimedValue);
    void addTimeEntry(const TimeNode& node, EffectEntry& e, bool waiting);
    // One builder per kind of entry; `reports` when the entry releases a waiting step.
    void addComboEntry(const TimeNode& node, const EffectEntry& e, bool reports);
    void addFlashEntry(const TimeNode& node, const EffectEntry& e, bool reports);
    void addSlidingSpriteEntry(const TimeNode& node, const EffectEntry& e, bool reports);
    void addEggLineEntry(const TimeNode& node, const EffectEntry& e, bool reports);
    void addCountLabelEntry(const TimeNode& node, const EffectEntry& e);
    void addFunctionEntry(const TimeNode& node, EffectEntry& e, bool reports);
    void later(double seconds, std::function<void()> fn);
    void addOnce(engine::Node* parent, engine::Node* child, int z, int tag = -1);
    engine::RefPtr<EffectNode> replaceStrikeNode(int tag);
    bool thiefOnBoard() const;
    // Takes a mole off the board and lets it go.
    void endMole(int id);
    void dropMoles();

    BoardTimerGroup timers_;
    BoardSpriteLayer sprites_;
    std::function<void()> pendingHandOver_;
    int jetsInFlight_ = 0;
    std::map<int, engine::RefPtr<EffectNode>> strikeNodes_;
    std::map<int, engine::RefPtr<engine::Node>> bubbles_;
    struct Mole {
        engine::RefPtr<PigNode> node;
        bool stunned = false;
    };
    // Every mole of the bonus game until its last timeline ends or the layer exits.
    std::map<int, Mole> moleObjs_;
    int exitListener_ = 0;
};
