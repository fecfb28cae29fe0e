/*
 * Looks up or builds sprite frames, and puts texts and scales on labels. The label helpers take
 * plain nodes and find the label side by a cast at run time, so callers need not know which kind
 * of label a layout holds. Frames made from a whole image file bypass the cache.
 */
#include "frame/UI.h"

#include "engine/bitmap_label.h"
#include "engine/file_utils.h"
#include "engine/label_protocol.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "texts/LanguageType.h"
#include "texts/Localizable.h"

namespace UI {

engine::SpriteFrame* getUISpriteFrame(const std::string& frameName) {
    auto& cache = engine::SpriteFrameCache::getInstance();
    return cache.hasSpriteFrame(frameName) ? cache.getSpriteFrameByName(frameName) : nullptr;
}

engine::RefPtr<engine::Sprite> getUISprite(const std::string& frameName) {
    return engine::Sprite::createWithSpriteFrameName(frameName);
}

void setSpriteWithFileFormPlist(engine::Sprite* sprite, const std::string& frameName) {
    if (sprite) sprite->setSpriteFrame(frameName);
}

void setLabelText(engine::Node* label, const std::string& text) {
    // The cast yields null both for a null node and for one that is no label, so one test covers
    // both.
    if (auto* l = dynamic_cast<engine::LabelProtocol*>(label)) l->setString(text);
}

std::string labelText(const engine::Node* label) {
    if (auto* l = dynamic_cast<const engine::LabelProtocol*>(label)) return l->getString();
    return {};
}

std::string localizedText(std::string_view key) { return Localizable::valueFor(key); }

void setLabelKey(engine::Node* label, std::string_view key) { setLabelText(label, localizedText(key)); }

engine::RefPtr<engine::SpriteFrame> getUIImageFrame(const std::string& imageFile) {
    std::string path = engine::FileUtils::getInstance().fullPathForFilename(imageFile);
    if (path.empty()) return nullptr;
    engine::RefPtr<engine::Texture> texture = engine::Texture::createFromFile(path);
    if (!texture) return nullptr;
    // The frame spans the whole texture from its origin, unlike an atlas frame.
    engine::Rect rect{{0, 0}, texture->getContentSize()};
    return engine::SpriteFrame::create(texture, rect);
}

std::string getResFileName(int pieceCode) { return "fruit_type_" + std::to_string(pieceCode) + ".png"; }

void setScaleWithLanguage(engine::Node* node, float scale) {
    if (!node) return;
    switch (languageType()) {
    case kLanguageEnglish:
    case kLanguageChinese:
    case kLanguageRussian: node->setScale(scale); break;
    case kLanguageFrench:
        // Scale 1 becomes 1.08 here.
        node->setScale(scale + 0.08f);
        node->setPositionX(node->getPositionX() - 5);
        break;
    default: break;
    }
}

void fitLabelWidth(engine::Node* label, float scale, float width) {
    if (!label) return;
    const auto* bitmap = dynamic_cast<const engine::BitmapLabel*>(label);
    const float drawn = bitmap ? bitmap->getDrawnBox().size.width : label->getContentSize().width;
    // Drawn 200 wide with scale 1 and width 150, the label gets 150 / 200 = 0.75; drawn 100 wide,
    // it keeps 1. An empty label, 0 wide, fails the comparison for any width from 0 up, so nothing
    // is divided by zero.
    label->setScale(drawn * scale > width ? width / drawn : scale);
}

}  // namespace UI
