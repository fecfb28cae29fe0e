#pragma once
// The play screen of one stage and its composition root: it reads the level
// record, builds the board, its flow and presentation, wires them to each
// other and to itself, lays the terrain, runs the heads-up display (goals,
// moves, mission bar and stars, or the boar and its health), the props bar,
// the goal banner, the pause screen and the hero banner with its outline.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardStagePort.h"
#include "board/CheckEliminable.h"
#include "board/FruitChessBox.h"
#include "data/Stage.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "flow/BoardFlow.h"
#include "flow/FlowStagePort.h"
#include "frame/LayoutLayer.h"
#include "stage/FarmGameMessageLayer.h"
#include "stage/StagePresentation.h"
#include "view/ChessBoxStagePort.h"
#include "engine/director.h"
#include "engine/random.h"
#include "flow/EngineFlowTime.h"
#include "stage/StageRules.h"

namespace engine {
class Control;
}  // namespace engine

class EffectNode;
class TeachBase;
class TargetFruitNode;
class FarmWildBoarNode;
class WildBoarHitEffect;

class TestStage : public LayoutLayer, public BoardStagePort, public FlowStagePort, public ChessBoxStagePort {
public:
    explicit TestStage(int stageId, int bonusCount = 0);
    ~TestStage() override;
    const LayoutBindingTable& bindings() const override;

    // ---- Geometry (also used on the class) ----
    // While the level start stands: decodes ahead the images the play
    // screen draws (its atlases and background) and reads the layouts of its
    // dialogs and effects, so that neither its opening nor its first clears
    // do. Again at its opening, it costs nothing where it was done.
    static void prepareAhead();
    static StageRules::ColumnRow getXYByIndex(int index) { return StageRules::getXYByIndex(index); }
    static std::vector<int> getUdlr(int index) { return StageRules::getUdlr(index); }
    static StageRules::Border getBorder(int index) { return StageRules::getBorder(index); }

    int getBonusCount() override { return bonusCount; }
    void startTeach(const std::shared_ptr<LayoutLayer>& teachObj);
    void onStopClick();
    // Leaves the stage for the map (the quit confirmation's OK).
    void leaveStage();

    // ---- Heads-up display ----
    void UpdateItemTargetCount(int type, int count) override;
    int updateItemTargetForBoss(int type, int count) override;
    void WildBoarHittedAnim() override;
    void WildBoarSubBloodAnim(int total) override;
    engine::Node* topLayer() override { return topLayerNode.get(); }
    // Prop strikes from the shovel and the wand nodes.
    void shovelAnimCallback() override;
    void MagicFruitCallback() override;
    void updateBossWildBoarStatus(const std::string& name);
    void updateNumOfTurns(int moves) override;
    void updateCurrFocusIndex(int index) override;
    // The goal percentage of the counts so far.
    int missionPercent() const;

    // ---- Props bar ----
    struct PropSlot {
        int prop;  // 0: the fifth slot (LastPropsType)
        const char* button;
        const char* icon;
        const char* dark;
        const char* label;
        std::string_view mode;
        int unlockStage;  // 0: no progress lock
    };
    static const std::vector<PropSlot>& propSlots();
    void JudgeLastPropsType();
    void initPropsCoolDowns();
    engine::RefPtr<engine::ProgressTimer> createCoolDownTimer(engine::Sprite* icon, double left, double full, int prop);
    void SetPropsController(bool enabled) override;
    void UpdatePropsItemStatus(int prop, int count);
    void onClickEradicate() { onClickSlot(0); }
    void onClickClearRow() { onClickSlot(1); }
    void onClickFruitAddition() { onClickSlot(2); }
    void onClickMagic() { onClickSlot(3); }
    void onClickOther() { onClickSlot(4); }
    // Spends one use of `prop`, `count` being what was held when it was armed.
    void spendProp(int prop, int count);
    // The layout's call-back when the bar has left: the confirmation opens.
    void StagePropControllerLeave() { ConfirmMessageLayer(); }
    void ConfirmMessageLayer();
    struct PropTarget {
        engine::Point xy;
        int index = 0;
    };
    // A random cell with ground, no ice and a plain or dirty piece; none when
    // no cell qualifies.
    std::optional<PropTarget> RandomStagePropsIndexXY();
    void refuseProperty();
    // The confirmation's OK for `prop`: its confirm delegate.
    void applyProp(int prop, const PropParams& params);
    void confirmEradicateOneFruit(const PropParams& params);
    void confirmClearUpRowProperty(const PropParams& params);
    void confirmTargetFruitAddition(const PropParams& params);
    void confirmMagicGainFruit(const PropParams& params);
    void confirmCleanAllFruit(const PropParams& params);
    void confirmEvolutionAllEgg(const PropParams& params);
    // True when the clean (102) or evolve (206) prop has something to act on.
    bool CheckIsEnableOther(int prop) const;
    bool isSlotLocked(int slot) const;
    int slotProp(int slot) const;
    // A tap arms a prop only while the board rests and no hero banner stands.
    bool propTapAllowed() const;

    // ---- Hero mode ----
    void heroModeStart(std::function<void()> onBannerEnd) override;
    void heroModeStar();
    void createHeroModeStar(int column, int row, int direction);

    // ---- The rest of the flow's calls ----
    void playKong() override;
    void TeachModelComplete() override;
    void openFinishTips(std::function<void()> onEnd) override;
    void openWinScreen(const Stage& stageInfoData, const std::map<int, ItemTargetCount>& HadGetItemTargets,
                       int remainNumberOfTurns) override;
    void openGiveUp(bool boss, const Stage& stageInfoData,
                    const std::map<int, ItemTargetCount>& HadGetItemTargets) override;
    void setNeedMoveHeadFlag(bool flag) override;
    int getCurentStageId() override;
    void setCurentStageId(int id) override;
    void addHearts(int n) override;
    void addBeans(int n) override;
    void addGolds(int n) override;
    void addStageNum(int n) override;
    void addFruitNum(const std::map<int, int>& tally) override;
    void requestPushApplication(int stageId, int code) override;

    // ---- The rest of the board's calls ----
    BoardTeachStep* getNewPlayerByStageId(int stageId) override;
    void addCurTeachStep() override;
    void requestStatistics(int kind, int a, int b) override;
    void playEffect(const std::string& name, double volume) override;

    // ---- State ----
    int stageId;
    int bonusCount;
    int CurrentFocusIndex = -1;
    int LastPropsType = -1;
    int tcount = 0;
    double tleavetime = 0;
    std::optional<int> usePropType;
    int magicFruitValue = 0;

    struct MissionItem {
        int index = 0;
        int currCount = 0;
        int totalCount = 0;
    };
    std::vector<engine::Sprite*> tab_itemTargetList;
    std::vector<engine::Node*> tab_itemTargetLabelList;
    std::vector<engine::Node*> tab_itemTargetBoxList;  // the pill each count stands in
    std::vector<StageTargetPos> tab_itemPosList;
    std::vector<std::shared_ptr<TargetFruitNode>> tab_targetShakeNodes;
    std::map<int, MissionItem> tab_missionItem;
    std::vector<int> missionOrder;  // goal types in slot order
    int targetfruittotal = 0;

    struct { std::shared_ptr<FarmWildBoarNode> pigObj; engine::Node* pigNode = nullptr; } wildBoar;
    struct { std::shared_ptr<WildBoarHitEffect> hitObj; engine::Node* hitNode = nullptr; } wildBoarHitStatus;
    std::vector<engine::Sprite*> tab_bgStarList, tab_StarList;

    std::string gameMode{Constants::FarmClassicMode};
    std::string cb_currentBossStatus = "boss_1";
    int cb_preWildBoarBlood = 100;
    int cb_CurrMissionFinish = 0;
    Stage stageInfoData;
    bool heroBannerUp = false;
    bool usedBomb = false;
    int moves = 0;

    struct EmptyMap {
        std::optional<std::map<int, int>> empty;
        std::optional<std::map<int, std::vector<int>>> friut;
    } emptyMap;

    engine::RefPtr<engine::ProgressTimer> barTimer;  // mission bar or health bar
    engine::RefPtr<engine::ParticleBatchNode> particleBatchNode;
    std::vector<engine::RefPtr<EffectNode>> terrainTiles;  // the tile objects live as long as their nodes

    // Layout outlets.
    engine::RefPtr<engine::Node> baseLayer, baseanimLayer, topLayerNode, ly_property, ly_backgroundbottom;
    engine::RefPtr<engine::Node> lb_moves, lb_numOfTurns, lb_bossBlood, lb_bossBloodUnit;
    engine::RefPtr<engine::Sprite> sp_boss, cg_bossblood, cg_mission;

    // The stage's own parts (declared in tear-down order: last goes first).
    EngineFlowClock clock{engine::Director::getInstance().getScheduler()};
    EngineFlowRandom random{engine::random()};
    std::unique_ptr<StagePresentation> chessBoxAnimObj;
    std::unique_ptr<CheckEliminable> checkEliminable;
    std::unique_ptr<FruitChessBox> fruitChessBox;
    std::unique_ptr<BoardFlow> boardFlow;

protected:
    void initUI() override;
    void onEnter() override;
    void onExit() override;

private:
    void fillGoalSlots();
    void setGoalLabel(std::size_t slot, const std::string& text);
    void spendBoosters();
    void setUpBossOrMission();
    void buildBoard();
    void layTerrain();
    void initMissionStartShowLayer();
    void registerBoardTouch(engine::Node* boardNode);
    void onClickSlot(int slot);
    void showSlotCount(int slot, int count);
    engine::Node* slotNode(int slot, const char* which) const;
    // The slots' buttons, found once: the stage reads its layout once and
    // switches the bar on and off at every move.
    const std::vector<engine::Control*>& slotButtons();
    std::vector<engine::Control*> slotButtons_;
    engine::RefPtr<engine::ProgressTimer> createBarTimer(engine::Sprite* image, float percent);
    void startCoolDown(int slot, double left, double full);
    void onCoolDownEnd(int slot);
    void playStageMusic();

    // Prop use.
    bool tutorialRuns();
    bool propTargetValid(int prop) const;
    void lockAndOpenPass();
    void endPropTurn();
    void spendUnlessTutorial(int prop, const PropParams& params);
    void handOver(const EliminationResult& record);
    int strikeIndex_ = -1;  // the shovel's cell, fixed when it was confirmed
    int aimBeforeConfirmation_ = -1;  // a cell the armed prop was aimed at while the bar was leaving

    std::weak_ptr<TeachBase> teach_;  // the tutorial overlay this screen was given

    int boardTouchHandle_ = 0;
    bool left_ = false;
};

// The running play screen and its elimination logic. The holder lives as
// long as the process.
extern std::shared_ptr<TestStage>& G_testStage;
extern EliminateLogic* G_friuteEliminate;
