// Set-up of the animation layer: its node, targets, listeners and timers.
#include "view/ChessBoxAnimLayer.h"

#include "board/FruitChessBox.h"
#include "engine/sprite_frame.h"
#include "flow/BoardFlow.h"

// Makes the layer's node, clears the state kept per stage and ties the layer to the board, the
// flow and the shared time line. The goal positions arrive in world coordinates through initData;
// setTargetItemPos converts them into the node's space, so it has to run after both initData and
// createLayer. The other parts of the layer hang their nodes through addOnce and delay work
// through later, which depends on the board's clock.
ChessBoxAnimLayer::ChessBoxAnimLayer() = default;

ChessBoxAnimLayer::~ChessBoxAnimLayer() {
    // The listener captures this, so it must come off first: other references may keep the node
    // alive after the layer is gone.
    if (layer) layer->removeLifecycleListener(exitListener_);
    dropMoles();
    timers_.cancelAll();
    // Another layer may have taken over the manager by now, and its binding must stay.
    if (AnimationManager::getInstance().owner() == this) AnimationManager::getInstance().init(nullptr);
}

engine::Node* ChessBoxAnimLayer::createLayer() {
    tabFruitList.clear();
    tabFlowerList.clear();
    tabPailList.clear();
    tabIceLanderList.clear();
    landingByTag.clear();
    pigObj = nullptr;
    focusTip = nullptr;
    fontEffect = nullptr;
    if (auto* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("fruit_type_1.png"))
        cb_GridSize = f->getOriginalSize();
    dropMoles();
    if (layer) layer->removeLifecycleListener(exitListener_);
    layer = engine::Node::create();
    // The bonus game ends when the stage is left; its moles go with it.
    exitListener_ = layer->addLifecycleListener([this](engine::NodeEvent e) {
        if (e != engine::NodeEvent::Enter) dropMoles();
    });
    layer->setAnchorPoint({0, 0});
    // Eight by eight cells: with the default 80 x 80 grid this is 640 x 640.
    layer->setContentSize({cb_GridSize.width * 8, cb_GridSize.height * 8});
    return layer.get();
}

void ChessBoxAnimLayer::initData(std::vector<TargetItemPos> targets, const std::string& mode) {
    targetPosList = std::move(targets);
    gameMode = mode;
    EliminateWay = 0;
    if (isBoss()) turnOnceTotalBloodvalue = 0;
    GoodsSpriteTipsObjArr.clear();
    cb_fruitObj.clear();
}

void ChessBoxAnimLayer::setCallBackListener(FruitChessBox* board, BoardFlow* f) {
    callbackListener = board;
    flow = f;
    timers_.setClock(board ? board->timers.clock() : nullptr);
    sprites_.setBoard(board);
    AnimationManager::getInstance().init(this);
}

void ChessBoxAnimLayer::setTargetItemPos() {
    destTargetPosList.clear();
    for (const auto& t : targetPosList)
        destTargetPosList[t.type] = layer ? layer->convertToNodeSpace(t.pos) : t.pos;
}

engine::Node* ChessBoxAnimLayer::top() {
    engine::Node* t = StagePropertyController ? StagePropertyController->topLayer() : nullptr;
    return t ? t : layer.get();
}

void ChessBoxAnimLayer::later(double seconds, std::function<void()> fn) {
    // Without a clock fn runs before later returns, so callers can't count on a delay.
    if (timers_.clock())
        timers_.performWithDelay(seconds, std::move(fn));
    else
        fn();
}

void ChessBoxAnimLayer::addOnce(engine::Node* parent, engine::Node* child, int z, int tag) {
    if (!parent || !child) return;
    // A node has one parent at a time. The caller must hold a reference, since the old parent may
    // have had the last one.
    if (child->getParent()) child->removeFromParent();
    if (tag >= 0)
        parent->addChild(child, z, tag);
    else
        parent->addChild(child, z);
}
