#pragma once
// A textured rectangle: a frame of an atlas or a whole image file. Its
// content size is the frame's size.

#include <string>
#include <typeinfo>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/signed_copy.h"
#include "engine/sprite_frame.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a frame).
    static RefPtr<Sprite> create();
    // A whole image file found through the asset search paths. A missing or
    // broken file logs its name and yields an empty sprite.
    static RefPtr<Sprite> create(const std::string& imageFile);
    // A frame of the frame cache; a missing frame logs its name and yields an empty sprite.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    const char* getTypeName() const override { return "Sprite"; }

    // Also sets the content size to the frame's size. Null clears the sprite.
    void setSpriteFrame(SpriteFrame* frame);
    // A missing name logs and keeps the current frame; false then.
    bool setSpriteFrame(const std::string& frameName);
    // The same, when the caller knows what the frame cache gives the name
    // now (`known`, not null): it is not looked up again.
    void setSpriteFrame(const std::string& frameName, SpriteFrame* known);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // The frame's size in game units (zero with no frame).
    Size getFrameSize() const { return frame_ ? frame_->getOriginalSize() : Size{}; }

    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    Sprite();

private:
    // Setting the frame the sprite shows by that name again: only its size is set.
    bool sameFrameAgain(const std::string& frameName);
    void setLookedUpFrame(SpriteFrame* frame);
    RefPtr<SpriteFrame> frame_;
    // The frame cache's version when frame_ was looked up by its name (0:
    // not looked up): a keyframe track sets the same name every frame.
    std::uint64_t frameLookedUpAt_ = 0;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    SignedCopy signed_;
};

// The node as a sprite, or null. A frame track asks at every frame, nearly
// always of a plain sprite: the type test spares the cast's walk of the class tree.
inline Sprite* asSprite(Node& node) {
    return typeid(node) == typeid(Sprite) ? static_cast<Sprite*>(&node) : dynamic_cast<Sprite*>(&node);
}

// The colour and opacity a node draws with (node colour, opacity 0..1).
Color4B drawColor(const Node& node, float opacity);

}  // namespace engine
