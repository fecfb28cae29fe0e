#pragma once
// Base class of every layout-backed screen, dialog and most effect nodes.
//
// Who holds what:
// - A layout-backed controller (a LayoutLayer) is made with
//   LayoutLayer::create<T>(...) and held by std::shared_ptr. Its layer keeps
//   it alive while the layer is in use, so a dialog that is shown and
//   forgotten needs no other holder; hold the shared_ptr yourself only when
//   you call the object later (the play screen's G_testStage, the map).
// - Engine nodes (the layer, its outlets, sprites, actions) are held by
//   engine::RefPtr, by their parent or by the owner's outlet fields. Never
//   hold a LayoutLayer from a node, nor a node's parent from the node: that
//   is a cycle that clean-up cannot break.
// - Call-backs that may outlive either capture lifeToken() (OwnerLife) and
//   check it first; they never capture a shared_ptr of their owner.
//
// Make one, call createLayer() and add the returned layer to a parent. The
// layer keeps its object alive until it is removed with clean-up (or cleaned
// up) and the current dispatch has returned, so a handler may remove its own
// layer, or clear mainLayer, and go on; after that the object lives only as
// long as someone else holds it, and entering again keeps it alive again. A layer that is dropped without
// ever being removed must get cleanup() first, or it and its object are
// never freed. `layer` turns null when the layer node is destroyed. An
// object that must keep its layer for the whole run (the map) calls
// holdLayer() and is held elsewhere.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/node.h"
#include "frame/LayoutOwner.h"

class LayoutLayer : public LayoutOwner, public std::enable_shared_from_this<LayoutLayer> {
public:
    explicit LayoutLayer(std::string layoutName) : layoutName(std::move(layoutName)) {}
    ~LayoutLayer() override;

    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        static_assert(std::is_base_of_v<LayoutLayer, T>);
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // Runs the hooks around loading `layoutName` and returns the layer.
    engine::RefPtr<engine::Node> createLayer();

    // Lays a full-size shield over the layout that takes every touch at
    // `priority` and swallows it (onTouchBegan decides whether it claims).
    void registTouch(int priority = 0);

    // True when the screen point lies in the node's content rectangle.
    bool isTouchingInNode(const engine::Node* node, float x, float y) const;

    // Moves a control's touch handler to `priority` (more negative: served first).
    static void raiseControl(engine::Node* control, int priority);
    // Raises every outlet whose field name contains `part` (e.g. "tBtn_").
    void raiseOutletsNamed(std::string_view part, int priority);

    // Keeps the layer alive as long as this object.
    void holdLayer();

    // Removes the layer from its parent with clean-up; safe from this
    // object's own handlers (see above). Does nothing without a parent.
    void removeOwnLayer();

    // The object whose createLayer() made `layer`, or null.
    static std::shared_ptr<LayoutLayer> ownerOf(const engine::Node* layer);
    // The subclass's name without namespaces ("PauseLayer"), for logs and tests.
    std::string className() const;

    std::string layoutName;
    engine::Node* layer = nullptr;
    engine::Node* touchLayer = nullptr;

protected:
    // Hooks, in the order they run; all empty by default.
    virtual void initVarsPre() {}
    virtual void preloadResources() {}
    virtual void initBeforeCreateLayer() {}
    virtual void initUI() {}
    virtual void initAfterCreateLayer() {}
    virtual void onPreEnter() { onEnter(); }
    virtual void onEnter() {}
    virtual void onPreExit() {
        deleteResources();
        onExit();
    }
    virtual void deleteResources() {}
    // Runs for every lifecycle notification other than entering, so it may
    // run twice for one removal: stop only what is running.
    virtual void onExit() {}

    // Shield touches, in screen coordinates. The default claims every touch.
    virtual bool onTouchBegan(float x, float y);
    virtual void onTouchMoved(float x, float y);
    virtual void onTouchEnded(float x, float y);

private:
    struct LayerLink;
    engine::RefPtr<engine::Node> heldLayer_;
};
