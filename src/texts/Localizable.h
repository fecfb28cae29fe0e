#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "texts/LanguageType.h"
#include "texts/TextFormat.h"

// The text table in force and its lookup. Only the selected table is held.
class Localizable {
public:
    // Picks the table for a device-language code (see languageChoiceFor),
    // loads it from `textsDirectory` and sets languageType(). When that
    // table cannot be read, the error is logged and English is loaded
    // instead; when English cannot be read either, the table stays empty and
    // every lookup shows its key. Returns false when any fallback happened.
    static bool select(int deviceCode, const std::filesystem::path& textsDirectory);
    // Each table is found on the engine's asset search paths as
    // "texts/<table>.json", else in defaultTextsDirectory().
    static bool select(int deviceCode);
    static bool select();                // the device language from the platform services

    static std::filesystem::path defaultTextsDirectory();

    // The text of `key` in the table in force, or `key` itself when the table
    // has no such entry; any extra arguments fill its printf-style directives
    // (see formatText). Without extra arguments the text comes back as stored.
    static std::string valueFor(std::string_view key);

    template <class... Args>
    static std::string valueFor(std::string_view key, const Args&... args)
    {
        const std::array<TextArg, sizeof...(Args)> packed{toTextArg(args)...};
        return formatText(lookUp(key), packed);
    }

    // Name of the table in force ("Localizable_en"...), empty before select.
    static const std::string& tableName();

private:
    static std::string_view lookUp(std::string_view key);
};
