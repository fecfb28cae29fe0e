#pragma once
// The level map's scenery: ten pictures a screen tall, of which the view
// shows one or two. Those within a screen of the view are decoded ahead on
// the decode thread as the view moves, so that no frame of a scroll decodes
// one; those further away, and all of them while the map is covered, let go
// of their pixels (the ten held take 29 MB).

#include "engine/director.h"
#include "engine/node.h"

namespace engine {
class ScrollView;
}

class MapScenery {
public:
    // How far the view may move in the frames a decode ahead takes.
    static constexpr float kAheadMargin = engine::kDesignHeight;
    // A picture held stays held up to this far from the view, so a view
    // moving to and fro over a seam does not decode it again each time.
    static constexpr float kKeepMargin = 2 * engine::kDesignHeight;

    // The layer whose children are the pictures.
    void setLayer(engine::Node* scenery) { layer_ = scenery; }
    engine::Node* layer() const { return layer_.get(); }

    // The view now: pictures near it are decoded ahead, far ones let go.
    void follow(const engine::ScrollView& view);
    // A view of `viewHeight` the map may show next, at the content offset
    // `offsetY`: pictures near it are decoded ahead; none is let go.
    void prepare(float offsetY, float viewHeight);
    // The map is covered: every picture lets go of its pixels.
    void letGo();

private:
    // From `bottom` to `top` in the layer's own space; the layer lies in
    // the scroll view's container, unscaled.
    struct Span {
        float bottom = 0, top = 0;
    };
    Span spanAt(float offsetY, float viewHeight) const;
    void update(Span view, bool letGoFar);

    engine::RefPtr<engine::Node> layer_;
};
