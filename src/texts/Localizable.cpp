/*
 * Holds the one text table in force and answers lookups from it. Each select overload ends in
 * selectFrom, which picks a table, loads it, and falls back to English and then to an empty table.
 * Lookups before a successful select simply return the key.
 */
#include "texts/Localizable.h"

#include <functional>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "texts/TextTable.h"

namespace {

struct TextsInForce {
    TextTable table;
    std::string name;
    int languageType = kLanguageEnglish;
};

TextsInForce& inForce()
{
    static TextsInForce texts;
    return texts;
}

void logLoadError(const std::string& error)
{
    engine::log("texts: " + error);
}

// Where a table's file stands: a table name gives its file path.
using TableLocator = std::function<std::filesystem::path(std::string_view name)>;

// Replaces all three fields together, and only after the load succeeded, so a failed load leaves
// the previous texts in place.
bool loadInto(TextsInForce& texts, std::string_view name, int code, const TableLocator& locate)
{
    TextTableLoad load = loadTextTable(locate(name));
    if (!load.ok()) {
        logLoadError(load.error);
        return false;
    }
    texts.table = std::move(load.texts);
    texts.name = std::string(name);
    texts.languageType = code;
    return true;
}

bool selectFrom(int deviceCode, const TableLocator& locate)
{
    const LanguageChoice choice = languageChoiceFor(deviceCode);
    TextsInForce& texts = inForce();
    if (loadInto(texts, choice.table, choice.languageType, locate))
        return true;
    // English is not tried twice when it was the first choice. Success here still returns false,
    // because the requested table was not used.
    if (choice.table != "Localizable_en" && loadInto(texts, "Localizable_en", kLanguageEnglish, locate))
        return false;
    texts.table.clear();
    texts.name.clear();
    texts.languageType = kLanguageEnglish;
    return false;
}

}  // namespace

int languageType()
{
    return inForce().languageType;
}

bool Localizable::select(int deviceCode, const std::filesystem::path& textsDirectory)
{
    return selectFrom(deviceCode, [&](std::string_view name) { return textsDirectory / (std::string(name) + ".json"); });
}

bool Localizable::select(int deviceCode)
{
    return selectFrom(deviceCode, [](std::string_view name) {
        const std::string file = "texts/" + std::string(name) + ".json";
        // An empty result means the search paths do not have the file, so the default directory is
        // used.
        const std::string found = engine::FileUtils::getInstance().fullPathForFilename(file);
        return found.empty() ? defaultTextsDirectory() / (std::string(name) + ".json") : std::filesystem::path(found);
    });
}

bool Localizable::select()
{
    return select(engine::platform().deviceLanguage());
}

std::filesystem::path Localizable::defaultTextsDirectory()
{
    return std::filesystem::path(MEADRUN_SOURCE_ASSETS) / "texts";
}

std::string Localizable::valueFor(std::string_view key)
{
    return std::string(lookUp(key));
}

const std::string& Localizable::tableName()
{
    return inForce().name;
}

// The view points into the table or into the caller's key. It must be used before the next select
// or the end of the key, which is why valueFor copies it.
std::string_view Localizable::lookUp(std::string_view key)
{
    const TextTable& table = inForce().table;
    if (const auto it = table.find(key); it != table.end())
        return it->second;
    return key;
}
