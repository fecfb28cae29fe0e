/*
 * Checks the JSON text tables on disk against the key list and against English. Two parameterised
 * suites load one table per run through readTable and compare it with an English table held in a
 * static pointer for the length of the suite. The plain tests then look for one animal's name in
 * two texts of each table, and compare the folder's files with the table list.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogueKeys.h"
#include "texts/Localizable.h"
#include "texts/TextTable.h"

namespace {

// A failed load is recorded as a non-fatal failure, so the caller goes on with whatever texts the
// result holds.
TextTable readTable(std::string_view name)
{
    const auto file = Localizable::defaultTextsDirectory() / (std::string(name) + ".json");
    TextTableLoad load = loadTextTable(file);
    EXPECT_TRUE(load.ok()) << load.error;
    return std::move(load.texts);
}

// The printf-style directives of a text, in order ("%%" included).
std::vector<std::string> directivesOf(const std::string& text)
{
    std::vector<std::string> found;
    // Stepping by two passes over the whole directive, so "%%d" gives "%%" and not "%d" as well.
    // Only the character after the sign is kept: "%5d" would give "%5".
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
        found.push_back(text.substr(at, 2));
    return found;
}

// The numbers written in digits in a text ("5 Extra Moves", "Day 7").
std::multiset<std::string> numbersOf(const std::string& text)
{
    // A multiset keeps repeated numbers apart and holds them sorted, which std::includes relies on
    // later.
    std::multiset<std::string> found;
    std::string run;
    // The added space closes a run of digits at the very end of the text; without it "Day 7" would
    // give nothing.
    for (const char c : text + ' ') {
        if (c >= '0' && c <= '9') {
            run += c;
        } else if (!run.empty()) {
            found.insert(run);
            run.clear();
        }
    }
    return found;
}

class CatalogueTable : public testing::TestWithParam<std::string_view> {
protected:
    // Also runs for the derived TranslatedTable suite. Both suites use the same pointer, one after
    // the other, so the teardown must free it before the next setup fills it again.
    static void SetUpTestSuite() { english_ = new TextTable(readTable("Localizable_en")); }
    static void TearDownTestSuite()
    {
        delete english_;
        english_ = nullptr;
    }
    static const TextTable& english() { return *english_; }

private:
    static inline TextTable* english_ = nullptr;
};

TEST_P(CatalogueTable, HoldsExactlyTheCatalogueKeysEachWithATextOfItsOwn)
{
    const TextTable table = readTable(GetParam());
    // With the listed keys distinct, an equal count plus every key found below leaves no room for
    // an extra key in the table.
    EXPECT_EQ(table.size(), kCatalogueKeys.size());
    for (const std::string_view key : kCatalogueKeys) {
        const auto it = table.find(key);
        // Stops the test here, since the checks below dereference the iterator.
        ASSERT_NE(it, table.end()) << GetParam() << " lacks " << key;
        EXPECT_FALSE(it->second.empty()) << key;
        EXPECT_NE(it->second, key) << GetParam() << " shows the key " << key;
    }
}

TEST_P(CatalogueTable, KeepsTheDirectivesNumbersAndSingleLineCaptionsOfEnglish)
{
    const TextTable table = readTable(GetParam());
    for (const std::string_view key : kCatalogueKeys) {
        const auto it = table.find(key);
        if (it == table.end())
            continue;  // reported by the test above
        const std::string& reference = english().at(std::string(key));
        // Order counts as well: where English has "%s" and then "%d", a translation that swaps
        // them fails, as the arguments are passed in a fixed order.
        EXPECT_EQ(directivesOf(it->second), directivesOf(reference)) << GetParam() << " " << key;
        // A translation may write a number that English spells out, never drop or change one.
        const auto numbers = numbersOf(it->second);
        // For English "5 Extra Moves" the translation must contain a 5. Numbers {5, 5} pass as {5}
        // is included in them, while {3} or none fails.
        const auto englishNumbers = numbersOf(reference);
        EXPECT_TRUE(std::includes(numbers.begin(), numbers.end(), englishNumbers.begin(), englishNumbers.end()))
            << GetParam() << " " << key << ": " << it->second;
        // Buttons and titles are laid out for one line.
        if (reference.find('\n') == std::string::npos) {
            EXPECT_EQ(it->second.find('\n'), std::string::npos) << GetParam() << " " << key;
        }
        // Refused even where English has line breaks of its own.
        EXPECT_EQ(it->second.find('\r'), std::string::npos) << GetParam() << " " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTables, CatalogueTable, testing::ValuesIn(kCatalogueTables),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, which the table names satisfy.
                             return std::string(info.param);
                         });

// The sixteen tables other than the English reference.
std::vector<std::string_view> translatedTables()
{
    std::vector<std::string_view> tables(kCatalogueTables.begin(), kCatalogueTables.end());
    std::erase(tables, std::string_view("Localizable_en"));
    return tables;
}

// A suite of its own, so that it can be instantiated without English, which would match itself in
// every text.
class TranslatedTable : public CatalogueTable {};

TEST_P(TranslatedTable, IsATranslationNotACopyOfEnglish)
{
    const TextTable table = readTable(GetParam());
    // The failure message reads the first element. That is evaluated only when more than six were
    // found, so the set is not empty then.
    std::set<std::string> sameAsEnglish;
    for (const auto& [key, text] : table)
        if (const auto it = english().find(key); it != english().end() && it->second == text)
            sameAsEnglish.insert(key);
    // A few words ("Ok", "Bonus") are shared by some languages; a whole copied table is not.
    EXPECT_LE(sameAsEnglish.size(), 6u) << GetParam() << " has " << sameAsEnglish.size()
                                        << " English texts, e.g. " << *sameAsEnglish.begin();
}

INSTANTIATE_TEST_SUITE_P(Translations, TranslatedTable, testing::ValuesIn(translatedTables()),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

// The baskets' jets bring the sixth kind, which the task texts call the
// chicken: the stage 58 tutorial must name the same animal, in the table's
// own word (a stem that the tutorial's number and case keep; Latin
// capitals aside).
TEST(Catalogue, BasketTutorialNamesTheAnimalTheTasksCollect)
{
    const std::pair<std::string_view, std::string_view> chickenWords[] = {
        {"Localizable_ch", "小鸡"},     {"Localizable_du", "kippen"}, {"Localizable_en", "chicken"},
        {"Localizable_fr", "poules"},   {"Localizable_ge", "hühner"}, {"Localizable_id", "ayam"},
        {"Localizable_in", "मुर्गियाँ"}, {"Localizable_it", "galline"}, {"Localizable_jp", "ニワトリ"},
        {"Localizable_ko", "닭"},       {"Localizable_my", "ayam"},   {"Localizable_ph", "manok"},
        {"Localizable_po", "galinhas"}, {"Localizable_ru", "кур"},    {"Localizable_sp", "gallinas"},
        {"Localizable_th", "ไก่"},      {"Localizable_vn", "gà"},
    };
    // Lowers ASCII letters only, leaving the bytes of multi-byte UTF-8 characters intact: "Hühner"
    // becomes "hühner". Words in the list must therefore have their Latin letters in lower case.
    const auto says = [](std::string text, std::string_view word) {
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
        return text.find(word) != std::string::npos;
    };
    // A table added to the catalogue without a word here fails at once instead of going unchecked.
    ASSERT_EQ(std::size(chickenWords), kCatalogueTables.size());
    for (const auto& [name, word] : chickenWords) {
        const TextTable table = readTable(name);
        EXPECT_TRUE(says(table.at("TaskDescribe6"), word)) << name << " calls the chicken otherwise";
        EXPECT_TRUE(says(table.at("TeachStage_58_1"), word)) << name << ": " << table.at("TeachStage_58_1");
    }
}

TEST(Catalogue, TableFolderHoldsExactlyTheSeventeenTables)
{
    // Comparing whole sets catches a stray table as well as a missing one. Files with other
    // extensions are ignored, and subfolders are not searched.
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(Localizable::defaultTextsDirectory()))
        if (entry.path().extension() == ".json")
            found.insert(entry.path().stem().string());
    const std::set<std::string> expected(kCatalogueTables.begin(), kCatalogueTables.end());
    EXPECT_EQ(found, expected);
}

}  // namespace
