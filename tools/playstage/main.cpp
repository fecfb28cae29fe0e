// Development tool: opens one stage's play screen by id, in a window to be
// played with the mouse, or headless for scripted runs and screenshots.
// Leaving the stage (pause, Exit, Ok) opens it again from the start.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "stage/TeachDataPlayer.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/headless_app.h"
#include "engine/log.h"
#include "engine/media_types.h"
#include "engine/platform.h"
#include "engine/screenshot.h"
#include "engine/sdl_app.h"
#include "engine/sprite_frame.h"
#include "frame/Common.h"
#include "frame/GameInstance.h"
#include "frame/LayoutLoader.h"
#include "frame/SaveStore.h"
#include "screens/GameStageScreens.h"
#include "stage/StageScreens.h"
#include "stage/TestStage.h"
#include "testkit/GameWorld.h"
#include "texts/Localizable.h"
#include "board/FruitChessBox.h"
#include "../harness_options.h"
#include "../harness_save_folder.h"
#include "../harness_script.h"
#include "testkit/WinPlayer.h"

namespace {

// The ranges and defaults named here repeat those in Options and parse(), so a change on either
// side has to be made on the other too.
const char* kUsage = R"(usage: playstage [options] [commands, headless only, run in order]
  --stage N           stage id to open, 1 to 160 (default 1)
  --furthest N        make N the furthest unlocked stage first (opens props bar slots)
  --booster ID        hold one more of a pre-stage booster (202 bomb, 201 five moves), spent at the start
  --headless          no window: run the commands below, then quit
  --win               play the stage to its win (the swap for the goals still open whenever the
                      board takes input; a loss starts it again) with the game's own win screen,
                      and stay on it, to measure the win screen at rest: in a window until closed
                      or --frames, headless the commands run after it
  --frames N          window: quit after N frames (0: run until closed; any video driver will do)
  --seed N            seed of the random source (default 1)
  --dir PATH          writable directory for save files, made when missing (default: a fresh
                      temporary one, removed at the end)
  --language N        headless: the device language code (default: the system's, as the game takes it)
  --quiet-layouts     no console line for each layout outlet and missing call-back
  --seconds S         run frames for S seconds
  --tap X,Y           touch down and up at a design point (640x1136, y up)
  --drag X1,Y1,X2,Y2  drag from one point to another over 10 frames
  --screenshot FILE   write the current picture as a PNG
  --board             print the pieces (value per cell, # missing, * iced, then the count when above 1) and the board's state
example: playstage --stage 10 --headless --seconds 3 --screenshot stage10.png
)";

// What the command line asked for. parse() fills it, main() puts the real save folder into dir,
// and prepare() then builds the stage from it.
struct Options {
    int stage = 1;
    // prepare() advances the save until its current stage id is no longer below this number, so a
    // save already at or past it is left as it is.
    int furthest = 0;
    std::vector<int> boosters;
    bool headless = false;
    bool win = false;
    unsigned long frames = 0;
    std::uint64_t seed = 1;
    std::string dir;
    std::optional<int> language;
    // Run in command-line order once the stage is open. A command that returns false makes the
    // exit code 1, but the ones after it still run.
    std::vector<harness::Command> commands;
};

// Rows top to bottom as on screen; a cell's centre is x = 80 * column - 40,
// y = 80 * row + 136 (row 1 at the bottom).
void printBoard() {
    // A script may ask for the board while none stands. That prints a line and still counts as a
    // success, since the command made in parse() returns true whatever happens here.
    if (!G_testStage || !G_testStage->fruitChessBox) {
        std::printf("playstage: no board\n");
        return;
    }
    const FruitChessBox& box = *G_testStage->fruitChessBox;
    std::printf("playstage: board, moves left %d, lock %d, idle %d\n", box.cb_remainNumberOfTurns, box.cb_lock ? 1 : 0,
                box.cb_turnOnceRound ? 1 : 0);
    // Cells are numbered from 1, eight to a row, starting at the top: first = 1 prints as row 8
    // and first = 9 as row 7. The inner loop reads eight cells each time, so the array's size has
    // to be a multiple of eight.
    for (int first = 1; first <= CellArray::size(); first += 8) {
        std::printf("  row %d:", 9 - (first + 7) / 8);
        for (int k = first; k < first + 8; ++k) {
            const ChessCell& cell = box.cb_cgArray[k];
            // Both branches print seven characters, which keeps the columns in line. The count has
            // one character to itself, so it is capped: 12 pieces show as 9, and a count of 1
            // shows as a blank.
            if (cell.isMissing())
                std::printf("      #");
            else
                std::printf(" %4d%c%c", cell.item.cg_value, cell.isIced() ? '*' : ' ',
                            cell.item.cg_count > 1 ? static_cast<char>('0' + std::min(cell.item.cg_count, 9)) : ' ');
        }
        std::printf("\n");
    }
    // Drawn badges, by the cell their sprite stands over.
    if (engine::Node* sprites = G_testStage->chessBoxAnimObj ? G_testStage->chessBoxAnimObj->boardLayer() : nullptr) {
        std::printf("  badges drawn at:");
        for (const auto& child : sprites->getChildren()) {
            if (!child->getChildByTag(kCountBadgeTag)) continue;
            const engine::Point p = child->getPosition();
            // Here the position is turned back into column and row by whole division by the cell
            // size of 80, so a sprite at (200, 120) in its layer is listed as (3,2). A sprite
            // caught between cells is listed under the cell its position falls in.
            std::printf(" (%d,%d)", static_cast<int>(p.x) / 80 + 1, static_cast<int>(p.y) / 80 + 1);
        }
        std::printf("\n");
    }
}

// Commands are only queued here and run later from main(), whereas --quiet-layouts takes effect at
// once, while the arguments are still being read.
Options parse(int argc, char** argv) {
    Options o;
    harness::Arguments args(argc, argv, "playstage", kUsage);
    while (args.next()) {
        if (args.is("--stage")) {
            o.stage = static_cast<int>(args.whole(1, 160));
        } else if (args.is("--furthest")) {
            o.furthest = static_cast<int>(args.whole(0, 160));
        } else if (args.is("--booster")) {
            const int booster = static_cast<int>(args.whole());
            if (booster != 201 && booster != 202) args.fail("--booster takes 201 or 202");
            // The option may be repeated: each mention adds an entry, and prepare() adds one
            // booster for each entry, so giving 202 twice asks for two.
            o.boosters.push_back(booster);
        } else if (args.is("--headless")) {
            o.headless = true;
        } else if (args.is("--win")) {
            o.win = true;
        } else if (args.is("--frames")) {
            o.frames = static_cast<unsigned long>(args.whole());
        } else if (args.is("--seed")) {
            o.seed = static_cast<std::uint64_t>(args.whole(0, std::numeric_limits<long long>::max()));
        } else if (args.is("--quiet-layouts")) {
            setLayoutConsoleLines(false);
        } else if (args.is("--dir")) {
            o.dir = args.value();
        } else if (args.is("--language")) {
            o.language = static_cast<int>(args.whole());
        } else if (args.is("--board")) {
            o.commands.push_back([](engine::HeadlessApp&) { printBoard(); return true; });
        } else if (!harness::addScriptCommand(args, engine::HeadlessApp::kFrame, o.commands)) {
            // Reached only when neither the options above nor the shared script commands recognise
            // the argument.
            args.fail("unknown option " + args.option());
        }
    }
    // Checked after the loop rather than at each command, so --headless may stand anywhere on the
    // line, even after the commands that need it.
    if (!o.headless && !o.commands.empty()) args.fail("commands need --headless");
    return o;
}

// Kept outside main() because the stage is opened again from a scheduled call-back that captures
// nothing. main() sets it before the first openStage().
int gStage = 1;
// Owns the items manager. GV_Instance.itemsManager is only a plain pointer to it, so that pointer
// has to be cleared before this is reset.
std::unique_ptr<ItemsManager> gItems;

// Needs mainLayer to be set, as the new stage's layer is hung under it. G_testStage is replaced
// first, and the layer is then made from the new stage.
void openStage() {
    G_testStage = LayoutLayer::create<TestStage>(gStage, 0);
    mainLayer->addChild(G_testStage->createLayer().get());
}

// Opens the stage again from the start, off the current call-back.
void reopenStage(float delay) {
    // The callers are screen call-backs made on behalf of the stage that is about to be replaced.
    // Removing its layers right there would take them away while its own code is still running, so
    // even a delay of 0 goes through the scheduler.
    engine::Director::getInstance().getScheduler().scheduleOnce(
        [] {
            // The old layers go before the new stage is added; the other way round this call would
            // remove the new stage's layer as well.
            if (mainLayer) mainLayer->removeAllChildren(true);
            openStage();
        },
        delay);
}

// Leaving the stage, a win or a loss opens it again; results are printed.
struct ToolScreens : StageScreens {
    void showMap(engine::Node*) override {
        std::printf("playstage: stage left, opening it again\n");
        reopenStage(0);
    }
    // No win screen is opened here: the result is printed and the stage starts again after a delay
    // of 2, where leaving the stage uses 0.
    void openWinScreen(TestStage& stage, const Stage&, const std::map<int, ItemTargetCount>&, int remain) override {
        std::printf("playstage: stage %d won, %d moves left, %d%% of the goals\n", stage.stageId, remain,
                    stage.missionPercent());
        reopenStage(2);
    }
    void openGiveUp(TestStage& stage, bool, const Stage&, const std::map<int, ItemTargetCount>&) override {
        std::printf("playstage: stage %d lost at %d%% of the goals\n", stage.stageId, stage.missionPercent());
        reopenStage(2);
    }
};

// --win: the game's screens around the stage, so a win opens the real win
// screen; leaving the stage or a loss opens it again, as there is no map here.
struct WinScreens : GameStageScreens {
    void showMap(engine::Node*) override {
        std::printf("playstage: stage left, opening it again\n");
        reopenStage(0);
    }
    // Unlike the other two methods this one schedules no reopening, so the win screen made by the
    // base class stays up to be looked at or measured.
    void openWinScreen(TestStage& stage, const Stage& info, const std::map<int, ItemTargetCount>& got,
                       int remain) override {
        // The seconds are the director's total time, so attempts lost before this win are counted
        // in them too.
        std::printf("playstage: stage %d won, %d moves left, the win screen stands (%.0f s of play)\n", stage.stageId,
                    remain, engine::Director::getInstance().getTotalTime());
        // Flushed at once because the win screen may stand for a long time, and output sent to a
        // pipe or a file would otherwise sit in the buffer until then.
        std::fflush(stdout);
        GameStageScreens::openWinScreen(stage, info, got, remain);
    }
    void openGiveUp(TestStage& stage, bool, const Stage&, const std::map<int, ItemTargetCount>&) override {
        std::printf("playstage: stage %d lost at %d%% of the goals, playing it again\n", stage.stageId,
                    stage.missionPercent());
        std::fflush(stdout);
        // This is what lets --win carry on after a loss: a new attempt opens and the same
        // WinPlayer goes on with it.
        reopenStage(2);
    }
};

// Atlases, texts, stores and the root layer, as start-up makes them.
void prepare(const Options& o, engine::Scene& scene) {
    loadStartUpAtlases();
    // The save folder is named before any of the stores below is touched, so a store that reads
    // its files on first use finds the right place.
    GF_setDocPath(o.dir);
    TeachDataPlayer::instance().init();
    // In a headless run main() has put the wanted language on the platform before calling
    // prepare(); setting it later would miss this choice.
    Localizable::select();  // the device language, as start-up takes it
    std::printf("playstage: texts %s\n", Localizable::tableName().c_str());
    GV_Instance.stageDataPlayer = &StageDataPlayer::instance();
    GV_Instance.playerData = &PlayerData::getInstance();
    gItems = std::make_unique<ItemsManager>();
    GV_Instance.itemsManager = gItems.get();
    while (GV_Instance.stageDataPlayer->getCurentStageId() < o.furthest) GV_Instance.stageDataPlayer->setCurentStageId();
    // A refused booster is reported on stderr only. The stage still opens and the exit code does
    // not change.
    for (int booster : o.boosters)
        if (!gItems->getItemByType(booster).addCount(1)) std::fprintf(stderr, "playstage: booster %d refused\n", booster);
    _bannerHeight = 110;
    auto root = engine::Layer::create();
    scene.addChild(root.get());
    // A plain pointer: the scene keeps the layer alive after root goes out of scope, so mainLayer
    // is valid only as long as the scene is.
    mainLayer = root.get();
    if (o.win)
        setStageScreens(std::make_unique<WinScreens>());
    else
        setStageScreens(std::make_unique<ToolScreens>());
    // Has to come last, since it uses mainLayer and the stage may turn to the stores and screens
    // installed above.
    openStage();
}

// Headless --win: frames until the win screen stands.
bool playToWin(engine::HeadlessApp& app) {
    constexpr double kGiveUpAfter = 600;  // game seconds
    WinPlayer player;
    const double start = engine::Director::getInstance().getTotalTime();
    while (!player.beforeFrame()) {
        // Measured in game time, so a slow machine gets no fewer frames. The limit covers all
        // attempts together, as a loss reopens the stage without restarting the count.
        if (engine::Director::getInstance().getTotalTime() - start > kGiveUpAfter) {
            std::fprintf(stderr, "playstage: no win screen after %.0f s of play\n", kGiveUpAfter);
            return false;
        }
        app.step();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    gStage = options.stage;
    // Declared outside the try block so that the folder outlives the app and the stage, which may
    // still write to it while they shut down.
    harness::SaveFolder saves;
    if (!saves.prepare("playstage", options.dir)) return 1;
    // From here on dir names the folder really in use, also when --dir was not given.
    options.dir = saves.path();

    int code = 0;
    try {
        if (options.headless) {
            engine::HeadlessApp app(options.seed);
            app.platform().directory = options.dir;
            app.platform().language = options.language.value_or(engine::SystemPlatform().deviceLanguage());
            engine::setAudio(std::make_unique<engine::RecordingAudio>());
            engine::registerMediaNodeTypes();
            prepare(options, *app.scene());
            // One frame runs before the first command, so a script never acts on a stage that has
            // not been stepped yet.
            app.step();
            // A failed win does not skip the commands below, so a screenshot or --board can still
            // show where play stopped.
            if (options.win && !playToWin(app)) code = 1;
            for (auto& command : options.commands)
                if (!command(app)) code = 1;
            // The layers and then the stage are dropped while the app still exists, as it is local
            // to this block. The two frames after that run without them.
            if (mainLayer) mainLayer->removeAllChildren(true);
            G_testStage.reset();
            app.stepFrames(2);
        } else {
            // A bounded run (--frames) may use any video driver, the dummy one included.
            if (options.frames == 0 && !engine::canOpenWindow()) {
                std::fprintf(stderr, "playstage: no display here; use --headless\n");
                return 1;
            }
            engine::SdlAppOptions sdl;
            sdl.title = "Meadrun stage " + std::to_string(options.stage);
            sdl.maxFrames = options.frames;
            WinPlayer player;
            bool won = false;
            // Captures player and won by reference, so both have to live until runSdlApp()
            // returns.
            if (options.win) sdl.afterFrame = [&](double) {
                // Once won is true the player is not called again and the win screen is left at
                // rest. The hook returns true either way, so a win does not end the run.
                if (!won) won = player.beforeFrame();
                return true;
            };
            code = engine::runSdlApp(
                [&] {
                    auto scene = engine::Scene::create();
                    engine::Director::getInstance().runWithScene(scene);
                    prepare(options, *scene);
                },
                sdl);
            // The window's end has taken the scene and mainLayer with it.
            mainLayer = nullptr;
            G_testStage.reset();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playstage: %s\n", e.what());
        return 1;
    }
    // The shared pointer is cleared before its object is freed, so it is at no point left
    // dangling.
    GV_Instance.itemsManager = nullptr;
    gItems.reset();
    return code;
}
