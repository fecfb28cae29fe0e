/*
 * Scrolls a container child by changing its position, driven by touches, a timer and callers. A
 * touch records samples of the offset, and its release turns them into a speed for startGlide,
 * whose timer runs tick until friction or an edge ends it. Drags, glides and plain jumps go
 * through moveTo, which clamps and reports SCROLLED, and end in comeToRest, which reports the rest
 * once per scroll. Either report can run a handler that lets go of the view, so the touch and
 * timer code holds a reference meanwhile.
 */
#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/errors.h"
#include "engine/renderer.h"

namespace engine {
namespace {

constexpr float kAnimatedDuration = 0.15f;
// Speed left after one second of gliding, as a share.
constexpr float kFrictionPerSecond = 0.04f;
constexpr float kRestSpeed = 20;          // units per second
constexpr double kSpeedWindow = 0.1;      // seconds of samples for the release speed

}  // namespace

bool isTouchableAt(const Node& node, const Vec2& worldPoint) {
    for (const Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        // Only the viewports of ancestors are tested, not the node's own, so registerTouch checks
        // that one as well.
        if (n != &node)
            if (auto* sv = dynamic_cast<const ScrollView*>(n))
                if (!sv->getViewRectInWorld().containsPoint(worldPoint)) return false;
    }
    return true;
}

ScrollView::ScrollView() = default;

// The node's own destructor drops its touch handler (by node, which stays
// right even after the Director was replaced and handles were reused).
ScrollView::~ScrollView() = default;

RefPtr<ScrollView> ScrollView::create(const Size& viewSize, Node* container) {
    RefPtr<ScrollView> v(new ScrollView());
    v->setContentSize(viewSize);
    v->setContainer(container ? container : Layer::create().get());
    return v;
}

void ScrollView::registerTouch() {
    TouchCallbacks cb;
    cb.onBegan = [this](const Touch& t) {
        if (!touchEnabled_ || !container_ || !isTouchableAt(*this, t.location) ||
            !getViewRectInWorld().containsPoint(t.location))
            return false;
        RefPtr<Node> keep(this);
        // Touching a gliding view catches it. No rest is reported yet: scrolledSinceRest_ stays
        // set, and the release reports it even if the finger never moved.
        stopGlide();
        touching_ = true;
        dragging_ = false;
        touchStart_ = t.location;
        samples_.clear();
        samples_.push_back({Director::getInstance().getTotalTime(), getContentOffset().y});
        return true;
    };
    cb.onMoved = [this](const Touch& t) {
        if (!touching_) return;
        RefPtr<Node> keep(this);
        if (!dragging_ && std::abs(t.location.y - touchStart_.y) < kDragThreshold) return;
        if (!dragging_) {
            dragging_ = true;
            // The drag takes over from where the threshold was crossed.
        } else {
            // Both points go through node space so that the step is in the units of the
            // container's position, whatever the view's own scale.
            const Vec2 from = convertToNodeSpace(t.previousLocation), to = convertToNodeSpace(t.location);
            moveTo({getContentOffset().x, getContentOffset().y + (to.y - from.y)});
        }
        const double now = Director::getInstance().getTotalTime();
        samples_.push_back({now, getContentOffset().y});
        while (samples_.size() > 2 && now - samples_.front().time > kSpeedWindow) samples_.erase(samples_.begin());
    };
    auto release = [this](const Touch&, bool cancelled) {
        if (!touching_) return;
        RefPtr<Node> keep(this);
        touching_ = false;
        float speed = 0;
        const double now = Director::getInstance().getTotalTime();
        if (!cancelled && dragging_ && samples_.size() >= 2) {
            const Sample& first = samples_.front();
            // Dragging 30 units in 0.05 seconds gives 600 units per second. The floor of 1/60
            // second keeps a release in the same instant from dividing by zero.
            const double span = std::max(now - first.time, 1.0 / 60);
            // A finger that rested for 0.1 seconds or more before lifting starts no glide.
            if (now - samples_.back().time < kSpeedWindow)
                speed = static_cast<float>((getContentOffset().y - first.y) / span);
        }
        samples_.clear();
        if (std::abs(speed) > kRestSpeed) startGlide(speed, 0, false);
        else comeToRest();
    };
    cb.onEnded = [release](const Touch& t) { release(t, false); };
    cb.onCancelled = [release](const Touch& t) { release(t, true); };
    touchHandle_ = Director::getInstance().getTouchDispatcher().addHandler(this, touchPriority_, false, std::move(cb));
}

// Like buttons, the touch handler lives while the view is running.
void ScrollView::onEnter() {
    Node::onEnter();
    Director::getInstance().getTouchDispatcher().removeHandlersForNode(this);
    registerTouch();
}

void ScrollView::onExit() {
    if (auto* d = TouchDispatcher::current()) d->removeHandlersForNode(this);
    touchHandle_ = 0;
    touching_ = false;
    Node::onExit();
}

void ScrollView::cleanup() {
    Node::cleanup();  // stops the glide timer
    gliding_ = false;
    tickHandle_ = 0;
    touching_ = false;
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) touching_ = false;
}

void ScrollView::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (touchHandle_) Director::getInstance().getTouchDispatcher().setPriority(touchHandle_, priority);
}

void ScrollView::setContainer(Node* container) {
    if (container_ == container) return;
    if (container_) container_->removeFromParent(true);
    container_ = container;
    if (container_) {
        if (container_->getParent()) container_->removeFromParent(false);
        // With anchor and position at the origin, the container's position is the content offset
        // itself, starting at the view's bottom left.
        container_->setAnchorPoint({0, 0});
        container_->setPosition(0, 0);
        addChild(container_.get());
    }
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2{}; }

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size view = getContentSize();
    const Size content = container_->getContentSize();
    // A view 200 high over content 500 high gives -300; content 150 high gives 0, so short content
    // cannot move. The result is never above zero, which clamp relies on: its low bound must not
    // exceed its high one.
    return {std::min(0.f, view.width - content.width * container_->getScaleX()),
            std::min(0.f, view.height - content.height * container_->getScaleY())};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

Vec2 ScrollView::clamp(Vec2 o) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

void ScrollView::moveTo(Vec2 offset) {
    if (!container_) return;
    offset = clamp(offset);
    // Dragging on against an edge clamps to the same offset and so reports nothing.
    if (offset == container_->getPosition()) return;
    container_->setPosition(offset);
    scrolledSinceRest_ = true;
    fire(ScrollViewEvent::SCROLLED);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!container_) return;
    stopGlide();
    const Vec2 target = clamp(offset);
    if (animated && target != getContentOffset()) {
        container_->setPosition(target.x, container_->getPositionY());
        startGlide(0, target.y, true);
        return;
    }
    moveTo(target);
    // Under a finger the scroll is not over yet; the release reports the rest.
    if (!touching_) comeToRest();
}

void ScrollView::updateInset() { moveTo(getContentOffset()); }

void ScrollView::setEventHandler(int eventCode, std::function<void(ScrollView&)> handler) {
    if (handler) handlers_[eventCode] = std::move(handler);
    else handlers_.erase(eventCode);
}

void ScrollView::fire(int code) {
    auto it = handlers_.find(code);
    if (it == handlers_.end()) return;
    auto handler = it->second;  // the handler may replace itself
    RefPtr<Node> keep(this);
    guard("scroll view event", [&] { handler(*this); });
}

void ScrollView::comeToRest() {
    if (!scrolledSinceRest_) return;
    // Cleared before the call, so that a handler that scrolls again owes a new rest event;
    // clearing it afterwards would lose that.
    scrolledSinceRest_ = false;
    fire(ScrollViewEvent::CAME_TO_REST);
}

// One timer serves both modes: with toTarget the view reaches targetY in a fixed time and velocity
// plays no part, otherwise velocity decays and targetY is unused.
void ScrollView::startGlide(float velocity, float targetY, bool toTarget) {
    gliding_ = true;
    glideToTarget_ = toTarget;
    velocity_ = velocity;
    glideFrom_ = getContentOffset().y;
    glideTarget_ = targetY;
    glideTime_ = 0;
    if (!tickHandle_) tickHandle_ = schedule([this](float dt) { tick(dt); }, 0);
}

void ScrollView::stopGlide() {
    gliding_ = false;
    if (tickHandle_) unschedule(tickHandle_);
    tickHandle_ = 0;
}

void ScrollView::tick(float dt) {
    if (!gliding_ || !container_) {
        stopGlide();
        return;
    }
    RefPtr<Node> keep(this);
    const Vec2 now = getContentOffset();
    if (glideToTarget_) {
        glideTime_ += dt;
        // Going from 0 to -300, 0.075 seconds in, t is 0.5 and the offset -150. The cap at 1 makes
        // a long last frame land on the target.
        const float t = std::min(1.f, glideTime_ / kAnimatedDuration);
        moveTo({now.x, glideFrom_ + (glideTarget_ - glideFrom_) * t});
        if (t >= 1) {
            stopGlide();
            comeToRest();
        }
        return;
    }
    const float wanted = now.y + velocity_ * dt;
    moveTo({now.x, wanted});
    // Raising the share to the power dt makes the slowdown independent of the frame rate: 1000
    // units per second fall to 200 after half a second, since 0.04 to the power 0.5 is 0.2.
    velocity_ *= std::pow(kFrictionPerSecond, dt);
    // moveTo clamps, so an offset other than the wanted one means an edge was met.
    const bool hitEdge = getContentOffset().y != wanted;
    if (hitEdge || std::abs(velocity_) < kRestSpeed) {
        stopGlide();
        comeToRest();
    }
}

Rect ScrollView::getViewRectInWorld() const { return getNodeToWorldTransform().applyToRect({{0, 0}, getContentSize()}); }

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!isVisible()) return;
    // Push and pop must stay paired, so the hidden case returns before the push.
    renderer.pushClip((parentTransform * getNodeToParentTransform()).applyToRect({{0, 0}, getContentSize()}));
    Node::visit(renderer, parentTransform, parentOpacity);
    renderer.popClip();
}

}  // namespace engine
