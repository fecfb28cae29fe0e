/*
 * Keeps one shared service object behind platform(), created as the system-backed version on first
 * use. setPlatform swaps that object, and later calls go to the new one. The system version asks
 * SDL for the save folder and the locale, and the standard library for clocks and the date.
 */
#include "engine/platform.h"

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace {
std::shared_ptr<Platform>& services() {
    static std::shared_ptr<Platform> p = std::make_shared<SystemPlatform>();
    return p;
}
}  // namespace

Platform& platform() { return *services(); }

// The old object is destroyed here if nobody else shares it, so a reference got from platform()
// must not be kept across this call. Null brings back the system services.
void setPlatform(std::shared_ptr<Platform> s) {
    services() = s ? std::move(s) : std::make_shared<SystemPlatform>();
}

int languageCodeForLocale(const std::string& language) {
    static const std::map<std::string, int> codes = {
        {"en", 0},  {"zh", 1},  {"fr", 2},  {"it", 3},  {"de", 4},  {"es", 5},  {"ru", 6},
        {"ko", 7},  {"ja", 8},  {"hu", 9},  {"pt", 10}, {"ar", 11}, {"nl", 12}, {"id", 13},
        {"in", 13}, {"hi", 14}, {"ms", 15}, {"fil", 16}, {"tl", 16}, {"th", 17}, {"vi", 18},
    };
    // Cut at the region and put in lower case: "pt-BR" looks up "pt" and gives 10, an empty string
    // gives -1.
    std::string key;
    for (char c : language) {
        if (c == '_' || c == '-') break;
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto it = codes.find(key);
    return it == codes.end() ? -1 : it->second;
}

std::string SystemPlatform::writableDirectory() {
    std::string dir;
    if (char* path = SDL_GetPrefPath("Meadrun", "Meadrun")) {
        dir = path;
        SDL_free(path);
    }
    if (dir.empty()) {
        // SDL's error names the folder it tried to make.
        const std::string why = SDL_GetError();
        std::error_code ec;
        dir = std::filesystem::current_path(ec).string();
        if (ec || dir.empty()) dir = ".";
        log("save folder: the per-user folder could not be made (" + why + "); saving in the working directory " +
            dir + " instead");
    }
    // Both branches above leave dir non-empty, so back() is valid.
    if (dir.back() != '/') dir += '/';
    return dir;
}

int SystemPlatform::deviceLanguage() {
    int code = -1;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = languageCodeForLocale(locales[0].language);
        SDL_free(locales);
    }
    return code;
}

std::int64_t SystemPlatform::wallClockSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

CalendarDate SystemPlatform::localDate() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and days from 0: 1 January gives yday 1, a Sunday gives weekday 1.
    return {tm.tm_year + 1900, tm.tm_yday + 1, tm.tm_wday + 1};
}

double SystemPlatform::processorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace engine
