#pragma once
// The board of one stage. This class holds every field of the board and the
// board-core operations (records, geometry, set-up, spawn draw, touch and
// swap, dead-board check and shuffle, hints, thief). The clearing and turn
// flow lives in src/flow/ and works on the public fields; the board calls it
// through BoardFlowPort, its presentation through BoardViewPort, the play
// screen through BoardStagePort.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardFlowPort.h"
#include "board/BoardStagePort.h"
#include "board/BoardTimerGroup.h"
#include "board/BoardViewPort.h"
#include "board/CheckEliminable.h"
#include "board/ChessCell.h"
#include "board/CustomGoodsSprite.h"
#include "board/EliminationResult.h"
#include "board/FlowClock.h"
#include "data/Stage.h"
#include "engine/geometry.h"
#include "engine/random.h"
#include "frame/OwnerLife.h"

// The board layer as data: its size and the piece sprites on it by tag.
struct BoardLayer {
    BoardLayer() = default;
    BoardLayer(const BoardLayer&) = delete;
    BoardLayer& operator=(const BoardLayer&) = delete;
    ~BoardLayer();

    engine::Size contentSize;
    std::vector<std::shared_ptr<GoodsSprite>> children;
    // The children changed since the presentation last took them.
    ChangedRecords changed;
    // Counts the clears, after which the presentation starts over.
    unsigned clears = 0;
    GoodsSprite* getChildByTag(int tag) const;
    void addChild(const std::shared_ptr<GoodsSprite>& sprite, int z, int tag);
    // Takes every child off; the size stays.
    void clear();
};

struct BoardInitArgs {
    int stageId = 12;
    std::optional<std::string> stealType;
    int NumberOfTurns = 0;
    bool IsUsedBomb = false;
    BoardStagePort* callbackListener = nullptr;
    Stage stageInfo;                 // the level record of stageId
    FlowClock* clock = nullptr;      // the board's timers run on it
    FlowRandom* random = nullptr;    // every draw of the board but the idle hint's
    std::uint64_t hintSeed = 0;      // seeds the idle hint's own draws
    BoardFlowPort* flow = nullptr;
};

struct ItemTargetCount {
    int amount = 0;
    int type = 0;
};

struct SpawnCount {
    int type = 0;
    int amount = 0;
};

struct WaterTarget {
    int index = 0;
    double x = 0, y = 0;
};

struct ShufflePair {
    int itemSelect = 0;
    int itemDest = 0;
};

struct DelayPreTipsArgs {
    int type = 0;  // 0 clean, 1 dirty, 2 chicken line, 3 dinosaur line
    int index = 0;
    int value = 0;
    double posx = 0, posy = 0;
    int baseTag = 0;
};

class FruitChessBox {
public:
    // Bounds the board keeps where an unbounded search could hang.
    static constexpr int kFillRestartLimit = 50;
    static constexpr int kShuffleAttemptLimit = 100;
    static constexpr int kSpawnRedrawLimit = 1000;
    static constexpr double kHintPeriod = 6;
    static constexpr double kStealPeriod = 5;
    static constexpr int kHintBaseTag = 5200;
    static constexpr std::uint64_t kHintStream = 0x6a09e667f3bcc909ULL;
    // The board layer's single-touch handler: this priority, swallowing the
    // touches it claims; began/moved/ended go to touchBegan/touchMoved/touchEnded.
    static constexpr int kTouchPriority = -8;

    FruitChessBox() = default;
    ~FruitChessBox();
    FruitChessBox(const FruitChessBox&) = delete;
    FruitChessBox& operator=(const FruitChessBox&) = delete;

    // ---- Wiring and geometry ----
    Stage stageInfoData;
    BoardStagePort* callbackListener = nullptr;
    BoardViewPort* chessBoxAnimObj = nullptr;
    CheckEliminable* checkEliminableObj = nullptr;
    std::string stealType;
    BoardLayer cb_layer;
    engine::Size cb_GridSize{80, 80};
    int cb_maxwidnum = 0;
    int cb_maxheinum = 0;
    BoardFlowPort* flowPort = nullptr;
    FlowRandom* random = nullptr;
    BoardTimerGroup timers;  // every timer and delayed call of the board
    int stageId = 12;

    // ---- Cells ----
    CellArray cb_cgArray;
    std::vector<int> cb_avaiableRmList;
    std::vector<int> cb_orangeIndexList;

    // ---- Input, mode and the move in progress ----
    bool cb_lock = false;
    std::string cb_chessboxStatus{Constants::ChessNormalMode};
    bool cb_turnOnceRound = true;
    int cb_currentSelectitemIndex = -1;
    int destItemIndex = -1;
    int cb_preCurrentSelectitemIndex = -1;
    int step = 1;
    int animAccount = 0;
    bool flagFirstClear = false;
    EliminationResult tmpArray;

    // ---- Possible moves and hints ----
    bool cb_isChessboxDied = true;
    std::vector<MoveGroup> cb_PreTipsList;
    int PreTipsRandom = -1;  // 1-based position in cb_PreTipsList, -1 none
    // The hint picks its group on a wall-clock timer: drawing from `random`
    // would make the refills depend on how long the player waits.
    engine::Random hintDraws;
    std::vector<PreTipsEntry> cb_PreTipsTag;
    BoardTimerGroup::Handle schedulerHandlePreTips = 0;
    BoardTimerGroup::Handle schedulerHandleRabbitSteal = 0;

    // ---- Thief ----
    int cb_pigIndex = 0;
    bool rabbitIsFlee = true;
    bool cb_isCanFleeStunPig = true;

    // ---- Moves, goals and spawn ----
    int cb_remainNumberOfTurns = 0;
    int cb_revivalCount = 0;
    std::vector<int> tmpTargetList;
    std::map<int, ItemTargetCount> cb_HadGetItemTargets;
    int cb_turnOnceGainCount = 0;
    std::vector<int> cb_areaLevel;
    int maxWeight = 0;
    std::vector<SpawnCount> cb_HadSpawnableItem;
    bool cb_IsUsedBomb = false;
    bool cb_isCleanFruitProps = false;
    bool cb_isEnterHeroMode = false;
    bool cb_isFlagTipsEnterHero = false;

    // ---- Clearing and refill working lists ----
    std::vector<int> cb_removelistIndex;
    std::vector<int> cb_remainPreRemoveListIndex;
    std::vector<int> cb_soundIndexList;
    std::vector<int> cb_dropDirectBorrowlistIndex;
    std::vector<int> cb_dropSideByBorrowListIndex;
    std::vector<int> cb_dropexitlistIndex;
    std::vector<int> cb_dropdescendtogether;
    int cb_currSourceDropIndex = -1;
    std::set<int> cb_moveTag;
    std::vector<int> cb_moveSortTag;
    std::set<int> cb_cb_moveTag;
    std::map<int, std::vector<WaterTarget>> cb_destinationWater;
    std::vector<int> cb_cornerEggList;

    // ---- Link-test counts ----
    int HorizontalLinkCount = 0;
    int VerticalLinkCount = 0;
    int LHorizontalLinkCount = 0;
    int RHorizontalLinkCount = 0;
    int TVerticalLinkCount = 0;
    int BVerticalLinkCount = 0;

    // ---- Bonus game ----
    bool touchPigAct = false;
    std::optional<std::vector<std::shared_ptr<BoardBubble>>> paopaoAry;
    int clickMoney = 0;
    int clickGems = 0;
    BoardTimerGroup::Handle _JiesuanSchedule = 0;

    // ---- Shuffle ----
    double refreshMaxTime = 0;
    // A dead-board check asked for while the board was busy; runs when it is
    // next idle, unlocked and in normal mode.
    bool cb_deadCheckPending = false;

    // ---- Model, lock, mode, geometry ----
    void setCheckEliminableListener(CheckEliminable* finder) { checkEliminableObj = finder; }
    void lockScreen(bool locked);
    bool getLockScreen() const { return cb_lock; }
    void setChessModeStatus(const std::string& mode);
    const std::string& getChessModeStatus() const { return cb_chessboxStatus; }
    bool isNormalMode() const { return cb_chessboxStatus == Constants::ChessNormalMode; }
    engine::Point getXYWithIndex(int index) const;
    int getIndexWithXY(double x, double y) const;
    bool isPointOnBoard(double x, double y) const;

    // ---- Set-up ----
    // Throws std::invalid_argument for a level the board cannot play (a
    // spawn table without positive weight).
    void initData(const BoardInitArgs& args);
    void initUI(engine::Size screenSize, BoardViewPort* animObj, engine::Size cellSize = {80, 80});
    // As the stage opens, dirty pieces that start on lawn are washed clean
    // with +2 on their count, through the presentation's "clear" look.
    void InitCleanDirtyFruit();
    void addNewCustomGoods(const std::array<CellCodes, 64>& boardState);
    void initRandomFruit(const std::vector<int>& list);
    bool isLinkFruitItemForLHorizontal(const CellArray& cells, int index, int value);
    bool isLinkFruitItemForTVertical(const CellArray& cells, int index, int value);
    bool isLinkFruitItemForRHorizontal(const CellArray& cells, int index, int value);
    bool isLinkFruitItemForBVertical(const CellArray& cells, int index, int value);
    // The four tests in order; the six counts are back at 0 afterwards.
    bool linkTest(const CellArray& cells, int index, int value);
    // Cells not missing, not iced, whose piece is a clean radish (2) and not a hole.
    void rebuildOrangeIndexList();

    // ---- Spawn draw ----
    int FruitProbabilityValue();
    std::pair<int, int> FruitProbabilityValueForPatch();  // code, 1-based item position
    void ConfrimFruitProbability(int k);

    // ---- Touch and swap (points in board-layer coordinates) ----
    // `screen` is the press in screen space, which the bonus game's bubble
    // boxes use; the layer point stands in for it when absent.
    bool onTouchBegan(double x, double y, std::optional<engine::Point> screen = std::nullopt);
    void onTouchMoved(double x, double y);
    // Finger tracking: a second finger is ignored while one is tracked.
    bool touchBegan(int touchId, double x, double y, std::optional<engine::Point> screen = std::nullopt);
    void touchMoved(int touchId, double x, double y);
    void touchEnded(int touchId);
    GoodsMoveAction runGoodsMoveAction(int index, const std::string& flag, int status);
    // Builds the action and runs it on the sprite tagged `index`; its end
    // goes to the flow's hub.
    void startGoodsMoveAction(int index, const std::string& flag, int status);
    void exchangeFruitFinish();
    void exchangeFruitMove(const std::string& kind);
    double exchangeFruitFinishAnim(int index, bool islastchange);
    engine::Point touchBeginPoint() const { return touchBegin_; }

    // ---- Hints and thief ----
    void SetEveryRoundFinish(bool value);
    void UpdateRandomPreTipsFruit();
    void delayPreTips(const DelayPreTipsArgs& args);
    void CleanPreTipsFruit();
    void rabbitStealStart(std::optional<int> cell = std::nullopt);
    void hitStunPig();
    // A move has begun to clear: a stunned thief comes to.
    void endPigStun();
    void onHintTick();
    void onStealTick();
    // The hint name of a code ("apple", "orangezang", ...), empty when none.
    static std::string hintTimelineName(int code);

    // ---- Dead-board check and shuffle ----
    void CheckChessBoxDied();
    void CheckChessStatus();
    bool CheckIsDied(const CellArray& cells);
    std::vector<ShufflePair> ResetChessBoxList();
    static void exchangeCopyFruitItem(CellArray& cells, int a, int b);
    void RefreshChessBox();
    void exchangeFruitItem(int a, int b);
    GoodsMoveAction RefreshGoodsMoveAction(int index);
    void RefreshCallbackFunction(int index);
    double refreshChessBoxExchangeFruitFinishAnim(int index);
    void ResetChessModeStatus();
    bool isShuffleMovable(const CellArray& cells, int index) const;
    // Whether the swap of these two cells would act: set off the bomb or
    // line pieces up.
    bool swapWouldAct(int a, int b) const;
    // A tutorial swap step whose swap no longer acts (a cascade since the
    // board was laid out moved its pieces) could never be done, and the
    // tutorial lets no other touch through: it goes past that step.
    void passTutorialSwapThatCannotAct();

    // ---- Lifecycle ----
    // The board layer got a notification other than entering: cancels every
    // board timer, then runs the flow's exit step.
    void onLayerExit();
    // Cancels every board timer (ExitChessBoxUnRegister calls it).
    void stopAllTimers();

private:
    bool canRunDeadCheck() const;
    void runPendingDeadCheckSoon();
    void swapGroundRule(int index);
    void exchangeSpriteTags(int a, int b);
    // The swap and the swap back: the two pieces trade cells, each heading for the other's position.
    void swapPieces(int a, int b);
    // Their sprites trade tags and both move; the one with FocusTypeSelect is the dragged one, drawn on top.
    void startSwapMoves(const std::string& kind, int first, int firstStatus, int second, int secondStatus);
    int randomInt(int lo, int hi);
    int weightedPick();
    bool isTrackedTouch(int touchId) const { return trackedTouch_ && *trackedTouch_ == touchId; }

    void redrawCountBadge(int index, int count);
    // A clean piece leaving lawn for normal ground loses the lawn's +2.
    void leaveLawn(int index);
    // Call-backs handed to the presentation and the clock check this first.
    // The call is held as it comes, not wrapped in a second std::function.
    template <class Fn>
    std::function<void()> guard(Fn fn) {
        return [life = life_.token(), fn = std::move(fn)] {
            if (life.alive()) fn();
        };
    }
    // A ground copy's end: applied only while the cell still holds the piece
    // it was started for (same sprite, not cleared since).
    std::function<void()> guardPiece(int index, std::function<void(CustomGoodsSprite&)> fn);

    engine::Point touchBegin_;
    std::optional<int> trackedTouch_;
    OwnerLife life_;
};
