/*
 * Keeps the node tree: its children sorted by z, the passes of entry, exit and clean-up, the
 * transforms, and the drawing walk. A parent holds its children by reference count, while a child
 * points back with a plain pointer that is cleared when they part. Actions and timers live in the
 * Director's managers with the node as their target or owner; the node starts, pauses and drops
 * them as its state changes. Call-backs may change the tree during a pass, so passes hold the
 * node, walk the children through ChildrenWalk and test each child's state again where it matters.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/errors.h"
#include "engine/log.h"

namespace engine {

// The children a pass of entry, exit or clean-up walks, as they were when it
// began: a call-back may add, remove or reorder children meanwhile. The pass
// reads the node's own list while it stays as it was; the first change to it
// saves the list for every pass still walking it, holding those children
// alive to the pass's end as the list did.
class ChildrenWalk {
public:
    // Puts itself at the head of the node's chain of walks. Walks must end in the reverse order of
    // their start, as local variables do. Start one only on a list with children, because an empty
    // saved_ stands for "not saved yet".
    ChildrenWalk(std::vector<RefPtr<Node>>& children, ChildrenWalk*& walks)
        : children_(children), walks_(walks), outer_(walks), size_(children.size()) {
        walks_ = this;
    }
    ChildrenWalk(const ChildrenWalk&) = delete;
    ChildrenWalk& operator=(const ChildrenWalk&) = delete;
    ~ChildrenWalk() {
        // Unlinked before the children are let go: this pass is over, so a change made by a dying
        // child need not save the list for it.
        walks_ = outer_;
        // One at a time, the last first: the end of a child may run passes of its own.
        while (!saved_.empty()) {
            // Moved out and popped first, so saved_ is already consistent when the child's
            // destructor runs at the end of the loop body.
            RefPtr<Node> last = std::move(saved_.back());
            saved_.pop_back();
        }
    }
    std::size_t size() const { return size_; }
    // By place, as passes run inside may change the node's list.
    Node* operator[](std::size_t i) const { return saved_.empty() ? children_[i].get() : saved_[i].get(); }

    // Before the node's list changes, from its innermost pass out: a pass
    // that saved already had every pass around it save too.
    static void save(ChildrenWalk* walk) {
        // With two passes open on A, B and C, removing B first copies all three into both. At the
        // next change the inner walk is found saved and the loop stops at once.
        for (; walk && walk->saved_.empty(); walk = walk->outer_) walk->saved_ = walk->children_;
    }

private:
    std::vector<RefPtr<Node>>& children_;
    ChildrenWalk*& walks_;
    ChildrenWalk* const outer_;
    std::vector<RefPtr<Node>> saved_;
    const std::size_t size_;
};

Node::Node() = default;

Node::~Node() {
    // Handlers and timers refer to this node, so they go first. No exit or clean-up pass runs
    // here.
    if (auto* touches = TouchDispatcher::current()) touches->removeHandlersForNode(this);
    if (ownsTimers_) unscheduleAllCallbacks();
    // A child held elsewhere outlives this node and must not keep a pointer to it.
    for (auto& c : children_) c->parent_ = nullptr;
}

RefPtr<Node> Node::create() { return makeRef<Node>(); }

void Node::addChild(Node* child) {
    // Keeps the z and tag the child already has. A null child is passed on for the last overload
    // to refuse.
    addChild(child, child ? child->z_ : 0, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) throw std::logic_error("addChild: the child is null");
    if (child->parent_) throw std::logic_error("addChild: the child already has a parent");
    // A root has no parent, so the test above lets it through; adding it below itself would close
    // a ring, and every walk up parent_ would run forever.
    for (Node* n = this; n; n = n->parent_) {
        if (n == child) throw std::logic_error("addChild: the child is this node or one of its ancestors");
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // The link is set before onEnter, so call-backs run by the entry find the child in its place
    // in the tree.
    child->parent_ = this;
    if (running_) child->onEnter();
}

void Node::saveChildrenForWalks() { ChildrenWalk::save(walks_); }

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    if (walks_) saveChildrenForWalks();
    // Finds the place after the children of equal z: with z values 0, 0, 5 a new 0 goes to index
    // 2. Equal children thus stay in the order they were added.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int zz, const RefPtr<Node>& n) { return zz < n->z_; });
    children_.insert(pos, RefPtr<Node>(child));
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and returns the first match in z order when several share a
    // tag; getChildByName does the same with names.
    for (auto& c : children_) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Erasing drops the list's hold, so this one must be taken first. The child is out of the list
    // and has no parent by the time its exit and clean-up call-backs run.
    RefPtr<Node> child = children_[index];
    // The child may be the node whose call-back is running: keep it alive
    // until the dispatch returns.
    child->autorelease();
    if (walks_) saveChildrenForWalks();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            // Returns at once, since call-backs may have changed the list and i no longer means
            // anything. A node that is not a child here is ignored.
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    if (walks_) saveChildrenForWalks();
    std::vector<RefPtr<Node>> old;
    // The children are swapped out and all detached before the first call-back, so one that adds a
    // child to this node works on the new list and leaves this loop undisturbed.
    old.swap(children_);
    for (auto& c : old) {
        c->autorelease();
        c->parent_ = nullptr;
    }
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    // The list is sorted by z: the child lies among those of its z, and moves
    // by a rotation of the children between its old place and its new one.
    auto byZ = [](const RefPtr<Node>& n, int z) { return n->z_ < z; };
    // Needs the child's old z. The scan that follows ends because the parent test above proves the
    // child is in the list.
    auto at = std::lower_bound(children_.begin(), children_.end(), child->z_, byZ);
    while (at->get() != child) ++at;
    if (walks_) saveChildrenForWalks();
    auto before = [](int z, const RefPtr<Node>& n) { return z < n->z_; };
    // Take A0 B0 C1 D2. Moving D to 0 finds the place after B and rotates to A B D C. Moving A to
    // 1 finds nothing in front, so the search goes on behind it and gives B C A D. Giving a child
    // the z it already has moves it behind its equals.
    auto to = std::upper_bound(children_.begin(), at, localZOrder, before);
    if (to != at) {
        std::rotate(to, at, at + 1);
    } else {
        to = std::upper_bound(at + 1, children_.end(), localZOrder, before);
        std::rotate(at, at + 1, to);
    }
    child->z_ = localZOrder;
}

void Node::setLocalZOrder(int z) {
    // A child's z must change through its parent, which also moves it; writing z_ alone would
    // break the sorted order that the searches and visit rely on.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

Scene* Node::getScene() {
    Node* top = this;
    while (top->parent_) top = top->parent_;
    // Null when the topmost node is not a Scene, as in a tree not yet attached to one.
    return dynamic_cast<Scene*>(top);
}

void Node::setOpacity(int opacity) {
    opacity_ = static_cast<std::uint8_t>(std::clamp(opacity, 0, 255));
}

// ---- transforms ----

AffineTransform Node::getNodeToParentTransform() const {
    // Degrees with the sign turned: rotation 90 gives cs 0 and sn -1, so the node's x axis points
    // along the parent's negative y.
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    // Chosen so that the anchor point lands on position_. With scale 2, no rotation, anchor (10,
    // 5) and position (100, 50), tx is 80 and ty is 40, and 2 * 10 + 80 is 100 again.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The parent goes on the left, as in visit, so the node's own transform is applied first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor point, which itself comes out as (0, 0). The reverse below adds the
    // offset before converting, because it is in the node's own units.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates and from this node's size alone; children reaching outside it
    // are not counted.
    return getNodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

// ---- lifecycle ----

int Node::addLifecycleListener(std::function<void(NodeEvent)> listener) {
    int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Node::removeLifecycleListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Node::notify(NodeEvent e) {
    if (listeners_.empty()) return;
    RefPtr<Node> keep(this);
    // Listeners may add or remove listeners. One removed during the pass is still called this
    // time, and one added waits for the next event.
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
        guard("node lifecycle listener", [&] { l.fn(e); });
    }
}

// A node with nothing to resume, pause or stop, no children and no listeners
// (most nodes of a subtree) runs nothing that could let go of it: it takes
// no hold and makes no call, and its pass pays no more than these tests.

void Node::onEnter() {
    // Set before any work, so a child added by a call-back during entry is entered at once by
    // addChild.
    running_ = true;
    if (hasEntryOrExitWork()) enterWork();
}

void Node::enterWork() {
    RefPtr<Node> keep(this);
    if (actionEntry_) resumeActions();
    if (!children_.empty()) {
        ChildrenWalk walk(children_, walks_);
        for (std::size_t i = 0; i < walk.size(); ++i) {
            Node* c = walk[i];
            // An earlier call-back may have taken this child away or entered it already; either
            // way it must not be entered here.
            if (c->parent_ == this && !c->running_) c->onEnter();
        }
    }
    if (!listeners_.empty()) notify(NodeEvent::Enter);
}

void Node::onExit() {
    if (hasEntryOrExitWork()) {
        exitWork();
    } else {
        running_ = false;
    }
}

void Node::exitWork() {
    RefPtr<Node> keep(this);
    // Exit runs in the reverse of entry: listeners hear of it first, while the node still counts
    // as running, then the children leave, and the actions are paused last.
    if (!listeners_.empty()) notify(NodeEvent::Exit);
    if (!children_.empty()) {
        ChildrenWalk walk(children_, walks_);
        for (std::size_t i = 0; i < walk.size(); ++i) {
            Node* c = walk[i];
            // A child removed during the pass has already had its onExit from detachChild.
            if (c->running_) c->onExit();
        }
    }
    running_ = false;
    if (actionEntry_) pauseActions();
}

void Node::cleanup() {
    // Timers are tested apart because entry and exit do nothing with them. A node whose only work
    // is a timer still needs its clean-up.
    if (ownsTimers_ || hasEntryOrExitWork()) cleanupWork();
}

void Node::cleanupWork() {
    RefPtr<Node> keep(this);
    if (actionEntry_) stopAllActions();
    if (ownsTimers_) unscheduleAllCallbacks();
    if (!listeners_.empty()) notify(NodeEvent::Cleanup);
    // Tested after the listeners, which may have removed the last child; a walk needs at least
    // one.
    if (children_.empty()) return;
    ChildrenWalk walk(children_, walks_);
    for (std::size_t i = 0; i < walk.size(); ++i) walk[i]->cleanup();
}

void Node::resumeActions() {
    if (auto* d = Director::peekInstance()) d->getActionManager().resumeTarget(this);
}

void Node::pauseActions() {
    if (auto* d = Director::peekInstance()) d->getActionManager().pauseTarget(this);
}

// ---- actions ----

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) return nullptr;
    // Taken before the action is moved away. The caller gets a plain pointer without a hold on the
    // action.
    Action* raw = action.get();
    // Added paused while the node is not running; onEnter resumes it.
    Director::getInstance().getActionManager().addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() {
    if (auto* d = Director::peekInstance()) d->getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (auto* d = Director::peekInstance()) d->getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (auto* d = Director::peekInstance()) d->getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    auto* d = Director::peekInstance();
    return d ? d->getActionManager().getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    auto* d = Director::peekInstance();
    return d ? d->getActionManager().getNumberOfRunningActionsInTarget(this) : 0;
}

// ---- timers ----

int Node::schedule(std::function<void(float)> callback, float interval) {
    // This flag is what sends clean-up and the destructor to the scheduler. Without it the timers
    // would outlast the node they belong to.
    ownsTimers_ = true;
    return Director::getInstance().getScheduler().schedule(std::move(callback), interval, false, this);
}

int Node::scheduleOnce(std::function<void()> callback, float delay) {
    ownsTimers_ = true;
    return Director::getInstance().getScheduler().scheduleOnce(std::move(callback), delay, this);
}

void Node::unschedule(int handle) {
    // ownsTimers_ stays set, since other timers may remain.
    if (auto* d = Director::peekInstance()) d->getScheduler().unschedule(handle);
}

void Node::unscheduleAllCallbacks() {
    if (auto* d = Director::peekInstance()) d->getScheduler().unscheduleAllForOwner(this);
    ownsTimers_ = false;
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    // Hides the whole subtree, as the children are reached only from here.
    if (!visible_) return;
    AffineTransform t = parentTransform * getNodeToParentTransform();
    // Opacity multiplies down the tree: 128 under a parent at 0.5 gives about 0.25.
    float opacity = parentOpacity * (static_cast<float>(opacity_) / 255.0f);
    std::size_t i = 0;
    // Relies on the sorted list: with children at -1, 0 and 2, the first is drawn behind this node
    // and the others over it.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, t, opacity);
    draw(renderer, t, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, t, opacity);
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

// ---- Layer, Scene ----

Layer::Layer() {
    // A layer, like a scene, covers the design area from its own origin, so position (0, 0) needs
    // no anchor offset.
    setAnchorPoint({0, 0});
    setContentSize({kDesignWidth, kDesignHeight});
}

RefPtr<Layer> Layer::create() { return makeRef<Layer>(); }

Scene::Scene() {
    setAnchorPoint({0, 0});
    setContentSize({kDesignWidth, kDesignHeight});
}

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }

void Scene::enterAsRunning() {
    // The test keeps a scene that is already running from being entered twice.
    if (!isRunning()) onEnter();
}

void Scene::exitAsRunning(bool doCleanup) {
    if (isRunning()) onExit();
    // Done even when the scene was not running, so its timers and actions go in that case too.
    if (doCleanup) cleanup();
}

}  // namespace engine
