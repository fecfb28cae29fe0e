/*
 * Reads and writes label text through a cast to the label interface, so a null or non-label node
 * is ignored or reads as empty, and detaches a layout owner's layer.
 */
#include "stage/StageText.h"

#include "engine/label_protocol.h"
#include "frame/CommonUtils.h"
#include "frame/LayoutLayer.h"

namespace StageText {

void set(engine::Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<engine::LabelProtocol*>(label)) l->setString(text);
}

std::string get(const engine::Node* label) {
    if (auto* l = dynamic_cast<const engine::LabelProtocol*>(label)) return l->getString();
    return {};
}

std::string text(std::string_view key) { return CommonUtils::localizableString(key); }

}  // namespace StageText

std::shared_ptr<LayoutLayer> removeOwnLayer(LayoutLayer& owner) {
    // Returned so that the owner outlives the removal for as long as the caller holds it.
    std::shared_ptr<LayoutLayer> keep = owner.shared_from_this();
    if (engine::Node* l = owner.layer) {
        l->autorelease();
        l->removeFromParent(true);
    }
    return keep;
}
