/*
 * Fills printf-style directives in a text from a list of typed arguments. formatText walks the
 * text, parseDirective splits each directive into its parts, and formatOne prints the next
 * argument through snprintf with a specification rebuilt for that argument's real type. The
 * caller's format never reaches snprintf itself, so a directive that disagrees with its argument
 * yields readable text and not undefined behaviour.
 */
#include "texts/TextFormat.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/fonts.h"

namespace {

constexpr int kMaxFieldSize = 4096;  // width or precision; larger is malformed

// A width or precision of -1 means it was not given, which differs from an explicit 0.
struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
    std::size_t length = 0;  // characters from the '%' through the conversion
};

// Reads digits from pos and leaves pos on the first character after them: "12d" gives 12 and stops
// at 'd'.
bool parseNumber(std::string_view text, std::size_t& pos, int& out)
{
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9')
        return false;
    long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        // Tested after each digit, so value cannot overflow however long the run of digits is.
        if (value > kMaxFieldSize)
            return false;
        ++pos;
    }
    out = static_cast<int>(value);
    return true;
}

// Parses the directive that starts at format[start] == '%'; false when malformed.
bool parseDirective(std::string_view format, std::size_t start, Directive& d)
{
    std::size_t pos = start + 1;
    // strchr also matches the terminating null of its list, so a null character in the text has to
    // be excluded separately.
    while (pos < format.size() && std::strchr("-+ #0", format[pos]) != nullptr && format[pos] != '\0')
        d.flags += format[pos++];
    if (pos < format.size() && format[pos] >= '0' && format[pos] <= '9' && !parseNumber(format, pos, d.width))
        return false;
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        // A point without digits means precision 0, as in C.
        d.precision = 0;
        if (pos < format.size() && format[pos] >= '0' && format[pos] <= '9' && !parseNumber(format, pos, d.precision))
            return false;
    }
    // Length modifiers change nothing here: every argument already has its full-size type.
    while (pos < format.size() && std::strchr("hlLqjzt", format[pos]) != nullptr && format[pos] != '\0')
        ++pos;
    // Anything outside this list is malformed, including '*' and 'n', which would need further or
    // pointer arguments.
    if (pos >= format.size() || format[pos] == '\0' || std::strchr("diouxXeEfFgGaAcs", format[pos]) == nullptr)
        return false;
    d.conversion = format[pos];
    // For "%+5.2f" the flags are "+", the width 5, the precision 2 and the length 6.
    d.length = pos + 1 - start;
    return true;
}

// Rebuilds the directive with the right length modifier: "%05d" with "ll" becomes "%05lld".
std::string cSpec(const Directive& d, const char* lengthModifier, char conversion)
{
    std::string spec = "%" + d.flags;
    if (d.width >= 0)
        spec += std::to_string(d.width);
    if (d.precision >= 0)
        spec += "." + std::to_string(d.precision);
    return spec + lengthModifier + conversion;
}

template <class T>
std::string printC(const std::string& spec, T value)
{
    // The first pass only measures and the second writes, with one extra byte for the terminator.
    // An error or an empty result gives an empty string.
    const int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (size <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

// snprintf writes the locale's decimal point; texts always use '.'.
std::string withDotDecimal(std::string text)
{
    const char* point = std::localeconv()->decimal_point;
    if (point == nullptr || std::strcmp(point, ".") == 0 || *point == '\0')
        return text;
    const std::string localPoint(point);
    if (const auto at = text.find(localPoint); at != std::string::npos)
        text.replace(at, localPoint.size(), ".");
    return text;
}

// Prints an argument by its own type, ignoring flags, width and precision.
std::string plainForm(const TextArg& arg)
{
    if (const auto* i = std::get_if<long long>(&arg))
        return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&arg))
        return *s;
    return withDotDecimal(printC("%g", std::get<double>(arg)));
}

std::string formatOne(const Directive& d, const TextArg& arg)
{
    const char c = d.conversion;
    if (c == 'd' || c == 'i') {
        if (const auto* i = std::get_if<long long>(&arg))
            return printC(cSpec(d, "ll", c), *i);
    } else if (c == 'o' || c == 'u' || c == 'x' || c == 'X') {
        if (const auto* i = std::get_if<long long>(&arg))
            return printC(cSpec(d, "ll", c), static_cast<unsigned long long>(*i));
    } else if (c == 'c') {
        const auto* i = std::get_if<long long>(&arg);
        // Accepts Unicode code points from 1 to 0x10FFFF except the surrogate range, which has no
        // UTF-8 form.
        const bool valid = i != nullptr && *i > 0 && *i <= 0x10FFFF && !(*i >= 0xD800 && *i <= 0xDFFF);
        if (valid) {
            const char32_t cp = static_cast<char32_t>(*i);
            return engine::encodeUtf8(std::u32string_view(&cp, 1));
        }
    } else if (c == 's') {
        if (const auto* s = std::get_if<std::string>(&arg))
            return printC(cSpec(d, "", 's'), s->c_str());
    } else {  // floating conversions
        if (const auto* x = std::get_if<double>(&arg))
            return withDotDecimal(printC(cSpec(d, "", c), *x));
        if (const auto* i = std::get_if<long long>(&arg))
            return withDotDecimal(printC(cSpec(d, "", c), static_cast<double>(*i)));
    }
    return plainForm(arg);
}

}  // namespace

std::string formatText(std::string_view format, std::span<const TextArg> args)
{
    // Without arguments the text is returned untouched, so even "%%" stays as two characters.
    if (args.empty())
        return std::string(format);

    std::string out;
    out.reserve(format.size());
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        if (format[pos] != '%') {
            out += format[pos++];
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '%') {
            out += '%';
            pos += 2;
            continue;
        }
        Directive d;
        if (!parseDirective(format, pos, d)) {
            // Only the '%' is copied; the characters after it are then read as ordinary text.
            out += format[pos++];
            continue;
        }
        // Once the arguments run out, directives stay as written: "%d/%d" with only 3 gives
        // "3/%d". Surplus arguments are ignored.
        if (next < args.size())
            out += formatOne(d, args[next++]);
        else
            out += format.substr(pos, d.length);
        pos += d.length;
    }
    return out;
}
