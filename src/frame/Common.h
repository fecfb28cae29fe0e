#pragma once
// The common module: global switches, the log, trace and dump functions,
// Assert and the processor clock.

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Layer;
}

// --- Global switches (constants of this build) ---
inline constexpr bool DEBUG_MODE = true;
inline constexpr std::string_view GV_MUSICE_EX = ".mp3";
inline constexpr bool ANDROID_PLATFORM = false;
inline constexpr int PLAYSTAGE = 1;

// Set by the start-up call-back.
inline int _bannerHeight = 0;
// The root layer under the scene; set by main.
extern engine::Layer* mainLayer;

// The call trace of the current point, one frame per line.
std::string GF_callTrace();

// Prints nothing; called throughout the game.
template <class... Args>
void GameLog(const Args&...) {}
// Prints nothing; called throughout the game.
template <class... Args>
void GF_dump(const Args&...) {}

// Fills the placeholders of `format` (%d, %s, %.2f... and %%) in order with
// the values; a placeholder with no value left stays as written.
std::string GF_formatPlaceholders(std::string_view format, const std::vector<std::string>& values);

void GF_netLogLine(const std::string& text);

// One console line, prefixed, while the network log switch is on.
template <class... Args>
void NetLog(std::string_view format, const Args&... values) {
    std::vector<std::string> texts;
    (
        [&] {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out << values;
            texts.push_back(out.str());
        }(),
        ...);
    GF_netLogLine(GF_formatPlaceholders(format, texts));
}

// While DEBUG_MODE and the trace switch are on: dashes, the message, the
// call trace, dashes.
void GF_trace(std::string_view message = {});

// Raises an error with the message when the condition is false.
struct AssertionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
inline void Assert(bool condition, const std::string& message) {
    if (!condition) throw AssertionError(message);
}

// Processor seconds; remembered for getDiffTime().
double osClock();
// Processor seconds since the last osClock() (taking one first when none was).
double getDiffTime();
// Prints the label and getDiffTime().
void printClock(std::string_view label);
