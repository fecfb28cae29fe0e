/*
 * Sends each message to one process-wide sink, or to stderr while that sink is empty; logf formats
 * its text and hands it to log.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(std::string_view message) {
    if (sink()) {
        sink()(std::string(message));
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up the copy, so args is still unread for the second pass: "abc" gives n = 3
    // and a buffer of 4.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        text.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    log(text);
}

void setLogSink(LogSink s) { sink() = std::move(s); }

}  // namespace engine
