// Ice, flower and pail overlays, and the water jets of a full pail.
#include "view/ChessBoxAnimLayer.h"

#include "board/FruitChessBox.h"
#include "engine/actions.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "view/ChessBoxAnimShared.h"
#include "view/ClearingEffects.h"
#include "view/CountBadgePool.h"
#include "view/FlowerPool.h"
#include "view/FruitFactoryPlayer.h"

using engine::RefPtr;
using namespace chessbox_anim;

// Keeps one overlay per cell for ice, flowers and pails, and sends out the water jets of a full
// pail. The Add methods store the state change in a table keyed by tag base plus cell, and the
// matching animation method later plays the flagged records and clears their flags. A full pail
// goes further: PailAnimation launches a jet for each planned target, WaterMoveAnim flies it, and
// jetLanded writes the piece it hits. The count of jets in flight goes up at launch and down once
// the landing has been settled.
void ChessBoxAnimLayer::AddIceLander(int cell, double x, double y, bool isUpdate) {
    if (!layer) return;
    const int tag = kIceTagBase + cell;
    auto& rec = tabIceLanderList[tag];
    rec.isUpdate = isUpdate;
    if (!layer->getChildByTag(tag)) {
        auto ice = engine::makeRef<FarmIceLander>();
        ice->createLayer()->setPosition(pt(x, y));
        layer->addChild(ice->layer.get(), 1, tag);
        rec.obj = ice.get();
    }
}

void ChessBoxAnimLayer::updateIceLander(int cell, bool isUpdate) {
    // Uses find and not the index operator, so a cell without ice gets no empty record.
    auto it = tabIceLanderList.find(kIceTagBase + cell);
    if (it != tabIceLanderList.end()) it->second.isUpdate = isUpdate;
}

void ChessBoxAnimLayer::IceLanderAnimation() {
    for (auto& [tag, rec] : tabIceLanderList) {
        if (!rec.isUpdate) continue;
        // Cleared before playing, so a later pass leaves this ice alone until it is flagged again.
        rec.isUpdate = false;
        if (rec.obj) rec.obj->play("ice_broken");
    }
}

void ChessBoxAnimLayer::AddFlowerSp(int cell, int pre, int curr, double x, double y) {
    if (!layer) return;
    const int tag = kFlowerTagBase + cell;
    auto& rec = tabFlowerList[tag];
    rec.pre = pre;
    rec.curr = curr;
    // A flower is flagged even on the call that creates it, unlike a new pail.
    rec.isUpdate = true;
    // The node is made only if none stands under the tag; a repeated call just updates the record.
    if (!layer->getChildByTag(tag)) {
        auto flower = FlowerPool::instance().take();
        flower->getLayer()->setPosition(pt(x, y));
        layer->addChild(flower->layer.get(), 0, tag);
        rec.obj = flower.get();
    }
}

void ChessBoxAnimLayer::FlowerAnimation() {
    // Flights are collected first and started after the loop, so nothing FruitAnimation does to
    // tabFlowerList can disturb the iteration.
    std::vector<CollectedEntry> flights;
    for (auto& [tag, rec] : tabFlowerList) {
        if (!rec.isUpdate) continue;
        rec.isUpdate = false;
        // Any other curr means the flower only opens one stage and stays; pre picks the timeline.
        // With the default status it leaves its cell and flies off as one collected flower.
        if (rec.curr != DEFAULT_FRUIT_ANIM_STATUS) {
            if (rec.pre == BUD_STATUS && rec.obj) rec.obj->play("flower_1");
            else if (rec.pre == SEMI_BUD_STATUS && rec.obj) rec.obj->play("flower_2");
            continue;
        }
        CollectedEntry e;
        e.value = Constants::GOODSTYPE_FLOWERS;
        e.itemSprite = rec.obj ? rec.obj->layer.get() : layer->getChildByTag(tag);
        e.tag = tag;
        e.count = 1;
        flights.push_back(std::move(e));
    }
    for (auto& e : flights) FruitAnimation(std::move(e));
}

void ChessBoxAnimLayer::AddPailSp(int cell, int pre, int curr, double x, double y) {
    if (!layer) return;
    const int tag = kPailTagBase + cell;
    auto& rec = tabPailList[tag];
    rec.pre = pre;
    rec.curr = curr;
    // The first call for a cell only places the pail. A later call finds the node and sets the
    // flag, so PailAnimation plays changes and not the initial placing.
    rec.isUpdate = false;
    if (!layer->getChildByTag(tag)) {
        auto pail = engine::makeRef<FarmPail>();
        pail->createLayer()->setPosition(pt(x, y));
        layer->addChild(pail->layer.get(), 2, tag);
        rec.obj = pail.get();
    } else {
        rec.isUpdate = true;
    }
}

void ChessBoxAnimLayer::PailAnimation() {
    for (auto& [tag, rec] : tabPailList) {
        if (!rec.isUpdate) continue;
        rec.isUpdate = false;
        // The timeline follows the level before the change: empty plays box_1, middle plays box_2,
        // and high plays box_3 and releases the jets.
        if (rec.pre != HIGHWATER_STATUS) {
            if (rec.pre == EMPTY_STATUS && rec.obj) rec.obj->play("box_1");
            else if (rec.pre == MIDDLEWATER_STATUS && rec.obj) rec.obj->play("box_2");
            continue;
        }
        if (rec.obj) rec.obj->play("box_3");
        CommonUtils::playEffect(CommonUtils::ef_blueberry_fly);
        if (!callbackListener || !rec.obj || !rec.obj->layer) continue;
        // The targets are keyed by overlay tag, not by cell: cell 12 is looked up as 20012.
        auto it = callbackListener->cb_destinationWater.find(tag);
        if (it == callbackListener->cb_destinationWater.end()) continue;
        const auto from = rec.obj->layer->getPosition();
        for (const auto& target : it->second) {
            auto [node, copy] = FruitFactoryPlayer::instance().getNewBoxFruit(6);
            copy->DefaultPlay("face");
            // Strips any badge the copy still carries, so the jet flies without a count.
            node->removeChildByTag(kCountBadgeTag);
            node->removeChildByTag(kJetBadgeTag);
            // Starts at nothing and grows out of the pail through the scale action in
            // WaterMoveAnim.
            node->setScale(0);
            node->setPosition(from);
            addOnce(layer.get(), node, 0);
            WaterMoveAnim(node, copy, target, from);
        }
    }
}

void ChessBoxAnimLayer::WaterMoveAnim(engine::Node* node, FriutBase* copy, const WaterTarget& target,
                                      engine::Point s) {
    const engine::Point e = pt(target.x, target.y);
    const float h = cb_GridSize.height;
    RefPtr<engine::ActionInterval> path;
    // Each path lasts 0.7 seconds, as long as the scaling. A target in another column gets a
    // curve, and one with a larger y in the same column a straight move. Otherwise the jet first
    // rises six cells and then drops: with 80-high cells, a start at y 300 turns at 780.
    if (e.x != s.x) {
        path = engine::BezierTo::create(0.7f, {s, {s.x, s.y + 6 * h}, e});
    } else if (e.y > s.y) {
        path = engine::MoveTo::create(0.7f, e);
    } else {
        path = engine::Sequence::create({engine::MoveTo::create(0.35f, {s.x, s.y + 6 * h}), engine::MoveTo::create(0.35f, e)});
    }
    auto grow = engine::Sequence::create({engine::ScaleTo::create(0.35f, 1.2f), engine::ScaleTo::create(0.35f, 1.0f)});
    // The jet aims at the piece settled in the cell now; it lands on it only if it is still there.
    std::shared_ptr<GoodsSprite> aimed;
    int aimedValue = 0;
    // For a target off the board aimed stays empty, and jetLanded only recycles the copy.
    if (callbackListener && CellArray::isCell(target.index)) {
        aimed = callbackListener->cb_cgArray[target.index].item.cg_Sprite;
        aimedValue = callbackListener->cb_cgArray[target.index].item.cg_value;
    }
    // Pairs with the decrement in jetLanded, where each branch must count down once; a missed one
    // would leave jetsInFlight above zero.
    ++jetsInFlight_;
    // The action holds this reference, so the copy lives until it has landed even if nobody else
    // keeps it.
    RefPtr<FriutBase> keep(copy);
    const int cell = target.index;
    auto done = engine::CallFunc::create([this, keep, cell, aimed, aimedValue] { jetLanded(keep.get(), cell, aimed, aimedValue); });
    node->runAction(engine::Sequence::create({engine::Spawn::create({engine::EaseInOut::create(path, 3), grow}), done}));
}

void ChessBoxAnimLayer::jetLanded(FriutBase* copy, int cell, const std::shared_ptr<GoodsSprite>& aimed, int aimedValue) {
    auto landed = [this] { --jetsInFlight_; };
    if (!callbackListener || !CellArray::isCell(cell)) {
        recycleFruit(copy->layer.get(), copy, 6);
        landed();
        return;
    }
    auto& c = callbackListener->cb_cgArray[cell];
    auto& piece = c.item;
    // The piece must be the same sprite with the same value and at rest. The sprite alone would
    // not do, because a piece can change its value and keep its sprite. An empty cell never
    // matches, even if it was empty at launch.
    const bool same = piece.cg_Sprite && piece.cg_Sprite == aimed && piece.cg_value == aimedValue &&
                      piece.cg_move_status == WAIT_STATUS;
    if (!same) {
        recycleFruit(copy->layer.get(), copy, 6);
        landed();
        return;
    }
    // The copy stands in for the piece during the landing; the piece shows again in the end
    // callback.
    piece.setCustomGoodsVisible(false);
    const bool dirt = c.ground() == Constants::TERRAIN_DIRT;
    std::optional<landerChange> change;
    if (dirt) change = landerChange{true, Constants::NormalToDirt, false, false, -1};
    // The model changes at touchdown, before the landing animation, so the board already sees a
    // water piece: 12 on dirt, 6 elsewhere.
    piece.setValue(dirt ? 12 : 6);
    const int count = piece.getGoodsCount();
    // A count of 1 shows no badge; from 2 upwards the copy carries the number while it lands.
    if (count - 1 > 0)
        CountBadgePool::instance().hang(*copy->layer, piece.cg_value, count, kJetBadgeTag,
                                        {cb_GridSize.width * kBadgeOffsetX, cb_GridSize.height * kBadgeOffsetY});
    // Remembered so that the end callback can tell whether the cell still holds this piece.
    const auto sprite = piece.cg_Sprite;
    copy->play("xialuo", cell, change, this, false,
               [this, cell, sprite, dirt, landed] {
                   // Counts down before the early returns below, so a replaced piece can't leave
                   // the jet counted as flying.
                   landed();
                   if (!callbackListener) return;
                   auto& cc = callbackListener->cb_cgArray[cell];
                   auto& p = cc.item;
                   // Another piece has taken the cell during the animation; its count and
                   // visibility are not ours to touch.
                   if (p.cg_Sprite != sprite) return;
                   if (!dirt) {
                       const int n = p.getGoodsCount();
                       // A piece that already counts more than 1 only gets its badge back. On lawn
                       // a single piece gains 2, so 1 becomes 3. A dirty piece gets no badge here.
                       if (n > 1) {
                           if (p.cg_Sprite) p.cg_Sprite->addChild(kCountBadgeTag);
                           drawCountBadge(cell, n);
                       } else if (cc.ground() == Constants::TERRAIN_LAWN) {
                           p.setGoodsCount(n + 2);
                           if (p.cg_Sprite) p.cg_Sprite->addChild(kCountBadgeTag);
                           drawCountBadge(cell, n + 2);
                       }
                   }
                   p.setCustomGoodsVisible(true);
               },
               true);
}
