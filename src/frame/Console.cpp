#include "frame/Console.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {
ConsoleSink& sink() {
    static ConsoleSink s;
    return s;
}
}  // namespace

void GF_consoleLine(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::string text(line);
    text += '\n';
    std::fputs(text.c_str(), stderr);
}

ConsoleSink GF_setConsoleSink(ConsoleSink s) {
    return std::exchange(sink(), std::move(s));
}
