/*
 * Loads bitmap fonts from a JSON glyph list with its image, and lays out and draws text with them.
 * BitmapFont::get() caches fonts by base name. A label decodes and measures its text when the text
 * or font changes, and drawing then walks the stored code points. Measuring, drawing and the drawn
 * box share the same line splitting and glyph lookup, so they agree on where glyphs lie.
 */
#include "engine/bitmap_label.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/file_utils.h"
#include "engine/fonts.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

namespace engine {
namespace {

std::unordered_map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::unordered_map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

// Extensions are stripped so that "menu", "menu.fnt" and "menu.json" share one cache entry. A name
// that is only an extension stays as it is.
std::string baseFontName(std::string name) {
    for (const char* ext : {".fnt", ".json"}) {
        const std::string e = ext;
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
            name.resize(name.size() - e.size());
    }
    return name;
}

// The glyph a character of a line shows: a carriage return shows and takes nothing.
const BitmapFont::Glyph* glyphInLine(const BitmapFont& font, char32_t cp) {
    return cp == U'\r' ? nullptr : font.glyph(cp);
}

float lineWidth(const BitmapFont& font, std::u32string_view line) {
    float w = 0;
    for (char32_t cp : line)
        if (const auto* g = glyphInLine(font, cp)) w += g->xadvance;
    return w;
}

// Calls `fn` with each line of the decoded text where it lies: a label is
// measured at every change of its text and drawn at every frame, so its
// lines are not copied out.
template <class Fn>
void forEachLine(std::u32string_view text, Fn&& fn) {
    // Text with n newlines gives n + 1 lines, empty ones included: "a\n\nb" gives "a", "" and "b",
    // and an empty text gives one empty line. The views point into the text and must not outlive
    // it.
    for (;;) {
        const std::size_t end = text.find(U'\n');
        fn(text.substr(0, end));
        if (end == std::u32string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

BitmapFont* BitmapFont::get(const std::string& fontName) {
    const std::string name = baseFontName(fontName);
    auto& cache = fontCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    // Failures are logged once per name but not cached, so a later call tries the files again.
    static std::set<std::string> reported;
    auto fail = [&](const std::string& why) -> BitmapFont* {
        if (reported.insert(name).second) logf("bitmap font %s: %s", name.c_str(), why.c_str());
        return nullptr;
    };
    FileUtils& files = FileUtils::getInstance();
    const std::string listFile = name + ".json";
    const std::string listPath = files.fullPathForFilename(listFile);
    auto text = listPath.empty() ? std::nullopt : files.getStringFromFile(listPath);
    if (!text) return fail("glyph list not found: " + listFile);
    RefPtr<BitmapFont> font(new BitmapFont());
    try {
        const auto doc = nlohmann::json::parse(*text);
        // The image name is taken relative to the folder of the glyph list.
        const std::string image =
            (std::filesystem::path(listPath).parent_path() / doc.at("image").get<std::string>()).string();
        font->texture_ = TextureCache::getInstance().addImageFile(image);
        if (!font->texture_) return fail("image missing or broken: " + image);
        font->lineHeight_ = doc.at("lineHeight").get<float>();
        for (const auto& [key, g] : doc.at("glyphs").items()) {
            const std::u32string cps = decodeUtf8(key);
            // The throw lands in the catch below, so one bad key rejects the whole font.
            if (cps.size() != 1) throw std::runtime_error("glyph key \"" + key + "\" is not one character");
            Glyph glyph;
            glyph.rect = Rect(g.at("x").get<float>(), g.at("y").get<float>(), g.at("w").get<float>(),
                              g.at("h").get<float>());
            glyph.xoffset = g.value("xoffset", 0.f);
            glyph.yoffset = g.value("yoffset", 0.f);
            // Without an advance of its own, a glyph moves the pen by its width.
            glyph.xadvance = g.value("xadvance", glyph.rect.size.width);
            font->glyphs_[cps[0]] = glyph;
        }
    } catch (const std::exception& e) {
        return fail(std::string("glyph list ") + listPath + " is broken: " + e.what());
    }
    BitmapFont* raw = font.get();
    // Cached only once fully read, so a half-loaded font is never handed out. The cache's
    // reference keeps the returned raw pointer valid.
    cache.emplace(name, std::move(font));
    return raw;
}

// Gives up the cache's references; a raw pointer from get() then stays valid only if something
// else holds the font.
void BitmapFont::purgeCache() { fontCache().clear(); }

const BitmapFont::Glyph* BitmapFont::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

BitmapLabel::BitmapLabel() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<BitmapLabel> BitmapLabel::create(const std::string& text, const std::string& fontName) {
    RefPtr<BitmapLabel> l(new BitmapLabel());
    // Set directly, so the measuring inside setFontName() already sees the text and runs just
    // once.
    l->text_ = text;
    l->setFontName(fontName);
    return l;
}

void BitmapLabel::setFontName(const std::string& fontName) {
    fontName_ = baseFontName(fontName);
    // No name yet (a layout sets it after creating the node): nothing to look up.
    font_ = fontName_.empty() ? nullptr : BitmapFont::get(fontName_);
    measure();
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    measure();
}

void BitmapLabel::measure() {
    // Decoded once per text: every frame's draw walks it.
    codepoints_ = decodeUtf8(text_);
    // The text stays stored and decoded, so setting a working font later gives the label its size.
    if (!font_) {
        setContentSize({});
        return;
    }
    float width = 0;
    std::size_t lines = 0;
    forEachLine(codepoints_, [&](std::u32string_view line) {
        width = std::max(width, lineWidth(*font_, line));
        ++lines;
    });
    // An empty text still counts as one line above, so its height is set to 0 here. With a line
    // height of 20, "a\n" is 40 high.
    setContentSize({width, text_.empty() ? 0.f : font_->getLineHeight() * static_cast<float>(lines)});
}

// Passes on each visible glyph with its rectangle in the label's space, where y runs up: the first
// line hangs from the content height and each next one a line height lower.
template <class Fn>
void BitmapLabel::forEachGlyphPicture(Fn&& fn) const {
    if (!font_ || text_.empty()) return;
    const Size size = getContentSize();
    const float lineHeight = font_->getLineHeight();
    float top = size.height;
    forEachLine(codepoints_, [&](std::u32string_view line) {
        const float w = lineWidth(*font_, line);
        // Lines are aligned within the widest one: at size 100, a line of 60 starts at 0 for left,
        // 40 for right and 20 for centre.
        float x = align_ == TextHAlignment::Left ? 0 : align_ == TextHAlignment::Right ? size.width - w : (size.width - w) / 2;
        for (char32_t cp : line) {
            const auto* g = glyphInLine(*font_, cp);
            // A character without a glyph takes no room, just as in lineWidth(); if the two
            // differed, alignment would be off.
            if (!g) continue;
            // A glyph without area is not drawn but still moves the pen. yoffset runs down from
            // the line's top: top 40, yoffset 3 and height 10 put the bottom edge at 27.
            if (g->rect.size.width > 0 && g->rect.size.height > 0)
                fn(*g, Rect(x + g->xoffset, top - g->yoffset - g->rect.size.height, g->rect.size.width,
                            g->rect.size.height));
            x += g->xadvance;
        }
        top -= lineHeight;
    });
}

void BitmapLabel::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!font_) return;
    const Color4B color = drawColor(*this, opacity);
    std::size_t drawn = 0;
    forEachGlyphPicture([&](const BitmapFont::Glyph& g, const Rect& where) {
        // The n-th drawn glyph uses slot n in every draw; slots are added as needed and kept when
        // the text gets shorter.
        if (drawn == signedGlyphs_.size()) signedGlyphs_.emplace_back();
        renderer.drawTexture(*font_->getTexture(), g.rect, where, transform, color, BlendMode::Alpha,
                             &signedGlyphs_[drawn++]);
    });
}

Rect BitmapLabel::getDrawnBox() const {
    // Optional, because a union begun from an empty rectangle would always stretch to the origin.
    // When no glyph is visible, the result is an empty rectangle.
    std::optional<Rect> box;
    forEachGlyphPicture([&](const BitmapFont::Glyph&, const Rect& where) {
        if (!box) {
            box = where;
            return;
        }
        const float minX = std::min(box->getMinX(), where.getMinX()), minY = std::min(box->getMinY(), where.getMinY());
        const float maxX = std::max(box->getMaxX(), where.getMaxX()), maxY = std::max(box->getMaxY(), where.getMaxY());
        box = Rect(minX, minY, maxX - minX, maxY - minY);
    });
    return box.value_or(Rect{});
}

}  // namespace engine
