#include "texts/Localizable.h"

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

bool loadInto(TextsInForce& texts, std::string_view name, int code, const std::filesystem::path& directory)
{
    TextTableLoad load = loadTextTable(directory / (std::string(name) + ".json"));
    if (!load.ok()) {
        logLoadError(load.error);
        return false;
    }
    texts.table = std::move(load.texts);
    texts.name = std::string(name);
    texts.languageType = code;
    return true;
}

}  // namespace

int languageType()
{
    return inForce().languageType;
}

bool Localizable::select(int deviceCode, const std::filesystem::path& textsDirectory)
{
    const LanguageChoice choice = languageChoiceFor(deviceCode);
    TextsInForce& texts = inForce();
    if (loadInto(texts, choice.table, choice.languageType, textsDirectory))
        return true;
    if (choice.table != "Localizable_en" && loadInto(texts, "Localizable_en", kLanguageEnglish, textsDirectory))
        return false;
    texts.table.clear();
    texts.name.clear();
    texts.languageType = kLanguageEnglish;
    return false;
}

bool Localizable::select(int deviceCode)
{
    return select(deviceCode, defaultTextsDirectory());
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

std::string_view Localizable::lookUp(std::string_view key)
{
    const TextTable& table = inForce().table;
    if (const auto it = table.find(key); it != table.end())
        return it->second;
    return key;
}
