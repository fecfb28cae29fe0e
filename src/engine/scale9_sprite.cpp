/*
 * Draws one sprite frame as a three by three grid whose borders keep their size while the node has
 * room for them. The factories that take a frame or a name go through setSpriteFrame, which picks
 * default insets and resets the content size, so a custom size has to be set after the frame.
 * Nothing is cut until draw, which reads the frame, insets and content size afresh each time.
 */
#include "engine/scale9_sprite.h"

#include <algorithm>

#include "engine/renderer.h"
#include "engine/sprite.h"

namespace engine {

Scale9Sprite::Scale9Sprite() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Scale9Sprite> Scale9Sprite::create() { return RefPtr<Scale9Sprite>(new Scale9Sprite()); }

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Scale9Sprite> s = create();
    s->setSpriteFrame(frame);
    return s;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& frameName, const CapInsets& insets) {
    RefPtr<Scale9Sprite> s = createWithSpriteFrameName(frameName);
    s->setCapInsets(insets);
    return s;
}

// A null frame leaves insets and size as they were, and draw then paints nothing. Insets set by
// hand survive a change of frame; otherwise a 90 by 60 frame with none of its own gets 30 at the
// sides, 20 at top and bottom.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    if (!frame) return;
    const Size o = frame->getOriginalSize();
    if (!insetsGiven_) {
        insets_ = frame->getCapInsets().value_or(
            CapInsets{o.width / 3, o.height / 3, o.width / 3, o.height / 3});
    }
    setContentSize(o);
}

void Scale9Sprite::setCapInsets(const CapInsets& insets) {
    insets_ = insets;
    insetsGiven_ = true;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!frame_) return;
    const Rect& src = frame_->getRect();
    const Size size = getContentSize();
    // Clamp the borders to the frame and, when the node is smaller than both
    // borders together, shrink them in proportion.
    float l = std::clamp(insets_.left, 0.f, src.size.width), r = std::clamp(insets_.right, 0.f, src.size.width - l);
    float t = std::clamp(insets_.top, 0.f, src.size.height), b = std::clamp(insets_.bottom, 0.f, src.size.height - t);
    // A node 40 wide with borders of 30 and 30 gets 40 / 60, so each is drawn 20 wide and nothing
    // is left for the middle column.
    const float sx = (l + r) > size.width && l + r > 0 ? size.width / (l + r) : 1;
    const float sy = (t + b) > size.height && t + b > 0 ? size.height / (t + b) : 1;
    const float dl = l * sx, dr = r * sx, dt = t * sy, db = b * sy;
    // Columns and rows in source pixels (top-down) and in node units (bottom-up).
    const float srcX[4] = {src.getMinX(), src.getMinX() + l, src.getMaxX() - r, src.getMaxX()};
    const float srcY[4] = {src.getMinY(), src.getMinY() + t, src.getMaxY() - b, src.getMaxY()};
    const float dstX[4] = {0, dl, size.width - dr, size.width};
    // Falls from top to bottom to match the source rows: height 100 with borders 20 and 10 gives
    // 100, 80, 10, 0, so row 0 starts at y 80.
    const float dstYTop[4] = {size.height, size.height - dt, db, 0};
    const Color4B color = drawColor(*this, opacity);
    Texture& tex = *frame_->getTexture();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect s(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            const Rect d(dstX[col], dstYTop[row + 1], dstX[col + 1] - dstX[col], dstYTop[row] - dstYTop[row + 1]);
            if (s.size.width <= 0 || s.size.height <= 0 || d.size.width <= 0 || d.size.height <= 0) continue;
            renderer.drawTexture(tex, s, d, transform, color, BlendMode::Alpha, &signedParts_[row * 3 + col]);
        }
    }
}

}  // namespace engine
