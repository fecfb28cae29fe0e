/*
 * Offers a boss stage with a free start and two paid bonuses, and reports the choice through
 * `func`. Set-up copies the stage record, takes both prices from its tiers and enables a paid
 * button when the beans cover it. A paid click charges first and then joins the free click in
 * start(), while closing goes back through the parent's close(). Both ways out share done_, so one
 * dialog ends once.
 */
#include "screens/BossBeans.h"

#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/StageDataPlayer.h"
#include "frame/Constants.h"
#include "frame/CommonUtils.h"
#include "screens/ScreenText.h"
#include "screens/MissionStartLayer.h"
#include "screens/MapCounters.h"
#include "screens/ScreenLinks.h"
#include "stage/StageStores.h"
#include "frame/UI.h"

BossBeans::BossBeans(std::shared_ptr<MissionStartLayer> parObj, StartFunction func, int stageId)
    : LayoutLayer("BossBeans"), parObj(std::move(parObj)), func(std::move(func)), stageId(stageId) {}

const LayoutBindingTable& BossBeans::bindings() const {
    static const auto t = LayoutBindings<BossBeans>()
                              .outlet("lb_stageTitle", &BossBeans::lb_stageTitle)
                              .outlet("lb_info", &BossBeans::lb_info)
                              .outlet("lb_free", &BossBeans::lb_free)
                              .outlet("lb_spend1", &BossBeans::lb_spend1)
                              .outlet("lb_spend2", &BossBeans::lb_spend2)
                              .outlet("tBtn_x1", &BossBeans::tBtn_x1)
                              .outlet("tBtn_x2", &BossBeans::tBtn_x2)
                              .on("onFreeClick", &BossBeans::onFreeClick)
                              .on("onAdd1Click", &BossBeans::onAdd1Click)
                              .on("onAdd2Click", &BossBeans::onAdd2Click)
                              .on("onCloseClick", &BossBeans::onCloseClick);
    return t;
}

bool BossBeans::hasPrices() const { return stageInfoData.level.gameModeConfiguration.levelSoftCurrencyInfos.size() >= 3; }

void BossBeans::initUI() {
    ScreenText::fit(lb_stageTitle.get(), UI::localizedText("LabelLevel") + " " + std::to_string(stageId), 340);
    ScreenText::fit(lb_info.get(), UI::localizedText("LabelBossInfo"), 520, 84);
    ScreenText::fit(lb_free.get(), UI::localizedText("LabelFree"), 360);
    // With no record for the id, stageInfoData keeps its initial value and the set-up carries on.
    if (auto record = StageStores::stages().stageInfoForId(stageId)) stageInfoData = *record;
    if (hasPrices()) {
        const auto& tiers = stageInfoData.level.gameModeConfiguration.levelSoftCurrencyInfos;
        // Tier 0 is not used: bonus 1 costs tiers[1] and bonus 2 costs tiers[2], which is why
        // hasPrices() asks for at least three entries.
        spend1 = tiers[1].input;
        spend2 = tiers[2].input;
        UI::setLabelText(lb_spend1.get(), std::to_string(spend1));
        UI::setLabelText(lb_spend2.get(), std::to_string(spend2));
    }
    // Without prices the paid bonuses are not on offer rather than free.
    const long long beans = PlayerData::getInstance().getBeans();
    if (tBtn_x1) tBtn_x1->setEnabled(hasPrices() && beans >= spend1);
    if (tBtn_x2) tBtn_x2->setEnabled(hasPrices() && beans >= spend2);
    registTouch(Constants::DialogTouch.shield);
    raiseOutletsNamed("tBtn_", Constants::DialogTouch.buttons);
    for (const auto& [field, node] : outletNodes())
        if (field.find("lb_bonus") != std::string::npos) ScreenText::fit(node.get(), UI::localizedText("LabelBonus"), 150);
}

void BossBeans::buyBonus(int bonus) {
    // done_ is tested before the charge as well as in start(): there alone, a late second click
    // would be dropped only after its beans were gone.
    if (done_ || !hasPrices()) return;
    // Its scope reaches to the return, so it spans both subBeans() and the `func` call inside
    // start(). A refused charge returns with done_ still false, and the dialog stays usable.
    SaveSlot::ActionUnit bought;  // the charge and the stage start it pays for
    if (!PlayerData::getInstance().subBeans(bonus == 1 ? spend1 : spend2)) return;
    refreshMapCounters();
    start(bonus);
}

void BossBeans::start(int bonus) {
    if (done_) return;
    // Set before the layer goes and `func` runs, so a click arriving during either does nothing.
    done_ = true;
    CommonUtils::playEffect(CommonUtils::ef_button);
    removeOwnLayer();
    if (func) func(bonus);
}

void BossBeans::onCloseClick() {
    if (done_) return;
    done_ = true;
    CommonUtils::playEffect(CommonUtils::ef_button);
    removeOwnLayer();
    ScreenLinks::playMapAppear();
    if (parObj) parObj->close();
}
