#pragma once
// Base of every layout-backed node of the board's presentation: the object
// owns its loaded layout (so the layout's "2:" call-backs reach it by name)
// and is reference counted, so a node ending inside its own call-back lives
// until the engine's release pool drains.

#include <functional>
#include <map>
#include <string>

#include "engine/node.h"
#include "engine/ref.h"
#include "frame/LayoutOwner.h"

class EffectBindings : public LayoutBindingTable {
public:
    void add(const std::string& name, std::function<void()> fn) {
        operations_[name] = [fn = std::move(fn)](LayoutOwner&, engine::Node*, int) { fn(); };
    }
};

class EffectNode : public engine::Ref, public LayoutOwner {
public:
    explicit EffectNode(std::string layoutName) : layoutName_(std::move(layoutName)) {}

    const LayoutBindingTable& bindings() const override { return bindings_; }

    // Loads the layout once; later calls return the same node. A layout that
    // cannot be read gives an empty node (and a log line naming it), so an
    // effect never stops the game.
    engine::Node* createLayer();
    engine::Node* getLayer() const { return layer.get(); }

    // Runs a named timeline. An unknown name is logged and the node acts as
    // if the timeline had ended at once (timelineMissing), so nothing that
    // waits for it hangs.
    bool play(const std::string& name);
    bool hasTimeline(const std::string& name) const;
    double timelineLength(const std::string& name) const;  // -1 when missing

    // Takes the display node off its parent (with clean-up).
    void removeLayer();
    // For nodes that play once: the object lives until its node is removed
    // with clean-up (its own end call-back, or the stage's tear-down).
    void keepUntilRemoved();

    const std::string& layoutName() const { return layoutName_; }
    // Reports the end of every timeline this node runs.
    void onSequenceEnd(std::function<void(const std::string&)> fn);

    engine::RefPtr<engine::Node> layer;

protected:
    // Call-backs are bound by name when the layout loads: register them in
    // the constructor.
    void on(const std::string& name, std::function<void()> fn) { bindings_.add(name, std::move(fn)); }
    virtual void afterLoad() {}
    virtual void timelineMissing(const std::string&) { removeLayer(); }

private:
    std::string layoutName_;
    EffectBindings bindings_;
};
