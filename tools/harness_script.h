// Scripted commands shared by the headless tools: numbers from the command
// line and the --seconds, --tap, --drag and --screenshot commands.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/headless_app.h"
#include "engine/screenshot.h"

namespace harness {

using Command = std::function<bool(engine::HeadlessApp&)>;
using UsageError = void (*)(const std::string& what);  // prints and exits

// "x,y,..." with exactly `count` numbers, or a usage error naming the option.
inline std::vector<float> numbers(const std::string& text, std::size_t count, const char* option, UsageError fail) {
    std::vector<float> out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = text.find(',', pos);
        const std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        if (part.empty() || *end != '\0') fail(std::string("bad number in ") + option + " " + text);
        out.push_back(v);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    if (out.size() != count) fail(std::string(option) + " takes " + std::to_string(count) + " numbers");
    return out;
}

// Adds the command named by `arg` when it is one of the shared ones and says
// whether it was; each command steps frames of `dt` seconds.
inline bool addScriptCommand(const std::string& arg, const std::function<std::string()>& value, float dt,
                             const char* tool, UsageError fail, std::vector<Command>& commands) {
    if (arg == "--seconds") {
        const float s = numbers(value(), 1, "--seconds", fail)[0];
        commands.push_back([s, dt](engine::HeadlessApp& app) { app.advance(s, dt); return true; });
    } else if (arg == "--tap") {
        const auto p = numbers(value(), 2, "--tap", fail);
        commands.push_back([p](engine::HeadlessApp& app) { app.tap({p[0], p[1]}); return true; });
    } else if (arg == "--drag") {
        const auto p = numbers(value(), 4, "--drag", fail);
        commands.push_back([p, dt](engine::HeadlessApp& app) {
            const engine::Vec2 from{p[0], p[1]}, to{p[2], p[3]};
            app.touchDown(from);
            app.step(dt);
            for (int k = 1; k <= 10; ++k) {
                app.touchMove(from + (to - from) * (static_cast<float>(k) / 10.0f));
                app.step(dt);
            }
            app.touchUp(to);
            app.step(dt);
            return true;
        });
    } else if (arg == "--screenshot") {
        const std::string file = value();
        const std::string name = tool;
        commands.push_back([file, name](engine::HeadlessApp&) {
            if (!engine::saveScreenshot(file)) return false;
            std::printf("%s: wrote %s\n", name.c_str(), file.c_str());
            return true;
        });
    } else {
        return false;
    }
    return true;
}

}  // namespace harness
