#pragma once
// Platform services the game asks for: writable directory, device language,
// clocks and calendar. The app installs the SDL-backed services; tests
// install a FakePlatform.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct CalendarDate {
    int year = 1970;
    int yday = 1;     // day of the year, 1..366
    int weekday = 5;  // 1 = Sunday .. 7 = Saturday
    bool operator==(const CalendarDate&) const = default;
};

class Platform {
public:
    virtual ~Platform() = default;
    // Ends with a '/'.
    virtual std::string writableDirectory() = 0;
    // One of the game's language codes (0 English, 1 Chinese, 2 French,
    // 3 Italian, 4 German, 5 Spanish, 6 Russian, 7 Korean, 8 Japanese,
    // 9 Hungarian, 10 Portuguese, 11 Arabic, 12 Dutch, 13 Indonesian,
    // 14 Hindi, 15 Malay, 16 Filipino, 17 Thai, 18 Vietnamese); -1 when
    // the device language is none of them.
    virtual int deviceLanguage() = 0;
    // Wall clock, whole seconds since the Unix epoch.
    virtual std::int64_t wallClockSeconds() = 0;
    virtual CalendarDate localDate() = 0;
    // Processor time in seconds.
    virtual double processorSeconds() = 0;
};

// The real services (SDL preference path, preferred locales, system clock).
class SystemPlatform : public Platform {
public:
    // The per-user folder; when it cannot be made, the working directory,
    // and the log says so.
    std::string writableDirectory() override;
    int deviceLanguage() override;
    std::int64_t wallClockSeconds() override;
    CalendarDate localDate() override;
    double processorSeconds() override;
};

// Everything settable; the date follows nothing but the fields.
class FakePlatform : public Platform {
public:
    std::string directory = "./";
    int language = 0;
    std::int64_t seconds = 1'700'000'000;
    CalendarDate date{2023, 318, 3};
    double processor = 0;

    std::string writableDirectory() override { return directory; }
    int deviceLanguage() override { return language; }
    std::int64_t wallClockSeconds() override { return seconds; }
    CalendarDate localDate() override { return date; }
    double processorSeconds() override { return processor; }
};

// The services in force (a SystemPlatform until one is installed).
Platform& platform();
void setPlatform(std::shared_ptr<Platform> services);

// Maps a locale language code ("en", "zh", "pt"...) to the game's code, -1
// for any other.
int languageCodeForLocale(const std::string& language);

}  // namespace engine
