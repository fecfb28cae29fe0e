/*
 * Turns a JSON object into a map from key to text, or into one error message with no texts.
 * Loading from disk checks the size and reads the bytes, then hands them to the in-memory parser,
 * which applies the remaining rules. Checking stops at the first breach, and the message starts
 * with the source name. Calls share no state.
 */
#include "texts/TextTable.h"

#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

namespace {

// 1,048,576 bytes; a table of exactly this size still passes, as both checks use >.
constexpr std::uintmax_t kMaxTableBytes = 1u << 20;

bool isTextKey(std::string_view key)
{
    if (key.empty())
        return false;
    for (const char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// The texts stay empty, and the added ": " keeps the error non-empty, so ok() is false whatever
// the two arguments hold.
TextTableLoad failure(std::string_view source, const std::string& why)
{
    TextTableLoad result;
    result.error = std::string(source) + ": " + why;
    return result;
}

}  // namespace

TextTableLoad parseTextTable(std::string_view json, std::string_view source)
{
    if (json.size() > kMaxTableBytes)
        return failure(source, "larger than 1 MiB");

    // The parser keeps the last of two equal keys; spot them while parsing.
    std::set<std::string> seen;
    std::string duplicate;
    const nlohmann::json::parser_callback_t watchKeys = [&](int depth, nlohmann::json::parse_event_t event,
                                                            nlohmann::json& parsed) {
        // Depth 1 means keys of the outermost object; an object nested deeper is refused later as
        // not a string. For {"A":"x","A":"y"} the second insert fails and "A" is noted; later
        // repeats leave it as it is.
        if (depth == 1 && event == nlohmann::json::parse_event_t::key && duplicate.empty()) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!seen.insert(key).second)
                duplicate = key;
        }
        // True keeps the value in the document; false would drop it.
        return true;
    };

    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json.begin(), json.end(), watchKeys);
    } catch (const nlohmann::json::exception& e) {  // syntax, bad UTF-8, number overflow
        return failure(source, e.what());
    }
    if (!document.is_object())
        return failure(source, "not a JSON object");
    if (!duplicate.empty())
        return failure(source, "key \"" + duplicate + "\" appears twice");

    TextTableLoad result;
    result.texts.reserve(document.size());
    for (const auto& [key, value] : document.items()) {
        if (!isTextKey(key))
            return failure(source, "bad key \"" + key + "\"");
        if (!value.is_string())
            return failure(source, "text of \"" + key + "\" is not a string");
        auto text = value.get<std::string>();
        if (text.empty())
            return failure(source, "text of \"" + key + "\" is empty");
        result.texts.emplace(key, std::move(text));
    }
    return result;
}

TextTableLoad loadTextTable(const std::filesystem::path& file)
{
    const std::string source = file.string();
    std::error_code ec;
    // With the error_code form a missing file becomes a failed load instead of an exception.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return failure(source, "cannot read (" + ec.message() + ")");
    if (size > kMaxTableBytes)
        return failure(source, "larger than 1 MiB");

    std::ifstream in(file, std::ios::binary);
    if (!in)
        return failure(source, "cannot open");
    const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return failure(source, "read error");
    // The size is checked again there, on the bytes really read, since the file may have changed
    // after it was measured.
    return parseTextTable(json, source);
}
