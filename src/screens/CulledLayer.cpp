/*
 * Draws a layer by visiting just the visible children whose box, carried through the layer's
 * transform, meets the screen grown by a margin.
 */
#include "screens/CulledLayer.h"

#include "engine/director.h"
#include "engine/layout.h"

engine::RefPtr<CulledLayer> CulledLayer::create() { return engine::makeRef<CulledLayer>(); }

void CulledLayer::registerLayoutType() {
    // The static's initializer runs once, so repeated calls register the type a single time.
    static const bool done = [] {
        engine::LayoutReader::registerNodeType("CulledLayer",
                                               [](const nlohmann::json&) -> engine::RefPtr<engine::Node> {
                                                   return CulledLayer::create();
                                               });
        return true;
    }();
    (void)done;
}

void CulledLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                        float parentOpacity) {
    if (!isVisible()) return;
    const engine::AffineTransform t = parentTransform * getNodeToParentTransform();
    const float opacity = parentOpacity * (static_cast<float>(getOpacity()) / 255.0f);
    // With a margin of 160 the rectangle starts at -160 and is 320 wider and taller than the
    // design size.
    const engine::Rect screen(-kMargin, -kMargin, engine::kDesignWidth + 2 * kMargin,
                              engine::kDesignHeight + 2 * kMargin);
    lastDrawn_ = 0;
    // Children are kept in drawing order; a Layer draws nothing itself.
    for (const auto& child : getChildren()) {
        if (!child->isVisible()) continue;
        // A child's box is in this layer's space, so `t` is applied before comparing: a box ending
        // at x = -200 is skipped, one ending at -100 is drawn.
        if (!t.applyToRect(child->getBoundingBox()).intersectsRect(screen)) continue;
        ++lastDrawn_;
        child->visit(renderer, t, opacity);
    }
}
