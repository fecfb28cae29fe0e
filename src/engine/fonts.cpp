/*
 * Picks the font face that draws each code point and converts text between UTF-8 and code points.
 * A range test proposes the face of the script, the face is probed for the glyph, and on a miss
 * the others are tried in enum order. The answer is memoised as a pointer into a static array, so
 * it stays valid and callers may compare faces by address.
 */
#include "engine/fonts.h"

#include <SDL_ttf.h>

#include <array>
#include <map>

#include "engine/ttf_fonts.h"

namespace engine {
namespace {

constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Face indices inside NotoSansCJK-Regular.ttc.
constexpr int kCjkSimplifiedChinese = 2;
constexpr int kCjkKorean = 1;

// These values index faces(), so both lists must keep the same order, which is also the order of
// fallback.
enum Group { Latin, Cjk, Hangul, Thai, Devanagari, GroupCount };

const std::array<FontFace, GroupCount>& faces() {
    static const std::array<FontFace, GroupCount> all = {
        FontFace{std::string(kNotoDir) + "NotoSans-Regular.ttf", 0},
        FontFace{kCjkFile, kCjkSimplifiedChinese},
        FontFace{kCjkFile, kCjkKorean},
        FontFace{std::string(kNotoDir) + "NotoSansThai-Regular.ttf", 0},
        FontFace{std::string(kNotoDir) + "NotoSansDevanagari-Regular.ttf", 0},
    };
    return all;
}

Group preferredGroup(char32_t cp) {
    // Hangul has to be tested before the wide CJK range, which contains 0x3130 to 0x318F: U+3131
    // would otherwise be taken for Cjk.
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
        (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF))
        return Hangul;
    if (cp >= 0x0E00 && cp <= 0x0E7F) return Thai;
    if ((cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF)) return Devanagari;
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
        (cp >= 0x20000 && cp <= 0x2FFFF))
        return Cjk;
    // Whatever matched no range starts with the Latin face and relies on the fallback for the
    // rest.
    return Latin;
}

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

bool faceHas(const FontFace& face, char32_t cp) {
    // Whether a glyph exists does not depend on the size, so one probe size serves. A face that
    // fails to open counts as lacking the glyph.
    TTF_Font* font = ttf::open(face, ttf::kProbeSize);
    return font && TTF_GlyphIsProvided32(font, cp);
}

}  // namespace

const std::vector<FontFace>& fontChain() {
    static const std::vector<FontFace> chain(faces().begin(), faces().end());
    return chain;
}

const FontFace* fontFaceFor(char32_t cp) {
    // Misses are stored as nullptr too, so a character that no face has is probed only once.
    static std::map<char32_t, const FontFace*> memo;
    if (auto it = memo.find(cp); it != memo.end()) return it->second;
    const FontFace* found = nullptr;
    const auto& all = faces();
    const Group first = preferredGroup(cp);
    // Control characters take their preferred face unprobed, as fonts commonly have no glyph for
    // them.
    if (isControl(cp) || faceHas(all[first], cp)) {
        found = &all[first];
    } else {
        for (int g = 0; g < GroupCount && !found; ++g)
            if (g != first && faceHas(all[g], cp)) found = &all[g];
    }
    memo.emplace(cp, found);
    return found;
}

bool fontsCover(char32_t cp) { return isControl(cp) || fontFaceFor(cp) != nullptr; }

std::string fontFileFor(char32_t cp) {
    const FontFace* face = fontFaceFor(cp);
    return face ? face->file : std::string();
}

// The lead byte gives the number of continuation bytes and the top bits, and each continuation
// adds six more. For C3 A9, C3 leaves 3 with one byte to come, and (3 << 6) | 0x29 gives U+00E9.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) { extra = 1; cp = c & 0x1F; }
            else if ((c >> 4) == 0xE) { extra = 2; cp = c & 0x0F; }
            else if ((c >> 3) == 0x1E) { extra = 3; cp = c & 0x07; }
            else { out.push_back(0xFFFD); ++i; continue; }
        }
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is skipped, so a good character right after a broken start survives:
        // E2 82 41 gives two U+FFFD and then 'A'.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The size of the code point picks one to four bytes. U+20AC takes the three-byte branch: 0x20AC
// >> 12 is 2, giving E2, and the two lower groups of six bits give 82 and AC.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace engine
