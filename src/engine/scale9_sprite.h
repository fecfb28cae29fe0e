#pragma once
// A frame cut in nine: corners keep their size, edges stretch along one
// axis, the centre along both, so panels and buttons take any size.

#include <string>

#include "engine/node.h"
#include "engine/signed_copy.h"
#include "engine/sprite_frame.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // Insets default to the frame's own (from its atlas entry), else a third of each side.
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Scale9Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static RefPtr<Scale9Sprite> create(const std::string& frameName, const CapInsets& insets);
    static RefPtr<Scale9Sprite> create();
    const char* getTypeName() const override { return "Scale9Sprite"; }

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setCapInsets(const CapInsets& insets);
    const CapInsets& getCapInsets() const { return insets_; }
    // The size it is drawn at (same as the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size{}; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    Scale9Sprite();

private:
    RefPtr<SpriteFrame> frame_;
    CapInsets insets_;
    bool insetsGiven_ = false;
    SignedCopy signedParts_[9];  // by row and column
};

}  // namespace engine
