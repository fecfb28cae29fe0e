/*
 * Carries two opposite corners of a rectangle to world space and builds the box from their smaller
 * coordinates and distances, so a flip that swaps the corners still gives no negative size.
 */
#include "testkit/NodeBox.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

engine::Rect worldBox(const engine::Node& node) { return worldBox(node, {{0, 0}, node.getContentSize()}); }

engine::Rect worldBox(const engine::Node& node, const engine::Rect& local) {
    const engine::Vec2 a = node.convertToWorldSpace(local.origin);
    const engine::Vec2 b = node.convertToWorldSpace({local.getMaxX(), local.getMaxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
