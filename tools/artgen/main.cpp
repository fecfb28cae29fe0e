// artgen: draws the game's atlases, images and bitmap fonts from the recipes
// under assets/art/.
//
//   artgen --art <recipe dir> --out <dir> --font emoji=<ttf> --font bold=<ttf> ...
//
// Recipes: templates.json, atlas-<name>.json for each atlas, images.json, fonts.json.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "packer.h"
#include "recipe.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace artgen;

namespace {

// The atlases, in the order the game loads them.
const std::vector<std::string> kAtlases = {"fruit", "effect", "ui", "other1"};
// Two pixels between frames: each frame repeats its edge into the first.
constexpr int kPadding = 2;

// An unreadable file and a syntax error give separate messages, both naming the file, since the
// parser's own text does not know it.
json readJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

void writeText(const fs::path& file, const std::string& text) {
  // Binary mode keeps the line ends the same on every platform.
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writeImage(const Canvas& canvas, const fs::path& file) {
  // The surface only borrows these bytes, so the vector has to stay alive until the image is
  // saved.
  std::vector<uint8_t> bytes = canvas.toRGBA8();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), canvas.width(), canvas.height(), 32,
                                                      canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error("cannot make a surface for " + file.string() + ": " + SDL_GetError());
  // The extension picks the format: ".jpg" is saved at quality 90, and anything else as PNG.
  int rc = file.extension() == ".jpg" ? IMG_SaveJPG(s, file.string().c_str(), 90)
                                      : IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

// A recipe file and its extra parts "<base>-<part>.json" (in name order),
// whose `key` lists are appended: screens add their pictures in files of
// their own.
json readWithParts(const fs::path& dir, const std::string& base, const std::string& key) {
  json doc = readJson(dir / (base + ".json"));
  std::vector<fs::path> parts;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The 6 counts the dash and ".json", so a part needs at least one character of its own:
    // "images-a.json" is taken and "images-.json" is not.
    if (name.size() > base.size() + 6 && name.rfind(base + "-", 0) == 0 && entry.path().extension() == ".json")
      parts.push_back(entry.path());
  }
  // Directory order is unspecified; sorting keeps the frame order the same from run to run.
  std::sort(parts.begin(), parts.end());
  for (const fs::path& part : parts) {
    const json extra = readJson(part);
    for (const json& item : extra.at(key)) doc.at(key).push_back(item);
  }
  return doc;
}

// Doubles from 1024 until the widest frame fits with padding on both sides. A 1500-pixel frame
// needs 1504 and gets 2048.
int sheetWidthFor(const std::vector<PackItem>& items) {
  int widest = 0;
  for (const PackItem& it : items) widest = std::max(widest, it.w + 2 * kPadding);
  int w = 1024;
  while (w < widest) w *= 2;
  return w;
}

// Draws each frame, packs the sizes, then copies the pictures to their places and writes the sheet
// with its frame table. The index is shared by all atlases, which is how a name used twice is
// caught, even across two of them.
void buildAtlas(RecipeBook& book, const std::string& atlas, const json& recipe, const fs::path& out,
                json& index) {
  std::vector<PackItem> items;
  std::map<std::string, json> insets;
  for (const json& spec : recipe.at("frames")) {
    const Canvas& c = book.draw(spec);
    std::string name = spec["name"].get<std::string>();
    if (index.contains(name)) throw std::runtime_error("frame " + name + " is in two atlases");
    index[name] = atlas;
    items.push_back({name, c.width(), c.height()});
    if (spec.contains("insets")) {
      const json& in = spec["insets"];
      // Opposite insets must leave at least one pixel between them: on a frame 20 wide, 10 and 9
      // pass but 10 and 10 do not.
      if (!in.is_array() || in.size() != 4 || !in[0].is_number() || in[0].get<int>() + in[2].get<int>() >= c.width() ||
          in[1].get<int>() + in[3].get<int>() >= c.height())
        throw std::runtime_error(name + ": insets must be [l, t, r, b] and leave a middle");
      insets[name] = in;
    }
  }
  int width = sheetWidthFor(items);
  // pack fills in the x and y of the items and returns the sheet height, so it must run before the
  // canvas is made.
  int height = pack(items, width, kPadding);
  Canvas sheet(width, height);
  json frames = json::object();
  for (const PackItem& it : items) {
    // Looks the picture up by name, relying on book.draw above having kept it under that name.
    sheet.drawOver(*book.find(it.name), it.x, it.y);
    // A window filters a scaled frame and reaches half a texel past its
    // edge: there it must find the frame's own edge, not the empty padding,
    // or a stretched frame fades out towards its sides.
    sheet.extrudeEdges(it.x, it.y, it.w, it.h);
    // The table gives the frame's own rectangle; the repeated edge pixels lie outside it.
    json f = {{"x", it.x}, {"y", it.y}, {"w", it.w}, {"h", it.h}};
    if (auto i = insets.find(it.name); i != insets.end())
      f["insets"] = {{"l", i->second[0]}, {"t", i->second[1]}, {"r", i->second[2]}, {"b", i->second[3]}};
    frames[it.name] = f;
  }
  writeImage(sheet, out / (atlas + ".png"));
  json list = {{"image", atlas + ".png"}, {"size", {{"w", width}, {"h", height}}}, {"frames", frames}};
  writeText(out / (atlas + ".json"), list.dump(1) + "\n");
}

void buildImages(RecipeBook& book, const json& recipe, const fs::path& out) {
  for (const json& spec : recipe.at("images")) {
    std::string name = spec.at("name").get<std::string>();
    Canvas c;
    // Copying needs the picture to be drawn already, which is why main builds the atlases before
    // the images.
    if (spec.contains("copy")) {
      // A whole-image twin of an atlas frame, for sprites made from a file.
      const Canvas* src = book.find(spec["copy"].get<std::string>());
      if (!src) throw std::runtime_error(name + ": no picture " + spec["copy"].get<std::string>());
      c = *src;
    } else {
      c = book.draw(spec);
    }
    // JPEG has no alpha channel, so transparent parts are first filled with the recipe's
    // background, or white.
    if (fs::path(name).extension() == ".jpg") c.flatten(parseColor(spec.value("background", std::string("#ffffff"))));
    writeImage(c, out / name);
  }
}

// Draws each character as its own text layer, packs them in cells of one common height and writes
// the sheet with its metrics. An empty character list is refused, since the base below is taken
// from the first glyph.
void buildFont(RecipeBook& book, FontSource& fonts, const json& spec, const fs::path& out) {
  std::string name = spec.at("name").get<std::string>();
  std::string chars = spec.at("chars").get<std::string>();
  int tracking = spec.value("tracking", 0);
  const json style = spec.at("style");
  const std::string role = style.value("font", std::string("bold"));
  const int size = style.at("size").get<int>();
  const int outline = style.contains("outline") ? style["outline"].value("width", 2) : 0;
  struct Glyph {
    std::string ch;
    Canvas image;
    int pad;      // room around the glyph body for outline and shadow
    int advance;
  };
  std::vector<Glyph> glyphs;
  int lineHeight = 0;
  for (char ch : chars) {  // ASCII only
    json layer = style;
    std::string s(1, ch);
    layer["text"] = s;
    Canvas g = book.textLayer(layer, 0);
    int body = fonts.advance(role, s, size);
    // The image is wider than the character by equal room on both sides. With an image 32 wide, a
    // body of 20 and an outline of 4, the pad is 6, the advance is 24 plus tracking and the x
    // offset is 4 - 6 = -2.
    int glyphPad = (g.width() - body) / 2;
    lineHeight = std::max(lineHeight, g.height());
    glyphs.push_back({s, std::move(g), glyphPad, body + outline + tracking});
  }
  if (glyphs.empty()) throw std::runtime_error(name + ": no characters");
  std::vector<PackItem> items;
  // A space takes no width on the sheet and is not drawn, yet it keeps its table entry because its
  // advance is still needed.
  for (const Glyph& g : glyphs) items.push_back({g.ch, g.ch == " " ? 0 : g.image.width(), lineHeight});
  int width = 512;
  int height = pack(items, width, kPadding);
  Canvas sheet(width, height);
  json table = json::object();
  // Glyphs and items are paired by index, so this depends on pack leaving the items in their
  // order.
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    const PackItem& it = items[i];
    // Lower images are centred in the common height: 56 in a line of 60 starts 2 pixels down.
    if (it.w > 0) sheet.drawOver(g.image, it.x, it.y + (lineHeight - g.image.height()) / 2);
    // The image starts left of the pen by its padding less half the outline,
    // so neighbouring outlines just touch.
    table[g.ch] = {{"x", it.x}, {"y", it.y}, {"w", it.w}, {"h", it.h}, {"xoffset", outline - g.pad}, {"yoffset", 0},
                   {"xadvance", g.advance}};
  }
  writeImage(sheet, out / (name + ".png"));
  // The base is measured on the first glyph: with a line of 60, an image of 56, a pad of 6 and an
  // ascent of 40 it is 2 + 6 + 40 = 48.
  json doc = {{"image", name + ".png"}, {"lineHeight", lineHeight}, {"base", (lineHeight - glyphs.front().image.height()) / 2 + glyphs.front().pad + fonts.ascent(role, size)},
              {"glyphs", table}};
  writeText(out / (name + ".json"), doc.dump(1) + "\n");
}

struct Options {
  fs::path art, out;
  std::map<std::string, std::string> fonts;
};

// Options come in pairs of name and value, and a repeated one replaces the earlier. A font value
// is split at its first "=", so the path may contain more of them. Only the emoji role is demanded
// here; another missing role fails when a recipe first asks for it.
Options parseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
    std::string v = argv[++i];
    if (a == "--art") o.art = v;
    else if (a == "--out") o.out = v;
    else if (a == "--font" && v.find('=') != std::string::npos) o.fonts[v.substr(0, v.find('='))] = v.substr(v.find('=') + 1);
    else throw std::runtime_error("unknown argument " + a);
  }
  if (o.art.empty() || o.out.empty() || !o.fonts.count("emoji"))
    throw std::runtime_error("usage: artgen --art <dir> --out <dir> --font emoji=<file> --font bold=<file> ...");
  return o;
}

}  // namespace

// The fonts are created before the book that uses them and so are destroyed after it. Atlases come
// before images so that copies can find their frames, and the index is written once all atlases
// have added to it. An exception ends the run with status 1, leaving files already written in
// place.
int main(int argc, char** argv) {
  try {
    Options opt = parseArgs(argc, argv);
    fs::create_directories(opt.out);
    FontSource fonts(opt.fonts);
    RecipeBook book(fonts);
    book.addTemplates(readJson(opt.art / "templates.json"));
    json index = json::object();
    for (const std::string& atlas : kAtlases)
      buildAtlas(book, atlas, readWithParts(opt.art, "atlas-" + atlas, "frames"), opt.out, index);
    writeText(opt.out / "frames-index.json", index.dump(1) + "\n");
    buildImages(book, readWithParts(opt.art, "images", "images"), opt.out);
    const json fontRecipes = readJson(opt.art / "fonts.json");
    for (const json& font : fontRecipes.at("fonts")) buildFont(book, fonts, font, opt.out);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "artgen: " << e.what() << "\n";
    return 1;
  }
}
