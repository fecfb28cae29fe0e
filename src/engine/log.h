#pragma once
// Console log (stderr by default). Tests may capture it with a sink.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

void log(std::string_view message);
// printf-style.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// An empty sink restores stderr.
void setLogSink(LogSink sink);

}  // namespace engine
