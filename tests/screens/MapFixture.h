#pragma once
// The game's screens around a stage plus the map of the run: the map is
// built fresh for each case, the task records are registered, the wall
// clock is settable, and stage buttons are tapped where a player would.

#include "screens/ScreensFixture.h"

#include "data/PlayerData.h"
#include "data/TaskDataPlayer.h"
#include "frame/ScreenProbe.h"
#include "frame/UI.h"
#include "screens/Map.h"
#include "screens/MapScrollLayer.h"
#include "screens/MapStageButton.h"

class MapTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        GV_Instance.taskDataPlayer = &TaskDataPlayer::getInstance();
    }

    // Stage 1 at 3 stars: the map opens bare, without the level start.
    void pastFirstStage() { StageDataPlayer::instance().clearOneStage(1, 3); }

    std::shared_ptr<Map> openMap() {
        auto [map, layer] = Map::create();
        mainLayer->addChild(layer);
        app->step();
        return map;
    }
    MapScrollLayer& levels(const Map& map) { return *map.mapScrollObj; }
    MapStageButton* button(const Map& map, int id) {
        return static_cast<MapStageButton*>(map.mapScrollObj->stageButton(id));
    }
    // Scrolls so that the stage's button stands mid-screen, and lets the map
    // take the scroll as ended.
    void scrollTo(const Map& map, int id) {
        map.scrollView->setContentOffset({0, 568 - map.mapScrollObj->getCurStageButtonPos(id).y});
        app->stepFrames(2);
    }
    engine::Vec2 onScreen(const Map& map, int id) {
        return button(map, id)->convertToWorldSpaceAR({0, 0});
    }
    std::string label(const engine::RefPtr<engine::Node>& node) { return UI::labelText(node.get()); }
    void setHearts(int hearts) {
        PlayerData& p = PlayerData::getInstance();
        p.addHearts(5);
        if (hearts < 5) p.subHearts(5 - hearts);
    }
};
