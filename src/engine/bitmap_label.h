#pragma once
// A label drawn from a bitmap font: a PNG of glyphs and our JSON glyph list
// ("<FontName>.json", see the asset formats note). Characters the font
// lacks are skipped; a missing font logs its file and draws nothing.

#include <map>
#include <string>
#include <vector>

#include "engine/label_protocol.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/signed_copy.h"
#include "engine/texture.h"

namespace engine {

class BitmapFont : public Ref {
public:
    struct Glyph {
        Rect rect;  // texture pixels, top-left origin
        float xoffset = 0, yoffset = 0, xadvance = 0;
    };
    // Cached by name; null (logged, naming the file) when missing or broken.
    static BitmapFont* get(const std::string& fontName);
    static void purgeCache();

    const Glyph* glyph(char32_t cp) const;
    float getLineHeight() const { return lineHeight_; }
    Texture* getTexture() const { return texture_.get(); }

private:
    BitmapFont() = default;
    RefPtr<Texture> texture_;
    float lineHeight_ = 0;
    std::map<char32_t, Glyph> glyphs_;
};

class BitmapLabel : public Node, public LabelProtocol {
public:
    // `fontName` without extension ("Fruit_shu_Font"); a trailing ".fnt" or ".json" is ignored.
    static RefPtr<BitmapLabel> create(const std::string& text, const std::string& fontName);
    const char* getTypeName() const override { return "BitmapLabel"; }

    void setString(const std::string& text) override;
    const std::string& getString() const override { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setHorizontalAlignment(TextHAlignment a) { align_ = a; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
    // Where the glyph pictures land, in node space. Wider than the content
    // size, which counts only the advances: a glyph's outline reaches past
    // them. Empty for no text.
    Rect getDrawnBox() const;

protected:
    BitmapLabel();

private:
    void measure();
    // Calls fn(glyph, where) for each glyph with a picture, `where` in node space.
    template <class Fn>
    void forEachGlyphPicture(Fn&& fn) const;
    std::string text_, fontName_;
    std::u32string codepoints_;  // text_ decoded
    RefPtr<BitmapFont> font_;
    TextHAlignment align_ = TextHAlignment::Center;
    std::vector<SignedCopy> signedGlyphs_;  // by the glyph's place among those drawn
};

}  // namespace engine
