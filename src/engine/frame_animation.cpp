/*
 * Plays a list of sprite frames as an interval action. Animation holds the frames and their
 * timing, and Animate turns the action's progress from 0 to 1 into a frame index, touching the
 * sprite only when that index changes.
 */
#include "engine/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite.h"

namespace engine {

RefPtr<Animation> Animation::create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerUnit, unsigned loops) {
    RefPtr<Animation> a(new Animation());
    for (auto& f : frames)
        if (f) a->frames_.push_back(std::move(f));
    // A negative delay would make the duration negative.
    a->delay_ = std::max(0.f, delayPerUnit);
    a->loops_ = std::max(1u, loops);
    return a;
}

RefPtr<Animation> Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                  unsigned loops) {
    std::vector<RefPtr<SpriteFrame>> frames;
    for (const auto& n : names) frames.emplace_back(SpriteFrameCache::getInstance().getSpriteFrameByName(n));
    return create(std::move(frames), delayPerUnit, loops);
}

// The base is initialised before the member, so the duration is read before `a` is moved from.
Animate::Animate(RefPtr<Animation> a) : ActionInterval(a ? a->getDuration() : 0), animation_(std::move(a)) {}

RefPtr<Animate> Animate::create(RefPtr<Animation> animation) { return RefPtr<Animate>(new Animate(std::move(animation))); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the update below sets the first frame even when the action is run
    // again. The original frame must be saved before that.
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) original_ = s->getSpriteFrame();
    update(0);  // the first frame shows at once
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    const long n = static_cast<long>(frames.size());
    const long total = n * animation_->getLoops();
    // With 4 frames and 2 loops there are 8 units: t = 0.6 gives unit 4, which is frame 0 of the
    // second loop. At t = 1 the floor gives 8, and the cap to 7 keeps the last frame instead of
    // wrapping to the first.
    long unit = std::min(total - 1, static_cast<long>(std::floor(std::clamp(t, 0.f, 1.f) * total)));
    const int index = static_cast<int>(unit % n);
    if (index != shown_) {
        shown_ = index;
        sprite->setSpriteFrame(frames[index].get());
    }
}

void Animate::stop() {
    // The restore needs target_, so it comes before the base class's stop.
    if (animation_ && animation_->getRestoreOriginalFrame() && original_)
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setSpriteFrame(original_.get());
    original_.reset();
    ActionInterval::stop();
}

}  // namespace engine
