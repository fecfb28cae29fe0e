/*
 * Keeps the layer's sprite list, the lock around a turn, and the conversion between cell indexes
 * and layer points. Locking holds back save writes and asks for the full frame rate; unlocking,
 * leaving the layer or destroying a locked board releases both. A postponed dead-board check gets
 * another chance on unlocking and on the return to normal mode.
 */
#include "board/FruitChessBox.h"

#include <cmath>

#include "board/CellIndex.h"
#include "data/SaveSlot.h"
#include "engine/director.h"

GoodsSprite* BoardLayer::getChildByTag(int tag) const {
    for (const auto& child : children)
        if (child->getTag() == tag) return child.get();
    return nullptr;
}

namespace {
void wantFullFrameRate(bool wanted) {
    if (auto* director = engine::Director::peekInstance()) director->setFullFrameRateWanted(wanted);
}
}  // namespace

void BoardLayer::addChild(const std::shared_ptr<GoodsSprite>& sprite, int z, int tag) {
    sprite->setLocalZOrder(z);
    sprite->setTag(tag);
    sprite->setOnLayer(true);
    // The size is read before the push, so it is the index this child is about to get.
    sprite->noteChangesOn(changed, children.size());
    children.push_back(sprite);
}

void BoardLayer::clear() {
    // The records may outlive the layer (the presentation holds them).
    for (const auto& child : children)
        if (child) child->stopNotingChanges();
    children.clear();
    ++clears;
}

BoardLayer::~BoardLayer() { clear(); }

FruitChessBox::~FruitChessBox() {
    stopAllTimers();
    if (cb_lock) {
        SaveSlot::writeHeld();
        wantFullFrameRate(false);
    }
}

void FruitChessBox::stopAllTimers() {
    timers.cancelAll();
    schedulerHandlePreTips = 0;
    schedulerHandleRabbitSteal = 0;
}

void FruitChessBox::onLayerExit() {
    stopAllTimers();
    SaveSlot::writeHeld();
    wantFullFrameRate(false);
    if (flowPort) flowPort->onPreExit();
}

void FruitChessBox::lockScreen(bool locked) {
    cb_lock = locked;
    // The stores a turn changes are written once, when it settles.
    if (locked) SaveSlot::holdWrites();
    else SaveSlot::writeHeld();
    // The turn's cascade is drawn at the full rate, however long it runs.
    wantFullFrameRate(locked);
    if (!locked) runPendingDeadCheckSoon();
}

void FruitChessBox::setChessModeStatus(const std::string& mode) {
    cb_chessboxStatus = mode;
    if (isNormalMode()) runPendingDeadCheckSoon();
}

engine::Point FruitChessBox::getXYWithIndex(int index) const {
    const double w = cb_GridSize.width, h = cb_GridSize.height;
    const int c = CellIndex::columnOf(index);
    const int r = CellIndex::rowOf(index);
    return {static_cast<float>(w / 2 + w * (c - 1)), static_cast<float>(8 * h - (h / 2 + h * (r - 1)))};
}

int FruitChessBox::getIndexWithXY(double x, double y) const {
    const double w = cb_GridSize.width, h = cb_GridSize.height;
    const int width = cb_maxwidnum > 0 ? cb_maxwidnum : Constants::MAXWIDNUM;
    // With 80 by 80 cells and a width of 8, the point (100, 500) gives 8 * 1 + 1 + 1 = 10. Nothing
    // is clamped: a point just right of the board gets an index in the next row, so isPointOnBoard
    // has to be asked separately.
    return width * static_cast<int>(std::floor((8 * h - y) / h)) + static_cast<int>(std::floor(x / w)) + 1;
}

bool FruitChessBox::isPointOnBoard(double x, double y) const {
    const double w = cb_GridSize.width, h = cb_GridSize.height;
    // The open ends match the floor in getIndexWithXY: y = 0 would land in a ninth row, while y =
    // 8 * h belongs to the first.
    return x >= 0 && x < 8 * w && y > 0 && y <= 8 * h;
}
