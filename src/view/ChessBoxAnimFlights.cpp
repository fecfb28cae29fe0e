// Collected pieces flying to their goals, and the landing copies.
#include "view/ChessBoxAnimLayer.h"

#include <cmath>

#include "board/CellIndex.h"
#include "board/FruitChessBox.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "view/ChessBoxAnimShared.h"
#include "view/ClearingEffects.h"
#include "view/CountBadgePool.h"
#include "view/FruitFactoryPlayer.h"
#include "view/SpriteTween.h"

using engine::RefPtr;
using namespace chessbox_anim;

// ---------------------------------------------------------------- collected pieces

void ChessBoxAnimLayer::AddGainFruitSp(int value, double x, double y, int count, bool enablePlay) {
    if (!layer) return;
    CollectedEntry entry;
    entry.value = value;
    if (value == Constants::GOODSTYPE_FLOWERS) return;  // a bloomed flower's overlay flies instead
    // These three are plain sprites with no pooled copy. Their itemObj stays empty, so
    // poseForFlight() skips them and arrive() returns nothing to the pool.
    if (value == Constants::colorfulFruit || value == Constants::chicken || value == Constants::dinosaur) {
        auto sprite = engine::Sprite::createWithSpriteFrameName("fruit_type_" + std::to_string(value) + ".png");
        sprite->setPosition(pt(x, y));
        layer->addChild(sprite.get(), 0);
        entry.itemSprite = sprite.get();
        // A colorful fruit leaves its count empty, which arrive() reads as 1.
        if (value != Constants::colorfulFruit) entry.count = count;
        tabFruitList.push_back(std::move(entry));
        return;
    }
    if (!isFruitCode(value)) {
        engine::log("animation layer: no collected piece for value " + std::to_string(value));
        return;
    }
    auto [node, copy] = FruitFactoryPlayer::instance().getNewBoxFruit(pieceKind(value));
    if (!node) return;
    copy->DefaultPlay(isCleanFruitCode(value) ? "face" : "dirty_1");
    // Pooled nodes come back from earlier use, so scale and position are set each time.
    node->setScale(1);
    node->setPosition(pt(x, y));
    addOnce(layer.get(), node, kFlyDepth);
    entry.itemSprite = node;
    entry.itemObj = copy;
    entry.count = count;
    entry.isplay = enablePlay;
    tabFruitList.push_back(std::move(entry));
}

void ChessBoxAnimLayer::AddEggAnimal(int type, double x, double y) {
    // Only the two hatched animals are taken; other codes are dropped without a sound or an entry.
    if (!layer || (type != Constants::chicken && type != Constants::dinosaur)) return;
    auto sprite = engine::Sprite::createWithSpriteFrameName("fruit_type_" + std::to_string(type) + ".png");
    sprite->setPosition(pt(x, y));
    layer->addChild(sprite.get(), 0);
    CollectedEntry entry;
    entry.value = type;
    entry.itemSprite = sprite.get();
    entry.count = 1;
    tabFruitList.push_back(std::move(entry));
}

void ChessBoxAnimLayer::GainFruitAnimation(std::function<void()> onDone) {
    // Taken out before anything is scheduled: a second hand-over finds
    // nothing to fly, so no piece flies (or returns to its pool) twice.
    const std::vector<CollectedEntry> entries = std::move(tabFruitList);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    tabFruitList.clear();
    if (GainFruitMode == "chessbox_StageProperty") {
        // The cart's mode holds for one hand-over; the next one flies in the normal way again.
        GainFruitMode = "chessbox_normal";
        // Each column waits for its share of the crossing, 80 of 768 units, so pieces go as the
        // cart gets to them. Column 6 waits 480 / 768 = 0.625 of kCartCrossTime.
        const double perColumn = kCartCrossTime * 80.0 / 768.0;
        for (const auto& e : entries) {
            int column = 1;
            if (callbackListener && e.itemSprite) {
                const auto p = e.itemSprite->getPosition();
                const int index = callbackListener->getIndexWithXY(p.x, p.y);
                column = CellIndex::columnOf(index);
            }
            // The entry is captured by value, since the local list is gone when the timer fires.
            // Whether it flies or shrinks is decided only then.
            later(column * perColumn, [this, e] {
                if (destTargetPosList.count(e.value)) FruitAnimation(e);
                else FruitAnimationSmallScale(e);
            });
        }
        // Runs when the crossing time is over and does not wait for the last piece to land.
        later(kCartCrossTime, std::move(onDone));
        return;
    }
    // Counts only the pieces that fly, so those that shrink in place leave no gap. For goal,
    // other, goal, the flights start at 0 and at one kFlightGap.
    int k = 1;
    for (const auto& e : entries) {
        if (destTargetPosList.count(e.value)) {
            later((k - 1) * kFlightGap, [this, e] { FruitAnimation(e); });
            ++k;
        } else {
            FruitAnimationSmallScale(e);
        }
    }
    const double d = static_cast<double>(entries.size()) * kFlightGap;
    // The time for all entries is cut down to whole refill steps, with one step as the least: 2.5
    // steps become 2, while 0.4 of a step or an empty list gives 1. The 1e-9 keeps a product that
    // should be exactly 3 steps, but comes out a hair below, from falling to 2.
    const double wait = d <= kRefillStep + 1e-9 ? kRefillStep : std::floor(d / kRefillStep + 1e-9) * kRefillStep;
    later(wait, std::move(onDone));
}

void ChessBoxAnimLayer::poseForFlight(const CollectedEntry& e) {
    if (!e.itemObj) return;
    e.itemObj->DefaultPlay(isCleanFruitCode(e.value) ? "face_2" : "face_3");
}

void ChessBoxAnimLayer::playKindSound(const CollectedEntry& e) {
    // The range test also guards the table below, which has six entries and relies on pieceKind()
    // giving 1 to 6 for the values 1 to 12.
    if (EliminateWay == 1 || !e.isplay || e.value < 1 || e.value > 12) return;
    struct S {
        std::string_view file;
        double volume;
    };
    static const S sounds[] = {{CommonUtils::ef_apple_three, 0.4},      {CommonUtils::ef_orange_three, 0.6},
                               {CommonUtils::ef_grape_three, 0.2},      {CommonUtils::ef_strawberry_three, 0.2},
                               {CommonUtils::ef_lemon_three, 0.13},     {CommonUtils::ef_blueberry_three, 0.2}};
    const S& s = sounds[pieceKind(e.value) - 1];
    CommonUtils::playEffect(s.file, s.volume);
}

void ChessBoxAnimLayer::FruitAnimation(CollectedEntry e) {
    if (!e.itemSprite) return;
    engine::Point end{320, 600};
    // In a boss stage every piece heads for a point 50 above the boar, whatever its own value.
    // Without a target the default point stands.
    if (isBoss()) {
        auto it = destTargetPosList.find(Constants::WildBoar);
        if (it != destTargetPosList.end()) end = {it->second.x, it->second.y + 50};
    } else if (auto it = destTargetPosList.find(e.value); it != destTargetPosList.end()) {
        end = it->second;
    }
    poseForFlight(e);
    playKindSound(e);
    const auto start = e.itemSprite->getPosition();
    // The curve bends two cells towards the side of the target, at half the height. From (100,
    // 200) to (400, 800) the bend lies at y 500, two cell widths right of 100.
    const float side = start.x <= end.x ? 2 * cb_GridSize.width : -2 * cb_GridSize.width;
    e.itemSprite->runAction(SpriteTween::flight(static_cast<float>(kFlightTime), start,
                                                {start.x + side, (start.y + end.y) / 2}, end, 3, 0.35f, 0.5f,
                                                [this, e] { arrive(e, true); }));
}

void ChessBoxAnimLayer::FruitAnimationSmallScale(CollectedEntry e) {
    if (!e.itemSprite) return;
    poseForFlight(e);
    playKindSound(e);
    // Swells to 1.3, shrinks to nothing and arrives as not flown, so no goal is counted.
    e.itemSprite->runAction(SpriteTween::scales({{0.1f, 1.3f}, {0.3f, 0.0f}}, [this, e] { arrive(e, false); }));
}

void ChessBoxAnimLayer::arrive(const CollectedEntry& e, bool flown) {
    // Held here because leaving the parent may drop the last other reference, and the node is
    // still to go back to its pool.
    RefPtr<engine::Node> keep = e.itemSprite;
    // Both ways here end at a reduced scale, which the node's next user must not inherit.
    keep->setScale(1);
    if (keep->getParent()) keep->removeFromParent();
    if (isFruitCode(e.value) && e.itemObj)
        FruitFactoryPlayer::instance().freeBoxFruit(keep.get(), pieceKind(e.value), e.itemObj.get());
    if (e.value == Constants::GOODSTYPE_FLOWERS && e.tag) tabFlowerList.erase(*e.tag);
    // A goal is credited only for a piece that really flew and whose target is still listed.
    if (!flown || !destTargetPosList.count(e.value) || !StagePropertyController) return;
    const int count = e.count.value_or(1);
    if (!isBoss()) {
        StagePropertyController->UpdateItemTargetCount(e.value, count);
        return;
    }
    if (e.isplay) CommonUtils::playEffect(CommonUtils::ef_boss_attacked);
    const int taken = StagePropertyController->updateItemTargetForBoss(e.value, count);
    StagePropertyController->WildBoarHittedAnim();
    // Damage is summed over the landings and shown in one go by subBossBloodAnim(): hits of 3 and
    // 2 show as 5.
    turnOnceTotalBloodvalue += taken;
}

void ChessBoxAnimLayer::subBossBloodAnim() {
    if (!isBoss() || turnOnceTotalBloodvalue == 0) return;
    const int total = turnOnceTotalBloodvalue;
    // Reset before the animation is asked for, so the same damage cannot be shown twice.
    turnOnceTotalBloodvalue = 0;
    if (StagePropertyController) StagePropertyController->WildBoarSubBloodAnim(total);
}

// ---------------------------------------------------------------- copies

void ChessBoxAnimLayer::recycleFruit(engine::Node* node, FriutBase* copy, int kind) {
    if (!node) return;
    RefPtr<engine::Node> keep(node);
    if (node->getParent()) node->removeFromParent();
    // A copy back in the pool may soon serve another cell, so no landing tag may go on pointing at
    // it.
    for (auto it = landingByTag.begin(); it != landingByTag.end();)
        it = it->second.get() == copy ? landingByTag.erase(it) : std::next(it);
    FruitFactoryPlayer::instance().freeBoxFruit(node, kind, copy);
}

void ChessBoxAnimLayer::FruitAnimationForSelf(int cell, int value, double x, double y, const std::string& animName,
                                              const landerChange& change, bool islastdrop,
                                              std::function<void()> onEnd) {
    if (!layer || value < 1 || value > 12) {
        // A value outside 1 to 12 has no copy to play; the end is reported at once so that the
        // caller goes on.
        if (onEnd) onEnd();
        return;
    }
    auto [node, copy] = FruitFactoryPlayer::instance().getNewBoxFruit(pieceKind(value));
    // A reused node may still have the badge and the scale of its last landing.
    node->removeChildByTag(kCountBadgeTag);
    node->setScale(1);
    if (isCleanFruitCode(value)) {
        if (callbackListener && CellArray::isCell(cell)) {
            const auto& piece = callbackListener->cb_cgArray[cell].item;
            // A badge needs a count of at least 2. The board piece is tested for dirt as well, as
            // it can differ from the value passed in.
            if (piece.cg_count - 1 > 0 && !isDirtyFruitCode(piece.cg_value))
                CountBadgePool::instance().hang(*node, piece.cg_value, piece.cg_count, kCountBadgeTag,
                                                {cb_GridSize.width * kBadgeOffsetX, cb_GridSize.height * kBadgeOffsetY});
        }
        copy->DefaultPlay("face");
    } else {
        copy->DefaultPlay("dirty_1");
    }
    node->setPosition(pt(x, y));
    // A negative tag means that nobody will look this landing up, so it is not entered in
    // landingByTag.
    if (change.tag >= 0) {
        landingByTag[change.tag] = copy;
        addOnce(layer.get(), node, 0, change.tag);
    } else {
        addOnce(layer.get(), node, 0);
    }
    // Started only when the node is placed and entered, so an end that comes early finds
    // everything recycleFruit() has to undo.
    copy->play(animName, cell, change, this, islastdrop, std::move(onEnd));
}

void ChessBoxAnimLayer::playDirtyLook(int cell, int cleanCode, double x, double y, std::function<void()> onEnd) {
    // onEnd is copied, not moved, because it is needed again below if no copy can be made. An
    // empty one is replaced by a call that does nothing.
    auto copy = makeFriutCopy(cleanCode, onEnd ? onEnd : [] {});
    if (!copy) {
        // No copy for this code: end at once, so the caller still shows its piece.
        engine::log("animation layer: no dirty copy for value " + std::to_string(cleanCode));
        if (onEnd) onEnd();
        return;
    }
    copy->createLayer()->setPosition(pt(x, y));
    copy->keepUntilRemoved();
    copy->index = cell;
    addOnce(top(), copy->layer.get(), 1);
    copy->DefaultPlay("dirty");
}
