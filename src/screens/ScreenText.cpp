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

void setFitted(engine::Node* label, const std::string& value, float width, float height, float scale) {
    if (!dynamic_cast<engine::LabelProtocol*>(label)) return;
    set(label, value);
    const engine::Size size = label->getContentSize();
    float fit = scale;
    if (size.width > 0) fit = std::min(fit, width / size.width);
    if (size.height > 0) fit = std::min(fit, height / size.height);
    label->setScale(fit);
}

}  // namespace ScreenText
