#pragma once
// A layer that draws only the children near the screen: the level map is
// 11360 units tall and shows about a tenth of it at a time.
// Layout type name: "CulledLayer".

#include "engine/node.h"

class CulledLayer : public engine::Layer {
public:
    // How far outside the screen a child's box may start and still be drawn;
    // covers markers drawn around a point-sized node.
    static constexpr float kMargin = 160;

    static engine::RefPtr<CulledLayer> create();
    const char* getTypeName() const override { return "CulledLayer"; }
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               float parentOpacity) override;

    // Makes the type known to the layout reader (once).
    static void registerLayoutType();
    // The children drawn by the last visit (for tests and benchmarks).
    int lastDrawnChildren() const { return lastDrawn_; }

private:
    int lastDrawn_ = 0;
};
