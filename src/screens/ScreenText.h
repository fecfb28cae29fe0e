#pragma once
// Fitting texts into the parts of the screens.

#include <string>

#include "engine/node.h"

namespace ScreenText {
// Shrinks a label (never past its natural size) so its text fits in
// width x height (height 0: no height limit); long languages would
// otherwise spill out of buttons and panels.
void fit(engine::Node* label, float width, float height = 0);
// Sets the label's text, then fits it as above.
void fit(engine::Node* label, const std::string& text, float width, float height = 0);
}  // namespace ScreenText
