// A hash of every frame of a stage played headless through the real play
// screen and drawn by our rasteriser at the design size: the opening, moves
// of the first plain clearing swap until the board settles, then frames at
// rest. Two builds that print the same lines drew the same pictures, so a
// change meant only to be faster can be checked frame by frame.
//
//   stage_frame_hashes [--moves N] [--rest F] STAGE...   (defaults: 8 moves, 400 frames)
//
// Prints "stage S frame I HASH" lines; compare two runs with diff.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/FruitChessBox.h"
#include "engine/headless_app.h"
#include "engine/renderer.h"
#include "frame/Preload.h"
#include "stage/TestStage.h"
#include "testkit/HeadlessFlow.h"
#include "testkit/StageWorld.h"
#include "tools/harness_options.h"

namespace {

const char* kUsage = "usage: stage_frame_hashes [--moves N] [--rest F] STAGE...   (defaults: 8 moves, 400 frames, stages 10 100)\n";

constexpr int kOpeningFrames = 240;
constexpr int kSettleLimit = 30 * 60;

void hashStage(int stage, int moves, int rest) {
    auto world = std::make_unique<StageWorld>("frame-hashes", 1);
    engine::HeadlessApp& app = world->app();
    auto renderer = engine::Renderer::createSoftware(640, 1136);
    Preload::load();
    int index = 0;
    auto frame = [&] {
        app.step();
        renderer->clear({0, 0, 0, 255});
        app.director().drawScene(*renderer);
        std::printf("stage %d frame %d %016llx\n", stage, index++,
                    static_cast<unsigned long long>(renderer->pictureHash()));
    };
    world->open(stage);
    for (int i = 0; i < kOpeningFrames; ++i) frame();
    FruitChessBox& board = *G_testStage->fruitChessBox;
    for (int move = 0; move < moves; ++move) {
        const auto swap = firstPlainClearingSwap(board);
        if (!swap) break;
        dragPiece(board, swap->first, swap->second);
        for (int t = 0; t < 60 && !board.getLockScreen(); ++t) frame();
        for (int t = 0; t < kSettleLimit && (board.getLockScreen() || !board.cb_turnOnceRound); ++t) frame();
    }
    for (int i = 0; i < rest; ++i) frame();
    world.reset();
}

}  // namespace

int main(int argc, char** argv) {
    int moves = 8;
    int rest = 400;
    std::vector<int> stages;
    harness::Arguments args(argc, argv, "stage_frame_hashes", kUsage);
    while (args.next()) {
        if (args.is("--moves")) {
            moves = static_cast<int>(args.whole());
        } else if (args.is("--rest")) {
            rest = static_cast<int>(args.whole());
        } else {
            char* end = nullptr;
            const long stage = std::strtol(args.option().c_str(), &end, 10);
            if (args.option().empty() || *end != '\0' || stage < 1 || stage > 160)
                args.fail("no stage " + args.option() + " (1 to 160)");
            stages.push_back(static_cast<int>(stage));
        }
    }
    if (stages.empty()) stages = {10, 100};
    for (int stage : stages) hashStage(stage, moves, rest);
    return 0;
}
