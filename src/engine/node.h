#pragma once
// The scene graph: Node, Layer and Scene.
//
// Children are held by reference; a node removed from its parent lives on
// while someone else holds it (or until the release pool is drained, so a
// node removed inside its own call-back survives until the call-back
// returns). Removal with cleanup stops the subtree's actions (layout
// sequences and keyframe call-backs are actions too) and its owned timers;
// it keeps touch handlers, control handlers and lifecycle listeners, so a
// held node can be added again as it was.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Renderer;
class Action;
class Scene;
class ChildrenWalk;

enum class NodeEvent { Enter, Exit, Cleanup };

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    ~Node() override;
    static RefPtr<Node> create();
    // The type name used by layout files and outlets ("Node", "Layer", "Sprite"...).
    virtual const char* getTypeName() const { return "Node"; }

    // ---- tree ----
    // Throws std::logic_error when `child` already has a parent, is null,
    // or is this node or one of its ancestors.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    void removeAllChildren(bool cleanup = true);
    void removeAllChildrenWithCleanup(bool cleanup) { removeAllChildren(cleanup); }
    // Equal z keeps the order of arrival; a reordered child goes last among its z.
    void reorderChild(Node* child, int localZOrder);

    // True while the node is under the running scene.
    bool isRunning() const { return running_; }
    // The scene at the top of the node's ancestry, or null.
    Scene* getScene();

    // ---- properties ----
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    // The anchor in node units (anchor times content size).
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& s) { size_ = s; }
    // Uniform scale reads scaleX.
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, clockwise positive.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    // 0..255; it multiplies down the tree when drawing.
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(int opacity);
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    int getLocalZOrder() const { return z_; }
    // Same as reorderChild on the parent when there is one.
    void setLocalZOrder(int z);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // ---- space conversion (works on detached trees: stops at the topmost ancestor) ----
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned hull).
    Rect getBoundingBox() const;

    // ---- lifecycle ----
    // Listeners hear Enter (each time the node comes under the running
    // scene), Exit (each time it leaves) and Cleanup (removal with cleanup).
    int addLifecycleListener(std::function<void(NodeEvent)> listener);
    void removeLifecycleListener(int id);
    // Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and owned timers of this node and, recursively, its children.
    virtual void cleanup();

    // ---- actions ----
    // Actions of a node that is not running wait (paused) until it enters.
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- timers owned by the node (stopped by cleanup) ----
    int schedule(std::function<void(float)> callback, float interval = 0);
    int scheduleOnce(std::function<void()> callback, float delay);
    void unschedule(int handle);
    void unscheduleAllCallbacks();

    // ---- drawing ----
    // Sorts children by local z (stable), skips invisible subtrees,
    // multiplies opacity, draws children with z < 0, itself, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity);
    // `transform` maps node space to the design screen; `opacity` is 0..1.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, float opacity);

private:
    friend class ActionManager;
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void saveChildrenForWalks();
    // Actions to resume or pause, children to walk or listeners to tell.
    bool hasEntryOrExitWork() const { return actionEntry_ || !children_.empty() || !listeners_.empty(); }
    // The passes of a node that has something to enter, exit or clean up.
    [[gnu::noinline]] void enterWork();
    [[gnu::noinline]] void exitWork();
    [[gnu::noinline]] void cleanupWork();
    void notify(NodeEvent e);
    void resumeActions();
    void pauseActions();

    // The action manager's record of this node while it has actions there.
    void* actionEntry_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    // The passes walking children_ now, the innermost first.
    ChildrenWalk* walks_ = nullptr;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool running_ = false;
    // Set by schedule and scheduleOnce: only then can the scheduler hold
    // timers of this node for its clean-up to stop.
    bool ownsTimers_ = false;
    int z_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    struct Listener { int id; std::function<void(NodeEvent)> fn; };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

// A full-screen container: anchor (0, 0), content size of the design screen.
class Layer : public Node {
public:
    Layer();
    static RefPtr<Layer> create();
    const char* getTypeName() const override { return "Layer"; }
};

// The root of a running tree.
class Scene : public Node {
public:
    Scene();
    static RefPtr<Scene> create();
    const char* getTypeName() const override { return "Scene"; }

private:
    friend class Director;
    void enterAsRunning();
    void exitAsRunning(bool cleanup);
};

}  // namespace engine
