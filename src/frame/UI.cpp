#include "frame/UI.h"

#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "texts/LanguageType.h"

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

engine::RefPtr<engine::SpriteFrame> getUIImageFrame(const std::string& imageFile) {
    std::string path = engine::FileUtils::getInstance().fullPathForFilename(imageFile);
    if (path.empty()) return nullptr;
    engine::RefPtr<engine::Texture> texture = engine::Texture::createFromFile(path);
    if (!texture) return nullptr;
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
        node->setScale(scale + 0.08f);
        node->setPositionX(node->getPositionX() - 5);
        break;
    default: break;
    }
}

}  // namespace UI
