#pragma once
// The level start dialog between the map and a stage: the stage's title,
// stars and goals, three pre-game prop slots, Play and Close. Play on a boss
// stage opens the boss bonus dialog first.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/control_button.h"
#include "engine/sprite.h"
#include "frame/LayoutLayer.h"

class BossBeans;

class MissionStartLayer : public LayoutLayer {
public:
    // `func` runs when the dialog is closed (the retry's way back to the map).
    explicit MissionStartLayer(int stageId, std::function<void()> func = {});
    const LayoutBindingTable& bindings() const override;

    // Builds the dialog and adds it to `parent` at depth 2. A stage without a
    // level record (past the last one) opens nothing and is logged.
    static std::shared_ptr<MissionStartLayer> open(engine::Node* parent, int stageId,
                                                   std::function<void()> func = {});

    // Layout names by game mode.
    static const char* layoutForMode(const std::string& gameMode);
    // Slots open for a furthest stage: none at 1, two up to 5, then all three.
    static int slotCountForFurthestStage(int furthestStage);

    void close();
    // The Close button passes its control event; Play closes without one.
    void onCloseClick(engine::Node* sender, int controlEvent);
    void onCloseClick() { closeDialog(false); }
    void onPlayClick();
    void onFiveBuyClick() { onSlotClick(0); }
    void onSpadeBuyClick() { onSlotClick(1); }
    void onBoomBuyClick() { onSlotClick(2); }

    // Enables the first n slots with their counts, locks the others.
    void setItemCount(int n);
    // A purchase from a slot went through; the arguments are not read.
    void UpdatePropsItemStatus(int prop, int count);

    // Clears mainLayer and starts the stage with `bonus` (0 when not boss).
    void CreateTestStage(int bonus = 0);

    int stageId;
    std::string gameMode;
    std::function<void()> func;
    // The boss bonus dialog that Play opened, while it stands.
    std::weak_ptr<BossBeans> bossBeans;

    std::vector<engine::ControlButton*> itemBtnArray;
    std::vector<engine::Node*> itemSpArray;
    std::vector<engine::Node*> itemLabelArray;
    std::array<bool, 3> buttonFlag{};

    engine::RefPtr<engine::Node> sp_title, lb_start, _tBtn_play, missionspLayer;
    engine::RefPtr<engine::Sprite> sp_gainStar1, sp_gainStar2, sp_gainStar3;
    engine::RefPtr<engine::ControlButton> tBtn_item1, tBtn_item2, tBtn_item3;
    engine::RefPtr<engine::Node> sp_lock1, sp_lock2, sp_lock3, lb_count1, lb_count2, lb_count3;

protected:
    void initUI() override;

private:
    void closeDialog(bool withAppear);
    void onSlotClick(int slot);
    void placeGoalIcons();
};
