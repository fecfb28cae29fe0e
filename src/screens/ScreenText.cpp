/*
 * Shrinks labels to fit a box, and can set their text first.
 */
#include "screens/ScreenText.h"

#include <algorithm>

#include "engine/label_protocol.h"
#include "frame/UI.h"

namespace ScreenText {

void fit(engine::Node* label, float width, float height) {
    // Also returns on a null label.
    if (!dynamic_cast<engine::LabelProtocol*>(label)) return;
    const engine::Size size = label->getContentSize();
    // Starting at 1 means a label is never enlarged: 400 wide in 340 gives 0.85, 200 wide stays at
    // 1.
    float scale = 1.0f;
    if (size.width > 0) scale = std::min(scale, width / size.width);
    // A height of 0 sets no limit.
    if (height > 0 && size.height > 0) scale = std::min(scale, height / size.height);
    label->setScale(scale);
}

void fit(engine::Node* label, const std::string& text, float width, float height) {
    UI::setLabelText(label, text);
    fit(label, width, height);
}

}  // namespace ScreenText
