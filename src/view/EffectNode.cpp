/*
 * Loads an effect's layout on first need, starts its timelines and manages how long the object
 * lives. Every entry that needs the node calls createLayer first, so callers need not load it
 * themselves. A failed load or an unknown timeline ends in a fallback instead of an exception.
 */
#include "view/EffectNode.h"

#include <memory>

#include "engine/layout.h"
#include "engine/log.h"
#include "frame/LayoutLoader.h"

engine::Node* EffectNode::createLayer() {
    if (layer) return layer.get();
    static engine::LayoutReader reader;
    try {
        layer = loadLayout(layoutName_, &reader, this);
    } catch (const std::exception& e) {
        engine::log(std::string("effect layout '") + layoutName_ + "' failed: " + e.what());
    }
    // The empty node is put in place before afterLoad, so overrides can use layer even after a
    // failed load.
    if (!layer) layer = engine::Node::create();
    afterLoad();
    return layer.get();
}

bool EffectNode::hasTimeline(const std::string& name) const {
    return mAnimationManager && mAnimationManager->findSequence(name) != nullptr;
}

double EffectNode::timelineLength(const std::string& name) const {
    if (!mAnimationManager) return -1;
    const auto* s = mAnimationManager->findSequence(name);
    return s ? s->duration : -1;
}

bool EffectNode::play(const std::string& name) {
    createLayer();
    const auto* sequence = mAnimationManager ? mAnimationManager->findSequence(name) : nullptr;
    if (!sequence) {
        engine::log("effect '" + layoutName_ + "': no timeline named '" + name + "'");
        // timelineMissing may take the node off and drop the last outside reference, so the object
        // is held through the call.
        engine::RefPtr<EffectNode> keep(this);
        timelineMissing(name);
        return false;
    }
    mAnimationManager->startSequence(*sequence);
    return true;
}

void EffectNode::removeLayer() {
    if (layer && layer->getParent()) layer->removeFromParent();
}

void EffectNode::keepUntilRemoved() {
    createLayer();
    // Object and node hold each other through this listener until the Cleanup event. The holder is
    // shared because copies of the function must all see it emptied.
    auto holder = std::make_shared<engine::RefPtr<EffectNode>>(this);
    layer->addLifecycleListener([holder](engine::NodeEvent e) {
        if (e != engine::NodeEvent::Cleanup || !*holder) return;
        (*holder)->autorelease();
        // Let go only after autorelease, since the event can come from the object's own call-back
        // through removeLayer.
        holder->reset();
    });
}

void EffectNode::onSequenceEnd(std::function<void(const std::string&)> fn) {
    createLayer();
    if (mAnimationManager) mAnimationManager->setSequenceEndCallback(std::move(fn));
}
