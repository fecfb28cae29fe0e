#pragma once
// Old names of the label helpers in UI, kept until every screen calls UI
// directly. New code does not include this.

#include <string>
#include <string_view>

#include "frame/UI.h"

namespace StageText {
inline void set(engine::Node* label, const std::string& text) { UI::setLabelText(label, text); }
inline std::string get(const engine::Node* label) { return UI::labelText(label); }
inline std::string text(std::string_view key) { return UI::localizedText(key); }
}  // namespace StageText
