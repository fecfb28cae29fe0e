#pragma once
// Small helpers the play screen's nodes share.

#include <memory>
#include <string>
#include <string_view>

#include "engine/node.h"

class LayoutLayer;

namespace StageText {
// Sets the text of a Label or BitmapLabel; other nodes are left alone.
void set(engine::Node* label, const std::string& text);
// The text of a Label or BitmapLabel, "" for anything else.
std::string get(const engine::Node* label);
// The text of a key in the language in force.
std::string text(std::string_view key);
}  // namespace StageText

// Removes an owner's layer with clean-up from inside one of its own
// handlers: the node is parked in the release pool and the owner is held
// until the caller's statement ends, so nothing is freed under the caller.
std::shared_ptr<LayoutLayer> removeOwnLayer(LayoutLayer& owner);
