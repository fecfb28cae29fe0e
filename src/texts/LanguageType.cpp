/*
 * Turns a device language code into a table name and the code to put in force, choosing English
 * when there is no table.
 */
#include "texts/LanguageType.h"

#include <array>

namespace {

// Indexed by device code; an empty name means "no table of its own".
constexpr std::array<std::string_view, 19> kTableByCode = {
    "Localizable_en", "Localizable_ch", "Localizable_fr", "Localizable_it",
    "Localizable_ge", "Localizable_sp", "Localizable_ru", "Localizable_ko",
    "Localizable_jp", "",               "Localizable_po", "",
    "",               "Localizable_id", "Localizable_in", "Localizable_my",
    "Localizable_ph", "Localizable_th", "Localizable_vn",
};

}  // namespace

LanguageChoice languageChoiceFor(int deviceCode)
{
    // Code 8 gives "Localizable_jp" with 8. Code 9 has an empty entry, and -1 or 19 is out of
    // range, so all three give English with code 0.
    if (deviceCode >= 0 && deviceCode < static_cast<int>(kTableByCode.size())) {
        const std::string_view table = kTableByCode[static_cast<std::size_t>(deviceCode)];
        if (!table.empty())
            return {table, deviceCode};
    }
    return {"Localizable_en", kLanguageEnglish};
}
