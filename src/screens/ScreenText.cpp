#include "screens/ScreenText.h"

#include <algorithm>

#include "engine/label_protocol.h"
#include "frame/CommonUtils.h"

namespace ScreenText {

std::string text(std::string_view key) { return CommonUtils::localizableString(key); }

void set(engine::Node* label, const std::string& value) {
    if (auto* l = dynamic_cast<engine::LabelProtocol*>(label)) l->setString(value);
}

void setKey(engine::Node* label, std::string_view key) { set(label, text(key)); }

std::string get(const engine::Node* label) {
    if (auto* l = dynamic_cast<const engine::LabelProtocol*>(label)) return l->getString();
    return {};
}

void fit(engine::Node* label, float width, float height) {
    if (!dynamic_cast<engine::LabelProtocol*>(label)) return;
    const engine::Size size = label->getContentSize();
    float scale = 1.0f;
    if (size.width > 0) scale = std::min(scale, width / size.width);
    if (size.height > 0) scale = std::min(scale, height / size.height);
    label->setScale(scale);
}

}  // namespace ScreenText
