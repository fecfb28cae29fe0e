#pragma once
// The stage fixture plus what the shop and task screens need: the task
// records with a settable date and scripted picks, balances set directly,
// taps on a node's centre, and what stands on mainLayer.

#include <deque>
#include <string>
#include <vector>

#include "data/DataClock.h"
#include "data/TaskDataPlayer.h"
#include "engine/control_button.h"
#include "screens/FarmInBillingPurchaseLayer.h"
#include "frame/LayoutLayer.h"
#include "stage/StageFixture.h"
#include "frame/ScreenProbe.h"
#include "frame/UI.h"

// Counts the calls a shop or pop-up makes on the object that opened it.
struct FakeListener {
    int counterRefreshes = 0;
    std::vector<std::pair<int, std::optional<int>>> updates;
    void initBeansAndDiamon() { ++counterRefreshes; }
    void UpdatePropsItemStatus(int type, std::optional<int> count) { updates.emplace_back(type, count); }
};

class ShopTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        DataClock::setToday([this] { return today; });
        DataClock::setPickIndex(scriptedPicks(picks));
    }

    PlayerData& player() { return PlayerData::getInstance(); }
    void setGems(long long n) {
        player().subGolds(player().getGolds());
        player().addGolds(n);
    }
    void setCoins(long long n) {
        player().subBeans(player().getBeans());
        player().addBeans(n);
    }
    // A start of the game on this day: the records read the date once and
    // draw new tasks (from `picks`: weekly, then daily A, B, C) on a new day.
    TaskDataPlayer& startOn(int year, int yday) {
        today = DataClock::dayFromAbsolute(DataClock::absoluteDay(year, yday));
        TaskDataPlayer::resetInstance();
        GV_Instance.taskDataPlayer = &TaskDataPlayer::getInstance();
        return TaskDataPlayer::getInstance();
    }

    template <class T>
    std::shared_ptr<T> openOnMain(std::shared_ptr<T> screen, int z = 2) {
        mainLayer->addChild(screen->createLayer().get(), z);
        app->step();
        return screen;
    }
    // A tap on the centre of a node, where the player would put a finger.
    void tapOn(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        app->tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
        app->step();
    }
    void tapOutlet(const LayoutOwner& owner, const std::string& field) { tapOn(owner.outletNode(field)); }
    // Taps a button of a screen that the test no longer holds, as a player
    // would: only the layer keeps the screen alive. Returns the screen, weakly.
    template <class T>
    std::weak_ptr<T> tapLetGo(std::shared_ptr<T>& screen, const std::string& field) {
        std::weak_ptr<T> weak = screen;
        const auto at = ScreenProbe::outletCentre(*screen, field);
        screen.reset();
        EXPECT_TRUE(at) << field;
        if (at) app->tap(*at);
        app->step();
        return weak;
    }
    std::string textOf(const LayoutOwner& owner, const std::string& field) {
        return UI::labelText(owner.outletNode(field));
    }
    bool enabled(const LayoutOwner& owner, const std::string& field) {
        auto* b = owner.outlet<engine::ControlButton>(field);
        return b && b->isEnabled();
    }
    bool visible(const LayoutOwner& owner, const std::string& field) {
        const engine::Node* n = owner.outletNode(field);
        return n && n->isVisible();
    }
    // The layers on mainLayer, in drawing order (z, then order of adding).
    std::vector<engine::Node*> onMain() const {
        std::vector<engine::Node*> out;
        for (const auto& c : mainLayer->getChildren()) out.push_back(c.get());
        std::stable_sort(out.begin(), out.end(),
                         [](auto* a, auto* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        return out;
    }
    bool stands(const LayoutLayer& screen) const { return screen.layer && screen.layer->getParent(); }
    // The shop standing on top, when the top dialog is one.
    std::shared_ptr<FarmInBillingPurchaseLayer> topShop() const {
        return std::dynamic_pointer_cast<FarmInBillingPurchaseLayer>(ScreenProbe::topDialogLayer());
    }

    CalendarDay today = DataClock::dayFromAbsolute(DataClock::absoluteDay(2026, 20));
    std::deque<int> picks;
};

// True when a Label or BitmapLabel under `node` (itself included) reads `text`.
inline bool showsText(const engine::Node* node, const std::string& text) {
    if (!node) return false;
    if (UI::labelText(node) == text) return true;
    for (const auto& c : node->getChildren())
        if (showsText(c.get(), text)) return true;
    return false;
}
