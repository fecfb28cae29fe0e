// What each screen decodes ahead covers what it first draws: with a
// renderer drawing every frame, as a window does, the first map frame, the
// stage's opening, the way back to the map and a scroll over the whole
// level map decode no image on the game thread. The map's scenery holds
// only the pictures near its view, and none under a stage.

#include <gtest/gtest.h>

#include <optional>

#include "engine/headless_app.h"
#include "engine/renderer.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "frame/ScreenProbe.h"
#include "screens/Map.h"
#include "screens/MapScrollLayer.h"
#include "screens/MissionStartLayer.h"
#include "stage/StageScreens.h"
#include "stage/TestStage.h"
#include "testkit/GameRun.h"

namespace {

class FirstUseTest : public ::testing::Test {
protected:
    // As a fresh process with a window: nothing decoded yet, a renderer
    // drawing every frame, and then the game's own start.
    void SetUp() override {
        engine::TextureCache::getInstance().removeAllTextures();
        renderer_ = engine::Renderer::createSoftware(640, 1136);
        game_.emplace();
    }
    void TearDown() override {
        game_.reset();
        renderer_.reset();
    }

    engine::HeadlessApp& app() { return game_->app(); }
    void frame() {
        app().step();
        renderer_->clear({0, 0, 0, 255});
        app().director().drawScene(*renderer_);
    }
    static int decodedOnTheSpot() { return engine::decodeCost().decodedOnTheSpot; }
    // A frame that waited for a decode ahead still running.
    static int waits() { return engine::decodeCost().waits; }

    // The splash frames, the 0.1 s they stand (which decoding ahead gets),
    // and the frame that builds and draws the map.
    void startToMap() {
        frame();  // the splash, decoded as it is first drawn
        splashDecoded_ = decodedOnTheSpot();
        for (int i = 0; i < 4; ++i) frame();
        engine::finishDecodesAhead();
        for (int i = 0; i < 3 && !(Map::existing() && Map::existing()->layer->isRunning()); ++i) frame();
        ASSERT_TRUE(Map::existing());
    }
    // The time a screen stands, which decoding ahead gets.
    void stand(int frames) {
        for (int i = 0; i < frames; ++i) frame();
        engine::finishDecodesAhead();
    }
    void tap(engine::Vec2 at) {
        app().touchDown(at);
        frame();
        app().touchUp(at);
        frame();
    }
    static std::vector<engine::Texture*> scenery() {
        std::vector<engine::Texture*> out;
        engine::Node* layer = Map::existing()->mapScrollObj->layer->getChildByName("scenery");
        for (const auto& child : layer->getChildren())
            if (auto* picture = dynamic_cast<engine::Sprite*>(child.get())) out.push_back(picture->getTexture());
        return out;
    }
    static int sceneryHeld() {
        int held = 0;
        for (engine::Texture* t : scenery()) held += t->isDecoded() || t->isDecodingAhead() ? 1 : 0;
        return held;
    }

    std::unique_ptr<engine::Renderer> renderer_;
    std::optional<GameRun> game_;
    int splashDecoded_ = 0;
};

TEST_F(FirstUseTest, TheFirstMapFrameFindsItsImagesDecodedAhead) {
    startToMap();
    EXPECT_EQ(decodedOnTheSpot(), splashDecoded_);
    // Stage 1 lies at the map's foot: its picture and the next one up.
    ASSERT_EQ(scenery().size(), 10u);
    EXPECT_TRUE(scenery()[0]->isDecoded());
    EXPECT_EQ(sceneryHeld(), 2);
}

TEST_F(FirstUseTest, TheLevelStartPreparesTheStageWhichLetsTheSceneryGoUntilTheWayBack) {
    startToMap();
    stand(30);
    auto dialog = std::dynamic_pointer_cast<MissionStartLayer>(ScreenProbe::topDialogLayer());
    ASSERT_TRUE(dialog);
    const int before = decodedOnTheSpot();
    tap(*ScreenProbe::outletCentre(*dialog, "_tBtn_play"));
    ASSERT_TRUE(G_testStage);
    EXPECT_EQ(decodedOnTheSpot(), before) << "the play screen's first frame";
    EXPECT_EQ(sceneryHeld(), 0) << "the map under the stage holds no picture";
    EXPECT_FALSE(engine::TextureCache::getInstance().getTextureForKey("gamestart.jpg")->isDecoded())
        << "the splash went with the first screen change";

    // What a win screen or an out-of-moves offer does while it stands.
    stageScreens().prepareMapAhead();
    EXPECT_EQ(sceneryHeld(), 2);
    stand(10);
    const int waited = waits();
    G_testStage->leaveStage();
    frame();
    EXPECT_EQ(ScreenProbe::screens(), std::vector<std::string>{"Map"});
    EXPECT_EQ(decodedOnTheSpot(), before) << "the map's frame on its return";
    EXPECT_EQ(waits(), waited);
}

TEST_F(FirstUseTest, AScrollOverTheWholeMapDecodesAheadAndHoldsOnlyPicturesNearItsView) {
    startToMap();
    if (auto dialog = ScreenProbe::topDialogLayer()) dialog->removeOwnLayer();
    stand(10);
    const int before = decodedOnTheSpot(), waited = waits();
    engine::ScrollView& view = *Map::existing()->scrollView;
    int mostHeld = 0;
    auto scrollTo = [&](float target) {
        for (float y = view.getContentOffset().y; y != target;) {
            y = target < y ? std::max(target, y - 60) : std::min(target, y + 60);
            view.setContentOffset({0, y});
            stand(1);
            mostHeld = std::max(mostHeld, sceneryHeld());
        }
    };
    scrollTo(view.minContainerOffset().y);
    EXPECT_FALSE(scenery()[0]->isDecoded()) << "the foot of the map, far below the view";
    EXPECT_TRUE(scenery()[9]->isDecoded());
    scrollTo(0);
    EXPECT_EQ(decodedOnTheSpot(), before);
    EXPECT_EQ(waits(), waited) << "each picture was decoded before the view reached it";
    EXPECT_LE(mostHeld, 5);
}

}  // namespace
