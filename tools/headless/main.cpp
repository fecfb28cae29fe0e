// The headless runner: starts the splash (or the game with --game) without a
// window or sound device, runs the given commands in order and writes
// screenshots through the software renderer.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/log.h"
#include "engine/media_types.h"
#include "engine/screenshot.h"
#include "engine/sprite.h"
#include "frame/StartUp.h"

namespace {

const char* kUsage = R"(usage: headless [options and commands, run in order]
  --game              start the game's entry instead of the splash only
  --seed N            seed of the random source (default 1)
  --language N        device language code (default 0, English)
  --dir PATH          writable directory for save files (default: a fresh temporary one)
  --dt SECONDS        length of one frame (default 1/60)
  --steps N           run N frames
  --seconds S         run frames for S seconds
  --tap X,Y           touch down and up at a design point (640x1136, y up), one frame each
  --drag X1,Y1,X2,Y2  drag from one point to another over 10 frames
  --screenshot FILE   write the current picture as a PNG
example: headless --seconds 1 --tap 320,500 --seconds 2 --screenshot out.png
)";

struct Options {
    bool game = false;
    std::uint64_t seed = 1;
    int language = 0;
    std::string dir;
    float dt = 1.0f / 60;
    std::vector<std::function<bool(engine::HeadlessApp&)>> commands;
};

[[noreturn]] void usageError(const std::string& what) {
    std::fprintf(stderr, "headless: %s\n%s", what.c_str(), kUsage);
    std::exit(2);
}

std::vector<float> numbers(const std::string& text, std::size_t count, const char* option) {
    std::vector<float> out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t comma = text.find(',', pos);
        const std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        if (part.empty() || *end != '\0') usageError(std::string("bad number in ") + option + " " + text);
        out.push_back(v);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    if (out.size() != count) usageError(std::string(option) + " takes " + std::to_string(count) + " numbers");
    return out;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--game") {
            o.game = true;
        } else if (arg == "--seed") {
            o.seed = static_cast<std::uint64_t>(numbers(value(), 1, "--seed")[0]);
        } else if (arg == "--language") {
            o.language = static_cast<int>(numbers(value(), 1, "--language")[0]);
        } else if (arg == "--dir") {
            o.dir = value();
        } else if (arg == "--dt") {
            o.dt = numbers(value(), 1, "--dt")[0];
            if (!(o.dt > 0 && o.dt <= 1)) usageError("--dt must be in (0, 1]");
        } else if (arg == "--steps") {
            const int n = static_cast<int>(numbers(value(), 1, "--steps")[0]);
            o.commands.push_back([n, &o](engine::HeadlessApp& app) { app.stepFrames(n, o.dt); return true; });
        } else if (arg == "--seconds") {
            const float s = numbers(value(), 1, "--seconds")[0];
            o.commands.push_back([s, &o](engine::HeadlessApp& app) { app.advance(s, o.dt); return true; });
        } else if (arg == "--tap") {
            const auto p = numbers(value(), 2, "--tap");
            o.commands.push_back([p](engine::HeadlessApp& app) { app.tap({p[0], p[1]}); return true; });
        } else if (arg == "--drag") {
            const auto p = numbers(value(), 4, "--drag");
            o.commands.push_back([p, &o](engine::HeadlessApp& app) {
                const engine::Vec2 from{p[0], p[1]}, to{p[2], p[3]};
                app.touchDown(from);
                app.step(o.dt);
                for (int k = 1; k <= 10; ++k) {
                    app.touchMove(from + (to - from) * (k / 10.0f));
                    app.step(o.dt);
                }
                app.touchUp(to);
                app.step(o.dt);
                return true;
            });
        } else if (arg == "--screenshot") {
            const std::string file = value();
            o.commands.push_back([file](engine::HeadlessApp&) {
                if (!engine::saveScreenshot(file)) return false;
                std::printf("headless: wrote %s\n", file.c_str());
                return true;
            });
        } else {
            usageError("unknown option " + arg);
        }
    }
    return o;
}

// The splash on a root layer, as the game's entry shows it.
void showSplash(engine::Scene& scene) {
    auto root = engine::Layer::create();
    auto splash = engine::Sprite::create("gamestart.jpg");
    splash->setPosition(engine::kDesignWidth / 2, engine::kDesignHeight / 2);
    root->addChild(splash.get());
    scene.addChild(root.get());
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    if (options.dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "meadrun-headless-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("headless: cannot make a temporary directory");
            return 1;
        }
        options.dir = tmpl;
    }
    if (options.dir.back() != '/') options.dir += '/';

    engine::HeadlessApp app(options.seed);
    app.platform().directory = options.dir;
    app.platform().language = options.language;
    engine::setAudio(std::make_unique<engine::RecordingAudio>());
    engine::registerMediaNodeTypes();
    if (options.game) GF_main();
    else showSplash(*app.scene());

    for (auto& command : options.commands)
        if (!command(app)) return 1;
    return 0;
}
