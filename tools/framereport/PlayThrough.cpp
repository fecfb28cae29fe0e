/*
 * Queues the whole play-through as a list of small closures when the object is built, then runs
 * them against the live game, frame by frame. beforeFrame runs steps until one is not yet done,
 * then hands the engine at most one batch of the touches those steps queued. afterFrame adds the
 * finished frame's times, memory and decoding to the phase opened last. The two calls must
 * alternate, as a step sees the effect of its input only once a frame has run. A step that gives
 * up sets failure_, which ends the script.
 */
#include "PlayThrough.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/director.h"
#include "engine/scroll_view.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "frame/ScreenProbe.h"
#include "screens/FarmGameFinishTipsLayer.h"
#include "screens/FruitGameGotLayer.h"
#include "screens/Map.h"
#include "screens/MapScrollLayer.h"
#include "screens/MissionStartLayer.h"
#include "stage/TestStage.h"
#include "testkit/GamePlayerTouches.h"
#include "testkit/OnScreen.h"

namespace framereport {
namespace {

// A scroll that shows a new stretch of scenery every few frames, as a quick
// swipe does.
constexpr float kScrollPerFrame = 60;
constexpr double kPlayerPause = 0.5;  // game seconds between a player's inputs
constexpr double kStageTimeout = 300;

// VmRSS of /proc/self/status, in megabytes (0 where there is none).
double residentMegabytes() {
    // The value follows the six characters of "VmRSS:" in kilobytes; atof skips the blanks before
    // it and stops at the unit, so 204800 kB gives 200.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

double gameTime() { return engine::Director::getInstance().getTotalTime(); }

std::shared_ptr<MissionStartLayer> levelStartOf(int stageId) {
    auto d = onScreen<MissionStartLayer>();
    return d && d->stageId == stageId ? d : nullptr;
}

// A missing screen or outlet gives the origin, so the tap step still queues its touches and
// finishes; it is a later wait that notices when nothing opened.
engine::Vec2 outletPoint(const std::shared_ptr<LayoutLayer>& owner, std::string_view field) {
    return owner ? ScreenProbe::outletCentre(*owner, field).value_or(engine::Vec2{}) : engine::Vec2{};
}

}  // namespace

// Nothing is played here: each call only appends steps, and the lambdas look their screens up when
// they run, since none exist yet. The steps hold `this`, so the object must stay where it was
// built.
PlayThrough::PlayThrough(std::chrono::steady_clock::time_point launched, Script script) : launched_(launched) {
    if (script == Script::StageAlone) {
        phase("stage 1 opened alone, first frames");
        waitSeconds(0.5);
        stageToItsWin();
        return;
    }
    phase("start-up to the first map frame");
    waitFor([] { auto map = Map::existing(); return map && map->layer && map->layer->isRunning(); }, 10,
            "the map");

    phase("map with the level start");
    closeLevelStartWhenItStands(1);

    phase("first scroll over every tile");
    scrollMap();
    waitSeconds(0.5);

    phase("level start opening (tap on stage 1)");
    tapAt([] {
        auto map = Map::existing();
        MapStageButton* button = map && map->mapScrollObj ? map->mapScrollObj->stageButton(1) : nullptr;
        return button ? ScreenProbe::centreOf(*button) : engine::Vec2{};
    });
    waitFor([] { return levelStartOf(1) != nullptr; }, 2, "the level start of stage 1");
    waitSeconds(1.5);

    phase("stage opening (tap on Play)");
    tapAt([] { return outletPoint(levelStartOf(1), "_tBtn_play"); });
    waitFor([] { return G_testStage != nullptr; }, 2, "the play screen");

    stageToItsWin();

    phase("return to the map (tap on Next)");
    tapAt([] { return outletPoint(onScreen<FruitGameGotLayer>(), "btn_next"); });
    // The list must be exactly this one entry, so the wait goes on while any other screen is still
    // listed.
    waitFor([] { return ScreenProbe::screens() == std::vector<std::string>{"Map"}; }, 2, "the map");

    phase("map: walk to stage 2, its level start");
    closeLevelStartWhenItStands(2);

    phase("scroll over every tile again");
    scrollMap();
    waitSeconds(0.5);

    phase("shop dialog opening");
    tapAt([] { return outletPoint(Map::existing(), "lb_beans"); });
    waitSeconds(1.5);
}

void PlayThrough::closeLevelStartWhenItStands(int stageId) {
    waitFor([stageId] { return levelStartOf(stageId) != nullptr; }, 10,
            "the level start of stage " + std::to_string(stageId));
    waitSeconds(1.5);
    tapAt([stageId] { return outletPoint(levelStartOf(stageId), "tBtn_close"); });
    waitSeconds(1.5);
}

void PlayThrough::stageToItsWin() {
    phase("stage before the first move");
    // A stage that exists may not take input yet; the phase ends once a helpful touch can be
    // worked out for it.
    waitFor([] { return G_testStage && touchTowardTheWin(*G_testStage).has_value(); }, 20, "input on the board");

    phase("moves to the win");
    playStage();

    phase("win banner and win screen");
    waitFor([] { return onScreen<FruitGameGotLayer>() != nullptr; }, 20, "the win screen");
    waitSeconds(2);
}

// Finishes at once, so the step behind it starts in the same beforeFrame call and the coming frame
// already counts for the new phase.
void PlayThrough::phase(const std::string& name) {
    then([this, name] {
        phases_.push_back({name});
        return true;
    });
}

void PlayThrough::waitFor(std::function<bool()> condition, double timeoutSeconds, std::string what) {
    then([this, condition = std::move(condition), timeoutSeconds, what = std::move(what)] {
        // The condition comes before the clock, so one met on a late frame still passes. On a
        // timeout the step stays undone and beforeFrame stops on failure_.
        if (condition()) return true;
        if (gameTime() - stepStarted_ > timeoutSeconds) failure_ = "no " + what + " after " +
                                                                   std::to_string(timeoutSeconds) + " s";
        return false;
    });
}

void PlayThrough::waitSeconds(double seconds) {
    // Counted from the step's first run: one begun at game time 12.0 with 0.5 seconds ends on the
    // first run at 12.5 or later.
    then([this, seconds] { return gameTime() - stepStarted_ >= seconds; });
}

void PlayThrough::tapAt(std::function<engine::Vec2()> point) {
    then([this, point = std::move(point)] {
        queueTap(point());
        return true;
    });
}

void PlayThrough::playStage() {
    then([this] {
        // The end screens are looked for first, so a finished stage passes even if G_testStage is
        // already gone or the time is up.
        if (onScreen<FarmGameFinishTipsLayer>() || onScreen<FruitGameGotLayer>()) return true;
        if (!G_testStage) {
            failure_ = "the play screen went away";
            return false;
        }
        if (gameTime() - stepStarted_ > kStageTimeout) {
            failure_ = "stage 1 did not end";
            return false;
        }
        if (gameTime() < waitUntil_) return false;
        // With no useful touch no pause is set, and the board is asked again on the next frame.
        if (auto touch = touchTowardTheWin(*G_testStage)) {
            if (touch->drag) queueDrag(touch->from, touch->to);
            else queueTap(touch->from);
            waitUntil_ = gameTime() + kPlayerPause;
        }
        return false;
    });
}

// The step keeps its state behind shared pointers because a lambda that is not mutable cannot
// change its own copies. goingUp is -1 before the first run, 1 on the way up and 0 on the way
// back. Without a map or scroll view the step ends at once.
void PlayThrough::scrollMap() {
    // To the top of the level map and back down to where it started.
    auto start = std::make_shared<float>(0);
    auto goingUp = std::make_shared<int>(-1);
    then([start, goingUp] {
        auto map = Map::existing();
        if (!map || !map->scrollView) return true;
        engine::ScrollView& view = *map->scrollView;
        float y = view.getContentOffset().y;
        if (*goingUp < 0) {
            *start = y;
            *goingUp = 1;
        }
        if (*goingUp == 1) {
            // Going up lowers the offset: from -100 with a minimum of -250 it takes -160, -220,
            // then the clamped -250, which turns the scroll round.
            y = std::max(view.minContainerOffset().y, y - kScrollPerFrame);
            if (y <= view.minContainerOffset().y) *goingUp = 0;
        } else {
            y = std::min(*start, y + kScrollPerFrame);
            if (y >= *start) return true;
        }
        view.setContentOffset({0, y});
        return false;
    });
}

// Two entries, so press and release reach the game in successive frames.
void PlayThrough::queueTap(engine::Vec2 p) {
    touches_.push_back({{static_cast<int>(engine::TouchPhase::Began), p}});
    touches_.push_back({{static_cast<int>(engine::TouchPhase::Ended), p}});
}

// The move jumps to the target in one frame and the release follows there in the next.
void PlayThrough::queueDrag(engine::Vec2 from, engine::Vec2 to) {
    touches_.push_back({{static_cast<int>(engine::TouchPhase::Began), from}});
    touches_.push_back({{static_cast<int>(engine::TouchPhase::Moved), to}});
    touches_.push_back({{static_cast<int>(engine::TouchPhase::Ended), to}});
}

bool PlayThrough::beforeFrame() {
    if (!failure_.empty()) return false;
    // Steps wait until queued touches have gone out, so a step after a tap is not run again before
    // the release is sent.
    if (touches_.empty()) {
        while (next_ < steps_.size()) {
            // A negative stepStarted_ marks a step that has not run yet; it is reset after each
            // finished step so that timeouts and waits count from their own start.
            if (stepStarted_ < 0) stepStarted_ = gameTime();
            if (!steps_[next_]()) break;
            ++next_;
            stepStarted_ = -1;
        }
        if (!failure_.empty()) return false;
        // Touches queued by the last step are still delivered before the script ends.
        if (next_ == steps_.size() && touches_.empty()) return false;
    }
    if (!touches_.empty()) {
        for (const Touch& t : touches_.front())
            engine::Director::getInstance().queueTouch(static_cast<engine::TouchPhase>(t.phase), 0, t.at);
        touches_.erase(touches_.begin());
    }
    return true;
}

void PlayThrough::afterFrame(double wallMs, double threadMs) {
    if (phases_.empty()) return;
    PhaseFrames& p = phases_.back();
    ++p.frames;
    p.totalMs += wallMs;
    p.worstMs = std::max(p.worstMs, wallMs);
    p.worstThreadMs = std::max(p.worstThreadMs, threadMs);
    p.residentMb = residentMegabytes();
    const engine::DecodeCost cost = engine::decodeCost();
    const double decodeMs = cost.msOnTheSpot + cost.msWaiting;
    // The engine's counters are treated as running totals, so a frame's share is the difference
    // from the previous call: 12 after 9 means 3 images. The first call takes all that was counted
    // before it.
    p.decodedOnTheSpot += cost.decodedOnTheSpot - decodedSoFar_;
    p.worstDecodeMs = std::max(p.worstDecodeMs, decodeMs - decodeMsSoFar_);
    // Must stay ahead of the two assignments below, which would turn the printed differences into
    // zero. A negative printOver_ prints nothing.
    if (printOver_ >= 0 && threadMs > printOver_)
        std::printf("  frame %d of %s: %.1f ms (game thread %.1f, decoding %.1f, %d decoded)\n", p.frames,
                    p.name.c_str(), wallMs, threadMs, decodeMs - decodeMsSoFar_, cost.decodedOnTheSpot - decodedSoFar_);
    decodedSoFar_ = cost.decodedOnTheSpot;
    decodeMsSoFar_ = decodeMs;
    if (firstMapFrameAt_ < 0) {
        auto map = Map::existing();
        if (map && map->layer && map->layer->isRunning())
            firstMapFrameAt_ =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched_).count();
    }
}

}  // namespace framereport
