/*
 * Finds how far each picture of the scenery layer lies from the view and has its texture decode
 * ahead or release its pixels. Both entry points that take a view turn it into a span of the
 * layer's own space and share one pass over the children.
 */
#include "screens/MapScenery.h"

#include <algorithm>

#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/texture.h"

// With the layer at y 0, offset -500 and a view 1000 tall give the span 500 to 1500.
MapScenery::Span MapScenery::spanAt(float offsetY, float viewHeight) const {
    // The container stands at the offset, so the view shows it from -offset up.
    const float bottom = -offsetY - layer_->getPositionY();
    return {bottom, bottom + viewHeight};
}

void MapScenery::follow(const engine::ScrollView& view) {
    if (layer_) update(spanAt(view.getContentOffset().y, view.getViewSize().height), true);
}

void MapScenery::prepare(float offsetY, float viewHeight) {
    if (layer_) update(spanAt(offsetY, viewHeight), false);
}

void MapScenery::update(Span view, bool letGoFar) {
    for (const auto& child : layer_->getChildren()) {
        auto* picture = dynamic_cast<engine::Sprite*>(child.get());
        engine::Texture* texture = picture ? picture->getTexture() : nullptr;
        if (!texture) continue;
        const engine::Rect box = picture->getBoundingBox();
        // Zero when picture and view overlap. For a view from 1000 to 2000, a picture from 2500 to
        // 3500 has gap 500. Between the two margins a picture is left as it is.
        const float gap = std::max({0.f, box.getMinY() - view.top, view.bottom - box.getMaxY()});
        if (gap <= kAheadMargin) texture->decodeAhead();
        else if (letGoFar && gap > kKeepMargin) texture->releasePixels();
    }
}

void MapScenery::letGo() {
    if (!layer_) return;
    for (const auto& child : layer_->getChildren())
        if (auto* picture = dynamic_cast<engine::Sprite*>(child.get()))
            if (engine::Texture* texture = picture->getTexture()) texture->releasePixels();
}
