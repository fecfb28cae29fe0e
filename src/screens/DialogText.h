#pragma once
// Texts that must stay inside their box whatever the language.

#include <string>

#include "engine/node.h"

namespace DialogText {
// Sets the label's text and shrinks it (never grows it past its scale 1) so
// that it fits `maxWidth` by `maxHeight` design units (0: no height limit).
void fit(engine::Node* label, const std::string& text, float maxWidth, float maxHeight = 0);
}  // namespace DialogText
