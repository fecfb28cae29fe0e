#include "screens/MapCaption.h"

#include <algorithm>

#include "engine/fonts.h"
#include "frame/UI.h"

namespace MapCaption {
namespace {
// Scripts written without spaces whose lines may break between characters.
// Thai is left out: it breaks only between words, which takes a dictionary.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// A shrink below this reads worse than a second line.
constexpr float kSmallestOneLineScale = 0.9f;

float widthOf(engine::Node* label, const std::string& text) {
    UI::setLabelText(label, text);
    return label->getContentSize().width;
}
}  // namespace

std::vector<std::string> twoLineForms(const std::string& text) {
    const std::u32string s = engine::decodeUtf8(text);
    std::vector<std::string> out;
    for (size_t i = 1; i < s.size(); ++i) {
        std::u32string first, second;
        if (s[i] == U' ') {
            first = s.substr(0, i);
            second = s.substr(i + 1);
        } else if (s[i - 1] == U'-' || (breaksAnywhere(s[i - 1]) && breaksAnywhere(s[i]))) {
            first = s.substr(0, i);
            second = s.substr(i);
        } else {
            continue;
        }
        if (first.empty() || second.empty() || first.back() == U' ' || second.front() == U' ') continue;
        out.push_back(engine::encodeUtf8(first) + "\n" + engine::encodeUtf8(second));
    }
    return out;
}

void set(engine::Node* label, engine::Node* pill, const std::string& text) {
    if (!label) return;
    std::string shown = text;
    float width = widthOf(label, text);
    if (width * kSmallestOneLineScale > kTextWidth) {
        // The most even break: its wider line is the narrowest.
        for (const std::string& form : twoLineForms(text)) {
            const float w = widthOf(label, form);
            if (w < width) {
                width = w;
                shown = form;
            }
        }
    }
    UI::setLabelText(label, shown);
    const float scale = width > kTextWidth ? kTextWidth / width : 1.0f;
    label->setScale(scale);
    if (!pill) return;

    const float textHeight = label->getContentSize().height * scale;
    const engine::Size old = pill->getContentSize();
    const float top = pill->getPositionY() + (1 - pill->getAnchorPoint().y) * old.height;
    const float height = textHeight + 2 * kPillPadding;
    pill->setContentSize({kPillWidth, height});
    pill->setPositionY(top - (1 - pill->getAnchorPoint().y) * height);
    // The label's middle on the pill's middle, whatever its anchor.
    const float middle = top - height / 2;
    label->setPosition(pill->getPositionX(), middle + (label->getAnchorPoint().y - 0.5f) * textHeight);
}

}  // namespace MapCaption
