/*
 * Checks text lookup through Localizable, mostly against the game's own English table and once
 * against a small table written to a temporary folder. The chosen table is state that select sets
 * and valueFor reads, so every test selects one before its first lookup. The expected values cover
 * stored texts, missing keys, and percent signs in keys and texts, with and without arguments.
 */
#include <string>

#include <gtest/gtest.h>

#include "TempTextsDir.h"
#include "texts/Localizable.h"

namespace {

class EnglishLookup : public testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so lookups are not checked
    // against a table that was not loaded.
    void SetUp() override { ASSERT_TRUE(Localizable::select(kLanguageEnglish)); }
};

TEST_F(EnglishLookup, ReturnsStoredTextsAsTheyStand)
{
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"TaskDescribe7", "Collect Monkey"},
        {"LoginTask8", "More"},
        {"PurchaseCartsDescrip", "Remove all animals\nin a row."},
        {"LabelDailyTask", "Daily Tasks "},
        {"TaskDescribe13", "levels Completed"},
        {"TaskDescribe20", "Levels Completed"},
        {"TeachStage_1_2", "Four same animals can be\nremoved，besides required\nanimals can be increased."},
        {"LabelLevel", "Level"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localizable::valueFor(c.key), c.text) << c.key;
}

TEST_F(EnglishLookup, MissingKeyShowsAsItself)
{
    for (const char* key : {"TaskDescribe99", "TeachStage_1_4", "labelstart", "100", "Level 12"})
        EXPECT_EQ(Localizable::valueFor(key), key);
    EXPECT_EQ(Localizable::valueFor(""), "");
}

TEST_F(EnglishLookup, ExtraArgumentsForATextWithoutDirectivesAreIgnored)
{
    EXPECT_EQ(Localizable::valueFor("LabelStart", 7, "x", 2.5), "Play");
    EXPECT_EQ(Localizable::valueFor("TaskDescribe99", 7), "TaskDescribe99");
}

TEST_F(EnglishLookup, PercentInAKeyWithoutArgumentsComesBackUnchanged)
{
    // Keys can come from a save file: nothing in them may be read as a directive.
    for (const char* key : {"%s", "%d%%", "100%", "%n%p%s%s%s", "%", "%*d", "Task%"})
        EXPECT_EQ(Localizable::valueFor(key), key);
}

TEST_F(EnglishLookup, KeyWithDirectivesTakesOnlyThePassedArguments)
{
    // The missing key itself becomes the format: 3 fills %d, and %s stays as written because no
    // argument is left for it.
    EXPECT_EQ(Localizable::valueFor("%d and %s", 3), "3 and %s");
    EXPECT_EQ(Localizable::valueFor("%d%%", 57), "57%");
}

TEST(TableLookup, StoredTextWithPercentFormatsOnlyWhenArgumentsArePassed)
{
    TempTextsDir dir;
    dir.write("Localizable_en", R"({"Progress": "%d%% of %s", "Plain": "100%"})");
    ASSERT_TRUE(Localizable::select(kLanguageEnglish, dir.path()));

    // Without arguments a stored %% keeps both signs. With 40 and "the goal" it shrinks to one.
    EXPECT_EQ(Localizable::valueFor("Progress"), "%d%% of %s");
    EXPECT_EQ(Localizable::valueFor("Plain"), "100%");
    EXPECT_EQ(Localizable::valueFor("Progress", 40, std::string("the goal")), "40% of the goal");
    EXPECT_EQ(Localizable::valueFor("Progress", 40), "40% of %s");
}

}  // namespace
