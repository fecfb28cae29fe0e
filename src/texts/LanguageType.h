#pragma once

#include <string_view>

// Device-language codes, as the platform reports them.
enum LanguageType : int {
    kLanguageEnglish = 0,
    kLanguageChinese = 1,
    kLanguageFrench = 2,
    kLanguageItalian = 3,
    kLanguageGerman = 4,
    kLanguageSpanish = 5,
    kLanguageRussian = 6,
    kLanguageKorean = 7,
    kLanguageJapanese = 8,
    kLanguageHungarian = 9,
    kLanguagePortuguese = 10,
    kLanguageArabic = 11,
    kLanguageDutch = 12,
    kLanguageIndonesia = 13,
    kLanguageIndia = 14,
    kLanguageMalaysia = 15,
    kLanguagePhilippines = 16,
    kLanguageThailand = 17,
    kLanguageVietnam = 18,
};

// What the selection does with one device code: the table it loads and the
// code in force afterwards. Languages without a selected table (Dutch
// included) and unknown codes get English.
struct LanguageChoice {
    std::string_view table;
    int languageType;
};

LanguageChoice languageChoiceFor(int deviceCode);

// The code of the language in force; 0 until a table is selected.
int languageType();
