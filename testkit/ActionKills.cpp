/*
 * Tests whether a player's action is saved whole or not at all when the process is killed at a
 * drawn moment. run() prepares a headless game in the parent and plays the action in forked
 * children, each over its own copy of the save folder. Two uncut plays show what the action saves
 * and how long its writes take; later children are killed, and their recovered folders are
 * compared with the records before and after. The children report over a pipe, and those reports
 * decide the phase a kill is counted under.
 */
#include "testkit/ActionKills.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

#include "data/DataClock.h"
#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/StageDataPlayer.h"
#include "data/TaskDataPlayer.h"
#include "engine/audio.h"
#include "engine/headless_app.h"
#include "engine/log.h"
#include "frame/Common.h"
#include "frame/Console.h"
#include "frame/Constants.h"
#include "frame/GameInstance.h"
#include "frame/LayoutLoader.h"
#include "frame/RecordText.h"
#include "frame/SaveJournal.h"
#include "frame/SaveStore.h"
#include "frame/SaveWriter.h"
#include "frame/ScreenProbe.h"
#include "screens/BossBeans.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "screens/FruitGameGotLayer.h"
#include "screens/GameStageScreens.h"
#include "screens/GiveUpOffer.h"
#include "screens/Map.h"
#include "screens/MissionStartLayer.h"
#include "screens/PurchasePropsItemLayer.h"
#include "screens/ScreenLinks.h"
#include "screens/TaskDailyView.h"
#include "screens/TaskLoginView.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TestStage.h"
#include "testkit/GamePlayerTouches.h"
#include "testkit/GameWorld.h"
#include "testkit/TempFolder.h"
#include "texts/Localizable.h"

namespace ActionKills {
namespace fs = std::filesystem;

namespace {

// The game headless with its own screens around the stage, over a save
// folder of its own, on a fixed clock and date so that every run of an
// action saves the same bytes.
class KillWorld {
public:
    // Replaces process-wide settings: the sinks, audio, clock, date and picks. The old console
    // sink and audio are kept for the destructor to put back.
    explicit KillWorld(std::uint64_t seed) : world_("kills") {
        oldConsole_ = GF_setConsoleSink([](std::string_view) {});
        engine::setLogSink([](const std::string&) {});
        setLayoutConsoleLines(false);
        app_ = std::make_unique<engine::HeadlessApp>(seed);
        loadStartUpAtlases();
        Localizable::select(0);
        oldAudio_ = engine::setAudio(std::make_unique<engine::RecordingAudio>());
        DataClock::setNow([] { return 1'800'000'000LL; });
        DataClock::setToday([] { return DataClock::dayFromAbsolute(DataClock::absoluteDay(2026, 30)); });
        picks_ = {6, 0, 0, 0};  // the weekly task counts stages; daily A counts apples
        DataClock::setPickIndex(scriptedPicks(picks_));
        layoutControllers().clear();
        world_.registerStores();
        GV_Instance.taskDataPlayer = &TaskDataPlayer::getInstance();
        saveEveryTutorialFinished();
        TeachDataPlayer::instance().init();
        _bannerHeight = 110;
        auto root = engine::Layer::create();
        app_->scene()->addChild(root.get());
        mainLayer = root.get();
        setStageScreens(std::make_unique<GameStageScreens>());
        Map::dropInstance();
    }

    // The layers and screens go first, while the app can still step two frames and the stores are
    // still registered. The app goes before the old audio and the sinks return, so its own
    // shutdown still meets the test's.
    ~KillWorld() {
        mainLayer->removeAllChildren(true);
        G_testStage.reset();
        screen.reset();
        app_->stepFrames(2);
        setStageScreens(nullptr);
        mainLayer = nullptr;
        GV_Instance = GameInstance{};
        world_.unregisterStores();
        app_.reset();
        engine::setAudio(std::move(oldAudio_));
        engine::setLogSink({});
        GF_setConsoleSink(oldConsole_);
    }

    engine::HeadlessApp& app() { return *app_; }
    std::string folder() const { return world_.saveFolder().path().string(); }

    void tap(const LayoutOwner& owner, std::string_view field) {
        // The field's name is turned into a point and tapped through the app, so the action takes
        // the path of a real touch. A missing field throws, which in a child ends as exit status
        // 3.
        const auto at = ScreenProbe::outletCentre(owner, field);
        if (!at) throw std::runtime_error("no outlet " + std::string(field) + " to tap");
        app_->tap(*at);
        app_->step();
    }
    void tapScreen(std::string_view field) { tap(*screen, field); }

    template <class T>
    std::shared_ptr<T> top() const {
        std::shared_ptr<T> found;
        // A later match replaces an earlier one, so with two open layers of the type the one
        // listed last is returned.
        for (const auto& l : ScreenProbe::layoutLayers())
            if (auto t = std::dynamic_pointer_cast<T>(l)) found = t;
        // Throwing makes this a check as well: several actions call top() and drop the result,
        // just to fail when the expected screen did not open.
        if (!found) throw std::runtime_error("the screen to act on is not open");
        return found;
    }
    template <class T>
    void open(std::shared_ptr<T> dialog) {
        mainLayer->addChild(dialog->createLayer().get(), 2);
        app_->step();
        // Later tapScreen() calls go to this dialog, and the shared pointer keeps it alive from
        // prepare to act.
        screen = dialog;
    }
    void reachStage(int furthest) {
        auto& stages = StageDataPlayer::instance();
        while (stages.getCurentStageId() < furthest) stages.setCurentStageId();
    }
    void openLevelStart(int stageId) {
        reachStage(stageId);
        screen = MissionStartLayer::open(mainLayer, stageId);
        app_->step();
    }
    TestStage& openStage(int stageId) {
        G_testStage = LayoutLayer::create<TestStage>(stageId, 0);
        mainLayer->addChild(G_testStage->createLayer().get());
        app_->advance(2.6f);  // the goal banner closes
        return *G_testStage;
    }
    // The stage reached and open, with the heart its level start spends.
    void enterStage(int stageId) {
        reachStage(stageId);
        // openStage() creates the stage directly, without the level start screen, so the heart is
        // taken here by hand.
        PlayerData::getInstance().subHearts(1);
        openStage(stageId);
    }
    // The open stage's goals met with its last move: its end runs.
    FruitChessBox& winOpenStage() {
        endStageWon(*G_testStage, 0);
        app_->step();
        return *G_testStage->fruitChessBox;
    }
    // From stage 3 on a win opens a bonus game; its taps won these.
    FruitChessBox& winOpenStageAndItsBonusGame() {
        FruitChessBox& board = winOpenStage();
        if (!board.touchPigAct) throw std::runtime_error("no bonus game after the win");
        board.clickMoney = 9;
        board.clickGems = 2;
        return board;
    }

    std::shared_ptr<LayoutLayer> screen;  // the one the action taps

private:
    GameWorld world_;
    std::unique_ptr<engine::HeadlessApp> app_;
    std::unique_ptr<engine::Audio> oldAudio_;
    ConsoleSink oldConsole_;
    std::deque<int> picks_;
};

// prepare shapes the state that counts as "before". act runs in a forked copy of the process, so
// what it changes in memory reaches neither the parent nor another child, and one prepared world
// serves all the plays.
struct Action {
    const char* name;
    std::function<void(KillWorld&)> prepare;  // in the parent, once
    std::function<void(KillWorld&)> act;      // in each child: the player's part
};

const std::vector<Action>& actions() {
    // Built once and kept for the run, so the pointer run() takes to an entry stays valid.
    static const std::vector<Action> list = {
        {"stage won",  // settlement, banner, then the win screen's stars and coins
         [](KillWorld& w) { w.enterStage(2); },
         [](KillWorld& w) {
             w.winOpenStage();
             w.app().advance(3.0f);
             // Fails the play when the win screen is not open after the 3 seconds, so an uncut run
             // cannot pass on a half-played win.
             w.top<FruitGameGotLayer>();
         }},
        {"stage won, to the background in its banner",  // as the background handler writes
         [](KillWorld& w) { w.enterStage(2); },
         [](KillWorld& w) {
             w.winOpenStage();
             SaveSlot::writeHeldToDisk();
             w.app().advance(3.0f);
             w.top<FruitGameGotLayer>();
         }},
        {"stage won with its bonus game",  // the bonus game's coins and gems join the win
         [](KillWorld& w) { w.enterStage(3); },
         [](KillWorld& w) {
             w.winOpenStageAndItsBonusGame();
             w.app().advance(12.0f);
             w.top<FruitGameGotLayer>();
         }},
        {"stage left during its bonus game",  // the winnings and the settlement, with no win screen
         [](KillWorld& w) { w.enterStage(3); },
         [](KillWorld& w) {
             w.winOpenStageAndItsBonusGame();
             G_testStage->leaveStage();
             w.app().step();
         }},
        {"login reward claimed", [](KillWorld& w) { w.open(LayoutLayer::create<TaskLoginView>()); },
         [](KillWorld& w) { w.tapScreen("tBtn_1"); }},
        {"daily task claimed",
         [](KillWorld& w) {
             // The progress is made in prepare, so the action consists of the claim alone.
             TaskDataPlayer::getInstance().addFruitNum({{1, 100}});
             w.open(LayoutLayer::create<TaskDailyView>());
         },
         [](KillWorld& w) { w.tapScreen("tBtn_A"); }},
        {"weekly task claimed",
         [](KillWorld& w) {
             TaskDataPlayer::getInstance().addStageNum(20);
             w.open(LayoutLayer::create<TaskDailyView>());
         },
         [](KillWorld& w) { w.tapScreen("tBtn_4"); }},
        {"prop bought with gems",  // the bomb, from its level start slot
         [](KillWorld& w) {
             w.openLevelStart(7);
             w.tapScreen("tBtn_item3");
             w.screen = w.top<PurchasePropsItemLayer>();
         },
         [](KillWorld& w) { w.tapScreen("tBtn_buy"); }},
        {"lives bought",
         [](KillWorld& w) {
             PlayerData::getInstance().subHearts(3);
             ScreenLinks::openLivesPurchase();
             w.app().step();
             w.screen = w.top<PurchasePropsItemLayer>();
         },
         [](KillWorld& w) { w.tapScreen("tBtn_buy"); }},
        {"coin pack bought",
         [](KillWorld& w) {
             auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(
                 FarmInBillingArgs{std::string(Constants::fromMainMap)});
             shop->initData(Constants::BillingPurchaseCoin);
             w.open(shop);
         },
         [](KillWorld& w) { w.tapScreen("btn_buy1"); }},
        {"gems bought",  // the desktop store completes on the next frame
         [](KillWorld& w) {
             auto shop = LayoutLayer::create<FarmInBillingPurchaseLayer>(
                 FarmInBillingArgs{std::string(Constants::fromMainMap)});
             shop->initData(Constants::BillingPurchaseGold);
             w.open(shop);
         },
         [](KillWorld& w) {
             w.tapScreen("btn_buy2");
             w.app().step();
         }},
        {"continue bought",  // out of moves on stage 1, under the stage end's held writes
         [](KillWorld& w) {
             TestStage& s = w.openStage(1);
             // With no turns left, the stage's end check is called directly and no moves have to
             // be played; top() below throws if the offer did not open.
             s.fruitChessBox->cb_remainNumberOfTurns = 0;
             s.boardFlow->checkFinishStage();
             w.app().step();
             w.screen = w.top<GiveUpOffer>();
         },
         [](KillWorld& w) { w.tapScreen("btn_continue"); }},
        {"boss bonus bought",  // its coins and the stage start they pay for
         [](KillWorld& w) {
             w.openLevelStart(10);
             w.tapScreen("_tBtn_play");
             w.screen = w.top<BossBeans>();
         },
         [](KillWorld& w) { w.tapScreen("tBtn_x1"); }},
        {"stage started",  // the heart and the two boosters held
         [](KillWorld& w) {
             ItemsManager& items = *GV_Instance.itemsManager;
             items.getItemByType(Constants::PropsNameBomb).addCount(1);
             items.getItemByType(Constants::PropsNameFiveSteps).addCount(1);
             w.openLevelStart(7);
         },
         [](KillWorld& w) { w.tapScreen("_tBtn_play"); }},
    };
    return list;
}

// Every save file of the folder as the next start-up reads it: after the
// journal of a cut unit is finished, the record each one holds.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::string& folder) {
    // Recovery works on the folder itself, so anything to be learned from a leftover journal has
    // to be read before this call.
    SaveJournal::recover(folder);
    Snapshot out;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().extension() != SaveSlot::kSuffix) continue;
        const Value record = GF_getTableFromFile(e.path().string(), "");
        // An unreadable file keeps an entry with a text of its own, so it differs from a good
        // record instead of dropping out of the comparison. Good records are compared as rewritten
        // text, not as the file's raw bytes.
        out[e.path().stem().string()] = record.isNil() ? "(does not read)" : writeRecordText(record);
    }
    return out;
}

// Tells for each file which side it landed on. A file reading "x" before and "y" after is " after"
// if the cut run left "y", " before" if it left "x" and " neither" for anything else; one that
// matches both sides is " same". A file absent from a snapshot counts as "-".
std::string describeHalf(const Snapshot& got, const Snapshot& before, const Snapshot& after) {
    std::string out;
    std::map<std::string, bool> names;
    for (const Snapshot* s : {&got, &before, &after})
        for (const auto& [name, text] : *s) names[name] = true;
    for (const auto& [name, _] : names) {
        auto at = [&](const Snapshot& s) { auto it = s.find(name); return it == s.end() ? std::string("-") : it->second; };
        const std::string g = at(got);
        out += " " + name + (g == at(before) ? (g == at(after) ? " same" : " before") : g == at(after) ? " after" : " neither");
    }
    return out;
}

// Takes only the regular files directly in the folder. copy_file throws when the target name
// exists, so the target should be a fresh folder.
void copyFolder(const std::string& from, const std::string& to) {
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(to) / e.path().filename());
}

// What the child says on its pipe, each with the milliseconds since the
// player's part began: 'S' as it begins, 'Q' as a unit of writes is queued,
// 'W' as the writer thread has a batch on disk, 'A' as the player's part is
// over and 'D' once every write is on disk.
struct ChildReport {
    bool started = false, acted = false, durable = false;
    int queued = 0, written = 0;
    double firstQueuedMs = -1, lastWrittenMs = -1, actedMs = 0;
};

void say(int fd, char what, double ms) {
    // One letter and the raw bytes of a double make a fixed size, so the reader can cut the stream
    // into messages without separators. Both ends are the same program, so the byte layout agrees.
    char message[1 + sizeof(double)];
    message[0] = what;
    std::memcpy(message + 1, &ms, sizeof ms);
    // One write below PIPE_BUF: the writer thread's messages never interleave.
    [[maybe_unused]] const ssize_t n = ::write(fd, message, sizeof message);
}

[[noreturn]] void playInChild(const Action& action, KillWorld& w, const std::string& folder, int fd) {
    // The exit status tells the parent how the play went: 0 when all is on disk, 3 when something
    // threw, 4 when the flush failed.
    int status = 0;
    try {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto ms = [start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
        // Points the saves at this child's own folder before the action runs, so the parent's
        // folder stays the common starting point for later children.
        GF_setDocPath(folder);
        // Set before the background writer is switched on, so that its first batch is already
        // reported.
        SaveWriter::setObserver([fd, ms](SaveWriter::Event e) {
            if (e == SaveWriter::Event::Queued) say(fd, 'Q', ms());
            if (e == SaveWriter::Event::BatchWritten) say(fd, 'W', ms());
        });
        // Switched on in the child because fork carries over only the calling thread; a writer
        // thread begun in the parent would not exist here.
        SaveWriter::setBackground(true);
        say(fd, 'S', 0);
        action.act(w);
        say(fd, 'A', ms());
        // 'A' has been sent by now and 'D' follows the flush, so the two messages tell the end of
        // play from the end of writing.
        status = SaveWriter::flush() ? 0 : 4;
        say(fd, 'D', ms());
    } catch (...) {
        // The exception must stop here: past this function lies the parent's code, which the
        // forked copy must not go on to run. _exit() then leaves without running exit handlers or
        // the destructors of the copied world.
        status = 3;
    }
    ::_exit(status);
}

void readInto(ChildReport& r, int fd) {
    char message[1 + sizeof(double)];
    // Ends on end of file, which comes only when no process holds the write end, so the parent
    // closes its own copy first. A message is written in one piece, so a killed child leaves no
    // partial one behind.
    while (::read(fd, message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
        double ms = 0;
        std::memcpy(&ms, message + 1, sizeof ms);
        switch (message[0]) {
        case 'S': r.started = true; break;
        case 'Q':
            // Only the first 'Q' sets the time, while each 'W' overwrites it, so the two span the
            // window from the first queued unit to the last written batch.
            if (r.queued++ == 0) r.firstQueuedMs = ms;
            break;
        case 'W':
            ++r.written;
            r.lastWrittenMs = ms;
            break;
        case 'A':
            r.acted = true;
            r.actedMs = ms;
            break;
        case 'D': r.durable = true; break;
        }
    }
}

// Plays the action in a child over `folder`; with a delay, kills the child
// that long after its player's part begins. The child's report and exit status.
std::pair<ChildReport, int> playOnce(const Action& action, KillWorld& w, const std::string& folder,
                                     std::optional<std::chrono::microseconds> killAfter) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    // The child starts as a copy of the prepared world, so prepare need not run again for it.
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // A tool may block the stop signals for a thread that cleans up
        // after it; a Ctrl-C ends the child all the same.
        sigset_t stops;
        // The signal mask is inherited across fork, so signals blocked in the calling thread would
        // stay blocked in the child without this.
        sigemptyset(&stops);
        for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, s);
        ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
        ::close(fds[0]);
        playInChild(action, w, folder, fds[1]);
    }
    ::close(fds[1]);
    ChildReport report;
    if (killAfter) {
        char first[1 + sizeof(double)];
        const auto begun = std::chrono::steady_clock::now();
        // This takes the first message off the pipe, so started is set by hand and readInto() sees
        // only what follows. If the child ends without a message, the sleep is skipped; its pid
        // stays taken until waitpid(), so the kill below cannot hit another process.
        if (::read(fds[0], first, sizeof first) == static_cast<ssize_t>(sizeof first)) {
            report.started = true;
            std::this_thread::sleep_until(begun + *killAfter);
        }
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Read only after the child is gone. Until then its messages wait in the pipe, which has to
    // have room for all of them, or the child would block in write().
    readInto(report, fds[0]);
    ::close(fds[0]);
    return {report, status};
}

}  // namespace

std::vector<std::string> actionNames() {
    std::vector<std::string> names;
    for (const Action& a : actions()) names.emplace_back(a.name);
    return names;
}

const char* phaseName(Phase phase) {
    switch (phase) {
    case Phase::BeforeQueued: return "before its writes were queued";
    case Phase::WriterWindow: return "in the writer window";
    case Phase::AfterWritten: return "after its writes were on disk";
    }
    return "";
}

Tally run(const std::string& name, int kills, std::uint64_t seed) {
    const Action* action = nullptr;
    for (const Action& a : actions())
        if (a.name == name) action = &a;
    if (!action) throw std::runtime_error("no action " + name);

    KillWorld world(seed);
    action->prepare(world);
    // Taken after prepare and from the same folder the children's copies are made of, so it is
    // exactly what an action that saved nothing leaves behind.
    const Snapshot before = snapshot(world.folder());

    Tally tally;
    tally.action = name;
    // Two uncut runs: what the action saves, its timings, and that it saves
    // the same each time (or the kills could not be judged).
    Snapshot after;
    int batches = 0;
    for (int run = 0; run < 2; ++run) {
        TempFolder uncut("kill-uncut");
        copyFolder(world.folder(), uncut.path().string());
        const auto [report, status] = playOnce(*action, world, uncut.path().string(), std::nullopt);
        // An uncut run has to exit with 0, report 'D' and queue at least one unit. Without a
        // queued unit firstQueuedMs would still be -1, and there would be no window to aim kills
        // at.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report.durable || report.queued == 0)
            throw std::runtime_error(name + ": the uncut run did not finish (status " + std::to_string(status) + ")");
        tally.queuedMs = report.firstQueuedMs;
        tally.writtenMs = std::max(tally.writtenMs, report.lastWrittenMs);
        tally.actedMs = std::max(tally.actedMs, report.actedMs);
        batches = report.written;
        tally.windowsMs.push_back(report.lastWrittenMs - report.firstQueuedMs);
        Snapshot saved = snapshot(uncut.path().string());
        // Only the second run has something to compare with; in the first, after is still empty.
        if (run == 1 && saved != after) throw std::runtime_error(name + ": two uncut runs saved different records");
        after = std::move(saved);
    }
    // With equal snapshots a cut run could match both, and "none" could not be told from "all".
    if (after == before) throw std::runtime_error(name + ": the action saved nothing");

    std::mt19937_64 draws(seed);
    // Reaches a quarter past the later of the two ends, so some draws can fall after the last
    // write: ends of 400 ms and 500 ms give a range up to 625 ms.
    const double wholeMs = 1.25 * std::max(tally.actedMs, tally.writtenMs);
    for (int k = 0; k < kills; ++k) {
        // Even kills are drawn from the whole range, odd ones from the writer window alone. With
        // writes queued at 100 ms and done at 500 ms, kill 0 falls between 0 and 625 ms and kill 1
        // between 100 and 500 ms.
        const double fromMs = k % 2 == 0 ? 0 : tally.queuedMs;
        const double toMs = k % 2 == 0 ? wholeMs : tally.writtenMs;
        const auto delay = std::chrono::microseconds(
            static_cast<long long>(1000 * std::uniform_real_distribution<double>(fromMs, toMs)(draws)));
        TempFolder folder("kill");
        copyFolder(world.folder(), folder.path().string());
        const ChildReport report = playOnce(*action, world, folder.path().string(), delay).first;
        // Checked before snapshot() below, whose recovery finishes a leftover journal.
        if (fs::exists(SaveJournal::pathIn(folder.path().string()))) ++tally.journalsFinished;
        const Snapshot got = snapshot(folder.path().string());

        // The phase follows from what the child reported, not from the drawn delay. If uncut runs
        // write 2 batches, a child with a unit queued and 1 batch reported is in the writer
        // window. A batch may reach the disk just before its 'W' is sent, so a whole save can also
        // be counted there.
        const Phase phase = report.queued == 0        ? Phase::BeforeQueued
                            : report.written < batches ? Phase::WriterWindow
                                                       : Phase::AfterWritten;
        if (phase == Phase::AfterWritten) tally.windowsMs.push_back(report.lastWrittenMs - report.firstQueuedMs);
        PhaseTally& p = tally.phases[static_cast<int>(phase)];
        ++tally.kills;
        ++p.kills;
        // Whole snapshots are compared, so a single file on the wrong side, missing or unreadable
        // makes the save a half one.
        if (got == before) {
            ++tally.none;
            ++p.none;
        } else if (got == after) {
            ++tally.all;
            ++p.all;
        } else {
            ++tally.half;
            ++p.half;
            tally.halfSaves.push_back(describeHalf(got, before, after));
        }
    }
    return tally;
}

}  // namespace ActionKills
