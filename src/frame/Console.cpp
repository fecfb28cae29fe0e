#include "frame/Console.h"

#include "engine/log.h"

#include <mutex>
#include <utility>

namespace {
// Never destroyed: the save writer may still say a line while statics go.
ConsoleSink& sink() {
    static auto* s = new ConsoleSink;
    return *s;
}
// Lines come from the game thread and the save writer's; a sink may print.
std::recursive_mutex& lineMutex() {
    static auto* m = new std::recursive_mutex;
    return *m;
}
}  // namespace

void GF_consoleLine(std::string_view line) {
    std::lock_guard lock(lineMutex());
    if (sink()) {
        sink()(line);
        return;
    }
    engine::log(line);
}

ConsoleSink GF_setConsoleSink(ConsoleSink s) {
    std::lock_guard lock(lineMutex());
    return std::exchange(sink(), std::move(s));
}
