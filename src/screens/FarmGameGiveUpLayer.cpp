/*
 * Shows up to four stage goals as rows of picture, count and status mark. Set-up looks the row
 * nodes up by name, hides them all, then shows and fills one row per goal from
 * gg_HadGetItemTargets. A shorter list is moved down to the middle of the box, and last the
 * beginners' finger is placed by the retry button.
 */
#include "screens/FarmGameGiveUpLayer.h"

#include <string>

#include "frame/Constants.h"
#include "frame/UI.h"
#include "screens/ScreenLinks.h"

const LayoutBindingTable& FarmGameGiveUpLayer::bindings() const {
    using G = FarmGameGiveUpLayer;
    // Fields of the shared base, seen as the offer's own.
    using Label = engine::RefPtr<engine::Node> G::*;
    using Button = engine::RefPtr<engine::ControlButton> G::*;
    // Base fields go through Label or Button to become pointers into G; btn_giveup is declared in
    // this class and is bound directly.
    static const auto t = LayoutBindings<G>()
                              .outlet("lb_giveupTitle", Label(&G::lb_giveupTitle))
                              .outlet("lb_giveup", Label(&G::lb_giveup))
                              .outlet("lb_retry", Label(&G::lb_retry))
                              .outlet("lb_beans", Label(&G::lb_beans))
                              .outlet("btn_giveup", &G::btn_giveup)
                              .outlet("btn_continue", Button(&G::btn_continue))
                              .outlet("btn_retry", Button(&G::btn_retry))
                              .on("onGiveUpClick", &G::onGiveUpClick)
                              .on("clickfangqi", &G::clickfangqi)
                              .on("onRetryClick", &G::onRetryClick)
                              .on("OnContinueClick", &G::OnContinueClick);
    return t;
}

void FarmGameGiveUpLayer::initUI() {
    // Row 0 takes the outlets ending in 1, row 3 those ending in 4. The arrays hold raw pointers
    // and own nothing, and a node may be null, so each use below tests it.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        itemSprites[i] = outlet<engine::Sprite>("sp_targetitem" + n);
        itemLabels[i] = outletNode("lb_targetitem" + n);
        statusSprites[i] = outlet<engine::Sprite>("sp_target_status" + n);
    }
    initCommon(btn_giveup.get());
    // Hiding all rows first leaves the ones without a goal hidden; the loop below shows just those
    // it fills.
    for (int i = 0; i < 4; ++i)
        for (engine::Node* n : {static_cast<engine::Node*>(itemSprites[i]), itemLabels[i],
                                static_cast<engine::Node*>(statusSprites[i])})
            if (n) n->setVisible(false);
    std::size_t row = 0;
    for (const ItemTarget& goal : stageInfoData.level.goals()) {
        // There are four rows, so a fifth goal and those after it are not shown.
        if (row >= 4) break;
        // A type with no entry has not been collected yet and counts as 0.
        auto got = gg_HadGetItemTargets.find(goal.type);
        const int collected = got == gg_HadGetItemTargets.end() ? 0 : got->second.amount;
        // Reaching the amount is enough: 12/12 is green and ticked, 11/12 is red and crossed.
        const bool short_ = collected < goal.amount;
        if (itemSprites[row]) {
            itemSprites[row]->setVisible(true);
            UI::setSpriteWithFileFormPlist(itemSprites[row], UI::getResFileName(goal.type));
        }
        if (itemLabels[row]) {
            itemLabels[row]->setVisible(true);
            UI::setLabelText(itemLabels[row], std::to_string(collected) + "/" + std::to_string(goal.amount));
            itemLabels[row]->setColor(short_ ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 255, 0});
        }
        if (statusSprites[row]) {
            statusSprites[row]->setVisible(true);
            UI::setSpriteWithFileFormPlist(statusSprites[row], short_ ? "no_s.png" : "yes_s.png");
        }
        ++row;
    }
    // Fewer than four goals stand in the middle of their box, not at its top.
    if (row > 0 && row < 4 && itemLabels[0] && itemLabels[1]) {
        // The spacing is read from the first two rows and taken as equal for all. With rows at
        // 200, 150, 100 and 50 and two goals, step is 50 and down is 50 * 2 / 2 = 50, so the two
        // stand at 150 and 100, centred on 125.
        const float step = itemLabels[0]->getPositionY() - itemLabels[1]->getPositionY();
        const float down = step * static_cast<float>(4 - row) / 2;
        for (std::size_t i = 0; i < row; ++i)
            for (engine::Node* n : {static_cast<engine::Node*>(itemSprites[i]), itemLabels[i],
                                    static_cast<engine::Node*>(statusSprites[i])})
                if (n) n->setPositionY(n->getPositionY() - down);
    }
    if (btn_retry && btn_retry->getParent()) {
        // This is the position of the button's parent, not of the button itself; the finger goes
        // 30 to the right of it and 30 below.
        const engine::Point at = btn_retry->getParent()->getPosition();
        ScreenLinks::addFingerForBeginners(layer, {at.x + 30, at.y - 30});
    }
}
