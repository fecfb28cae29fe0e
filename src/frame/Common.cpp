/*
 * Debugging and text helpers: stack traces and log lines go out through GF_consoleLine,
 * placeholders are filled from ready-made strings, and a small stopwatch measures processor time.
 * The stopwatch functions share one stored mark, which osClock sets and getDiffTime reads.
 */
#include "frame/Common.h"

#include <execinfo.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/platform.h"
#include "frame/Console.h"

engine::Layer* mainLayer = nullptr;

namespace {
constexpr bool kTraceSwitch = true;
constexpr bool kNetLogSwitch = true;
const std::string kDashes(40, '-');

std::optional<double>& lastClock() {
    // Empty until the first reading, which lets getDiffTime tell "never started" from a mark of
    // zero.
    static std::optional<double> t;
    return t;
}
}  // namespace

std::string GF_callTrace() {
    void* frames[48];
    int n = ::backtrace(frames, 48);
    // backtrace_symbols returns a single malloc'd block, so one free releases all the names; on
    // failure it is null and each frame prints as "?".
    std::unique_ptr<char*, decltype(&std::free)> names(::backtrace_symbols(frames, n), &std::free);
    std::string out = "stack traceback:";
    // Frame 0 is this function.
    for (int i = 1; i < n; ++i) {
        out += "\n\t";
        out += names ? names.get()[i] : "?";
    }
    return out;
}

std::string GF_formatPlaceholders(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[flags][width][.precision]conversion
        std::size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos) ++j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        }
        bool isDirective = j < format.size() && std::string_view("dioufFeEgGxXsqc").find(format[j]) != std::string_view::npos;
        // An unknown conversion or a used-up value list leaves the percent sign as text, and the
        // scan goes on right after it: "%d of %d" with only "3" gives "3 of %d".
        if (!isDirective || next >= values.size()) {
            out += c;
            continue;
        }
        // The value goes in verbatim; flags, width and precision are skipped, so "%05d" with "7"
        // gives "7".
        out += values[next++];
        // j sits on the conversion letter, and the loop's own increment steps past it.
        i = j;
    }
    return out;
}

void GF_netLogLine(const std::string& text) {
    if (kNetLogSwitch) GF_consoleLine("[NetLog] " + text);
}

void GF_trace(std::string_view message) {
    if (!(DEBUG_MODE && kTraceSwitch)) return;
    GF_consoleLine(kDashes);
    if (!message.empty()) GF_consoleLine("traceback for msg : " + std::string(message));
    GF_consoleLine(GF_callTrace());
    GF_consoleLine(kDashes);
}

double osClock() {
    double now = engine::platform().processorSeconds();
    lastClock() = now;
    return now;
}

double getDiffTime() {
    // Without a mark yet, this sets one, so the first result is close to zero.
    if (!lastClock()) osClock();
    return engine::platform().processorSeconds() - *lastClock();
}

void printClock(std::string_view label) {
    // Printing does not move the mark, so successive calls show growing totals since the last
    // osClock, not laps.
    GF_consoleLine(std::string(label) + " " + std::to_string(getDiffTime()));
}
