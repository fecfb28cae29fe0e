/*
 * Checks the reader of the JSON text tables, both from a string with parseTextTable and from a
 * file with loadTextTable. Both return a TextTableLoad that holds either the texts or an error,
 * and callers look at ok() before using the texts. A fault anywhere rejects the whole table.
 */
#include <string>

#include <gtest/gtest.h>

#include "TempTextsDir.h"
#include "texts/TextTable.h"

namespace {

TEST(TextTable, ReadsKeysAndTextsWithTheirBreaksAndSpaces)
{
    const TextTableLoad load = parseTextTable(R"({"A_1": "two\nlines", "b2": " spaced ", "Wide": "中文，好"})", "t");
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.texts.size(), 3u);
    EXPECT_EQ(load.texts.at("A_1"), "two\nlines");
    EXPECT_EQ(load.texts.at("b2"), " spaced ");
    EXPECT_EQ(load.texts.at("Wide"), "中文，好");
}

TEST(TextTable, RejectsABrokenFileWholeWithAnErrorNamingTheProblem)
{
    // Each case is a complete file content with a part of the message it must cause. The last one
    // holds 1,048,577 letters, one more than 1 MiB before its JSON syntax is counted.
    const struct {
        std::string json;
        const char* errorPart;
    } cases[] = {
        {"", "parse"},
        {R"({"A": "x")", "parse"},
        {R"(["A", "x"])", "not a JSON object"},
        {R"("A")", "not a JSON object"},
        {R"({"A": "x", "A": "y"})", "\"A\" appears twice"},
        {R"({"A": ""})", "\"A\" is empty"},
        {R"({"A": 1})", "\"A\" is not a string"},
        {R"({"A": {"B": "x"}})", "\"A\" is not a string"},
        {R"({"A": null})", "\"A\" is not a string"},
        {R"({"": "x"})", "bad key"},
        {R"({"A-B": "x"})", "bad key"},
        {R"({"A B": "x"})", "bad key"},
        {"{\"A\": \"\xC3\x28\"}", "parse"},  // ill-formed UTF-8
        {"{\"A\": \"x\"} trailing", "parse"},
        {R"({"A": 1E99999, "B": "x"})", "overflow"},
        {"{\"A\": \"" + std::string((1u << 20) + 1, 'x') + "\"}", "larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        const TextTableLoad load = parseTextTable(c.json, "Localizable_xx.json");
        // Cut to 40 characters, since one case is over a megabyte long.
        EXPECT_FALSE(load.ok()) << c.json.substr(0, 40);
        // Entries read before the fault must not survive, such as the first "A" of the duplicate
        // case.
        EXPECT_TRUE(load.texts.empty());
        EXPECT_NE(load.error.find("Localizable_xx.json"), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.errorPart), std::string::npos) << load.error;
    }
}

TEST(TextTable, FileThatCannotBeReadIsAnError)
{
    TempTextsDir dir;
    EXPECT_FALSE(loadTextTable(dir.path() / "missing.json").ok());
    EXPECT_FALSE(loadTextTable(dir.path()).ok());  // a folder, not a file

    const auto good = dir.write("Localizable_en", R"({"LabelOk": "Ok"})");
    const TextTableLoad load = loadTextTable(good);
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.texts.at("LabelOk"), "Ok");
}

}  // namespace
