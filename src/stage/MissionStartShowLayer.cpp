/*
 * Builds the goal banner of a stage: it looks up the goals by stage id, lays out one icon per goal
 * and blocks touches while it stands. When the layout calls back, the banner closes and the stored
 * action, if there is one, runs.
 */
#include "stage/MissionStartShowLayer.h"

#include "data/StageDataPlayer.h"
#include "engine/bitmap_label.h"
#include "engine/sprite.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "stage/StageRules.h"
#include "stage/StageStores.h"

const LayoutBindingTable& MissionStartShowLayer::bindings() const {
    static const auto t = LayoutBindings<MissionStartShowLayer>()
                              .outlet("missionspLayer", &MissionStartShowLayer::missionspLayer)
                              .outlet("lb_title", &MissionStartShowLayer::lb_title)
                              .outlet("lb_collect", &MissionStartShowLayer::lb_collect)
                              .on("callBack", &MissionStartShowLayer::callBack);
    return t;
}

void MissionStartShowLayer::initUI() {
    auto& stages = StageStores::stages();
    const auto goals = stages.getMissionFriutArrayByStageId(stageId);
    const bool boss = stages.getGameModeByStageId(stageId) == Constants::FarmBossMode;
    if (missionspLayer) {
        const auto size = missionspLayer->getContentSize();
        // The positions are worked out from the number of goals and the panel's size, and at[k]
        // belongs to goals[k], so the loop relies on one position per goal.
        const auto at = StageRules::goalRowPositions(static_cast<int>(goals.size()), size.width, size.height);
        for (std::size_t k = 0; k < goals.size(); ++k) {
            auto icon = UI::getUISprite(UI::getResFileName(goals[k].type));
            icon->setPosition(at[k]);
            missionspLayer->addChild(icon.get());
            // Boss goals show the icon alone, without an amount.
            if (boss) continue;
            auto amount = engine::BitmapLabel::create(std::to_string(goals[k].amount), "Font_theme_ex");
            amount->setAnchorPoint({0.5f, 0.5f});
            // The amount is centred 60 units below its icon.
            amount->setPosition({at[k].x, at[k].y - 60});
            missionspLayer->addChild(amount.get());
        }
    }
    UI::setLabelKey(lb_title.get(), "LabelGoal");
    UI::setLabelKey(lb_collect.get(), "CollectTitle");
    registTouch(Constants::GoalBannerTouchPriority);
}

void MissionStartShowLayer::callBack() {
    // The local copy outlives the layer, so the action can run after the removal.
    auto then = func;
    removeOwnLayer();
    if (then) then();
}
