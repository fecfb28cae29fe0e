/*
 * Runs the media nodes and their timed actions with frame times the tests choose, so that the
 * value due at a given moment can be worked out by hand. Typically a node goes into the scene of a
 * HeadlessApp, is given an action, and app.step(dt) moves it on before its getters are read.
 * Several last steps overshoot the end of an action on purpose: the final value must then be
 * exact, not merely near. The bar geometry and the seeded particles need no app and are asked or
 * updated directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/bitmap_label.h"
#include "engine/count_up.h"
#include "engine/frame_animation.h"
#include "engine/headless_app.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "support/media_fixtures.h"

using namespace engine;

namespace {

TEST(MediaCountUp, EndsExactlyOnTheValue) {
    const struct {
        const char* start;
        float duration;
        long long to;
        float dt;
    } cases[] = {
        {"0", 1.0f, 1234, 1.0f / 60},
        {"250", 0.7f, 999999, 1.0f / 30},  // the duration is not a whole number of frames
        {"17", 0.0f, 5, 1.0f / 60},        // duration 0 jumps at once
        {"not a number", 0.5f, 40, 0.1f},
        {"90", 0.5f, 10, 1.0f / 60},       // counting down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        HeadlessApp app;
        auto label = Label::create(c.start);
        app.scene()->addChild(label.get());
        std::vector<long long> seen;
        bool ended = false;
        // The call after the count ends the loop in the frame in which the count finishes. The
        // limit of 200 frames is only a guard against an endless loop, as the longest case takes
        // about 60.
        label->runAction(Sequence::create({LabelCountTo::create(c.duration, c.to), CallFunc::create([&] { ended = true; })}));
        for (int i = 0; i < 200 && !ended; ++i) {
            app.step(c.dt);
            // stoll throws on text without a number, so the label must show one from the first
            // frame on, even when it started as "not a number".
            seen.push_back(std::stoll(label->getString()));
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(label->getString(), std::to_string(c.to));
        // Monotone towards the value.
        const bool up = seen.front() <= c.to;
        // The direction comes from the first value seen: from 90 down to 10 that value is still
        // above 10, so no later one may rise.
        for (std::size_t i = 1; i < seen.size(); ++i) {
            EXPECT_TRUE(up ? seen[i] >= seen[i - 1] : seen[i] <= seen[i - 1]);
        }
        if (c.duration == 0) {
            EXPECT_EQ(seen.front(), c.to);
        }
    }
}

TEST(MediaCountUp, FormatterAndBitmapLabel) {
    HeadlessApp app;
    auto label = Label::create("x");
    app.scene()->addChild(label.get());
    // Here the start value is given, so the label's own text "x" plays no part. Halfway from 10 to
    // 30 is 20; the next step reaches 0.3 s of 0.2 s and must stop at 30.
    label->runAction(LabelCountTo::create(0.2f, 10, 30, [](long long v) {
        char text[32];
        std::snprintf(text, sizeof text, "+%lld", v);
        return std::string(text);
    }));
    app.step(0.1f);
    EXPECT_EQ(label->getString(), "+20");
    app.step(0.2f);
    EXPECT_EQ(label->getString(), "+30");
}

TEST(MediaProgressActions, ToAndFromTo) {
    HeadlessApp app;
    auto timer = ProgressTimer::create(nullptr);
    timer->setPercentage(20);
    app.scene()->addChild(timer.get());
    timer->runAction(ProgressTo::create(1.0f, 70));
    app.step(0.5f);
    // Halfway from 20 to 70. The next step takes the time to 1.1 s, and the bar must rest on 70
    // exactly.
    EXPECT_NEAR(timer->getPercentage(), 45, 0.01);
    app.step(0.6f);
    EXPECT_EQ(timer->getPercentage(), 70);

    timer->runAction(ProgressFromTo::create(0.4f, 100, 0));
    app.step(0.1f);
    // A quarter of the way from 100 to 0. Had the action started from the current 70, this would
    // be 52.5.
    EXPECT_NEAR(timer->getPercentage(), 75, 0.01);
    app.step(0.5f);
    EXPECT_EQ(timer->getPercentage(), 0);

    timer->runAction(ProgressTo::create(0, 150));  // clamped
    app.step(0.01f);
    EXPECT_EQ(timer->getPercentage(), 100);
}

// The expected rectangles are fractions of the whole bar. An axis with rate 1 shrinks to the
// percentage, one with rate 0 stays full, and the midpoint is the spot that stays put: at midpoint
// 1 and 25 percent the width is 0.25 and the origin 1 * (1 - 0.25) = 0.75.
TEST(MediaProgressBar, VisiblePartFollowsMidpointAndRate) {
    const struct {
        Vec2 midpoint, rate;
        float percent;
        Rect expected;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, 25, Rect(0, 0, 0.25f, 1)},       // grows from the left
        {{1, 0.5f}, {1, 0}, 25, Rect(0.75f, 0, 0.25f, 1)},   // from the right
        {{0.5f, 0}, {0, 1}, 50, Rect(0, 0, 1, 0.5f)},        // from the bottom
        {{0.5f, 0.5f}, {1, 0}, 50, Rect(0.25f, 0, 0.5f, 1)}, // from the centre
        {{0, 0}, {1, 1}, 100, Rect(0, 0, 1, 1)},
        {{0, 0}, {1, 1}, 0, Rect(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        auto timer = ProgressTimer::create(nullptr);
        timer->setType(ProgressTimerType::Bar);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        const Rect r = timer->visibleBarFraction();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-5);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-5);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-5);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-5);
    }
}

TEST(MediaFrameAnimation, ShowsFramesInTurnAndRestores) {
    media_test::TestAtlas atlas;
    HeadlessApp app;
    auto& cache = SpriteFrameCache::getInstance();
    auto sprite = Sprite::createWithSpriteFrameName("panel.png");
    app.scene()->addChild(sprite.get());
    auto anim = Animation::createWithFrameNames({"red.png", "missing.png", "green.png", "blue.png"}, 0.1f, 2);
    ASSERT_EQ(anim->getFrames().size(), 3u);  // the missing one is skipped
    // Three frames of 0.1 s, played twice.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.6f);
    anim->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(anim));
    // Half a frame ahead, so that the checks fall at 0.05, 0.15 and so on up to 0.55, mid-frame,
    // where rounding can't tip them into a neighbour. The loop's last step reaches 0.65, past the
    // end at 0.6, and the first picture must be back.
    app.step(0.05f);
    const char* expected[] = {"red.png", "green.png", "blue.png", "red.png", "green.png", "blue.png"};
    for (const char* name : expected) {
        EXPECT_EQ(sprite->getSpriteFrame(), cache.getSpriteFrameByName(name)) << name;
        app.step(0.1f);
    }
    EXPECT_EQ(sprite->getSpriteFrame(), cache.getSpriteFrameByName("panel.png"));
}

TEST(MediaParticles, EmitsUpToTheLimitStopsAndRemovesItself) {
    HeadlessApp app;
    ParticleDescription d;
    d.maxParticles = 30;
    d.life = 0.5f;
    d.duration = 1;
    d.speed = 50;
    d.angleVar = 180;
    auto system = ParticleSystem::createWithDescription(d);
    system->setAutoRemoveOnFinish(true);
    app.scene()->addChild(system.get());
    std::size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        app.step();
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, 30u);  // 60 per second for half a second of life
    EXPECT_FALSE(system->isActive());
    // Longer than the 0.5 s a particle lives, so the last ones are gone and the system has left
    // the scene. The local reference keeps it valid for the two checks.
    app.advance(0.6f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST(MediaParticles, SameSeedSameParticlesAndDescriptionParses) {
    const auto d = readParticleDescription(R"({"maxParticles": 12, "life": 2, "angle": 270, "angleVar": 30,
        "gravity": {"x": 0, "y": -100}, "startColor": [1, 0.5, 0, 1], "additive": true, "positionType": "grouped"})",
                                           "inline");
    EXPECT_EQ(d.maxParticles, 12);
    EXPECT_EQ(d.gravity, (Vec2{0, -100}));
    EXPECT_TRUE(d.additive);
    EXPECT_EQ(d.positionType, ParticleDescription::PositionType::Grouped);
    // A negative limit is refused with an exception, not clamped to 0.
    EXPECT_THROW(readParticleDescription(R"({"maxParticles": -1})", "x"), std::runtime_error);

    auto a = ParticleSystem::createWithDescription(d), b = ParticleSystem::createWithDescription(d);
    // Both get the seed before their first update and the same 20 steps, so nothing but the seed
    // decides whether they agree.
    a->setSeed(7);
    b->setSeed(7);
    for (int i = 0; i < 20; ++i) {
        a->update(0.05f);
        b->update(0.05f);
    }
    EXPECT_EQ(a->getParticleCount(), b->getParticleCount());
}

}  // namespace
