/*
 * Checks formatText, which fills printf-style directives from a list of typed arguments, and
 * toTextArg, which turns C++ values into those arguments. Most tests are tables of format,
 * arguments and expected text run through one loop, with the format printed on failure. Together
 * they fix the rule that a directive without a usable argument stays in the text as written. The
 * locale test changes a process-wide setting and puts it back.
 */
#include <clocale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "texts/TextFormat.h"

namespace {

struct FormatCase {
    const char* format;
    std::vector<TextArg> args;
    const char* expected;
};

TEST(FormatText, WithoutArgumentsTheTextIsReturnedVerbatim)
{
    for (const char* text : {"", "plain", "%", "%%", "%d", "%s%s%s%n", "50%\n off", "%999999999999d"})
        EXPECT_EQ(formatText(text, {}), text);
}

TEST(FormatText, FormatsTheDirectivesItHasArgumentsFor)
{
    // The length modifiers ld, lld and hd all take the same long long argument. %c takes a code
    // point and writes it as UTF-8, so 0x4E2D becomes the three bytes E4 B8 AD.
    const FormatCase cases[] = {
        {"%d", {42LL}, "42"},
        {"%i|%5d|%-4d|%03d|%+d", {1LL, 2LL, 3LL, 4LL, 5LL}, "1|    2|3   |004|+5"},
        {"%ld %lld %hd", {1LL, 2LL, 3LL}, "1 2 3"},
        {"%x %X %o %u", {255LL, 255LL, 8LL, 7LL}, "ff FF 10 7"},
        {"%s, %s!", {std::string("Hi"), std::string("Level")}, "Hi, Level!"},
        {"[%6s][%-3s][%.2s]", {std::string("ab"), std::string("c"), std::string("xyz")}, "[    ab][c  ][xy]"},
        {"%.2f %g %e", {3.14159, 0.5, 1000.0}, "3.14 0.5 1.000000e+03"},
        {"%c%c", {65LL, 0x4E2DLL}, "A\xE4\xB8\xAD"},
        {"%d%%", {57LL}, "57%"},
        {"%%d", {1LL}, "%d"},
        {"%s", {std::string("%d")}, "%d"},  // an argument is never formatted again
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatText(c.format, c.args), c.expected) << c.format;
}

TEST(FormatText, NeverReadsAnArgumentThatWasNotPassed)
{
    // A directive that is left as written must not use up an argument: in "%*d %d" the 9 goes to
    // the second directive, giving "%*d 9".
    const FormatCase cases[] = {
        {"%d and %d", {1LL}, "1 and %d"},
        {"%s %s %s", {std::string("a")}, "a %s %s"},
        {"%n %p", {1LL}, "%n %p"},  // not supported: left as written, nothing consumed
        {"%*d %d", {9LL}, "%*d 9"},
        {"%d%", {5LL}, "5%"},
        {"%-", {5LL}, "%-"},
        {"%.", {5LL}, "%."},
        {"%5000d", {5LL}, "%5000d"},  // absurd widths are malformed, not allocated
        {"%99999999999999999999d", {5LL}, "%99999999999999999999d"},
        {"extra args ignored", {1LL, std::string("x")}, "extra args ignored"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatText(c.format, c.args), c.expected) << c.format;
}

TEST(FormatText, ArgumentOfTheWrongKindIsShownInItsPlainForm)
{
    // %c falls back to the decimal number when the value is no valid character: -1 stays "-1", and
    // the surrogate 0xD800 prints as 55296.
    const FormatCase cases[] = {
        {"%d", {std::string("seven")}, "seven"},
        {"%d", {2.5}, "2.5"},
        {"%s", {12LL}, "12"},
        {"%s", {0.25}, "0.25"},
        {"%x", {std::string("ff")}, "ff"},
        {"%c", {-1LL}, "-1"},
        {"%c", {0xD800LL}, "55296"},
        {"%f", {std::string("pi")}, "pi"},
        {"%.1f", {3LL}, "3.0"},  // integers widen to floating conversions
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatText(c.format, c.args), c.expected) << c.format;
}

TEST(FormatText, DecimalPointDoesNotFollowTheProcessLocale)
{
    // The name is copied at once, because a later setlocale call may overwrite the string that the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    if (!switched)
        GTEST_SKIP() << "no comma-decimal locale installed";
    const std::vector<TextArg> args{2.5, 0.125};
    const std::string result = formatText("%.1f %g", args);
    // Restored before the check, so the locale is back in place for later tests whatever the
    // result.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(result, "2.5 0.125");
}

TEST(FormatText, ToTextArgKeepsEachKind)
{
    EXPECT_EQ(toTextArg(7), TextArg(7LL));
    EXPECT_EQ(toTextArg(7u), TextArg(7LL));
    EXPECT_EQ(toTextArg(true), TextArg(1LL));
    EXPECT_EQ(toTextArg(1.5f), TextArg(1.5));
    EXPECT_EQ(toTextArg("abc"), TextArg(std::string("abc")));
    EXPECT_EQ(toTextArg(std::string_view("de")), TextArg(std::string("de")));
    // A null C string must become an empty text. The typed variable makes the call pick the const
    // char* form.
    const char* missing = nullptr;
    EXPECT_EQ(toTextArg(missing), TextArg(std::string()));
}

}  // namespace
