// The engine's own loaders accept what the generators wrote, by the names the
// game uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/bitmap_label.h"
#include "engine/file_utils.h"
#include "engine/sprite_frame.h"

namespace {

const std::filesystem::path kGenerated = MEADRUN_GENERATED_ASSETS;

// The search paths, the frame cache and the font cache are shared by the whole process, so this
// fixture sets them up and clears them around each test.
class EngineReadsAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().addSearchPath(kGenerated.string(), true);
    // Starts from an empty cache, so that its size later counts only the frames loaded by the
    // test.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
  }
  void TearDown() override {
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::BitmapFont::purgeCache();
    engine::FileUtils::getInstance().resetSearchPaths();
  }
};

TEST_F(EngineReadsAssets, AtlasesLoadInGameOrder) {
  auto& cache = engine::SpriteFrameCache::getInstance();
  for (const char* list : {"fruit.json", "effect.json", "ui.json", "other1.json"})
    EXPECT_TRUE(cache.addSpriteFramesWithFile(list)) << list;
  std::ifstream in(kGenerated / "frames-index.json");
  nlohmann::json index = nlohmann::json::parse(in);
  // The index covers the frames of all four lists together, so a list that loads only in part
  // shows up here.
  EXPECT_EQ(cache.size(), index.size());

  const engine::SpriteFrame* piece = cache.getSpriteFrameByName("fruit_type_1.png");
  // Fatal, because the next lines dereference the pointer.
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->getOriginalSize().width, 80);
  EXPECT_EQ(piece->getOriginalSize().height, 80);
  const engine::SpriteFrame* button = cache.getSpriteFrameByName("biao_lan.png");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->getCapInsets().has_value()) << "stage buttons are nine-slice backgrounds";
}

TEST_F(EngineReadsAssets, BitmapFontsLoadWithEveryDigit) {
  for (const char* name : {"Fruit_shu_Font", "Font_theme_ex"}) {
    engine::BitmapFont* font = engine::BitmapFont::get(name);
    ASSERT_NE(font, nullptr) << name;
    EXPECT_GT(font->getLineHeight(), 0) << name;
    // All these characters are ASCII, so the cast to char in the message prints the character
    // itself.
    for (char32_t cp : std::u32string(U"0123456789+x/:%")) {
      const engine::BitmapFont::Glyph* g = font->glyph(cp);
      ASSERT_NE(g, nullptr) << name << " lacks " << static_cast<char>(cp);
      // A glyph with no advance would let the next one be drawn on top of it.
      EXPECT_GT(g->xadvance, 0);
    }
  }
}

}  // namespace
