#pragma once
// Console lines of the game. Everything the game prints goes through here so
// tests can capture it.

#include <functional>
#include <string_view>

// Prints one console line.
void GF_consoleLine(std::string_view line);

// Replaces where console lines go (nullptr: the engine's log). Returns the
// previous sink.
using ConsoleSink = std::function<void(std::string_view)>;
ConsoleSink GF_setConsoleSink(ConsoleSink sink);
