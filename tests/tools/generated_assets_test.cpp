// Checks what the asset generators left in the build: every name the game
// asks for exists, the atlas and font lists agree with their images, and the
// generators fail loudly, naming the culprit, on bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/renderer.h"
#include "engine/texture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kGenerated = MEADRUN_GENERATED_ASSETS;
// The atlas tests loop over this list, so a name added here is checked for duplicate frames,
// geometry and edge rings alike.
const std::vector<std::string> kAtlases = {"fruit", "effect", "ui", "other1"};

// Throws when the file is missing or is not valid JSON. GoogleTest reports the exception as a
// failure of the running test.
json readJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return json::parse(in);
}

// A file that cannot be opened gives an empty string, which pngSize, jpegSize and the sound test
// turn down by their size checks.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Size {
  int w = 0, h = 0;
};

// Joins up to four bytes, highest first: 02 80 gives 0x0280, which is 640. The caller must make
// sure that at + bytes lies within the string. The cast to uint8_t keeps a byte above 0x7F from
// being sign-extended.
uint32_t bigEndian(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Width and height from the PNG header; {0, 0} when it is not a PNG.
Size pngSize(const fs::path& file) {
  std::string b = readBytes(file);
  // The 8-byte signature is followed by the header chunk's length and type, 4 bytes each. That
  // puts the width at 16 and the height at 20, and 24 bytes are enough for both.
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  return {static_cast<int>(bigEndian(b, 16, 4)), static_cast<int>(bigEndian(b, 20, 4))};
}

// Width and height from the first start-of-frame segment of a JPEG.
Size jpegSize(const fs::path& file) {
  std::string b = readBytes(file);
  if (b.size() < 4 || static_cast<uint8_t>(b[0]) != 0xFF || static_cast<uint8_t>(b[1]) != 0xD8) return {};
  // Skips the two bytes of the start-of-image marker checked above. From here on, at points to the
  // 0xFF of a segment.
  size_t at = 2;
  // The furthest byte read in a turn is at + 8, the low byte of the width, so this bound keeps all
  // reads inside the string.
  while (at + 9 < b.size()) {
    if (static_cast<uint8_t>(b[at]) != 0xFF) return {};
    uint8_t marker = static_cast<uint8_t>(b[at + 1]);
    uint32_t length = bigEndian(b, at + 2, 2);
    // C0 to C2 are the baseline, extended and progressive frame headers. After the marker and the
    // length, 2 bytes each, comes one byte of precision, then the height at 5 and the width at 7.
    if (marker >= 0xC0 && marker <= 0xC2)
      return {static_cast<int>(bigEndian(b, at + 7, 2)), static_cast<int>(bigEndian(b, at + 5, 2))};
    // The length counts its own two bytes but not the marker. A segment of length 16 at offset 2
    // is therefore followed by the next one at 20.
    at += 2 + length;
  }
  // Reached when the data ends before a frame header. The caller sees a size of 0 by 0, as for a
  // file that is not a JPEG.
  return {};
}

struct Rect {
  int x, y, w, h;
  // Rectangles that only touch do not overlap: with one at x 0 and width 80 and another at x 80,
  // the test 80 < 80 fails.
  bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// Reads atlas frames and font glyphs alike, since both store x, y, w and h. A missing field throws
// instead of counting as 0.
Rect rectOf(const json& f) { return {f.at("x"), f.at("y"), f.at("w"), f.at("h")}; }

// Runs a command, returning its exit status and what it printed.
std::pair<int, std::string> run(const std::string& command) {
  std::string output;
  // The redirection brings stderr into the pipe too, because the tests look for the culprit's name
  // in the error messages.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  // A line longer than the buffer arrives in several pieces, which the loop joins by appending.
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), pipe)) output += buf.data();
  int status = pclose(pipe);
  // Only a normal exit has an exit code. A command ended by a signal is reported as -1, like a
  // pipe that could not be opened.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Returns an empty folder and deletes what an earlier call with the same name left there, so loops
// can reuse a name for each case. The environment variable, when set, replaces the system's
// temporary folder as the root.
fs::path scratchDir(const std::string& name) {
  const char* artifacts = std::getenv("MEADRUN_TEST_ARTIFACTS");
  fs::path dir = fs::path(artifacts ? artifacts : fs::temp_directory_path().string()) / "generated-assets-test" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The quotes keep a path with spaces together as one argument for the shell that popen starts.
std::string shellArg(const fs::path& p) { return "\"" + p.string() + "\""; }

}  // namespace

// Frame names the game's rules use by name.
TEST(GeneratedAssets, EveryFrameTheGameNamesIsInAnAtlas) {
  std::vector<std::string> names = {
      "PaopaoGem.png", "PaopaoJinbi.png", "PaopaoQipao.png", "biao_hong.png", "biao_hong_hui.png", "biao_hui.png",
      "biao_lan.png", "dayezi.png", "dj_jia1.png", "dj_jia5.png", "dj_jian.png", "dj_jian_hei.png", "dj_jinghua.png",
      "dj_jinghua_hei.png", "dj_mobang.png", "dj_suo.png", "dj_tuolaji.png", "dj_zhadan.png", "dj_zhanzi.png",
      "jinbi.png", "no_s.png", "yes_s.png", "shengyin_guan.png", "shengyin_kai.png", "yinyue_guan.png",
      "yinyue_kai.png", "shitou.png", "xinxin.png"};
  for (int k = 1; k <= 6; ++k) names.push_back("qiu0" + std::to_string(k) + ".png");
  for (int k = 1; k <= 5; ++k) names.push_back("shouzhi0" + std::to_string(k) + ".png");
  // Pieces: kinds, dirty kinds, their falling faces, the selected kinds, and the specials.
  for (int code = 1; code <= 30; ++code) names.push_back("fruit_type_" + std::to_string(code) + ".png");
  for (int code : {701, 702, 703, 704, 710, 712, 713, 714, 715, 801, 999})
    names.push_back("fruit_type_" + std::to_string(code) + ".png");

  // Maps each frame name to the atlas that holds it. It serves to find names used twice, to look
  // up the required names and to count the frames.
  std::map<std::string, std::string> owner;
  for (const std::string& atlas : kAtlases) {
    const json frames = readJson(kGenerated / (atlas + ".json")).at("frames");
    for (const auto& [name, frame] : frames.items()) {
      // The message runs only on failure, when the name is already in the map, so owner[name] does
      // not add an entry.
      EXPECT_FALSE(owner.count(name)) << name << " is in " << owner[name] << " and " << atlas;
      owner[name] = atlas;
    }
  }
  for (const std::string& name : names) EXPECT_TRUE(owner.count(name)) << "no atlas has " << name;
  // Every name is counted once in the map, so an index that lacks a frame or lists an extra one
  // gives a different size.
  EXPECT_EQ(readJson(kGenerated / "frames-index.json").size(), owner.size());
}

TEST(GeneratedAssets, AtlasListsMatchTheirImages) {
  for (const std::string& atlas : kAtlases) {
    SCOPED_TRACE(atlas);
    json list = readJson(kGenerated / (atlas + ".json"));
    fs::path image = kGenerated / list.at("image").get<std::string>();
    Size size = pngSize(image);
    // A size of 0 means the image could not be read as a PNG. The test stops here, since the
    // bounds checks below need a real size.
    ASSERT_GT(size.w, 0) << image << " is not a PNG";
    EXPECT_EQ(size.w, list["size"]["w"].get<int>());
    EXPECT_EQ(size.h, list["size"]["h"].get<int>());
    std::vector<std::pair<std::string, Rect>> rects;
    for (const auto& [name, frame] : list.at("frames").items()) {
      Rect r = rectOf(frame);
      // The length check rules out a name that is nothing but the extension.
      EXPECT_TRUE(name.size() > 4 && name.ends_with(".png")) << name;
      EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= size.w && r.y + r.h <= size.h)
          << name << " lies outside " << image;
      if (frame.contains("insets")) {
        const json& in = frame["insets"];
        // The insets must leave at least one pixel of middle to stretch: 4 and 4 on a frame 8 wide
        // would leave none.
        EXPECT_LT(in["l"].get<int>() + in["r"].get<int>(), r.w) << name;
        EXPECT_LT(in["t"].get<int>() + in["b"].get<int>(), r.h) << name;
      }
      // Compares the frame with those before it and adds it afterwards, so each pair is tested
      // once and no frame is tested against itself.
      for (const auto& [other, o] : rects) EXPECT_FALSE(r.overlaps(o)) << name << " overlaps " << other;
      rects.emplace_back(name, r);
    }
  }
}

// A window filters scaled frames and samples half a texel past a frame's
// edge; there each frame repeats its own edge, so a stretched frame (the
// dialogs' shade) keeps its colour out to its sides.
TEST(GeneratedAssets, EveryFrameRepeatsItsEdgeIntoTheRingAroundIt) {
  auto renderer = engine::Renderer::createSoftware(640, 1136);  // one design unit a pixel
  ASSERT_TRUE(renderer);
  int checked = 0;
  for (const std::string& atlas : kAtlases) {
    json list = readJson(kGenerated / (atlas + ".json"));
    auto texture = engine::Texture::createFromFile((kGenerated / list.at("image").get<std::string>()).string());
    ASSERT_TRUE(texture) << atlas;
    for (const auto& [name, frame] : list.at("frames").items()) {
      const Rect r = rectOf(frame);
      // The ring adds one texel on each side, so the frame and its ring must fit the target
      // together. Larger frames are skipped and not counted.
      if (r.w + 2 > 640 || r.h + 2 > 1136) continue;
      // The frame with its ring, texel for pixel from the target's top-left.
      renderer->clear({255, 0, 255, 255});
      // The source starts one texel above and left of the frame. The target's y runs up from the
      // bottom while readPixel counts from the top, so a frame 80 high is drawn at 1136 - 82 =
      // 1054 to touch the upper edge.
      renderer->drawTexture(*texture, engine::Rect(r.x - 1, r.y - 1, r.w + 2, r.h + 2),
                            engine::Rect(0, 1136 - (r.h + 2), r.w + 2, r.h + 2), engine::AffineTransform::identity(),
                            {255, 255, 255, 255});
      auto texel = [&](int i, int j) { return renderer->readPixel(i, j); };
      // Clamps a ring position to the nearest pixel of the frame, which lies at 1 to w and 1 to h.
      // For a frame 80 wide the corner (81, 0) is compared with (80, 1).
      auto edge = [&](int i, int j) { return texel(std::clamp(i, 1, r.w), std::clamp(j, 1, r.h)); };
      int wrong = 0;
      // The top and bottom rows include the four corners, so the side columns below run only from
      // 1 to h and count no texel twice.
      for (int i = 0; i <= r.w + 1; ++i) wrong += (texel(i, 0) != edge(i, 0)) + (texel(i, r.h + 1) != edge(i, r.h + 1));
      for (int j = 1; j <= r.h; ++j) wrong += (texel(0, j) != edge(0, j)) + (texel(r.w + 1, j) != edge(r.w + 1, j));
      EXPECT_EQ(wrong, 0) << atlas << " " << name;
      ++checked;
    }
  }
  // Keeps the test from passing when nearly all frames were skipped or the lists were almost
  // empty.
  EXPECT_GT(checked, 100);
}

TEST(GeneratedAssets, PieceFramesShareTheEightyUnitCell) {
  json fruit = readJson(kGenerated / "fruit.json").at("frames");
  // The board takes its cell size from piece 1; every piece that sits in a cell must match it.
  for (int code : {1, 6, 7, 12, 13, 24, 25, 30, 701, 702, 704, 710, 712, 715, 999}) {
    const json& f = fruit.at("fruit_type_" + std::to_string(code) + ".png");
    EXPECT_EQ(f["w"].get<int>(), 80) << code;
    EXPECT_EQ(f["h"].get<int>(), 80) << code;
  }
}

TEST(GeneratedAssets, BitmapFontsCoverTheDigitsAndSymbols) {
  for (const std::string font : {"Fruit_shu_Font", "Font_theme_ex"}) {
    SCOPED_TRACE(font);
    json doc = readJson(kGenerated / (font + ".json"));
    Size size = pngSize(kGenerated / doc.at("image").get<std::string>());
    ASSERT_GT(size.w, 0);
    int lineHeight = doc.at("lineHeight");
    EXPECT_GT(lineHeight, 0);
    EXPECT_GT(doc.at("base").get<int>(), 0);
    // The baseline has to lie within the line, at its lower edge at most.
    EXPECT_LE(doc.at("base").get<int>(), lineHeight);
    for (char ch : std::string("0123456789+x/:%-")) {  // "-" for the boss damage
      std::string key(1, ch);
      ASSERT_TRUE(doc["glyphs"].contains(key)) << "no glyph '" << key << "'";
      const json& g = doc["glyphs"][key];
      Rect r = rectOf(g);
      EXPECT_TRUE(r.w > 0 && r.x + r.w <= size.w && r.y + r.h <= size.h) << key;
      // Every glyph cell is as tall as the line, so glyphs set side by side need no vertical
      // offset of their own.
      EXPECT_EQ(r.h, lineHeight) << key;
      EXPECT_GT(g.at("xadvance").get<int>(), 0) << key;
      // An advance no larger than the cell makes neighbouring cells touch or overlap. A cell 30
      // wide with an advance of 34 would leave a gap of 4.
      EXPECT_LE(g.at("xadvance").get<int>(), r.w) << key << ": glyphs would drift apart";
    }
  }
}

TEST(GeneratedAssets, ImagesHaveTheirSizes) {
  struct Case {
    const char* name;
    Size size;
  };
  for (const Case& c : {Case{"gamestart.jpg", {640, 1136}}, Case{"bg_map.jpg", {640, 1136}},
                        Case{"bg_stage.jpg", {640, 1136}}}) {
    // A missing or unreadable file gives 0 by 0, which fails both comparisons below and names the
    // image.
    Size s = jpegSize(kGenerated / c.name);
    EXPECT_EQ(s.w, c.size.w) << c.name;
    EXPECT_EQ(s.h, c.size.h) << c.name;
  }
  // Whole-image twins of atlas frames, for sprites made from a file.
  json other = readJson(kGenerated / "other1.json").at("frames");
  // A sprite made from the file and one made from the atlas frame must come out the same size.
  for (const char* name : {"PaopaoGem.png", "PaopaoJinbi.png", "PaopaoQipao.png", "shouzhi01.png", "shouzhi05.png"}) {
    Size s = pngSize(kGenerated / name);
    EXPECT_EQ(s.w, other.at(name)["w"].get<int>()) << name;
    EXPECT_EQ(s.h, other.at(name)["h"].get<int>()) << name;
  }
}

TEST(GeneratedAssets, EverySoundIsAnMp3) {
  const std::vector<std::string> music = {"bg_menu", "bgm_game", "bgm_boss", "bgm_hero", "gameover", "LevelWin",
                                          "sfx_fail"};
  const std::vector<std::string> effects = {
      "ef_apple_three", "ef_orange_three", "ef_grape_three", "ef_strawberry_three", "ef_lemon_three",
      "ef_blueberry_three", "ef_fruitone_four", "ef_fruittwo_four", "ef_evoluation_butterfly",
      "ef_evoluation_cocoon", "ef_fruit_cleanone", "ef_fruit_cleantwo", "ef_fruit_dirty", "ef_ice_broken",
      "ef_eradicate", "ef_cart", "ef_magic_one", "ef_magic_two", "ef_cross", "ef_flower_grow", "ef_fruit_addition",
      "ef_blueberry_fly", "ef_blueberrybox_grow", "ef_fruit_exchange", "ef_bomb_broken", "ef_fonteffect_great",
      "ef_fonteffect_cool", "ef_fonteffect_good", "ef_fonteffect_prefect", "ef_pigeat_orange", "ef_boss_1",
      "ef_boss_2", "ef_boss_attacked", "ef_herofly_1", "ef_herofly_2", "ef_button", "ef_scroll", "ef_achieve_star",
      "showpaopaoms", "paopaopo"};
  // Guards the list itself: 38 names that start with ef_ and the two others. A name dropped from
  // it by mistake would otherwise go unchecked.
  ASSERT_EQ(effects.size(), 38u + 2u);
  for (const auto* list : {&music, &effects})
    for (const std::string& name : *list) {
      fs::path file = kGenerated / (name + ".mp3");
      std::string b = readBytes(file);
      // Fatal, because the next check reads the first two bytes and a missing file gives an empty
      // string.
      ASSERT_GT(b.size(), 1000u) << file << " is missing or nearly empty";
      // An MPEG audio frame starts with eleven set bits.
      bool sync = static_cast<uint8_t>(b[0]) == 0xFF && (static_cast<uint8_t>(b[1]) & 0xE0) == 0xE0;
      // A file may also open with an ID3 tag, in which case the first audio frame comes later.
      EXPECT_TRUE(sync || b.compare(0, 3, "ID3") == 0) << file << " is not MP3";
    }
  // Music loops long enough not to grate; effects short.
  EXPECT_GT(fs::file_size(kGenerated / "bg_menu.mp3"), fs::file_size(kGenerated / "ef_button.mp3") * 20);
}

// Runs the generator programs themselves with good and bad input, using the paths the build left
// in generators.json.
class Generators : public ::testing::Test {
 protected:
  void SetUp() override { tools_ = readJson(kGenerated / "generators.json"); }
  // A leak report at exit would turn a good run's status into a failure, so leak detection is
  // switched off for the command. The setting goes in front of the program, where the shell passes
  // it on as an environment variable.
  std::string tool(const char* name) { return "ASAN_OPTIONS=detect_leaks=0 " + shellArg(tools_.at(name).get<std::string>()); }
  std::string font(const char* file) { return (fs::path(tools_.at("noto").get<std::string>()) / file).string(); }
  // Starts with a space so that it can be appended directly to a command line.
  std::string artFonts() {
    return " --font emoji=" + shellArg(font("NotoColorEmoji.ttf")) + " --font bold=" + shellArg(font("NotoSans-Bold.ttf")) +
           " --font regular=" + shellArg(font("NotoSans-Regular.ttf")) +
           " --font display=" + shellArg(font("NotoSansDisplay-Bold.ttf"));
  }
  // Holds the programs by name, along with the recipe paths under "art" and "sounds" and the font
  // folder under "noto".
  json tools_;
};

TEST_F(Generators, ArtIsReproducible) {
  fs::path out = scratchDir("again");
  auto [status, output] = run(tool("artgen") + " --art " + shellArg(tools_.at("art").get<std::string>()) + " --out " +
                              shellArg(out) + artFonts());
  ASSERT_EQ(status, 0) << output;
  // The new files must equal the build's byte for byte, so a time stamp or an unseeded random
  // value in the output would show. Comparing inside EXPECT_TRUE keeps whole binary files out of
  // the failure message.
  for (const char* file : {"fruit.png", "fruit.json", "ui.png", "other1.json", "gamestart.jpg", "Font_theme_ex.json"})
    EXPECT_TRUE(readBytes(out / file) == readBytes(kGenerated / file)) << file << " differs between two runs";
}

TEST_F(Generators, MissingFontIsNamed) {
  fs::path out = scratchDir("nofont");
  auto [status, output] = run(tool("artgen") + " --art " + shellArg(tools_.at("art").get<std::string>()) + " --out " +
                              shellArg(out) + " --font emoji=/nonexistent/NoSuchEmoji.ttf");
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("/nonexistent/NoSuchEmoji.ttf"), std::string::npos) << output;
  // The generator has to give up before it writes an atlas, so that a failed run leaves no image
  // that looks finished.
  EXPECT_FALSE(fs::exists(out / "fruit.png"));
}

TEST_F(Generators, BadArtRecipesAreNamed) {
  struct Case {
    const char* what;
    const char* frames;  // the fruit atlas; the others stay empty
    // The part of the output that identifies the culprit: a frame, a value, a file or a code
    // point, whichever helps to find the mistake.
    const char* expected;
  };
  const Case cases[] = {
      {"unknown op", R"({"frames": [{"name": "a.png", "size": [8, 8], "layers": [{"op": "blob"}]}]})", "a.png"},
      {"bad colour", R"({"frames": [{"name": "b.png", "size": [8, 8], "layers": [{"op": "circle", "cx": 4, "cy": 4, "r": 3, "fill": "red"}]}]})", "red"},
      {"missing template", R"({"frames": [{"name": "c.png", "size": [8, 8], "template": "nope"}]})", "nope"},
      {"copy of a later frame", R"({"frames": [{"name": "d.png", "size": [8, 8], "layers": [{"op": "frame", "name": "e.png"}]}]})", "e.png"},
      {"duplicate name", R"({"frames": [{"name": "f.png", "size": [8, 8]}, {"name": "f.png", "size": [8, 8]}]})", "f.png"},
      {"broken JSON", R"({"frames": [)", "atlas-fruit.json"},
      {"insets with no middle", R"({"frames": [{"name": "i.png", "size": [8, 8], "insets": [4, 1, 4, 1]}]})", "i.png"},
      {"absurd size", R"({"frames": [{"name": "h.png", "size": [0, 100000]}]})", "h.png"},
      {"character the emoji font lacks", R"({"frames": [{"name": "g.png", "size": [8, 8], "layers": [{"op": "emoji", "text": "字", "cx": 4, "cy": 4, "h": 8}]}]})", "U+5B57"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied for each case, so no recipe of the case before can cause the error.
    fs::path art = scratchDir("art");
    std::ofstream(art / "templates.json") << "{}";
    // The unnamed stream is closed at the end of the statement, so the content is on disk before
    // the generator starts.
    std::ofstream(art / "atlas-fruit.json") << c.frames;
    // The other inputs are valid but empty, which leaves the fruit atlas as the only possible
    // cause of the failure.
    for (const char* atlas : {"effect", "ui", "other1"}) std::ofstream(art / ("atlas-" + std::string(atlas) + ".json")) << R"({"frames": []})";
    std::ofstream(art / "images.json") << R"({"images": []})";
    std::ofstream(art / "fonts.json") << R"({"fonts": []})";
    auto [status, output] = run(tool("artgen") + " --art " + shellArg(art) + " --out " + shellArg(scratchDir("out")) + artFonts());
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find(c.expected), std::string::npos) << output;
  }
}

TEST_F(Generators, SoundsAreReproducibleAndBadRecipesNamed) {
  // Two separate folders, so the second run cannot overwrite the files it is to be compared with.
  fs::path a = scratchDir("sound-a"), b = scratchDir("sound-b");
  std::string recipes = shellArg(tools_.at("sounds").get<std::string>());
  // Fatal, because without a successful run there would be nothing to compare.
  ASSERT_EQ(run(tool("soundgen") + " --recipes " + recipes + " --out " + shellArg(a)).first, 0);
  ASSERT_EQ(run(tool("soundgen") + " --recipes " + recipes + " --out " + shellArg(b)).first, 0);
  for (const char* name : {"bg_menu.wav", "ef_bomb_broken.wav", "paopaopo.wav"})
    EXPECT_TRUE(readBytes(a / name) == readBytes(b / name)) << name;

  struct Case {
    const char* what;
    const char* sounds;
    const char* expected;
  };
  // Each recipe has a single fault. Where the fault is a missing or out-of-range value, the
  // sound's own name is expected in the message, and the unknown instrument is expected by its own
  // name.
  const Case cases[] = {
      {"bad note", R"({"sounds": [{"name": "s1", "voices": [{"inst": "sine", "note": "H9"}]}]})", "s1"},
      {"unknown instrument", R"({"sounds": [{"name": "s2", "voices": [{"inst": "kazoo"}]}]})", "kazoo"},
      {"nothing to play", R"({"sounds": [{"name": "s3"}]})", "s3"},
      {"runaway length", R"({"sounds": [{"name": "s5", "voices": [{"inst": "sine", "at": 1e9}]}]})", "s5"},
      {"unknown chord", R"({"sounds": [{"name": "s4", "music": true, "bpm": 100, "chords": ["Q"], "tracks": [{"role": "arp", "pattern": "0"}]}]})", "s4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path dir = scratchDir("sound-bad");
    std::ofstream(dir / "sounds.json") << c.sounds;
    // Recipe and output share one folder, which is emptied before each case.
    auto [status, output] = run(tool("soundgen") + " --recipes " + shellArg(dir / "sounds.json") + " --out " + shellArg(dir));
    EXPECT_NE(status, 0);
    // A failing status is not enough: the message must also lead to the faulty recipe. The whole
    // output is printed when it does not.
    EXPECT_NE(output.find(c.expected), std::string::npos) << output;
  }
}
