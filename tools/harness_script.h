// Scripted commands shared by the headless tools: numbers from the command
// line and the --seconds, --tap, --drag and --screenshot commands.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/headless_app.h"
#include "engine/screenshot.h"
#include "harness_options.h"

namespace harness {

using Command = std::function<bool(engine::HeadlessApp&)>;

// The option's value, "x,y,...", with exactly `count` numbers.
inline std::vector<float> numbers(Arguments& args, std::size_t count) {
    const std::string text = args.value();
    std::vector<float> out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = text.find(',', pos);
        const std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        if (part.empty() || *end != '\0' || !std::isfinite(v)) args.fail("bad number in " + args.option() + " " + text);
        out.push_back(v);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    if (out.size() != count) args.fail(args.option() + " takes " + std::to_string(count) + " numbers");
    return out;
}

// Adds the command of the current option when it is one of the shared ones
// and says whether it was; each command steps frames of `dt` seconds.
inline bool addScriptCommand(Arguments& args, float dt, std::vector<Command>& commands) {
    if (args.is("--seconds")) {
        const float s = numbers(args, 1)[0];
        commands.push_back([s, dt](engine::HeadlessApp& app) { app.advance(s, dt); return true; });
    } else if (args.is("--tap")) {
        const auto p = numbers(args, 2);
        commands.push_back([p](engine::HeadlessApp& app) { app.tap({p[0], p[1]}); return true; });
    } else if (args.is("--drag")) {
        const auto p = numbers(args, 4);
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
    } else if (args.is("--screenshot")) {
        const std::string file = args.value();
        const std::string name = args.tool();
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
