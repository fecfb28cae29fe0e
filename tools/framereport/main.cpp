// The frame report: the game from its start-up through a scripted
// play-through (map, level start, stage 1 to its win, win screen, the way
// back, a scroll over the whole map, a shop dialog), with the longest frame
// of each phase. Headless by default, each frame a step and a draw by our
// software rasteriser at the design size, as a window without a GPU draws,
// paced at 60 frames a second as a window is (what the game does on other
// threads meanwhile has the time it has there); --window runs the real
// window (on a virtual display: Xvfb).
//
//   framereport [--window] [--stage-alone] [--seed N] [--hashes FILE] [--flat-out] [--whole] [--check-kept] [--over MS]
//   (from a release build)

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "PlayThrough.h"
#include "StageAlone.h"
#include "engine/audio.h"
#include "engine/errors.h"
#include "engine/headless_app.h"
#include "engine/media_types.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/sdl_app.h"
#include "frame/Common.h"
#include "frame/SaveWriter.h"
#include "frame/StartUp.h"
#include "screens/GameStartUp.h"
#include "../harness_options.h"
#include "../harness_save_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* kUsage = R"(usage: framereport [--window] [--stage-alone] [--seed N] [--hashes FILE] [--flat-out] [--whole]
                   [--check-kept] [--over MS]
  --window        run in a window (a display is needed; Xvfb will do) instead of headless
  --stage-alone   open stage 1 on its own, as playstage does, and play it to its win screen:
                  the memory the stage takes without the map behind it
  --seed N        seed of the headless random source (default 1)
  --hashes FILE   headless: write a hash of each frame's picture, one a line, to compare
                  two builds' pictures frame by frame
  --flat-out      headless: each frame right after the last (the play-through takes
                  seconds instead of over a minute, and work ahead has little time)
  --whole         headless: draw every frame whole instead of only its changed parts;
                  its --hashes must equal those of a run without it
  --check-kept    work out anew each copy a node's kept signing stands for and stop at the
                  first that differs (always on in a debug build)
  --over MS       also print each frame whose game thread time passes MS
)";

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The real services with the run's own save folder.
class ReportPlatform : public engine::SystemPlatform {
public:
    explicit ReportPlatform(std::string folder) : folder_(std::move(folder)) {}
    std::string writableDirectory() override { return folder_; }

private:
    std::string folder_;
};

// How the run starts and ends: the whole game, or stage 1 alone.
struct Game {
    std::function<void()> start, end;
};

struct HeadlessOptions {
    std::uint64_t seed = 1;
    std::string hashFile;
    bool paced = true;
    bool wholeFrames = false;
};

// Each frame as a window without a GPU makes it: a step, the picture's
// signature, and a redraw of the part that changed when it did.
int runHeadless(framereport::PlayThrough& play, const Game& game, const std::string& folder,
                const HeadlessOptions& o) {
    const std::string& hashFile = o.hashFile;
    // Before the game starts, which a failure here would leave running.
    std::FILE* hashes = hashFile.empty() ? nullptr : std::fopen(hashFile.c_str(), "w");
    if (!hashFile.empty() && !hashes) {
        std::fprintf(stderr, "framereport: cannot write %s\n", hashFile.c_str());
        return 1;
    }
    engine::HeadlessApp app(o.seed);
    app.platform().directory = folder;
    engine::setAudio(std::make_unique<engine::RecordingAudio>());
    engine::registerMediaNodeTypes();
    auto renderer = engine::Renderer::createSoftware(640, 1136);
    game.start();
    std::uint64_t shown = 0;
    bool whole = true;
    while (play.beforeFrame()) {
        const auto start = Clock::now();
        const double cpu = threadMs();
        app.step();
        if (engine::pendingFatalStop()) break;
        const std::uint64_t picture = app.director().signScene(*renderer);
        if (whole || picture != shown) {
            renderer->drawSignedPicture(whole);  // as a window draws it
            shown = picture;
            whole = o.wholeFrames;
        }
        play.afterFrame(msSince(start), threadMs() - cpu);
        if (o.paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        if (hashes) std::fprintf(hashes, "%016llx\n", static_cast<unsigned long long>(renderer->pictureHash()));
    }
    if (hashes) std::fclose(hashes);
    renderer.reset();
    if (mainLayer) mainLayer->removeAllChildren(true);
    game.end();
    app.stepFrames(2);
    engine::setAudio(nullptr);
    return 0;
}

int runWindow(framereport::PlayThrough& play, const Game& game, const std::string& folder) {
    if (!engine::canOpenWindow()) {
        std::fprintf(stderr, "framereport: no display here; run it under Xvfb or without --window\n");
        return 1;
    }
    double lastCpu = 0;
    engine::SdlAppOptions options;
    options.title = "Meadrun frame report";
    options.afterFrame = [&](double seconds) {
        const double cpu = threadMs();
        play.afterFrame(seconds * 1e3, cpu - lastCpu);
        lastCpu = cpu;
        return play.beforeFrame();
    };
    const int code = engine::runSdlApp(
        [&] {
            engine::setPlatform(std::make_shared<ReportPlatform>(folder));
            game.start();
            lastCpu = threadMs();
            play.beforeFrame();
        },
        options);
    // The window's end has taken the scene and mainLayer with it.
    mainLayer = nullptr;
    game.end();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = Clock::now();
    bool window = false, stageAlone = false;
    HeadlessOptions headless;
    double over = -1;
    harness::Arguments args(argc, argv, "framereport", kUsage);
    while (args.next()) {
        if (args.is("--window")) {
            window = true;
        } else if (args.is("--stage-alone")) {
            stageAlone = true;
        } else if (args.is("--seed")) {
            headless.seed = static_cast<std::uint64_t>(args.whole(0, std::numeric_limits<long long>::max()));
        } else if (args.is("--hashes")) {
            headless.hashFile = args.value();
        } else if (args.is("--flat-out")) {
            headless.paced = false;
        } else if (args.is("--whole")) {
            headless.wholeFrames = true;
        } else if (args.is("--check-kept")) {
            engine::Renderer::setKeptCopies(engine::Renderer::KeptCopies::Checked);
        } else if (args.is("--over")) {
            over = args.number();
        } else {
            args.fail("unknown option " + args.option());
        }
    }
    harness::SaveFolder saves;
    if (!saves.prepare("framereport", "")) return 1;

    using Script = framereport::PlayThrough::Script;
    framereport::PlayThrough play(launched, stageAlone ? Script::StageAlone : Script::WholeGame);
    play.printFramesOver(over);
    std::optional<StageAlone> alone;
    Game game{startGame, endGame};
    if (stageAlone) game = {[&] { alone.emplace(saves.path()); }, [&] { alone.reset(); }};
    // As the game's entry: saves are written on a thread of their own.
    SaveWriter::setBackground(true);
    const int code = window ? runWindow(play, game, saves.path()) : runHeadless(play, game, saves.path(), headless);
    SaveWriter::setBackground(false);

    std::printf("frame report%s, %s: longest frame of each phase\n", stageAlone ? " of stage 1 alone" : "",
                window ? "in a window" : "headless");
    std::printf("  %-40s %6s %8s %8s %8s %8s %8s %9s\n", "phase", "frames", "longest", "(thread", "decode)",
                "mean", "decoded", "resident");
    for (const auto& p : play.phases())
        std::printf("  %-40s %6d %8.1f %8.1f %8.1f %8.2f %8d %6.0f MB\n", p.name.c_str(), p.frames, p.worstMs,
                    p.worstThreadMs, p.worstDecodeMs, p.frames ? p.totalMs / p.frames : 0.0, p.decodedOnTheSpot,
                    p.residentMb);
    std::printf("(milliseconds: a phase's longest frame in wall time and in the game thread's processor time, the\n"
                " most a frame spent decoding or waiting for a decode, the mean frame; images decoded on the\n"
                " game thread in the phase; resident memory after its last frame)\n");
    if (play.firstMapFrameAt() >= 0)
        std::printf("first map frame drawn %.0f ms after launch\n", play.firstMapFrameAt());
    if (!play.failure().empty()) {
        std::fprintf(stderr, "framereport: the play-through stopped: %s\n", play.failure().c_str());
        return 1;
    }
    return code;
}
