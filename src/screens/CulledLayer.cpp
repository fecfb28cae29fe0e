#include "screens/CulledLayer.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/layout.h"

engine::RefPtr<CulledLayer> CulledLayer::create() { return engine::makeRef<CulledLayer>(); }

void CulledLayer::registerLayoutType() {
    static const bool done = [] {
        engine::LayoutReader::registerNodeType("CulledLayer",
                                               [](const nlohmann::json&) -> engine::RefPtr<engine::Node> {
                                                   return CulledLayer::create();
                                               });
        return true;
    }();
    (void)done;
}

namespace {
// The axis-aligned hull of a rectangle under a transform.
engine::Rect hull(const engine::AffineTransform& t, const engine::Rect& r) {
    const engine::Vec2 c[4] = {t.apply({r.getMinX(), r.getMinY()}), t.apply({r.getMaxX(), r.getMinY()}),
                               t.apply({r.getMaxX(), r.getMaxY()}), t.apply({r.getMinX(), r.getMaxY()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const engine::Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

void CulledLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                        float parentOpacity) {
    if (!isVisible()) return;
    const engine::AffineTransform t = parentTransform * getNodeToParentTransform();
    const float opacity = parentOpacity * (static_cast<float>(getOpacity()) / 255.0f);
    const engine::Rect screen(-kMargin, -kMargin, engine::kDesignWidth + 2 * kMargin,
                              engine::kDesignHeight + 2 * kMargin);
    lastDrawn_ = 0;
    // Children are kept in drawing order; a Layer draws nothing itself.
    for (const auto& child : getChildren()) {
        if (!child->isVisible()) continue;
        if (!hull(t, child->getBoundingBox()).intersectsRect(screen)) continue;
        ++lastDrawn_;
        child->visit(renderer, t, opacity);
    }
}
