/*
 * Lays text out in lines and runs of one font face, and renders it to a single texture. Setters
 * that can change the size measure at once, so the content size is right straight away, while the
 * pixels wait for the next draw, which renders if dirty_ is set. Both passes go through
 * layoutText, so measuring and drawing agree. Glyphs are rendered white and the colour is applied
 * when the texture is drawn; the outline colour is part of the texture.
 */
#include "engine/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/fonts.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/ttf_fonts.h"

namespace engine {
namespace {

// `face` points into the static face table, so it outlives the run. `width` stays 0 until the run
// is measured.
struct Run {
    const FontFace* face;
    std::string utf8;
    int width = 0;
};

struct Line {
    std::vector<Run> runs;
    int width = 0;
};

// Splits one line into runs of characters drawn by the same face;
// characters no face has are dropped.
std::vector<Run> splitRuns(const std::u32string& line) {
    std::vector<Run> runs;
    for (char32_t cp : line) {
        const FontFace* face = fontFaceFor(cp);
        if (!face) continue;
        // Spaces and punctuation join the run before them.
        const bool neutral = cp == U' ' || cp == U'\t';
        // Faces are compared by address, which works because fontFaceFor returns pointers into one
        // table. "Hi 안" gives a Latin run "Hi " and a Hangul run; a space starts a run only at the
        // beginning of a line.
        if (runs.empty() || (!neutral && !(runs.back().face == face)))
            runs.push_back({face, {}, 0});
        runs.back().utf8 += encodeUtf8(std::u32string_view(&cp, 1));
    }
    return runs;
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    RefPtr<Label> l(new Label());
    l->fontName_ = fontName;
    l->fontSize_ = fontSize > 0 ? fontSize : 24;
    l->setString(text);
    return l;
}

void Label::setString(const std::string& text) {
    // Unchanged text is skipped only while the rendered image is current.
    if (text == text_ && !dirty_) return;
    text_ = text;
    dirty_ = true;
    layoutText(false);
}

void Label::setFontSize(float size) {
    if (size <= 0 || size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
    layoutText(false);
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == align_) return;
    align_ = a;
    // No new measuring is needed: alignment moves lines within the box but does not change its
    // size.
    dirty_ = true;
}

void Label::setOutline(int width, Color3B color) {
    // Clamping comes before the comparison, so asking again for a width over the limit counts as
    // no change.
    width = std::clamp(width, 0, kMaxOutlineWidth);
    if (width == outlineWidth_ && color == outlineColor_) return;
    outlineWidth_ = width;
    outlineColor_ = color;
    dirty_ = true;
    layoutText(false);
}

void Label::layoutText(bool render) {
    // The fonts open at whole sizes, so the size is rounded and kept at 1 or more.
    const int pt = std::max(1, static_cast<int>(std::lround(fontSize_)));
    std::vector<Line> lines;
    int lineHeight = 0, ascent = 0;
    {
        // The first face sets the starting height, so a line without any drawable character still
        // takes up space.
        const FontFace& latin = fontChain().front();
        if (TTF_Font* f = ttf::open(latin, pt)) {
            lineHeight = TTF_FontLineSkip(f);
            ascent = TTF_FontAscent(f);
        }
    }
    const std::u32string all = decodeUtf8(text_);
    std::u32string current;
    auto finishLine = [&] {
        Line line;
        line.runs = splitRuns(current);
        for (Run& r : line.runs) {
            TTF_Font* f = ttf::open(*r.face, pt);
            int w = 0, h = 0;
            if (f && TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h) == 0) {
                r.width = w;
                // The maxima run over the whole text, so one tall face spaces all lines alike.
                lineHeight = std::max(lineHeight, TTF_FontLineSkip(f));
                ascent = std::max(ascent, TTF_FontAscent(f));
            }
            line.width += r.width;
        }
        lines.push_back(std::move(line));
        current.clear();
    };
    for (char32_t cp : all) {
        if (cp == U'\n') finishLine();
        else if (cp != U'\r') current.push_back(cp);
    }
    // The last line has no newline to close it. So "a\n" makes two lines, and empty text makes one
    // empty line.
    finishLine();
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    const int ring = outlineWidth_;
    // The ring needs room on both sides: two lines of 30 with a ring of 2 make 64.
    const int height = lineHeight * static_cast<int>(lines.size()) + 2 * ring;
    width += 2 * ring;
    setContentSize({static_cast<float>(width), static_cast<float>(text_.empty() ? 0 : height)});
    if (!render) return;

    // Cleared before anything can fail, so a failed render is not tried again on every draw.
    dirty_ = false;
    rendered_.reset();
    if (width == 0 || height == 0) return;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return;
    // Transparent white rather than black: the soft edges of white glyphs blend with this colour
    // and would otherwise turn dark.
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color ringColor{outlineColor_.r, outlineColor_.g, outlineColor_.b, 255};
    // Points into the strings held by `lines`, which must stay unchanged until the drawing is
    // done.
    struct Placed {
        TTF_Font* font;
        const std::string* utf8;
        int x, top;
    };
    std::vector<Placed> placed;
    int y = ring;
    for (const Line& line : lines) {
        // When centred, a line of 60 in a width of 104 starts at 22.
        int x = align_ == TextHAlignment::Left ? ring
                : align_ == TextHAlignment::Right ? width - ring - line.width
                                                  : (width - line.width) / 2;
        for (const Run& r : line.runs) {
            // A face with a smaller ascent starts lower: if the shared ascent is 30, a face with
            // 24 begins 6 pixels down. A run whose face does not open is left out.
            TTF_Font* f = ttf::open(*r.face, pt);
            // Runs of every face share one baseline.
            if (f && !r.utf8.empty()) placed.push_back({f, &r.utf8, x, y + ascent - TTF_FontAscent(f)});
            x += r.width;
        }
        y += lineHeight;
    }
    // Takes ownership of the surface and frees it; a failed render arrives as null and is skipped.
    auto blit = [canvas](SDL_Surface* s, int x, int top) {
        if (!s) return;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect at{x, top, s->w, s->h};
        SDL_BlitSurface(s, nullptr, canvas, &at);
        SDL_FreeSurface(s);
    };
    // Every ring goes down before any glyph: a ring reaches past its own
    // glyphs and would cover those of the run or line beside it.
    if (ring > 0) {
        for (const Placed& p : placed) {
            // The face is shared by every label: its outline is set only while this run draws.
            TTF_SetFontOutline(p.font, ring);
            SDL_Surface* outline = TTF_RenderUTF8_Blended(p.font, p.utf8->c_str(), ringColor);
            TTF_SetFontOutline(p.font, 0);
            // The outlined image reaches `ring` pixels further on each side, so it is shifted back
            // to sit around its glyphs.
            blit(outline, p.x - ring, p.top - ring);
        }
    }
    for (const Placed& p : placed) blit(TTF_RenderUTF8_Blended(p.font, p.utf8->c_str(), white), p.x, p.top);
    rendered_ = Texture::createFromSurface(canvas, "label \"" + text_.substr(0, 32) + "\"");
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (dirty_) layoutText(true);
    if (!rendered_) return;
    const Size s = getContentSize();
    renderer.drawTexture(*rendered_, Rect({0, 0}, rendered_->getContentSize()), Rect(0, 0, s.width, s.height),
                         transform, drawColor(*this, opacity), BlendMode::Alpha, &signed_);
}

}  // namespace engine
