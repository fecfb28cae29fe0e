/*
 * Draws part of a sprite's frame, as a cropped rectangle or a fan of triangles, and animates how
 * much of it shows. The setters clamp their input and the drawing code counts on those ranges.
 * draw() mixes the tints, then hands over to drawBar, which crops by visibleBarFraction, or to
 * drawRadial, which builds the fan. The actions change the same percentage through setPercentage.
 */
#include "engine/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/renderer.h"

namespace engine {
namespace {

// Keeps [lo, hi] (of width <= 1) inside [0, 1] by shifting it.
void fitUnit(float& lo, float& hi) {
    if (lo < 0) { hi -= lo; lo = 0; }
    if (hi > 1) { lo -= hi - 1; hi = 1; }
}

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite) {
    RefPtr<ProgressTimer> p(new ProgressTimer());
    p->setSprite(sprite);
    return p;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied now and both drawing paths scale to it, so a later resize of the sprite
    // needs another call here.
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN would come through std::clamp unchanged and pass the `<= 0` test in draw(), so it
    // becomes 0 first.
    percentage_ = std::isnan(percentage) ? 0.f : std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& p) {
    midpoint_ = {std::clamp(p.x, 0.f, 1.f), std::clamp(p.y, 0.f, 1.f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = {std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f)};
}

Rect ProgressTimer::visibleBarFraction() const {
    const float alpha = percentage_ / 100.f;
    // Along an axis with rate r the visible share is 1 - r + r * alpha,
    // centred on the midpoint as far as the sprite allows.
    const float shareX = 1 - barChangeRate_.x + barChangeRate_.x * alpha;
    const float shareY = 1 - barChangeRate_.y + barChangeRate_.y * alpha;
    // Rates and alpha lie in 0..1, so no share exceeds 1, as fitUnit requires. At 25 % and rate 1
    // the share is 0.25: midpoint 0.5 gives 0.375..0.625, midpoint 0 gives -0.125..0.125, shifted
    // to 0..0.25.
    float x0 = midpoint_.x - shareX / 2, x1 = midpoint_.x + shareX / 2;
    float y0 = midpoint_.y - shareY / 2, y1 = midpoint_.y + shareY / 2;
    fitUnit(x0, x1);
    fitUnit(y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!sprite_ || !sprite_->getSpriteFrame() || percentage_ <= 0) return;
    // The timer's colour and the sprite's both tint.
    Color4B color = drawColor(*sprite_, opacity * (sprite_->getOpacity() / 255.f));
    const Color3B own = getColor();
    // Integer product over 255, so white changes nothing: 200 tinted by 128 gives 100.
    color.r = static_cast<std::uint8_t>(color.r * own.r / 255);
    color.g = static_cast<std::uint8_t>(color.g * own.g / 255);
    color.b = static_cast<std::uint8_t>(color.b * own.b / 255);
    if (type_ == ProgressTimerType::Bar) drawBar(renderer, transform, color);
    else drawRadial(renderer, transform, color);
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& transform, Color4B color) {
    const Rect f = visibleBarFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    const SpriteFrame& frame = *sprite_->getSpriteFrame();
    const Rect& src = frame.getRect();
    const Size size = getContentSize();
    // Texture rows run top-down, fractions bottom-up.
    const Rect part(src.getMinX() + f.getMinX() * src.size.width, src.getMinY() + (1 - f.getMaxY()) * src.size.height,
                    f.size.width * src.size.width, f.size.height * src.size.height);
    // The target keeps y up: the bottom quarter, 0..0.25, is filled from the texture rows starting
    // at 0.75 of the frame's height.
    const Rect dst(f.getMinX() * size.width, f.getMinY() * size.height, f.size.width * size.width,
                   f.size.height * size.height);
    renderer.drawTexture(*frame.getTexture(), part, dst, transform, color, BlendMode::Alpha, &signedBar_);
}

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& transform, Color4B color) {
    const SpriteFrame& frame = *sprite_->getSpriteFrame();
    Texture& tex = *frame.getTexture();
    const Rect& src = frame.getRect();
    const Size size = getContentSize();
    const float tw = static_cast<float>(tex.getPixelsWide()), th = static_cast<float>(tex.getPixelsHigh());
    auto vertexAt = [&](Vec2 unit) {  // unit: 0..1 of the content, y up
        const Vec2 pos{unit.x * size.width, unit.y * size.height};
        const Vec2 uv{(src.getMinX() + unit.x * src.size.width) / tw,
                      (src.getMinY() + (1 - unit.y) * src.size.height) / th};
        return Vertex{pos, uv, color};
    };
    // Where a ray from the midpoint at `angle` (clockwise from up) leaves the unit square.
    auto edgePoint = [&](float angle) {
        const Vec2 dir{std::sin(angle), std::cos(angle)};
        // The nearest side wins. Tiny components are skipped: at a quarter turn the float cosine
        // is slightly below 0, and with the midpoint on the bottom edge it would give t = 0 and
        // lose the point on the right side.
        float t = 1e9f;
        if (dir.x > 1e-6f) t = std::min(t, (1 - midpoint_.x) / dir.x);
        if (dir.x < -1e-6f) t = std::min(t, -midpoint_.x / dir.x);
        if (dir.y > 1e-6f) t = std::min(t, (1 - midpoint_.y) / dir.y);
        if (dir.y < -1e-6f) t = std::min(t, -midpoint_.y / dir.y);
        return Vec2{midpoint_.x + dir.x * t, midpoint_.y + dir.y * t};
    };
    const float twoPi = 2 * std::numbers::pi_v<float>;
    const float sweep = percentage_ / 100.f * twoPi;
    const float sign = reverse_ ? -1.f : 1.f;
    // Angles of the corners, so the outline follows the square exactly.
    std::vector<float> angles{0.f};
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (const Vec2& c : corners) {
        // Measured along the sweep: for reverse, x is mirrored here and edgePoint gets the sign
        // back. atan2 gives half the circle as negative, hence the fold: centred, (0, 1) comes out
        // at -45 degrees and becomes 315.
        float a = std::atan2((c.x - midpoint_.x) * sign, c.y - midpoint_.y);
        if (a < 0) a += twoPi;
        if (a > 0 && a < sweep) angles.push_back(a);
    }
    // Centred at 25 %, the sweep is 90 degrees and only corner (1, 1) at 45 lies inside: angles 0,
    // 45, 90, so two triangles.
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    std::vector<Vertex> triangles;
    const Vertex centre = vertexAt(midpoint_);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] - angles[i] <= 1e-6f) continue;
        triangles.push_back(centre);
        triangles.push_back(vertexAt(edgePoint(sign * angles[i])));
        triangles.push_back(vertexAt(edgePoint(sign * angles[i + 1])));
    }
    renderer.drawTriangles(&tex, triangles, transform);
}

RefPtr<ProgressTo> ProgressTo::create(float duration, float percent) {
    return RefPtr<ProgressTo>(new ProgressTo(duration, percent));
}

RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return RefPtr<ProgressFromTo>(new ProgressFromTo(duration, fromPercent, toPercent));
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    // Read at the start, not at creation, so the move begins from wherever the timer stands by
    // then.
    if (!fromGiven_ && timer_) from_ = timer_->getPercentage();
}

void ProgressTo::update(float t) {
    // Sets to_ itself at the end, free of rounding; from 20 to 80, t = 0.25 gives 35. With a
    // target that is no timer, timer_ is null and nothing happens.
    if (target_ && timer_) timer_->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace engine
