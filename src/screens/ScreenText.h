#pragma once
// Text helpers of the shop and task screens.

#include <string>
#include <string_view>

#include "engine/node.h"

namespace ScreenText {
// The text of a key in the language in force.
std::string text(std::string_view key);
// Sets the text of a Label or BitmapLabel; other nodes and null are left alone.
void set(engine::Node* label, const std::string& text);
void setKey(engine::Node* label, std::string_view key);
// The text of a Label or BitmapLabel, "" for anything else.
std::string get(const engine::Node* label);
// Shrinks a label (never past its natural size) so its text fits in
// width x height; long languages would otherwise spill out of buttons and
// panels.
void fit(engine::Node* label, float width, float height);
}  // namespace ScreenText
