#pragma once
// Which system font draws a character. Labels split their text into runs of
// characters that share a font face; each script group has its own face and
// the chain falls back to the next face that has the glyph.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontFace {
    std::string file;  // absolute path of a .ttf / .ttc
    int index = 0;     // face index inside a collection
    bool operator==(const FontFace&) const = default;
};

// True when some face of the chain has a glyph for cp (line breaks and
// other control characters count as covered: they are never drawn).
bool fontsCover(char32_t cp);

// File of the face that draws cp; empty when no face has the glyph.
std::string fontFileFor(char32_t cp);

// The face that draws cp, or nullptr when none has the glyph.
const FontFace* fontFaceFor(char32_t cp);

// Faces in fallback order (preferred face of the script first, then the rest).
const std::vector<FontFace>& fontChain();

// UTF-8 decoding shared by the text nodes; a broken sequence yields U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine
