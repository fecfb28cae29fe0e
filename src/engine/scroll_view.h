#pragma once
// A vertical scroll view: a viewport (the node's content size) over a
// container child that moves by the content offset. Dragging scrolls and a
// release keeps the speed, slowing down to rest. Drawing and hit-testing of
// what lies inside are clipped to the viewport. Its own touch handler does
// not swallow, so buttons in the container still get their taps.

#include <functional>
#include <map>

#include "engine/node.h"

namespace engine {

namespace ScrollViewEvent {
constexpr int SCROLLED = 0;      // the content offset changed
constexpr int CAME_TO_REST = 2;  // a scroll (drag, glide or jump) ended
}  // namespace ScrollViewEvent

class ScrollView : public Node {
public:
    // Served after every shield (they are all more negative) and before the
    // buttons inside it (default 0), so a drag that starts on a button scrolls.
    static constexpr int kDefaultTouchPriority = -1;
    // How far a touch moves before it counts as a drag, in design units.
    static constexpr float kDragThreshold = 8;

    static RefPtr<ScrollView> create(const Size& viewSize = {}, Node* container = nullptr);
    const char* getTypeName() const override { return "ScrollView"; }
    ~ScrollView() override;

    void setViewSize(const Size& size) { setContentSize(size); }
    Size getViewSize() const { return getContentSize(); }
    // Replaces the container (the old one is removed with cleanup).
    void setContainer(Node* container);
    Node* getContainer() const { return container_.get(); }

    // The container's position. Clamped so the container covers the view
    // where it can. Animated offsets glide for a short time.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Re-reads the container's size and clamps the offset again.
    void updateInset();

    // One handler per event code (ScrollViewEvent), run through the error hook.
    void setEventHandler(int eventCode, std::function<void(ScrollView&)> handler);
    void registerScriptHandler(std::function<void(ScrollView&)> handler, int eventCode) {
        setEventHandler(eventCode, std::move(handler));
    }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // True once the current (or last) touch moved past the drag threshold.
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return gliding_ || (dragging_ && touching_); }

    // The viewport in world (design) space.
    Rect getViewRectInWorld() const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    ScrollView();

private:
    Vec2 clamp(Vec2 offset) const;
    void moveTo(Vec2 offset);
    void fire(int code);
    void startGlide(float velocity, float targetY, bool toTarget);
    void tick(float dt);
    void stopGlide();
    void comeToRest();
    void registerTouch();

    RefPtr<Node> container_;
    std::map<int, std::function<void(ScrollView&)>> handlers_;
    int touchHandle_ = 0;
    int touchPriority_ = kDefaultTouchPriority;
    bool touchEnabled_ = true;
    bool touching_ = false, dragging_ = false, scrolledSinceRest_ = false;
    Vec2 touchStart_;
    // Recent (time, offset y) samples for the release speed.
    struct Sample { double time; float y; };
    std::vector<Sample> samples_;
    bool gliding_ = false, glideToTarget_ = false;
    float velocity_ = 0, glideFrom_ = 0, glideTarget_ = 0, glideTime_ = 0;
    int tickHandle_ = 0;
};

// False when `worldPoint` lies outside the viewport of a scroll view that
// holds `node`, or `node` or an ancestor is hidden.
bool isTouchableAt(const Node& node, const Vec2& worldPoint);

}  // namespace engine
