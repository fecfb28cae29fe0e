#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "CatalogueKeys.h"
#include "engine/fonts.h"
#include "texts/Localizable.h"
#include "texts/TextTable.h"

namespace {

std::string hexCode(char32_t cp)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

class TableGlyphs : public testing::TestWithParam<std::string_view> {};

// A text whose glyph no font has shows as boxes on the device.
TEST_P(TableGlyphs, EveryCharacterOfEveryTextHasAGlyphInTheGameFonts)
{
    const auto file = Localizable::defaultTextsDirectory() / (std::string(GetParam()) + ".json");
    const TextTableLoad load = loadTextTable(file);
    ASSERT_TRUE(load.ok()) << load.error;

    std::set<char32_t> reported;
    for (const auto& [key, text] : load.texts) {
        for (const char32_t cp : engine::decodeUtf8(text)) {
            EXPECT_NE(cp, U'\uFFFD') << GetParam() << " " << key << " holds broken UTF-8";
            if (!engine::fontsCover(cp) && reported.insert(cp).second)
                ADD_FAILURE() << GetParam() << " " << key << ": no font draws " << hexCode(cp);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTables, TableGlyphs, testing::ValuesIn(kCatalogueTables),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

TEST(FontCoverage, CheckCatchesACharacterNoFontHas)
{
    // Guards the test above against a coverage check that says yes to everything.
    EXPECT_FALSE(engine::fontsCover(U'\U0010FFFD'));  // private use: in no font
}

}  // namespace
