#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "CatalogueKeys.h"
#include "engine/fonts.h"
#include "engine/label.h"
#include "texts/Localizable.h"
#include "texts/TextTable.h"

namespace {

TextTable readTable(std::string_view name)
{
    TextTableLoad load = loadTextTable(Localizable::defaultTextsDirectory() / (std::string(name) + ".json"));
    EXPECT_TRUE(load.ok()) << load.error;
    return std::move(load.texts);
}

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
    std::set<char32_t> reported;
    for (const auto& [key, text] : readTable(GetParam())) {
        for (const char32_t cp : engine::decodeUtf8(text)) {
            EXPECT_NE(cp, U'\uFFFD') << GetParam() << " " << key << " holds broken UTF-8";
            if (!engine::fontsCover(cp) && reported.insert(cp).second)
                ADD_FAILURE() << GetParam() << " " << key << ": no font draws " << hexCode(cp);
        }
    }
}

// Width of the widest line as a label draws it.
float drawnWidth(const std::string& text)
{
    return engine::Label::create(text, "", 24)->getContentSize().width;
}

// The labels are laid out for the English texts. Translations run longer,
// but a line far wider than the English one (a forgotten line break, a
// rambling caption) would spill out of its label.
TEST_P(TableGlyphs, EveryLineFitsTheLabelLaidOutForEnglish)
{
    static const TextTable english = readTable("Localizable_en");
    for (const auto& [key, text] : readTable(GetParam())) {
        const auto reference = english.find(key);
        if (reference == english.end())
            continue;  // the catalogue tests report unknown keys
        const float englishWidth = drawnWidth(reference->second);
        EXPECT_LE(drawnWidth(text), 1.6f * englishWidth + 60.0f) << GetParam() << " " << key;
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
