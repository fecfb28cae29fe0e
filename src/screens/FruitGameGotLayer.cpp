/*
 * Settles a won stage and presents the result. initData must come first: it chooses the layout,
 * the grading mode and the turn total, and creates the star particles. initUI then grades the win,
 * saves stars and coins together, and fills the labels from those results. The layout's star
 * call-backs attach one particle each as the animation reaches them. The exits pass through leave,
 * whose flag lets only the first tap act and silences later star call-backs.
 */
#include "screens/FruitGameGotLayer.h"

#include <algorithm>

#include "data/PlayerData.h"
#include "data/SaveSlot.h"
#include "data/ShareKitManger.h"
#include "data/StageDataPlayer.h"
#include "engine/count_up.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "screens/ScreenText.h"
#include "screens/ScreenLinks.h"
#include "screens/UIControl.h"
#include "stage/StageStores.h"
#include "frame/UI.h"
#include "view/ParticleAnimationPlayer.h"

const LayoutBindingTable& FruitGameGotLayer::bindings() const {
    using W = FruitGameGotLayer;
    static const auto t = LayoutBindings<W>()
                              .outlet("sp_star1", &W::sp_star1)
                              .outlet("sp_star2", &W::sp_star2)
                              .outlet("sp_star3", &W::sp_star3)
                              .outlet("particle_star1", &W::particle_star1)
                              .outlet("particle_star2", &W::particle_star2)
                              .outlet("particle_star3", &W::particle_star3)
                              .outlet("lb_stageTitle", &W::lb_stageTitle)
                              .outlet("lb_rewardtitle", &W::lb_rewardtitle)
                              .outlet("lb_scoretitle", &W::lb_scoretitle)
                              .outlet("lb_reward", &W::lb_reward)
                              .outlet("lb_score", &W::lb_score)
                              .outlet("lb_proportion", &W::lb_proportion)
                              .outlet("lb_retry", &W::lb_retry)
                              .outlet("lb_nextstage", &W::lb_nextstage)
                              .outlet("btn_try", &W::btn_try)
                              .outlet("btn_next", &W::btn_next)
                              .outlet("btn_close", &W::btn_close)
                              .on("onRetryClick", &W::onRetryClick)
                              .on("onNextStageClick", &W::onNextStageClick)
                              .on("onCloseClick", &W::onCloseClick)
                              .on("star1Callback", &W::star1Callback)
                              .on("star2Callback", &W::star2Callback)
                              .on("star3Callback", &W::star3Callback);
    return t;
}

void FruitGameGotLayer::initData(const StageResultArgs& args) {
    stageInfoData = args.stageInfoData;
    gg_HadGetItemTargets = args.HadGetItemTargets;
    remainNumberOfTurns = args.remainNumberOfTurns;
    // The store's entry is preferred for turns and mode; the copy handed in serves only when the
    // store has no stage with this id.
    auto fresh = StageStores::stages().stageInfoForId(stageInfoData.id);
    totalNumberOfTurns = fresh ? fresh->level.numberOfTurns : stageInfoData.level.numberOfTurns;
    const std::string mode = fresh ? fresh->level.gameMode : stageInfoData.level.gameMode;
    const bool boss = mode == Constants::FarmBossMode;
    // Two modes remain from here on: whatever is not the boss mode is graded as classic and uses
    // the classic layout.
    stageMode = boss ? Constants::FarmBossMode : Constants::FarmClassicMode;
    layoutName = boss ? "boss_chenggong" : "jiesuan_chenggong";
    // Emptied first so that a repeated call does not pile up particles. A failed creation is
    // skipped, so the list may hold fewer than three; starCallback checks the size for that
    // reason.
    arrayStar.clear();
    for (int i = 0; i < 3; ++i)
        if (auto p = ParticleAnimationPlayer::instance().CreateParticleAnimation({"StarAnim", {0, 0}}))
            arrayStar.push_back(p);
}

void FruitGameGotLayer::initUI() {
    // Graded on a copy, so that the simplified mode does not overwrite the one in stageInfoData.
    Stage graded = stageInfoData;
    graded.level.gameMode = stageMode;
    const WinGrade grade = gradeWin(graded, gg_HadGetItemTargets, remainNumberOfTurns, totalNumberOfTurns);
    starLevel = grade.stars;

    {
        // The stars and their coins reach the disk together, with the
        // settlement the stage end held for them.
        SaveSlot::ActionUnit won;
        // A stage unknown to the store is not recorded and reward keeps its initial 0. The reward
        // must be known before its label is filled further down.
        if (StageStores::stages().stageInfoForId(stageInfoData.id))
            reward = StageStores::stages().clearOneStage(stageInfoData.id, starLevel);
        PlayerData::getInstance().addBeans(reward);
    }
    engine::Sprite* stars[] = {sp_star1.get(), sp_star2.get(), sp_star3.get()};
    // With 2 stars the first two are shown and the third is hidden. With 0 the layout's own
    // visibility is left as it is.
    if (starLevel > 0)
        for (int i = 0; i < 3; ++i)
            if (stars[i]) stars[i]->setVisible(i < starLevel);
    ScreenText::fit(lb_stageTitle.get(), UI::localizedText("LabelLevel") + " " + std::to_string(stageInfoData.id), 340);
    // Both titles end at x 265 on a box that starts at 90; they share one
    // scale so that the two rows stay alike.
    ScreenText::fit(lb_rewardtitle.get(), UI::localizedText("RewardTitle"), 160);
    ScreenText::fit(lb_scoretitle.get(), UI::localizedText("ScoreTitle"), 160);
    if (lb_rewardtitle && lb_scoretitle) {
        // The smaller scale wins, since the larger could push the longer title out of its box: 0.8
        // and 1.0 both become 0.8.
        const float scale = std::min(lb_rewardtitle->getScale(), lb_scoretitle->getScale());
        lb_rewardtitle->setScale(scale);
        lb_scoretitle->setScale(scale);
    }
    UI::setLabelText(lb_reward.get(), std::to_string(reward));
    UI::setLabelText(lb_score.get(), std::to_string(grade.score));
    UI::setLabelText(lb_proportion.get(), "0");
    // The count's length grows with the figure, 0.005 for each point: 80 runs for 0.4, 100 for
    // 0.5.
    if (lb_proportion)
        lb_proportion->runAction(engine::LabelCountTo::create(0.005f * static_cast<float>(grade.percent), grade.percent));
    ScreenText::fit(lb_retry.get(), UI::localizedText("LabelRetry"), 200);
    ScreenText::fit(lb_nextstage.get(), UI::localizedText("LabelNext"), 200);
    registTouch(Constants::DialogTouch.shield);
    // The buttons are raised to the dialog button priority so that they still answer while the
    // shield holds touches back from what lies below.
    for (engine::ControlButton* b : {btn_try.get(), btn_next.get(), btn_close.get()})
        if (b) raiseControl(b, Constants::DialogTouch.buttons);
    if (btn_next && btn_next->getParent()) {
        // The finger is placed from the position of the button's parent, not the button's own: a
        // parent at (200, 100) gives (230, 70).
        const engine::Point at = btn_next->getParent()->getPosition();
        ScreenLinks::addFingerForBeginners(layer, {at.x + 30, at.y - 30});
    }
}

void FruitGameGotLayer::starCallback(int i) {
    // i counts from 1. With starLevel 2 the third call-back stops here, without sound. The size
    // test keeps arrayStar[i - 1] in range, also after leave has emptied the list.
    if (left_ || starLevel < i || static_cast<int>(arrayStar.size()) < i) return;
    CommonUtils::playEffect(CommonUtils::ef_achieve_star);
    engine::Node* star = i == 1 ? sp_star1.get() : i == 2 ? sp_star2.get() : sp_star3.get();
    engine::Node* box = i == 1 ? particle_star1.get() : i == 2 ? particle_star2.get() : particle_star3.get();
    auto& particle = arrayStar[i - 1];
    // A particle that already has a parent is not added again, so a repeated call-back only
    // repeats the sound.
    if (!box || particle->getParent()) return;
    if (star) particle->setPosition(star->getPosition());
    box->addChild(particle.get());
}

bool FruitGameGotLayer::leave() {
    if (left_) return false;
    // Set before anything else, so that a call arriving during the steps below is turned away.
    left_ = true;
    CommonUtils::playEffect(CommonUtils::ef_button);
    arrayStar.clear();
    // The board's timers are stopped here, before the caller opens the next screen.
    callbackObj.ExitChessBoxUnRegister();
    return true;
}

void FruitGameGotLayer::onRetryClick() {
    // Holds this object until the method returns, because leaving may drop the last other
    // reference to it.
    auto keep = shared_from_this();
    if (!leave()) return;
    UIControl::retry(layer, stageInfoData.id);
}

void FruitGameGotLayer::onCloseClick() {
    auto keep = shared_from_this();
    if (!leave()) return;
    UIControl::giveup();
}

void FruitGameGotLayer::onNextStageClick() {
    // Tested here as well as in leave, so that a second tap is not counted as another
    // "next_stage". The flag itself is set by onCloseClick.
    if (left_) return;
    ShareKitManger::getInstance().AnalysisUMData("next_stage");
    onCloseClick();
}
