/*
 * Checks the text form of records from both ends: how numbers and tables are written, and what the
 * reader accepts or refuses. Fixed strings pin the writer and the reader separately, and round
 * trips join them, so a mistake made alike in both would still show. Failure looks different on
 * each side: writing throws RecordWriteError, while reading returns nil and can give a reason
 * through a string.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "frame/RecordText.h"

using namespace std::string_literals;

namespace {

struct NumberCase {
    double value;
    const char* text;
};

TEST(RecordNumber, WritesFourteenSignificantDigitsInGeneralNotation) {
    // Values on both sides of each switch in notation: 1e13 has fourteen digits and stays plain,
    // 1e14 needs fifteen and gets an exponent; 0.0001 stays plain and 0.00001 does not. 0.1 + 0.2
    // is slightly more than 0.3 as a double, but the excess lies beyond the fourteenth digit.
    const NumberCase cases[] = {
        {5, "5"},
        {-3, "-3"},
        {0.5, "0.5"},
        {1.0 / 3, "0.33333333333333"},
        {1e15, "1e+15"},
        {1e14, "1e+14"},
        {1e13, "10000000000000"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.1 + 0.2, "0.3"},
        {9007199254740992.0, "9.007199254741e+15"},
        {1767225600, "1767225600"},
        {-2.5e-300, "-2.5e-300"},
        {0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatRecordNumber(c.value), c.text) << c.value;
}

TEST(RecordNumber, NonFiniteNumbersCannotBeWritten) {
    for (double n : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(formatRecordNumber(n), RecordWriteError);
        EXPECT_THROW(writeRecordText(Value::table({{"x", n}})), RecordWriteError);
    }
}

// A decimal comma in the C or C++ locale must not leak into record text.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(RecordNumber, TextDoesNotDependOnTheLocale) {
    // The locale takes ownership of the facet made with new, so nothing here deletes it.
    std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string because a later setlocale call may overwrite the text its pointer
    // refers to.
    std::string savedC = std::setlocale(LC_ALL, nullptr);
    // Systems spell this locale's name differently, so the second spelling is tried if the first
    // fails. A failed call leaves the C locale as it was.
    bool haveCommaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8");

    std::string text = writeRecordText(Value::table({{"x", 0.5}, {1.25, 2.75}}));
    Value back = readRecordText(text);

    // Both locales go back before the checks, so neither a failed one nor the skip at the end can
    // leave a decimal comma to later tests.
    std::setlocale(LC_ALL, savedC.c_str());
    std::locale::global(savedCpp);

    EXPECT_EQ(text, "{\n[1.25]=2.75,\n[\"x\"]=0.5,\n}");
    EXPECT_EQ(back["x"].numberOr(0), 0.5);
    EXPECT_EQ(back[1.25].numberOr(0), 2.75);
    if (!haveCommaLocale) GTEST_SKIP() << "no comma-decimal C locale installed; C++ locale checked only";
}

TEST(RecordText, WritesTheExactLayout) {
    EXPECT_EQ(writeRecordText(Value::table()), "{\n}");
    // Keys come out in a fixed order whatever order they were given in: here "a", true, 2 is
    // written as true, 2, "a".
    EXPECT_EQ(writeRecordText(Value::table({{"a", 1}, {true, false}, {2, Value::list({"x"})}})),
              "{\n[true]=false,\n[2]={\n[1]=\"x\",\n},\n[\"a\"]=1,\n}");
    // A line break is written as a backslash and a real line break, and a zero byte as three
    // digits. The s suffix keeps the part of the literal after the zero byte.
    EXPECT_EQ(writeRecordText(Value("q\"b\\s\nl\rc\0z"s)), "\"q\\\"b\\\\s\\\nl\\rc\\000z\"");
}

TEST(RecordText, RoundTripKeepsEveryKindOfValue) {
    // In "zeros" a digit follows a zero byte, so an escape shorter than three digits would swallow
    // it on reading. The literal is pieced together because C++ itself would read "\05" as one
    // character.
    Value nested = Value::table({
        {"quotes", "say \"hi\""},
        {"slashes", "a\\b\\\\"},
        {"lines", "one\ntwo\r\nthree\r"},
        {"zeros", "\0\0"s + "5" + "\0"s},
        {"bytes", "\xff\x01\x7f caf\xc3\xa9"},
        {"empty", ""},
        {"yes", true},
        {"no", false},
        {"big", 123456789012.34},
        {"tiny", -1.5e-7},
        {"stamp", 1767225600},
        {1, Value::list({1, 2, Value::table()})},
        {-7, "negative key"},
        {0.5, "fraction key"},
        {true, "boolean key"},
        {"deep", Value::table({{"deeper", Value::table({{"deepest", 3}})}})},
    });
    Value back = readRecordText(writeRecordText(nested));
    EXPECT_EQ(back, nested);

    EXPECT_EQ(readRecordText(writeRecordText(Value::table())), Value::table());
    // A round trip keeps fourteen digits, not the exact double: 0.1 + 0.2 comes back as 0.3, and
    // 9007199254740992 comes back larger by 8.
    EXPECT_EQ(readRecordText(writeRecordText(Value(0.1 + 0.2))).number(), 0.3);
    EXPECT_EQ(readRecordText(writeRecordText(Value(9007199254740992.0))).number(), 9007199254741000.0);
}

TEST(RecordText, ReadsTheOlderPlainLayoutAndRenumbersListEntries) {
    // Keys 3 and 7 were not written; the entries come back as 1 and 2.
    const std::string older =
        "{\n name = \"farm\",\n \"third\",\n \"seventh\",\n flags = {\n true,\n},\n count = 12,\n}\n";
    Value v = readRecordText(older);
    ASSERT_TRUE(v.isTable());
    EXPECT_EQ(v["name"].stringOr(""), "farm");
    EXPECT_EQ(v[1].stringOr(""), "third");
    EXPECT_EQ(v[2].stringOr(""), "seventh");
    EXPECT_EQ(v["flags"][1].boolOr(false), true);
    EXPECT_EQ(v["count"].numberOr(0), 12);
    // Five entries: name, flags, count and the two unnamed strings. The nested list counts from 1
    // on its own.
    EXPECT_EQ(v.tableRef().size(), 5u);
}

TEST(RecordText, AcceptsBlanksLaterDuplicatesAndTrailingCommas) {
    Value v = readRecordText(" \t{ [1] = 1 , [1]=2, x=3,\r\n[\"y\"]={},}\n ");
    ASSERT_TRUE(v.isTable());
    EXPECT_EQ(v[1].numberOr(0), 2);
    EXPECT_EQ(v["x"].numberOr(0), 3);
    EXPECT_TRUE(v["y"].isTable());
    EXPECT_EQ(readRecordText("{1,2,}"), Value::list({1, 2}));
    // A decimal escape takes at most three digits, so \0677 is character 67, a "C", followed by a
    // plain 7.
    EXPECT_EQ(readRecordText("\"\\65\\066\\0677\"").string(), "AB" "C7");
    EXPECT_EQ(readRecordText("-0.5E+2").number(), -50);
}

TEST(RecordText, RejectsMalformedOrHostileText) {
    // Among these are a table used as a key, an escape above 255, numbers too large for a double,
    // and number forms that general parsers accept, such as hexadecimal, a leading plus and "nan".
    const char* bad[] = {
        "",           " ",          "{",           "}",        "{[1]=}",    "{[1]}",      "{[{}]=1}",
        "{x}",        "{1 2}",      "1 2",         "{} x",     "\"open",    "\"\\",       "\"\\256\"",
        "\"\\q\"",    "-",          "1e",          "1e999",    "-1e999",    "nan",        "inf",
        "nil",        "0x10",       "+1",          ".5",       "{[nan]=1}", "tru",        "{a=}",
    };
    for (const char* text : bad) {
        std::string why;
        EXPECT_TRUE(readRecordText(text, &why).isNil()) << "accepted: " << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    // The first three bytes are a quote, an "a" and a zero byte, so the string is never closed.
    EXPECT_TRUE(readRecordText("\"a\0b\""s.substr(0, 3)).isNil());
}

TEST(RecordText, NestingIsLimitedOnBothSides) {
    // A depth of 2 gives "{{}}".
    auto nestedText = [](int depth) { return std::string(depth, '{') + std::string(depth, '}'); };
    EXPECT_TRUE(readRecordText(nestedText(kRecordMaxDepth)).isTable());
    EXPECT_TRUE(readRecordText(nestedText(kRecordMaxDepth + 1)).isNil());
    EXPECT_TRUE(readRecordText(nestedText(100000)).isNil());

    Value deep = Value::table();
    // Starts from one table and wraps it kRecordMaxDepth - 1 times, so deep has exactly the
    // permitted number of levels. One more wrap, below, must throw.
    for (int i = 1; i < kRecordMaxDepth; ++i) deep = Value::table({{1, deep}});
    EXPECT_EQ(readRecordText(writeRecordText(deep)), deep);
    EXPECT_THROW(writeRecordText(Value::table({{1, deep}})), RecordWriteError);

    Value self = Value::table();
    // A table inside itself has no bottom, so the writer has to give up with an error instead of
    // descending forever.
    self.set("me", self);
    EXPECT_THROW(writeRecordText(self), RecordWriteError);
    self.set("me", Value());  // break the cycle so the table is freed
}

TEST(RecordText, ObjectsCannotBeWrittenAndTheErrorNamesTheKind) {
    Value rec = Value::table({{"sprite", ObjectRef{std::make_shared<int>(1), "Sprite"}}});
    // Written as try and catch because EXPECT_THROW gives no access to the message.
    try {
        writeRecordText(rec);
        FAIL() << "wrote an object";
    } catch (const RecordWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("Sprite"), std::string::npos) << e.what();
    }
}

}  // namespace
