#pragma once
// Sprite and sprite-frame helpers over the frame cache (filled from the
// four atlases at start-up), piece frame names and per-language label scaling.

#include <string>
#include <string_view>

#include "engine/ref.h"

namespace engine {
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace UI {

// The cached frame of that name, or null.
engine::SpriteFrame* getUISpriteFrame(const std::string& frameName);
// A new sprite showing the cached frame (empty, with a log line, when missing).
engine::RefPtr<engine::Sprite> getUISprite(const std::string& frameName);
// Makes the sprite show the cached frame; a missing name keeps the old one.
void setSpriteWithFileFormPlist(engine::Sprite* sprite, const std::string& frameName);
// A new frame of a whole image file, outside the cache; null when the file is missing.
engine::RefPtr<engine::SpriteFrame> getUIImageFrame(const std::string& imageFile);
// "fruit_type_<code>.png".
std::string getResFileName(int pieceCode);
// Label texts, for a Label or a BitmapLabel; other nodes and null are left
// alone and read as "".
void setLabelText(engine::Node* label, const std::string& text);
std::string labelText(const engine::Node* label);
// The text of `key` in the language in force (the key itself when missing).
std::string localizedText(std::string_view key);
// Shows the text of `key` in the language in force.
void setLabelKey(engine::Node* label, std::string_view key);
// English, Chinese, Russian: scale; French: scale + 0.08 and 5 units to the
// left (each call moves it again); other languages: unchanged.
void setScaleWithLanguage(engine::Node* node, float scale);
// Gives a label `scale`, or less so that what it draws is at most `width`
// wide: a bitmap label's glyph outlines reach past its content size.
void fitLabelWidth(engine::Node* label, float scale, float width);

}  // namespace UI
