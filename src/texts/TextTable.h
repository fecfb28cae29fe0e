#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Heterogeneous lookup, so a lookup by string_view builds no string.
struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using TextTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

struct TextTableLoad {
    TextTable texts;
    std::string error;  // empty when the file was read whole
    bool ok() const { return error.empty(); }
};

// Reads one table file: a UTF-8 JSON object from text key to text. The file
// is outside input and is taken whole or not at all: it must be at most
// 1 MiB, well-formed UTF-8 JSON, with keys of ASCII letters, digits and
// underscores, no key twice and every text a non-empty string.
TextTableLoad loadTextTable(const std::filesystem::path& file);

// The same rules over text already in memory; `source` names it in errors.
TextTableLoad parseTextTable(std::string_view json, std::string_view source);
