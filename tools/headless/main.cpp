// The headless runner: starts the splash (or the game with --game) without a
// window or sound device, runs the given commands in order and writes
// screenshots through the software renderer.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/errors.h"
#include "engine/headless_app.h"
#include "engine/log.h"
#include "engine/media_types.h"
#include "engine/screenshot.h"
#include "engine/sprite.h"
#include "frame/ErrorHandler.h"
#include "frame/LayoutLoader.h"
#include "frame/StartUp.h"
#include "screens/GameStartUp.h"
#include "texts/Localizable.h"
#include "../harness_options.h"
#include "../harness_save_folder.h"
#include "../harness_script.h"

namespace {

// Turns the command line into a list of closures, sets up a windowless app and plays the closures
// against it in order. Parsing finishes before the app exists, so settings such as the seed,
// language and --game apply to the whole run wherever they stand, while the commands keep their
// written order. The splash and the game differ only in what is started before the commands and
// ended after them; both go through runCommands, whose result becomes the exit status.
const char* kUsage = R"(usage: headless [options and commands, run in order]
  --game              start the game's entry instead of the splash only
  --seed N            seed of the random source (default 1)
  --language N        device language code (default 0, English)
  --dir PATH          writable directory for save files, made when missing (default: a fresh
                      temporary one, removed at the end)
  --quiet-layouts     no console line for each layout outlet and missing call-back
  --dt SECONDS        length of one frame for the commands after it (default 1/60)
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
    std::vector<harness::Command> commands;
};

Options parse(int argc, char** argv) {
    Options o;
    harness::Arguments args(argc, argv, "headless", kUsage);
    while (args.next()) {
        if (args.is("--game")) {
            o.game = true;
        } else if (args.is("--seed")) {
            o.seed = static_cast<std::uint64_t>(args.whole(0, std::numeric_limits<long long>::max()));
        } else if (args.is("--language")) {
            o.language = static_cast<int>(args.whole());
        } else if (args.is("--quiet-layouts")) {
            setLayoutConsoleLines(false);
        } else if (args.is("--dir")) {
            o.dir = args.value();
        } else if (args.is("--dt")) {
            o.dt = static_cast<float>(args.number());
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused too.
            if (!(o.dt > 0 && o.dt <= 1)) args.fail("--dt must be in (0, 1]");
        } else if (args.is("--steps")) {
            const int n = static_cast<int>(args.whole());
            // Copied now, so a later --dt leaves this command alone: "--dt 0.1 --steps 5 --dt 0.5
            // --steps 2" runs five frames of 0.1 s, then two of 0.5 s.
            const float dt = o.dt;
            o.commands.push_back([n, dt](engine::HeadlessApp& app) { app.stepFrames(n, dt); return true; });
        } else if (!harness::addScriptCommand(args, o.dt, o.commands)) {
            args.fail("unknown option " + args.option());
        }
    }
    return o;
}

// The splash on a root layer, as the game's entry shows it.
void showSplash(engine::Scene& scene) {
    auto root = engine::Layer::create();
    auto splash = GF_createSplash();
    splash->setPosition(engine::kDesignWidth / 2, engine::kDesignHeight / 2);
    root->addChild(splash.get());
    scene.addChild(root.get());
}

// Stops at the first command that returns false or leaves a fatal stop pending, and gives 1; later
// commands do not run. An empty list gives 0.
int runCommands(std::vector<harness::Command>& commands, engine::HeadlessApp& app) {
    for (auto& command : commands) {
        if (!command(app)) return 1;
        // Checked after each command, since a command can return true although the game stopped
        // during its frames.
        if (const auto& stop = engine::pendingFatalStop()) {
            std::fprintf(stderr, "headless: the game stopped: %s\n", stop->message.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    // Declared before the app, so it is destroyed after it and outlives everything the app does on
    // shutdown.
    harness::SaveFolder saves;
    if (!saves.prepare("headless", options.dir)) return 1;

    engine::HeadlessApp app(options.seed);
    // Directory and language are set before the splash or the game starts, so start-up code
    // already finds them.
    app.platform().directory = saves.path();
    app.platform().language = options.language;
    engine::setAudio(std::make_unique<engine::RecordingAudio>());
    engine::registerMediaNodeTypes();
    if (!options.game) {
        Localizable::select(options.language);
        showSplash(*app.scene());
        return runCommands(options.commands, app);
    }
    GF_installErrorHandler();
    startGame();
    // The code is kept rather than returned at once, so that endGame also runs after a failed
    // command.
    const int code = runCommands(options.commands, app);
    endGame();
    return code;
}
