#pragma once
// The stage fixture with the game's own screens around the stage, and
// helpers to tap a screen's buttons the way a player does.

#include "stage/StageFixture.h"

#include "engine/control_button.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/LayoutLayer.h"
#include "frame/ScreenProbe.h"
#include "screens/GameStageScreens.h"
#include "screens/Map.h"

class ScreensTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        setStageScreens(std::make_unique<GameStageScreens>());
        screens = nullptr;
        // Each case builds the map of its own run when it first needs it.
        Map::dropInstance();
    }
    void TearDown() override {
        Map::dropInstance();
        StageTest::TearDown();
    }

    // The centre of a node in screen coordinates (design units, y up).
    static engine::Point centreOf(const engine::Node* node) { return ScreenProbe::centreOf(*node); }
    // Taps the screen at the centre of `node` and lets a frame pass.
    void tap(const engine::Node* node) {
        ASSERT_TRUE(node);
        app->tap(centreOf(node));
    }
    void tapOutlet(const LayoutLayer& owner, std::string_view field) { tap(owner.outletNode(field)); }
    // The first visible screen or dialog of type T, wherever it stands.
    template <class T>
    std::shared_ptr<T> find() {
        for (const auto& l : ScreenProbe::layoutLayers())
            if (auto t = std::dynamic_pointer_cast<T>(l)) return t;
        return nullptr;
    }
    // Only the map stands on mainLayer, with no dialog beside it.
    bool onTheMap() { return ScreenProbe::screens() == std::vector<std::string>{"Map"}; }
    // How often an effect has been played so far.
    int effectsPlayed(std::string_view file) {
        int n = 0;
        for (const auto& e : audio().events())
            if (e.kind == engine::RecordingAudio::Kind::PlayEffect && e.name.find(file) != std::string::npos) ++n;
        return n;
    }
};
