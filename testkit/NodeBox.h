#pragma once
// Where a node is drawn, for tests that check what stands inside what.

#include "engine/geometry.h"

namespace engine {
class Node;
}

// The node's content rectangle carried to the screen (design units, y up),
// as an upright box even when the node or a parent is flipped.
engine::Rect worldBox(const engine::Node& node);
// The same for a rectangle in the node's own space.
engine::Rect worldBox(const engine::Node& node, const engine::Rect& local);
