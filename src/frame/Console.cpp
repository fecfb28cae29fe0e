#include "frame/Console.h"

#include "engine/log.h"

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
    engine::log(line);
}

ConsoleSink GF_setConsoleSink(ConsoleSink s) {
    return std::exchange(sink(), std::move(s));
}
