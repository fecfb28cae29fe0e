#include <gtest/gtest.h>

#include <string>

#include "engine/fonts.h"

namespace {

struct ScriptCase {
    const char* what;
    char32_t cp;
    const char* fileEnding;
};

// One character of each script group the game's languages use.
TEST(MediaFonts, EachScriptGroupHasItsFace) {
    const ScriptCase cases[] = {
        {"latin", U'A', "NotoSans-Regular.ttf"},
        {"vietnamese", U'\u1EA1', "NotoSans-Regular.ttf"},
        {"cyrillic", U'\u0416', "NotoSans-Regular.ttf"},
        {"han", U'\u6C34', "NotoSansCJK-Regular.ttc"},
        {"kana", U'\u3042', "NotoSansCJK-Regular.ttc"},
        {"hangul", U'\uD55C', "NotoSansCJK-Regular.ttc"},
        {"thai", U'\u0E01', "NotoSansThai-Regular.ttf"},
        {"devanagari", U'\u0915', "NotoSansDevanagari-Regular.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(engine::fontsCover(c.cp));
        const std::string file = engine::fontFileFor(c.cp);
        ASSERT_GE(file.size(), std::string(c.fileEnding).size());
        EXPECT_EQ(file.substr(file.size() - std::string(c.fileEnding).size()), c.fileEnding);
    }
}

TEST(MediaFonts, FallbackAndGaps) {
    // Fullwidth digits are in the CJK face only; the chain finds it.
    EXPECT_TRUE(engine::fontsCover(U'\uFF11'));
    // Line breaks are never drawn, so they count as covered.
    EXPECT_TRUE(engine::fontsCover(U'\n'));
    // A private-use code point is in no face.
    EXPECT_FALSE(engine::fontsCover(U'\uE000'));
    EXPECT_EQ(engine::fontFileFor(U'\uE000'), "");
}

TEST(MediaFonts, Utf8RoundTripAndBrokenInput) {
    const std::u32string text = U"a\u00E9\u6C34\U0001F600";
    EXPECT_EQ(engine::decodeUtf8(engine::encodeUtf8(text)), text);
    const struct {
        std::string bytes;
        std::u32string expected;
    } broken[] = {
        {"\xE6\xB0", U"\uFFFD\uFFFD"},  // truncated sequence
        {"a\x80" "b", U"a\uFFFDb"},        // stray continuation byte
        {"\xC3(", U"\uFFFD("},            // lead byte without continuation
    };
    for (const auto& c : broken) EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected);
}

}  // namespace
