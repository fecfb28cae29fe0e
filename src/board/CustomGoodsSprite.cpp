/*
 * Keeps a piece's record and its shared sprite in step. Initialising resets the value, path,
 * position and statuses in place, and later setters change the record, the sprite's frame or both.
 * Deep copies share the sprite, so a frame change through one shows on all.
 */
#include "board/CustomGoodsSprite.h"

#include <stdexcept>

#include "board/FlowClock.h"
#include "frame/Constants.h"

void CustomGoodsSprite::initData(int value, double x, double y, int status, int landtype, FlowRandom* rng) {
    if (value == Constants::GOODSTYPE_RADOM) {
        if (!rng) throw std::logic_error("initData: a drawn piece needs a random source");
        value = rng->uniform(1, 6);
    }
    cg_value = value;
    cg_prevalue = value;
    pre_landtype = landtype;
    cg_count = 1;
    cg_movePath.clear();
    cg_position = engine::Point(static_cast<float>(x), static_cast<float>(y));
    cg_move_status = status;
    int anim = DEFAULT_FRUIT_ANIM_STATUS;
    if (value == Constants::GOODSTYPE_FLOWERS) anim = BUD_STATUS;
    if (value == Constants::GOODSTYPE_PAIL) anim = EMPTY_STATUS;
    cg_anim_status = {anim, anim};
    // An existing sprite is reused, so holders of the pointer still find this piece; only the
    // count badge is removed.
    if (!cg_Sprite) {
        cg_Sprite = std::make_shared<GoodsSprite>();
    } else {
        cg_Sprite->removeChildByTag(kCountBadgeTag);
    }
    cg_Sprite->setFrame(value);
    cg_Sprite->setPosition(cg_position);
}

void CustomGoodsSprite::setValue(int v) {
    cg_value = v;
    setFruitUI(v);
}

// The sprite keeps its old frame: going from 9 to 3 stores 9 as the previous value while 9 still
// shows.
void CustomGoodsSprite::setOnlyValue(int v) {
    cg_prevalue = cg_value;
    cg_value = v;
}

void CustomGoodsSprite::setFruitUI(int v) {
    if (cg_Sprite) cg_Sprite->setFrame(v);
}

void CustomGoodsSprite::setColorfulValue(int v) {
    cg_value = v;
    if (cg_Sprite) {
        cg_Sprite->removeAllChildren();
        cg_Sprite->setFrame(v);
    }
}

void CustomGoodsSprite::setCustomGoodsVisible(bool visible) {
    if (cg_Sprite) cg_Sprite->setVisible(visible);
}

// The piece's position becomes the last path point; an empty path leaves it unchanged. The sprite
// itself is not moved.
void CustomGoodsSprite::cleanMovePath() {
    if (!cg_movePath.empty()) {
        const auto& last = cg_movePath.back();
        cg_position = engine::Point(static_cast<float>(last.x), static_cast<float>(last.y));
    }
    cg_movePath.clear();
}

// Also redraws the frame from the current value, which makes an earlier setOnlyValue visible.
void CustomGoodsSprite::setGoodsMoveStatus(int s) {
    cg_move_status = s;
    setFruitUI(cg_value);
}

void CustomGoodsSprite::setGoodsAnimStatus(int s) {
    cg_anim_status.pre_status = cg_anim_status.curr_status;
    cg_anim_status.curr_status = s;
}

FruitCopyKind CustomGoodsSprite::getFiutByValue(int value) {
    // Dirty code 9 becomes 3, the grape; 0 or 13 (reduced to 7) falls through to IceBang.
    if (value > 6) value -= 6;
    switch (value) {
        case 1: return FruitCopyKind::FriuteApple;
        case 2: return FruitCopyKind::FriuteOrange;
        case 3: return FruitCopyKind::FriuteGrape;
        case 4: return FruitCopyKind::FriuteStrawberry;
        case 5: return FruitCopyKind::FriuteLemon;
        case 6: return FruitCopyKind::FriuteBlueberry;
        default: return FruitCopyKind::IceBang;
    }
}
