#pragma once
// A sprite shown in part: a bar that grows from its midpoint along the bar
// change rate, or a radial sweep clockwise from twelve o'clock.

#include "engine/action.h"
#include "engine/node.h"
#include "engine/signed_copy.h"
#include "engine/sprite.h"

namespace engine {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    static RefPtr<ProgressTimer> create(Sprite* sprite);
    const char* getTypeName() const override { return "ProgressTimer"; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }
    // 0..100, clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Bar: where the bar grows from (0..1 of the sprite); radial: the centre.
    void setMidpoint(const Vec2& p);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar: how much each axis follows the percentage (0 = always full).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Radial: sweep counter-clockwise instead.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The visible part of a bar, in 0..1 of the sprite (bar type).
    Rect visibleBarFraction() const;

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    ProgressTimer();

private:
    void drawBar(Renderer& renderer, const AffineTransform& transform, Color4B color);
    void drawRadial(Renderer& renderer, const AffineTransform& transform, Color4B color);
    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    SignedCopy signedBar_;
};

// Moves a progress timer's percentage to `to` (from its value at start).
class ProgressTo : public ActionInterval {
public:
    static RefPtr<ProgressTo> create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo(float d, float to) : ActionInterval(d), to_(to) {}
    float from_ = 0, to_;
    bool fromGiven_ = false;
    ProgressTimer* timer_ = nullptr;  // the target as a timer, found at the start
};

class ProgressFromTo : public ProgressTo {
public:
    static RefPtr<ProgressFromTo> create(float duration, float fromPercent, float toPercent);

protected:
    ProgressFromTo(float d, float from, float to) : ProgressTo(d, to) {
        from_ = from;
        fromGiven_ = true;
    }
};

}  // namespace engine
