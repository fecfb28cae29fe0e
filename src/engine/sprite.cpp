/*
 * Shows one frame of a texture, sized by that frame unless the content size is changed later. A
 * new frame goes in through the pointer overload of setSpriteFrame, while setting the shown frame
 * again only restores the content size. The by-name paths store the frame cache's version beside
 * the frame, so a repeated name skips the lookup until the cache changes.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

Color4B drawColor(const Node& node, float opacity) {
    // The clamp keeps the value in eight bits: 1.7 gives 255 instead of wrapping. 0.5 gives 127.5,
    // which lround takes to 128.
    const float a = std::clamp(opacity, 0.f, 1.f) * 255.f;
    return Color4B(node.getColor(), static_cast<std::uint8_t>(std::lround(a)));
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Sprite> Sprite::create() { return RefPtr<Sprite>(new Sprite()); }

RefPtr<Sprite> Sprite::create(const std::string& imageFile) {
    RefPtr<Sprite> s = create();
    if (RefPtr<Texture> t = TextureCache::getInstance().addImage(imageFile)) {
        auto frame = SpriteFrame::create(t, Rect({0, 0}, t->getContentSize()));
        // The frame carries the file's name but does not enter the frame cache.
        frame->setName(imageFile);
        s->setSpriteFrame(frame.get());
    }
    return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> s = create();
    s->setSpriteFrame(frame);
    return s;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // Cache versions start at 1 and go up, so 0 matches none and the next set by name does a real
    // lookup.
    frameLookedUpAt_ = 0;
    setContentSize(frame ? frame->getOriginalSize() : Size{});
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    if (sameFrameAgain(frameName)) return true;
    SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!f) return false;
    setLookedUpFrame(f);
    return true;
}

void Sprite::setSpriteFrame(const std::string& frameName, SpriteFrame* known) {
    if (frame_.get() == known) {
        // Shown already: by either way the frame stays, its size is set and
        // it counts as looked up now.
        setContentSize(known->getOriginalSize());
        frameLookedUpAt_ = SpriteFrameCache::getInstance().version();
        return;
    }
    if (!sameFrameAgain(frameName)) setLookedUpFrame(known);
}

bool Sprite::sameFrameAgain(const std::string& frameName) {
    // The name alone is not enough: reloading an atlas puts a new frame under the same name.
    if (!frame_ || frameLookedUpAt_ != SpriteFrameCache::getInstance().version() || frame_->getName() != frameName)
        return false;
    // What setting the same frame again does.
    setContentSize(frame_->getOriginalSize());
    return true;
}

void Sprite::setLookedUpFrame(SpriteFrame* frame) {
    // This call zeroes frameLookedUpAt_, so the version must be stored after it.
    setSpriteFrame(frame);
    frameLookedUpAt_ = SpriteFrameCache::getInstance().version();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!frame_) return;
    const Size s = getContentSize();
    Rect dst(0, 0, s.width, s.height);
    AffineTransform t = transform;
    if (flipX_ || flipY_) {
        // Mirror about the content's centre.
        const AffineTransform mirror{flipX_ ? -1.f : 1.f, 0, 0, flipY_ ? -1.f : 1.f, flipX_ ? s.width : 0,
                                     flipY_ ? s.height : 0};
        // With a width of 100 the mirror sends x = 10 to -10 + 100 = 90, so the flipped picture
        // fills the same rectangle.
        t = transform * mirror;
    }
    renderer.drawTexture(*frame_->getTexture(), frame_->getRect(), dst, t, drawColor(*this, opacity), blend_,
                         &signed_);
}

}  // namespace engine
