#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sdl_app.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// SDL's dummy drivers stand in for a display and a sound card.
struct DummyDevices {
    DummyDevices() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DummyDevices() {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST(MediaBackends, WindowLoopStartsOnceAndRunsFrames) {
    DummyDevices devices;
    Director::reset();
    int starts = 0;
    SdlAppOptions options;
    options.maxFrames = 5;
    const int code = runSdlApp(
        [&] {
            ++starts;
            auto scene = Scene::create();
            scene->addChild(Sprite::create("gamestart.jpg").get());
            Director::getInstance().runWithScene(scene);
        },
        options);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Director::getInstance().getFrameCount(), 5u);
    EXPECT_FALSE(canOpenWindow());  // the dummy driver is no display
    Director::reset();
}

TEST(MediaBackends, MixerPlaysGeneratedSoundsAndRefusesMissingOnes) {
    if (FileUtils::getInstance().fullPathForFilename("ef_button.mp3").empty())
        GTEST_SKIP() << "the generated sounds are not built";
    DummyDevices devices;
    auto mixer = createMixerAudio();
    ASSERT_TRUE(mixer);
    mixer->setEffectsVolume(7);
    EXPECT_EQ(mixer->getEffectsVolume(), 1);
    EXPECT_GT(mixer->playEffect("ef_button"), 0);
    EXPECT_EQ(mixer->playEffect("no_such_effect"), 0);
    mixer->playBackgroundMusic("no_such_music");
    mixer->stopAllEffects();
}

// Preloads decode on background threads; a play takes its effect whether
// the load has finished or not, and the mixer may go with loads under way.
TEST(MediaBackends, PreloadedEffectsPlayAtOnceAndMayGoUnplayed) {
    if (FileUtils::getInstance().fullPathForFilename("ef_button.mp3").empty())
        GTEST_SKIP() << "the generated sounds are not built";
    DummyDevices devices;
    auto mixer = createMixerAudio();
    ASSERT_TRUE(mixer);
    for (const char* effect : {"ef_button", "ef_cart", "ef_cross", "ef_magic_one"}) mixer->preloadEffect(effect);
    mixer->preloadEffect("no_such_effect");
    EXPECT_GT(mixer->playEffect("ef_magic_one"), 0);
    EXPECT_GT(mixer->playEffect("ef_button"), 0);
    EXPECT_EQ(mixer->playEffect("no_such_effect"), 0);
    mixer.reset();
    mixer = createMixerAudio();
    ASSERT_TRUE(mixer);
    mixer->preloadEffect("ef_cart");
}

// Many preloads run at once on the background threads, each round on a
// mixer made anew (SDL_mixer sets its decoders up again): every one loads.
TEST(MediaBackends, EffectsPreloadedTogetherAllLoad) {
    if (FileUtils::getInstance().fullPathForFilename("ef_button.mp3").empty())
        GTEST_SKIP() << "the generated sounds are not built";
    DummyDevices devices;
    const char* effects[] = {"ef_button", "ef_cart",        "ef_cross",      "ef_magic_one",
                             "ef_scroll", "ef_bomb_broken", "ef_ice_broken", "ef_achieve_star"};
    for (int round = 0; round < 10; ++round) {
        auto mixer = createMixerAudio();
        ASSERT_TRUE(mixer);
        for (const char* effect : effects) mixer->preloadEffect(effect);
        for (const char* effect : effects) EXPECT_GT(mixer->playEffect(effect), 0) << effect << ", round " << round;
    }
}

}  // namespace
