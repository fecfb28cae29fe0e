#pragma once
// Frame-by-frame animation of a sprite.

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/sprite_frame.h"

namespace engine {

class Animation : public Ref {
public:
    // Null frames are dropped. `loops` of 0 counts as 1.
    static RefPtr<Animation> create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, unsigned loops = 1);
    // Frames from the frame cache; missing names are logged and skipped.
    static RefPtr<Animation> createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                  unsigned loops = 1);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size() * loops_); }
    // Put the sprite's frame back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }

private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Shows each frame for the animation's delay; ends on the last frame (or
// the original one when the animation restores it). Targets a Sprite.
class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(RefPtr<Animation> animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_.get(); }

protected:
    explicit Animate(RefPtr<Animation> a);
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace engine
