/*
 * Plays a seeded run input by input and gathers what went wrong into a report. Each pass draws an
 * input, arms a watchdog thread, plays the input, then checks caught errors, a fatal stop,
 * leftover English text and an unchanged state, and ends at the first input that failed. The
 * console and error hooks are installed globally for the lifetime of local objects, so their
 * scopes decide what is captured. The leak check comes after those scopes have closed.
 */
#include "testkit/GamePlayer.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "data/ItemsManager.h"
#include "data/PlayerData.h"
#include "data/StageDataPlayer.h"
#include "engine/director.h"
#include "engine/errors.h"
#include "engine/log.h"
#include "frame/ErrorHandler.h"
#include "frame/GameInstance.h"
#include "frame/LayoutLoader.h"
#include "frame/Value.h"
#include "testkit/GamePlayerInputs.h"
#include "testkit/GameRun.h"
#include "testkit/GameWorld.h"
#include "testkit/TextsLeftInEnglish.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. That test sits in a
// nested #if because a preprocessor without __has_feature could not parse the call.
#define MEADRUN_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEADRUN_LEAK_CHECK 1
#endif
#endif
#ifdef MEADRUN_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::string runName(const RandomPlayOptions& o) {
    return "seed " + std::to_string(o.seed) + ", " + (o.richSaves ? "rich" : "fresh") + " saves" +
           (o.language ? ", language " + std::to_string(o.language) : "");
}

// Stops the process when one input has not returned in time: the game
// thread is caught in it and cannot say so itself.
class HangWatch {
public:
    // The thread starts in the body, not in the initializer list, so every member it reads is
    // already constructed.
    HangWatch(double limitSeconds, std::string run) : limit_(limitSeconds), run_(std::move(run)) {
        thread_ = std::thread([this] { watch(); });
    }
    // The join is required: destroying a joinable std::thread terminates the process. The notify
    // spares the destructor the rest of a 250 ms wait.
    ~HangWatch() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void begin(int index, const std::string& what) {
        std::lock_guard lock(mutex_);
        index_ = index;
        what_ = what;
        started_ = Clock::now();
        busy_ = true;
    }
    void end() {
        std::lock_guard lock(mutex_);
        busy_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    // The wait releases the mutex, so begin() and end() can get in between polls. A timeout, a
    // notify and a spurious wake-up are all handled alike, by testing the conditions again. A hang
    // is noticed up to about a quarter second after the limit.
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(250));
            if (busy_ && Clock::now() - started_ > std::chrono::duration<double>(limit_)) {
                std::fprintf(stderr, "random play, %s: FAILED: input %d (%s) has not returned after %.0f s\n",
                             run_.c_str(), index_, what_.c_str(), limit_);
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    double limit_;
    std::string run_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false, busy_ = false;
    int index_ = 0;
    std::string what_;
    Clock::time_point started_;
    std::thread thread_;
};

// The game's console, the last lines kept for a failure.
class ConsoleTail {
public:
    explicit ConsoleTail(bool echo) {
        engine::setLogSink([this, echo](const std::string& line) {
            if (echo) std::fprintf(stderr, "%s\n", line.c_str());
            lines_.push_back(line);
            if (lines_.size() > 30) lines_.pop_front();
        });
    }
    // The sink holds a pointer to this object, so it has to be removed before lines_ goes away.
    ~ConsoleTail() { engine::setLogSink({}); }
    std::vector<std::string> lines() const { return {lines_.begin(), lines_.end()}; }

private:
    std::deque<std::string> lines_;
};

// Errors that the engine caught at a dispatch boundary: the game went on, the run fails.
class ErrorCatch {
public:
    ErrorCatch() {
        engine::setErrorHandler([this](const std::string& message, const std::string& where) {
            GF_errorHandler(where.empty() ? message : message + " (in " + where + ")");
            errors_.push_back("the game reported an error in " + where + ": " + message);
        });
    }
    ~ErrorCatch() { engine::setErrorHandler({}); }
    // Empties the list as it hands it over, so an error is reported for one input only.
    std::vector<std::string> take() { return std::exchange(errors_, {}); }

private:
    std::vector<std::string> errors_;
};

void play(const RandomPlayOptions& o, RandomPlayReport& report, ConsoleTail& console) {
    HangWatch watch(o.hangSeconds, runName(o));
    ErrorCatch errors;
    engine::FakePlatform platform;
    platform.language = o.language;
    // The game seeds its draws from the wall clock at start-up.
    platform.seconds += static_cast<std::int64_t>(o.seed % 1'000'000);
    // A fresh run passes an empty function. The lambda refers to the caller's options, which
    // outlive the game.
    GameRun game(o.seed, o.richSaves ? std::function<void()>([&] { writeRichSaves(o.seed); }) : nullptr, platform);
    RandomInputs inputs(o.seed);
    std::deque<std::string> recent;
    std::string lastScreen;
    std::size_t lastState = 0;
    int unchanged = 0;
    // The input being played is already in recent, so it closes the list of at most twelve.
    auto fail = [&](const std::string& what) {
        std::string text = what + "; the last inputs:";
        for (const auto& r : recent) text += "\n      " + r;
        report.failures.push_back(text);
    };
    for (int index = 1; index <= o.inputs; ++index) {
        const std::string screen = inputs.screenOnTop();
        // Counts arrivals, not inputs: screens A, A, B, A give A 2 arrivals and 3 inputs, B one of
        // each.
        if (screen != lastScreen) ++report.reached[screen];
        ++report.inputsOn[screen];
        lastScreen = screen;
        // Drawing is separate from playing so that the input's description is recorded, and known
        // to the watchdog, before the input can hang or crash.
        const std::string what = inputs.drawNext();
        recent.push_back(std::to_string(index) + " on " + screen + ": " + what);
        if (recent.size() > 12) recent.pop_front();
        watch.begin(index, recent.back());
        inputs.playDrawn(game);
        watch.end();
        report.inputs = index;
        for (const auto& e : errors.take()) fail(e);
        if (const auto& stop = engine::pendingFatalStop()) fail("the game stopped: " + stop->message);
        if (o.checkTexts) {
            if (auto* director = engine::Director::peekInstance(); director && director->getRunningScene())
                for (const auto& text : textsLeftInEnglish(director->getRunningScene()))
                    fail("\"" + text + "\" stands in English on " + inputs.screenOnTop());
        }
        const std::size_t state = inputs.stateSignature();
        // The previous trail goes into each new hash, so the order counts and a passing difference
        // still marks the final value.
        report.trail = std::hash<std::string>{}(std::to_string(report.trail) + what + std::to_string(state));
        if (o.traceInputs)
            std::fprintf(stderr, "input %d on %s: %s; frame %lu, state %zx\n", index, screen.c_str(), what.c_str(),
                         engine::Director::getInstance().getFrameCount(), state);
        // Counts repeats, not occurrences: the same state three times running gives 0, 1, 2 when
        // the one before it differed.
        unchanged = state == lastState ? unchanged + 1 : 0;
        lastState = state;
        if (unchanged >= o.stuckAfter)
            fail("the screen " + inputs.screenOnTop() + " stayed the same for " + std::to_string(unchanged) + " inputs");
        // Tested after all the checks, so one input can leave several failures.
        if (!report.failures.empty()) break;
    }
    // Copied here because the console object is gone by the time the caller's report is printed.
    if (!report.failures.empty()) report.lastConsoleLines = console.lines();
}

}  // namespace

std::string RandomPlayReport::text() const {
    std::ostringstream out;
    // Cuts to tenths without rounding: 12.37 s becomes 123, then 12.3.
    out << "random play, " << runName(options) << ": " << inputs << " of " << options.inputs << " inputs in "
        << static_cast<int>(seconds * 10) / 10.0 << " s\n";
    out << "  replay: randomplay --seed " << options.seed << " --inputs " << options.inputs
        << (options.richSaves ? " --rich" : " --fresh");
    // Language 0 is the default of the options, so the replay line can omit it.
    if (options.language) out << " --language " << options.language;
    if (options.checkTexts) out << " --texts";
    out << "\n";
    out << "  screens reached (times, inputs on them):";
    for (const auto& [screen, n] : reached) {
        const auto on = inputsOn.find(screen);
        out << "\n    " << screen << " " << n << ", " << (on == inputsOn.end() ? 0 : on->second);
    }
    out << "\n  trail of inputs and states: " << std::hex << trail << std::dec << "\n";
    for (const auto& f : failures) out << "  FAILED: " << f << "\n";
    if (!failures.empty() && !lastConsoleLines.empty()) {
        out << "  the last console lines:\n";
        for (const auto& line : lastConsoleLines) out << "    " << line << "\n";
    }
    return out.str();
}

RandomPlayReport playRandomly(const RandomPlayOptions& options) {
    RandomPlayReport report;
    report.options = options;
    // Before the first input: a sanitizer report ends the process.
    std::fprintf(stderr, "random play, %s, %d inputs\n", runName(options).c_str(), options.inputs);
    std::fflush(stderr);
    const auto started = std::chrono::steady_clock::now();
    setLayoutConsoleLines(false);
    {
        // The block ends the console capture before the leak check; the game itself was destroyed
        // when play() returned.
        ConsoleTail console(options.echoConsole);
        play(options, report, console);
    }
    setLayoutConsoleLines(true);
#ifdef MEADRUN_LEAK_CHECK
    // The recoverable check returns nonzero on a leak instead of ending the process, so the loss
    // can join the report's failures.
    if (__lsan_do_recoverable_leak_check() != 0)
        report.failures.push_back("memory was lost by the end of the run (LeakSanitizer's report is above)");
#endif
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

// Uses its own generator, built from the seed, so the same seed draws the same progress, currency
// and props. The stage drawn as furthest stays uncleared: 40 clears stages 1 to 39, each with a
// drawn 1 to 3.
void writeRichSaves(std::uint64_t seed) {
    engine::Random draw(seed, 7);
    auto& stages = StageDataPlayer::instance();
    const int furthest = static_cast<int>(draw.nextInt(25, 150));
    for (int id = 1; id < furthest; ++id) {
        stages.clearOneStage(id, static_cast<int>(draw.nextInt(1, 3)));
        stages.setCurentStageId();
    }
    // The tutorials of the stages behind are done.
    saveTutorialsFinishedBefore(furthest);
    PlayerData& player = PlayerData::getInstance();
    player.addBeans(draw.nextInt(5'000, 60'000));
    player.addGolds(draw.nextInt(300, 5'000));
    const Value props = ItemsManager::factoryTable();
    for (const auto& [key, record] : props.tableRef()) {
        ItemsBase& prop = GV_Instance.itemsManager->getItemByType(static_cast<int>(record["type"].intOr(0)));
        // Draws within the space left: a maximum of 99 with 90 held allows up to 9 more. A full
        // prop is skipped, since a range from 1 to 0 would be empty.
        const int room = prop.getMaxCount() - prop.count;
        if (room > 0) prop.addCount(static_cast<int>(draw.nextInt(1, room)));
    }
}
