#pragma once
// Fitting texts into the parts of the shop and task screens.

#include "engine/node.h"

namespace ScreenText {
// Shrinks a label (never past its natural size) so its text fits in
// width x height; long languages would otherwise spill out of buttons and
// panels.
void fit(engine::Node* label, float width, float height);
}  // namespace ScreenText
