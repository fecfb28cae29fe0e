/*
 * Drives Localizable::select with device codes, the platform's answer, broken folders and an added
 * search path, then reads back the table name, the language type and single texts. The selection
 * outlives a test, so each test selects before it reads the table in force. The platform, the log
 * sink and the search paths are shared too, and the tests that replace them put them back at their
 * end.
 */
#include <climits>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempTextsDir.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "texts/Localizable.h"

namespace {

// languageType is the code in force after the selection. It equals deviceCode where the language
// is used as asked (10 stays 10) and is 0 where English steps in (9 becomes 0).
struct SelectionCase {
    int deviceCode;
    const char* table;
    int languageType;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside SelectionCase;
// otherwise failures would show the raw bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* os)
{
    *os << "device code " << c.deviceCode;
}

// Every code of the table, the ones without a table of their own and values
// outside it.
const SelectionCase kSelectionCases[] = {
    {0, "Localizable_en", 0},   {1, "Localizable_ch", 1},   {2, "Localizable_fr", 2},
    {3, "Localizable_it", 3},   {4, "Localizable_ge", 4},   {5, "Localizable_sp", 5},
    {6, "Localizable_ru", 6},   {7, "Localizable_ko", 7},   {8, "Localizable_jp", 8},
    {9, "Localizable_en", 0},   {10, "Localizable_po", 10}, {11, "Localizable_en", 0},
    {12, "Localizable_en", 0},  {13, "Localizable_id", 13}, {14, "Localizable_in", 14},
    {15, "Localizable_my", 15}, {16, "Localizable_ph", 16}, {17, "Localizable_th", 17},
    {18, "Localizable_vn", 18}, {19, "Localizable_en", 0},  {-1, "Localizable_en", 0},
    {INT_MIN, "Localizable_en", 0}, {INT_MAX, "Localizable_en", 0},
};

class LanguageSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(LanguageSelection, LoadsTheTableOfTheDeviceCodeAndSetsTheCodeInForce)
{
    const SelectionCase& c = GetParam();
    // Checks the mapping by itself first, so a wrong choice can be told from a table that does not
    // load.
    EXPECT_EQ(languageChoiceFor(c.deviceCode).table, c.table);

    ASSERT_TRUE(Localizable::select(c.deviceCode));
    EXPECT_EQ(Localizable::tableName(), c.table);
    EXPECT_EQ(languageType(), c.languageType);
    // The table really is in force, and figures pass through in every language.
    EXPECT_NE(Localizable::valueFor("LabelStart"), "LabelStart");
    // Figures are not keys of the table, and a key without a text comes back unchanged.
    for (const char* figure : {"100", "0", "12"})
        EXPECT_EQ(Localizable::valueFor(figure), figure);
}

INSTANTIATE_TEST_SUITE_P(DeviceCodes, LanguageSelection, testing::ValuesIn(kSelectionCases),
                         [](const testing::TestParamInfo<SelectionCase>& info) {
                             const int code = info.param.deviceCode;
                             // A minus sign is not allowed in a test name. The code is widened
                             // before it is negated because -INT_MIN overflows an int; that case
                             // becomes "minus2147483648".
                             return code < 0 ? "minus" + std::to_string(-static_cast<long long>(code))
                                             : "code" + std::to_string(code);
                         });

TEST(LanguageSelectionDutch, DutchDeviceGetsEnglishNotTheDutchTable)
{
    // Dutch has a table in the catalogue, yet selecting it counts as a success with English in
    // force, not as a failed load.
    ASSERT_TRUE(Localizable::select(kLanguageDutch));
    EXPECT_EQ(Localizable::tableName(), "Localizable_en");
    EXPECT_EQ(languageType(), kLanguageEnglish);
    EXPECT_EQ(Localizable::valueFor("LabelStart"), "Play");
}

// Collects the console lines of one test.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the object must stay where it is until the
    // destructor replaces the sink.
    LogCapture()
    {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    bool mentions(const std::string& part) const
    {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

TEST(LanguageSelectionPlatform, AsksThePlatformForTheDeviceLanguage)
{
    const struct {
        int deviceLanguage;
        const char* table;
        int languageType;
    } cases[] = {{kLanguageThailand, "Localizable_th", 17}, {kLanguageDutch, "Localizable_en", 0}, {-1, "Localizable_en", 0}};
    for (const auto& c : cases) {
        // Each case gets a fresh fake, and select() without arguments takes the device code from
        // it.
        auto fake = std::make_shared<engine::FakePlatform>();
        fake->language = c.deviceLanguage;
        engine::setPlatform(fake);
        EXPECT_TRUE(Localizable::select());
        EXPECT_EQ(Localizable::tableName(), c.table);
        EXPECT_EQ(languageType(), c.languageType);
    }
    // The platform is shared by the whole process, so the last fake must not stay behind for later
    // tests.
    engine::setPlatform(nullptr);
}

TEST(LanguageSelectionFailure, UnreadableTableFallsBackToEnglish)
{
    LogCapture log;
    TempTextsDir dir;
    // Valid JSON, but one empty text is enough for the whole table to be refused; the good "Jouer"
    // must not be used either.
    dir.write("Localizable_fr", R"({"LabelStart": "Jouer", "LabelOk": ""})");
    dir.write("Localizable_en", R"({"LabelStart": "Play"})");

    // The result is false although English loads, because the language asked for is not the one in
    // force.
    EXPECT_FALSE(Localizable::select(kLanguageFrench, dir.path()));
    EXPECT_TRUE(log.mentions("Localizable_fr.json")) << "the broken file is named";
    EXPECT_TRUE(log.mentions("LabelOk"));
    EXPECT_EQ(Localizable::tableName(), "Localizable_en");
    EXPECT_EQ(languageType(), kLanguageEnglish);
    EXPECT_EQ(Localizable::valueFor("LabelStart"), "Play");
}

TEST(LanguageSelectionFailure, NoReadableTableLeavesNoStaleTextsBehind)
{
    // Puts real French texts in force first, so that there is something stale to find if the
    // failed selection below did not clear them.
    ASSERT_TRUE(Localizable::select(kLanguageFrench));
    TempTextsDir dir;
    dir.write("Localizable_fr", "{");  // truncated; English is missing altogether

    // Both the table and its English fallback fail here. The type still becomes English, the table
    // name is empty, and a lookup gives back its key.
    EXPECT_FALSE(Localizable::select(kLanguageFrench, dir.path()));
    EXPECT_EQ(languageType(), kLanguageEnglish);
    EXPECT_EQ(Localizable::tableName(), "");
    EXPECT_EQ(Localizable::valueFor("LabelStart"), "LabelStart");
}

// The tables are assets like any other: found on the engine's search paths,
// so a build that ships its assets elsewhere still has its texts.
TEST(LanguageSelection, TablesAreFoundOnTheAssetSearchPaths)
{
    TempTextsDir assets;
    std::filesystem::create_directories(assets.path() / "texts");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // select reads it.
    std::ofstream(assets.path() / "texts" / "Localizable_fr.json") << R"({"LabelStart": "Jouer ici"})";
    auto& files = engine::FileUtils::getInstance();
    files.addSearchPath(assets.path().string(), true);

    EXPECT_TRUE(Localizable::select(kLanguageFrench));
    EXPECT_EQ(Localizable::valueFor("LabelStart"), "Jouer ici");
    // A table the front path lacks comes from the next one.
    EXPECT_TRUE(Localizable::select(kLanguageGerman));
    EXPECT_EQ(Localizable::tableName(), "Localizable_ge");
    EXPECT_NE(Localizable::valueFor("LabelStart"), "LabelStart");

    // The paths are reset before English is selected, so that the last selection reads from the
    // usual folders and not from the temporary one.
    files.resetSearchPaths();
    ASSERT_TRUE(Localizable::select(kLanguageEnglish));
}

}  // namespace
