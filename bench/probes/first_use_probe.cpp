// The longest frames of a stage in a fresh process, where every cache is
// cold: opening the stage (allowed to be long), its first drawn frames,
// the first drag and the clears that follow. Each frame is a step and a draw
// by our software rasteriser at the design size.
//
//   first_use_probe [stage]      (default 10; from a release build)
//
// Prints one line per phase with its longest frame, in wall and in this
// thread's processor time; exits 1 when a frame after the opening takes
// over 16 ms of processor time.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/FruitChessBox.h"
#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/LayoutLoader.h"
#include "frame/Preload.h"
#include "frame/SaveStore.h"
#include "stage/TestStage.h"
#include "texts/Localizable.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// This thread's processor time: a busy machine stretches the wall time of a
// frame, not its work.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A swap of two plain pieces that lines up three, if the board has one.
std::optional<std::pair<int, int>> findSwap(FruitChessBox& board) {
    auto& cells = board.cb_cgArray;
    auto value = [&](int i) {
        const ChessCell& c = cells[i];
        return c.isMissing() || c.isIced() || c.item.cg_value < 1 || c.item.cg_value > 6 ? 0 : c.item.cg_value;
    };
    auto lines = [&](int i) {
        const int v = value(i), row = (i - 1) / 8, col = (i - 1) % 8;
        if (!v) return false;
        int run = 1;
        for (int c = col - 1; c >= 0 && value(row * 8 + c + 1) == v; --c) ++run;
        for (int c = col + 1; c < 8 && value(row * 8 + c + 1) == v; ++c) ++run;
        if (run >= 3) return true;
        run = 1;
        for (int r = row - 1; r >= 0 && value(r * 8 + col + 1) == v; --r) ++run;
        for (int r = row + 1; r < 8 && value(r * 8 + col + 1) == v; ++r) ++run;
        return run >= 3;
    };
    for (int a = 1; a <= 64; ++a) {
        for (int b : {a + 1, a + 8}) {
            if (b > 64 || (b == a + 1 && (a - 1) % 8 == 7) || !value(a) || !value(b)) continue;
            std::swap(cells[a].item.cg_value, cells[b].item.cg_value);
            const bool found = lines(a) || lines(b);
            std::swap(cells[a].item.cg_value, cells[b].item.cg_value);
            if (found) return std::make_pair(a, b);
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const int stage = argc > 1 ? std::atoi(argv[1]) : 10;
    const auto dir = std::filesystem::temp_directory_path() / ("meadrun-first-use-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setLayoutConsoleLines(false);
    auto app = std::make_unique<engine::HeadlessApp>(1);
    auto renderer = engine::Renderer::createSoftware(640, 1136);
    engine::setAudio(std::make_unique<engine::RecordingAudio>());
    GF_setDocPath(dir.string());
    Localizable::select(0);
    Preload::load();
    for (const char* atlas : {"fruit.json", "effect.json", "ui.json", "other1.json"})
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    PlayerData::resetInstance();
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    GV_Instance.playerData = &PlayerData::getInstance();
    auto items = std::make_unique<ItemsManager>();
    GV_Instance.itemsManager = items.get();
    auto root = engine::Layer::create();
    app->scene()->addChild(root.get());
    mainLayer = root.get();

    struct Cost {
        double wall = 0, cpu = 0;
    };
    auto frame = [&] {
        const auto start = Clock::now();
        const double cpu = threadMs();
        app->step();
        renderer->clear({0, 0, 0, 255});
        app->director().drawScene(*renderer);
        renderer->readPixel(0, 0);  // flushes SDL's queue
        return Cost{msSince(start), threadMs() - cpu};
    };
    double worstOfPlay = 0;
    auto phase = [&](const char* name, int frames, const std::function<bool()>& stop) {
        Cost worst;
        int n = 0;
        for (; n < frames && !(stop && n > 2 && stop()); ++n) {
            const Cost c = frame();
            worst.wall = std::max(worst.wall, c.wall);
            worst.cpu = std::max(worst.cpu, c.cpu);
        }
        std::printf("%-28s %4d frames, longest %6.1f ms (processor %6.1f ms)\n", name, n, worst.wall, worst.cpu);
        std::fflush(stdout);
        worstOfPlay = std::max(worstOfPlay, worst.cpu);
    };

    auto start = Clock::now();
    G_testStage = LayoutLayer::create<TestStage>(stage, 0);
    mainLayer->addChild(G_testStage->createLayer().get());
    std::printf("%-28s             %6.1f ms\n", "opening the stage", msSince(start));
    std::fflush(stdout);
    phase("first frames", 240, {});
    FruitChessBox& board = *G_testStage->fruitChessBox;
    for (int move = 1; move <= 3; ++move) {
        auto swap = findSwap(board);
        if (!swap) break;
        const auto pa = board.getXYWithIndex(swap->first), pb = board.getXYWithIndex(swap->second);
        board.touchBegan(1, pa.x, pa.y);
        board.touchMoved(1, pb.x, pb.y);
        board.touchEnded(1);
        const std::string name = "move " + std::to_string(move) + " and its clears";
        phase(name.c_str(), 600, [&] { return !board.getLockScreen(); });
        phase("  settling", 30, {});
    }

    mainLayer->removeAllChildren(true);
    G_testStage.reset();
    app->stepFrames(2);
    mainLayer = nullptr;
    GV_Instance = GameInstance{};
    items.reset();
    app.reset();
    std::filesystem::remove_all(dir);
    std::printf("longest frame of play: %.1f ms of processor time (target: under 16)\n", worstOfPlay);
    return worstOfPlay < 16 ? 0 : 1;
}
