/*
 * Sets a label's text, measures the result and scales the label down to its box.
 */
#include "screens/DialogText.h"

#include <algorithm>

#include "frame/Constants.h"
#include "frame/UI.h"

namespace DialogText {

void fit(engine::Node* label, const std::string& text, float maxWidth, float maxHeight) {
    if (!label) return;
    UI::setLabelText(label, text);
    const auto size = label->getContentSize();
    float scale = 1;
    if (size.width > maxWidth && size.width > 0) scale = maxWidth / size.width;
    // For 400 by 100 in a box of 200 by 40, width gives 0.5; the height of 50 is still too much,
    // so 0.4 wins.
    if (maxHeight > 0 && size.height * scale > maxHeight) scale = maxHeight / size.height;
    label->setScale(std::min(1.0f, scale));
}

}  // namespace DialogText
