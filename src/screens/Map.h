#pragma once
// The home screen: the top bar (hearts with the time to the next heart,
// coins, gems, tasks, login rewards, free gems) over a vertical scroll view
// that carries the level map. One object and one layer for the whole run:
// every way back from a stage adds the same layer to mainLayer again, and
// each entry refreshes the bar and the level map.
//
//   auto [map, layer] = Map::create();
//   mainLayer->addChild(layer);
//   map->initBeansAndDiamon();   // after any change of coins or gems

#include <memory>
#include <string>
#include <utility>

#include "engine/node.h"
#include "engine/scroll_view.h"
#include "frame/LayoutLayer.h"
#include "frame/schedulers.h"
#include "screens/MapScenery.h"

class MapScrollLayer;

class Map : public LayoutLayer {
public:
    Map();
    ~Map() override;
    const LayoutBindingTable& bindings() const override;

    // The map object and its layer; the first call builds both.
    static std::pair<std::shared_ptr<Map>, engine::Node*> create();
    // The map of the run when it has been built, else null (no build).
    static std::shared_ptr<Map> existing();
    // Forgets the map of the run, its layer cleaned up (the end of the run;
    // tests start each case from none).
    static void dropInstance();
    // While the splash stands: decodes ahead the atlases and fonts of the
    // map's first frame (its scenery follows the view once it is built).
    static void prepareAhead();
    // A screen over a stage that leads back to the map opens: the scenery
    // the map shows on its return is decoded ahead while that screen stands.
    void prepareToReturn();
    // A stage opens: the scenery lets go of its pixels, wherever the map is.
    void letGoOfScenery() { scenery_.letGo(); }
    // While the level map is built: the scenery it opens on is decoded ahead.
    void prepareOpeningScenery(engine::Node* sceneryLayer);

    // Coins and gems from the player record.
    void initBeansAndDiamon();
    // The purchase pop-up's call after a successful purchase (the lives
    // refill among them): hearts line, then counters. The prop is ignored.
    void UpdatePropsItemStatus(int type, int count = 0);
    void setNeedMoveHeadFlag(bool flag) { needMoveHeadFlag = flag; }
    bool getNeedMoveHeadFlag() const { return needMoveHeadFlag; }
    // The side buttons slide in ("chuxian") or out of a level start's way
    // ("xiaoshi"); sent out while away they stay away, so that a walk to the
    // next level start does not bring them in and out again. The top bar
    // never moves: the wallet stays in view under every dialog, and the
    // strip above the level map is never left bare.
    void playAppear();
    void playDisappear();
    // Centres the furthest stage's button vertically.
    void reSetContentOffSet();
    // Hearts and the time to the next one; runs the one-second countdown
    // while hearts are fewer than 5.
    void initTimeLabel();
    // "mm:ss".
    static std::string timeFormat(int seconds);
    // True while the countdown timer runs.
    bool countdownRunning() const { return countdownHandle_ != 0; }

    // Top-bar buttons.
    void onHeartClick();
    void onBeansClick();
    void onGoldClick();
    void onFreeGemsClick();
    void OnTaskDailyClick();
    void OnTaskWeekClick();

    std::shared_ptr<MapScrollLayer> mapScrollObj;
    bool needMoveHeadFlag = false;
    // Read by the stage buttons: a tap while the map scrolls is no tap.
    bool isDidScroll = false;

    engine::RefPtr<engine::ScrollView> scrollView;
    engine::RefPtr<engine::Node> lb_hearts, lb_time, lb_beans, lb_diamon;
    engine::RefPtr<engine::Node> lb_dailyreward, lb_dailytask, lb_free;
    engine::RefPtr<engine::Node> sp_gems, sp_login, sp_task;

protected:
    void initUI() override;
    void onEnter() override;
    void onExit() override;

private:
    void stopCountdown();
    // The parent that top-bar dialogs go on (mainLayer while the map shows).
    engine::Node* dialogParent() const;
    // The content offset that centres the furthest stage's button, as the
    // scroll view clamps it.
    float offsetOfFurthestStage() const;

    schedulers::Handle countdownHandle_ = 0;
    MapScenery scenery_;
    bool sideButtonsAway_ = false;
};
