/*
 * Builds and runs the play screen of one level: initUI assembles the board, its flow and its
 * presentation, and afterwards the screen routes touches, buttons and flow calls to them and to
 * the stores. Set-up is bound to its order, because goals and boosters fill fields that buildBoard
 * passes on, and the terrain is read from the finished board. Tutorial overlays belong to the
 * TeachDataPlayer registry, and the screen keeps a weak pointer. leaveStage detaches the layer and
 * shows the map, while onExit quiets the board and restores speed and menu music.
 */
#include "stage/TestStage.h"

#include <stdexcept>

#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "frame/ATC.h"
#include "frame/Common.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/GameInstance.h"
#include "frame/UI.h"
#include "stage/PauseLayer.h"
#include "stage/StageScreens.h"
#include "stage/StageStores.h"
#include "stage/MissionStartShowLayer.h"
#include "stage/TargetFruitNode.h"
#include "stage/TeachBase.h"
#include "stage/TeachDataPlayer.h"
#include "view/BoardOverlays.h"

// Never destroyed by the static destruction: a process ended by exit() from
// inside a frame (Xlib does when the display is lost) would tear the play
// screen down after the shared objects it uses. endGame lets it go.
std::shared_ptr<TestStage>& G_testStage = *new std::shared_ptr<TestStage>;
// Points into the current screen's boardFlow, not at an object of its own; initUI sets it and the
// destructor clears it.
EliminateLogic* G_friuteEliminate = nullptr;

namespace {
// Raising this needs matching sp_, lb_ and bg_itemTarget nodes in the MainScene layout, or initUI
// throws.
constexpr int kMaxGoalSlots = 4;
// The picture under the board, named by the MainScene layout.
constexpr const char* kBackgroundImage = "bg_stage.jpg";
}  // namespace

// Uses no state of a screen, so the work can be started before one is built; initUI calls it again
// and then has prepareTextures finish the job.
void TestStage::prepareAhead() {
    engine::SpriteFrameCache::getInstance().decodeTexturesAhead();
    if (auto background = engine::TextureCache::getInstance().addImage(kBackgroundImage)) background->decodeAhead();
    engine::LayoutReader::prepareFolder("layouts");
}

TestStage::TestStage(int id, int bonus) : LayoutLayer("MainScene"), stageId(id), bonusCount(bonus) {}

TestStage::~TestStage() {
    if (fruitChessBox) fruitChessBox->stopAllTimers();
    // A newer screen may already have pointed the global at its own logic, so it is cleared only
    // when it still points at this one's.
    if (G_friuteEliminate && boardFlow && G_friuteEliminate == &boardFlow->logic) G_friuteEliminate = nullptr;
}

const LayoutBindingTable& TestStage::bindings() const {
    // Built once and shared by all play screens. The strings have to match the names used in the
    // layout, and initUI relies on baseLayer and baseanimLayer being bound.
    static const auto t = LayoutBindings<TestStage>()
                              .outlet("baseLayer", &TestStage::baseLayer)
                              .outlet("baseanimLayer", &TestStage::baseanimLayer)
                              .outlet("topLayer", &TestStage::topLayerNode)
                              .outlet("ly_property", &TestStage::ly_property)
                              .outlet("ly_backgroundbottom", &TestStage::ly_backgroundbottom)
                              .outlet("lb_moves", &TestStage::lb_moves)
                              .outlet("lb_numOfTurns", &TestStage::lb_numOfTurns)
                              .outlet("lb_bossBlood", &TestStage::lb_bossBlood)
                              .outlet("lb_bossBloodUnit", &TestStage::lb_bossBloodUnit)
                              .outlet("sp_boss", &TestStage::sp_boss)
                              .outlet("cg_bossblood", &TestStage::cg_bossblood)
                              .outlet("cg_mission", &TestStage::cg_mission)
                              .on("onStopClick", &TestStage::onStopClick)
                              .on("onClickEradicate", &TestStage::onClickEradicate)
                              .on("onClickClearRow", &TestStage::onClickClearRow)
                              .on("onClickFruitAddition", &TestStage::onClickFruitAddition)
                              .on("onClickMagic", &TestStage::onClickMagic)
                              .on("onClickOther", &TestStage::onClickOther)
                              .on("StagePropControllerLeave", &TestStage::StagePropControllerLeave);
    return t;
}

void TestStage::initUI() {
    // 1. The push names the furthest stage, not the one being played.
    ShareKitManger::getInstance().requestPushApplication(StageStores::stages().getCurentStageId(), 3);

    // Has to come before initMissionStartShowLayer, which asks for this screen's overlay; run
    // later, it would drop the one just made.
    TeachDataPlayer::instance().playScreenStarts();

    // 2. The board, its flow (which holds the elimination logic) and presentation.
    chessBoxAnimObj = createStagePresentation();
    // The board and the presentation come first, because the flow is constructed on both.
    fruitChessBox = std::make_unique<FruitChessBox>();
    boardFlow = std::make_unique<BoardFlow>(*fruitChessBox, chessBoxAnimObj->flowView(), *this);
    G_friuteEliminate = &boardFlow->logic;

    // 4. Slots and labels.
    for (int i = 1; i <= kMaxGoalSlots; ++i) {
        auto* slot = outlet<engine::Sprite>("sp_itemTarget" + std::to_string(i));
        auto* label = outletNode("lb_itemTarget" + std::to_string(i));
        auto* box = outletNode("bg_itemTarget" + std::to_string(i));
        // fillGoalSlots indexes the three lists in parallel, so a missing node stops the set-up
        // here rather than putting them out of step.
        if (!slot || !label || !box) throw std::runtime_error("MainScene lacks goal slot " + std::to_string(i));
        tab_itemTargetList.push_back(slot);
        tab_itemTargetLabelList.push_back(label);
        tab_itemTargetBoxList.push_back(box);
    }
    UI::setLabelKey(lb_moves.get(), "LabelStep");
    // Long words ("Movimientos") keep a margin inside the 172-wide moves panel.
    if (lb_moves) lb_moves->setScale(StageRules::fitScale(lb_moves->getScaleX(), lb_moves->getContentSize().width, 148));

    // 5. The level record.
    auto record = StageStores::stages().stageInfoForId(stageId);
    // Goals, turns and steal type are all read from the copy in stageInfoData, so nothing below
    // can be built without a record.
    if (!record) throw std::runtime_error("no level record for stage " + std::to_string(stageId));
    stageInfoData = *record;

    // fillGoalSlots collects the positions and spendBoosters settles the turns and the bomb flag
    // that buildBoard passes on, so both must run before it.
    fillGoalSlots();
    spendBoosters();
    UI::setLabelText(lb_numOfTurns.get(), std::to_string(moves));
    UI::setLabelText(lb_bossBloodUnit.get(), "%");
    setUpBossOrMission();
    buildBoard();
    layTerrain();

    // 13. Board and animation layers into the screen, then the flight targets.
    baseLayer->addChild(chessBoxAnimObj->boardLayer());
    registerBoardTouch(chessBoxAnimObj->boardLayer());
    baseanimLayer->addChild(chessBoxAnimObj->createLayer(), 2);
    chessBoxAnimObj->setTargetItemPos();

    // What the first frames and the first clears draw and read; a decode
    // ahead still running is waited for.
    prepareAhead();
    engine::SpriteFrameCache::getInstance().prepareTextures();

    JudgeLastPropsType();
    fruitChessBox->CheckChessBoxDied();
    initPropsCoolDowns();
    initMissionStartShowLayer();
    fruitChessBox->InitCleanDirtyFruit();
    // Has to follow initMissionStartShowLayer, where asking for the overlay raises the tutorial
    // flag: with the flag up the last argument is 0, otherwise 1.
    ShareKitManger::getInstance().requestStatistics(2, _bannerHeight,
                                                    TeachDataPlayer::instance().IsTeachModelFinish() ? 0 : 1);
}

// Gives each usable goal the next free slot; a skipped entry uses none up. With goals of 10
// apples, 0 oranges and 5 grapes, apples take slot 1, grapes take slot 2, targetfruittotal grows
// by 15 and the sprites of slots 3 and 4 are hidden.
void TestStage::fillGoalSlots() {
    int n = 0;
    for (const auto& target : stageInfoData.level.itemTargets) {
        if (target.amount == 0) continue;
        // Tested before the duplicate check, so once four slots are taken a repeated type is also
        // logged as having no slot.
        if (n == kMaxGoalSlots) {
            engine::log("stage " + std::to_string(stageId) + ": goal " + std::to_string(target.type) +
                        " has no slot left and is not shown");
            continue;
        }
        // tab_missionItem is keyed by type, so a second entry would overwrite the slot number and
        // amount of the first while the first icon stayed on screen.
        if (tab_missionItem.count(target.type)) {
            engine::log("stage " + std::to_string(stageId) + ": goal " + std::to_string(target.type) +
                        " is listed twice; the first entry counts");
            continue;
        }
        engine::Sprite* slot = tab_itemTargetList[static_cast<std::size_t>(n)];
        engine::Node* parent = slot->getParent();
        // getPosition is relative to the slot's parent, so it is converted to world space for the
        // presentation, whose nodes sit elsewhere in the scene.
        const engine::Point world = parent ? parent->convertToWorldSpace(slot->getPosition()) : slot->getPosition();
        tab_itemPosList.push_back({target.type, world});

        auto icon = LayoutLayer::create<TargetFruitNode>();
        icon->initData(target.type);
        auto iconLayer = icon->createLayer();
        iconLayer->setPosition(slot->getPosition());
        if (parent) parent->addChild(iconLayer.get());
        tab_targetShakeNodes.push_back(icon);

        tab_itemTargetLabelList[static_cast<std::size_t>(n)]->setVisible(true);
        tab_itemTargetBoxList[static_cast<std::size_t>(n)]->setVisible(true);
        setGoalLabel(static_cast<std::size_t>(n), "0/" + std::to_string(target.amount));
        // Counted up before it is stored, so tab_missionItem holds slot numbers from 1 while the
        // slot lists are indexed from 0: a first goal of 10 is stored as {1, 0, 10}.
        ++n;
        tab_missionItem[target.type] = {n, 0, target.amount};
        missionOrder.push_back(target.type);
        targetfruittotal += target.amount;
    }
    for (std::size_t k = static_cast<std::size_t>(n); k < tab_itemTargetList.size(); ++k) tab_itemTargetList[k]->setVisible(false);
}

// Each call takes boosters out of the inventory again, so it belongs to the start of a level
// alone. A booster takes effect only when subCount reports success: a level of 25 turns then
// starts with 30, otherwise with 25.
void TestStage::spendBoosters() {
    auto& items = StageStores::items();
    auto& bomb = items.getItemByType(Constants::PropsNameBomb);
    if (bomb.getCount().count != 0 && bomb.subCount(1)) usedBomb = true;
    moves = stageInfoData.level.numberOfTurns;
    auto& five = items.getItemByType(Constants::PropsNameFiveSteps);
    if (five.getCount().count != 0 && five.subCount(1)) moves += 5;
}

// Joins board, presentation and flow in order of need: the presentation gets its data, the board
// gets its arguments and then the presentation's view, the checker is made on the board's cells,
// and the logic is started last.
void TestStage::buildBoard() {
    chessBoxAnimObj->createLayer();
    chessBoxAnimObj->initData(tab_itemPosList, gameMode);
    chessBoxAnimObj->setStageProperty(this);

    BoardInitArgs args;
    args.stageId = stageId;
    args.stealType = stageInfoData.level.stealType;
    // Already includes the five-step booster, so it can be 5 more than the level record says.
    args.NumberOfTurns = moves;
    args.IsUsedBomb = usedBomb;
    args.callbackListener = this;
    args.stageInfo = stageInfoData;
    // The clock and the random source are lent by address; they stay members of the screen and
    // must live as long as the board uses them.
    args.clock = &clock;
    args.random = &random;
    // Seeded from where the stage's draws stand, without taking one of them.
    args.hintSeed = engine::Random(engine::random()).nextU32();
    args.flow = boardFlow.get();
    fruitChessBox->initData(args);
    // The animation layer takes the board's clock, which initData sets.
    chessBoxAnimObj->setCallBackListener(fruitChessBox.get(), boardFlow.get());
    fruitChessBox->initUI({engine::kDesignWidth, engine::kDesignHeight}, &chessBoxAnimObj->boardView());
    // Takes the address of the board's own cell array, so fruitChessBox has to exist first and
    // must not be replaced while the checker is in use.
    checkEliminable = std::make_unique<CheckEliminable>(&fruitChessBox->cb_cgArray);
    fruitChessBox->setCheckEliminableListener(checkEliminable.get());
    boardFlow->logic.init(*boardFlow);
}

void TestStage::layTerrain() {
    for (int k = 1; k <= 64; ++k) {
        const auto [column, row] = getXYByIndex(k);
        const int g = fruitChessBox->cb_cgArray[k].ground();
        // Cells are 80 units square and columns and rows count from 1. Column 3, row 2 gives the
        // corner (160, 80) and the centre (200, 120), and its odd sum 5 picks the dark tile.
        const float x = static_cast<float>((column - 1) * 80), y = static_cast<float>((row - 1) * 80);
        if (g != Constants::TERRAIN_BLOCK) {
            // The board's checked floor, under everything else on the base layer.
            auto floor = UI::getUISprite((column + row) % 2 == 0 ? "tile_light.png" : "tile_dark.png");
            floor->setPosition({x + 40, y + 40});
            baseLayer->addChild(floor.get(), -10);
            // Dirt and lawn get a tile above the floor, placed by the cell's corner while the
            // sprites are placed by its centre. Other open terrain leaves this null and shows just
            // the floor.
            engine::RefPtr<EffectNode> tile;
            if (g == Constants::TERRAIN_DIRT) tile = engine::makeRef<FarmDirtyLand>();
            if (g == Constants::TERRAIN_LAWN) tile = engine::makeRef<FarmLawnLand>();
            if (tile) {
                engine::Node* node = tile->createLayer();
                node->setPosition({x, y});
                baseLayer->addChild(node);
                terrainTiles.push_back(tile);
            }
            const auto border = getBorder(k);
            // Both halves of emptyMap are created on first use, so a board without borders or
            // without stones leaves that half unset rather than empty.
            if (border.flag) {
                if (!emptyMap.friut) emptyMap.friut.emplace();
                (*emptyMap.friut)[k] = border.list();
            }
        } else {
            auto stone = UI::getUISprite("shitou.png");
            stone->setPosition({x + 40, y + 40});
            // The cell number serves as the z-order, so where two stones overlap, the one with the
            // higher number is drawn on top.
            baseLayer->addChild(stone.get(), k);
            if (!emptyMap.empty) emptyMap.empty.emplace();
            (*emptyMap.empty)[k] = k;
        }
    }
}

// The callbacks hold plain pointers to this screen and to boardNode, so the handler must not fire
// once either is gone.
void TestStage::registerBoardTouch(engine::Node* boardNode) {
    engine::TouchCallbacks cb;
    auto toBoard = [boardNode](const engine::Touch& t) { return boardNode->convertToNodeSpace(t.location); };
    cb.onBegan = [this, toBoard](const engine::Touch& t) {
        const auto p = toBoard(t);
        // Takes touches on the 640 by 640 board only, with the far edges left out: 639 is inside,
        // 640 is not.
        if (p.x < 0 || p.y < 0 || p.x >= 640 || p.y >= 640) return false;
        return fruitChessBox->touchBegan(t.id, p.x, p.y);
    };
    cb.onMoved = [this, toBoard](const engine::Touch& t) {
        // No bounds test here: a drag begun on the board is still reported past its edge, with
        // coordinates below 0 or above 640.
        const auto p = toBoard(t);
        fruitChessBox->touchMoved(t.id, p.x, p.y);
    };
    cb.onEnded = [this](const engine::Touch& t) { fruitChessBox->touchEnded(t.id); };
    // A cancelled touch ends like a lifted one, so the board gets an end for it either way.
    cb.onCancelled = [this](const engine::Touch& t) { fruitChessBox->touchEnded(t.id); };
    boardTouchHandle_ = engine::Director::getInstance().getTouchDispatcher().addHandler(boardNode, Constants::BoardTouchPriority, true, std::move(cb));
}

void TestStage::initMissionStartShowLayer() {
    std::function<void()> func;
    // Makes the overlay when the stage has an unfinished tutorial. Otherwise it returns null, and
    // the banner is given an empty func.
    if (TeachDataPlayer::instance().getNewPlayerByStageId(stageId)) {
        teach_ = TeachDataPlayer::instance().heldOverlay(stageId);
        // A weak pointer keeps the callback from holding the screen alive; if the screen is gone
        // when it runs, nothing happens.
        std::weak_ptr<TestStage> self = std::static_pointer_cast<TestStage>(shared_from_this());
        func = [self] {
            if (auto s = self.lock()) s->startTeach(s->teach_.lock());
        };
    }
    auto banner = LayoutLayer::create<MissionStartShowLayer>(MissionStartShowLayer::Record{stageId, func});
    layer->addChild(banner->createLayer().get());
}

void TestStage::startTeach(const std::shared_ptr<LayoutLayer>& teachObj) {
    // Tested when the callback runs, because by then the overlay may have been dropped or the
    // stage left.
    if (teachObj && layer && !left_) layer->addChild(teachObj->createLayer().get());
}

void TestStage::onStopClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    auto pause = LayoutLayer::create<PauseLayer>();
    pause->setCallBackListener(std::static_pointer_cast<TestStage>(shared_from_this()));
    layer->addChild(pause->createLayer().get(), 2);
}

void TestStage::leaveStage() {
    if (left_) return;
    // Set before the steps below, so a second call, even one made from inside them, returns at
    // once instead of showing the map twice.
    left_ = true;
    if (boardFlow) boardFlow->ExitChessBoxUnRegister();
    if (chessBoxAnimObj) chessBoxAnimObj->stopAllTimers();
    if (fruitChessBox) fruitChessBox->stopAllTimers();
    // Read before removeOwnLayer detaches the layer. The map goes into the same parent, or into
    // mainLayer when there was none.
    engine::Node* parent = layer ? layer->getParent() : nullptr;
    removeOwnLayer();
    stageScreens().showMap(parent ? parent : mainLayer);
}

void TestStage::playStageMusic() {
    CommonUtils::playBG(gameMode == Constants::FarmBossMode ? CommonUtils::bgm_boss : CommonUtils::bgm_game, ATC::GAME_VOLUME);
}

void TestStage::onEnter() {
    // The scheduler is shared with the other screens, so a speed left over from earlier is put
    // back to normal here, and again in onExit.
    engine::Director::getInstance().getScheduler().setTimeScale(1);
    playStageMusic();
}

void TestStage::onExit() {
    // However the stage is left, nothing of its board fires afterwards, and
    // the board's exit step settles a stage left before its result: a met
    // mission (hero mode, a bonus game and its winnings) is still a win.
    if (fruitChessBox) fruitChessBox->onLayerExit();
    if (chessBoxAnimObj) chessBoxAnimObj->stopAllTimers();
    // A tutorial left unfinished starts again from its first step next time.
    TeachDataPlayer::instance().stageLeft(teach_.lock().get());
    // A turn cut short by leaving still writes what it changed, as one unit;
    // queued, so the frame that goes back to the map does not wait for the
    // disk (closing and going to the background do).
    SaveSlot::writeHeld();
    engine::Director::getInstance().getScheduler().setTimeScale(1);
    CommonUtils::playBG(CommonUtils::bg_menu, ATC::MENU_VOLUME);
    // Nothing else draws it: the next level start decodes it ahead again.
    if (auto background = engine::TextureCache::getInstance().getTextureForKey(kBackgroundImage))
        background->releasePixels();
}

// ---- Flow and board calls that reach past the screen ----

void TestStage::playKong() { TeachDataPlayer::instance().playKong(); }

void TestStage::openFinishTips(std::function<void()> onEnd) { stageScreens().openFinishTips(*this, std::move(onEnd)); }

void TestStage::openWinScreen(const Stage& s, const std::map<int, ItemTargetCount>& got, int remain) {
    stageScreens().openWinScreen(*this, s, got, remain);
}

void TestStage::openGiveUp(bool boss, const Stage& s, const std::map<int, ItemTargetCount>& got) {
    stageScreens().openGiveUp(*this, boss, s, got);
}

int TestStage::getCurentStageId() { return StageStores::stages().getCurentStageId(); }
// The argument is dropped: the store's own setCurentStageId takes none and is not told which stage
// was passed.
void TestStage::setCurentStageId(int) { StageStores::stages().setCurentStageId(); }
void TestStage::setNeedMoveHeadFlag(bool flag) { stageScreens().setNeedMoveHeadFlag(flag); }

void TestStage::addHearts(int n) { PlayerData::getInstance().addHearts(n); }
void TestStage::addBeans(int n) { PlayerData::getInstance().addBeans(n); }
void TestStage::addGolds(int n) { PlayerData::getInstance().addGolds(n); }
void TestStage::addStageNum(int n) { TaskDataPlayer::getInstance().addStageNum(n); }
void TestStage::addFruitNum(const std::map<int, int>& tally) { TaskDataPlayer::getInstance().addFruitNum(tally); }
void TestStage::requestPushApplication(int id, int code) { ShareKitManger::getInstance().requestPushApplication(id, code); }

// The registry keeps ownership. The result is null for a finished stage or one without a tutorial,
// and a pointer obtained here must not be kept past the end of the tutorial. Asking for another
// stage with a pending tutorial drops the overlay held so far.
BoardTeachStep* TestStage::getNewPlayerByStageId(int id) { return TeachDataPlayer::instance().getNewPlayerByStageId(id); }
void TestStage::TeachModelComplete() { TeachDataPlayer::instance().TeachModelComplete(); }
// Goes through the registry, which keeps the overlay alive during the call and does nothing when
// it holds none.
void TestStage::addCurTeachStep() { TeachDataPlayer::instance().addCurTeachStep(); }
void TestStage::requestStatistics(int kind, int a, int b) { ShareKitManger::getInstance().requestStatistics(kind, a, b); }
void TestStage::playEffect(const std::string& name, double volume) { CommonUtils::playEffect(name, volume); }
