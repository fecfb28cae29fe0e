/*
 * Runs the pause screen over a stage. Resume just removes the layer, while quitting opens a
 * confirmation whose OK tells the stage to leave. The two switches write to the player's settings,
 * change the playing audio at once, save, and then redraw from the saved state. The stage is held
 * weakly throughout, so this screen never keeps it alive.
 */
#include "stage/PauseLayer.h"

#include "data/PlayerData.h"
#include "frame/ATC.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "stage/BreakHeartConfirm.h"
#include "stage/StageScreens.h"
#include "stage/TestStage.h"

namespace {
// The live settings table (records are shared by reference).
Value settings() { return PlayerData::getInstance().getPlayerInfo()["SettingInfo"]; }
}  // namespace

const LayoutBindingTable& PauseLayer::bindings() const {
    static const auto t = LayoutBindings<PauseLayer>()
                              .outlet("lb_pauseTitle", &PauseLayer::lb_pauseTitle)
                              .outlet("lb_continue", &PauseLayer::lb_continue)
                              .outlet("lb_pause", &PauseLayer::lb_pause)
                              .outlet("Btn_bgMusic", &PauseLayer::Btn_bgMusic)
                              .outlet("Btn_efMusic", &PauseLayer::Btn_efMusic)
                              .on("onResumeClick", &PauseLayer::onResumeClick)
                              .on("onQuitClick", &PauseLayer::onQuitClick)
                              .on("onClickBgMusic", &PauseLayer::onClickBgMusic)
                              .on("onClickEffect", &PauseLayer::onClickEffect)
                              .on("zouCallBack", &PauseLayer::zouCallBack);
    return t;
}

void PauseLayer::initUI() {
    registTouch(Constants::DialogTouch.shield);
    UI::setLabelKey(lb_pauseTitle.get(), "LabelPause");
    UI::setLabelKey(lb_continue.get(), "LabelContinue");
    UI::setLabelKey(lb_pause.get(), "LabelLeave");
    raiseOutletsNamed("tBtn_", Constants::DialogTouch.buttons);
    // The two switches take touches ahead of the shield like the other buttons.
    if (Btn_bgMusic) raiseControl(Btn_bgMusic.get(), Constants::DialogTouch.buttons);
    // Raised one by one because the name prefix used above, "tBtn_", does not match these two
    // outlets.
    if (Btn_efMusic) raiseControl(Btn_efMusic.get(), Constants::DialogTouch.buttons);
    updataButtonStatus();
}

// Reads both settings from the player data instead of keeping its own copy, so it has to run after
// each change.
void PauseLayer::updataButtonStatus() {
    auto show = [](engine::ControlButton* b, const char* off, const char* on, bool isOn) {
        if (!b) return;
        // The off picture is set first and replaced when the switch is on, so a switch turned off
        // does not keep its old on picture.
        b->setBackgroundSpriteFrameForState(UI::getUISpriteFrame(off), engine::ControlState::Normal);
        if (isOn) b->setBackgroundSpriteFrameForState(UI::getUISpriteFrame(on), engine::ControlState::Normal);
    };
    show(Btn_bgMusic.get(), "shengyin_guan.png", "shengyin_kai.png", PlayerData::getInstance().isBgMusicOn());
    show(Btn_efMusic.get(), "yinyue_guan.png", "yinyue_kai.png", PlayerData::getInstance().isEffectMusicOn());
}

void PauseLayer::onResumeClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    zouCallBack();
}

// Also bound as a layout callback, so the layer can be closed by the layout as well as by the
// resume button.
void PauseLayer::zouCallBack() { removeOwnLayer(); }

void PauseLayer::onQuitClick() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    // The dialog's action captures a weak pointer: if the stage is gone by the time OK is tapped,
    // nothing happens.
    std::weak_ptr<TestStage> stage = callbackObj;
    auto confirm = LayoutLayer::create<BreakHeartConfirm>(BreakHeartConfirm::Record{[stage] {
        if (auto s = stage.lock()) s->leaveStage();
    }});
    // The dialog is added beside the pause layer, on the same parent, so cancelling it leaves the
    // pause screen standing.
    if (layer && layer->getParent()) layer->getParent()->addChild(confirm->createLayer().get(), 2);
    // Runs as soon as quit is tapped, before the player has answered the confirmation.
    stageScreens().prepareMapAhead();
}

void PauseLayer::onClickBgMusic() {
    CommonUtils::playEffect(CommonUtils::ef_button);
    // The const applies to the handle alone: set writes into the shared settings table, and
    // saveChange below stores it.
    const Value s = settings();
    if (PlayerData::getInstance().isBgMusicOn()) {
        s.set("settingBgMusic", false);
        CommonUtils::stopBG();
    } else {
        s.set("settingBgMusic", true);
        auto stage = callbackObj.lock();
        // The music depends on the stage being played; if that stage no longer exists, the
        // ordinary game music is chosen.
        const bool boss = stage && stage->gameMode == Constants::FarmBossMode;
        CommonUtils::playBG(boss ? CommonUtils::bgm_boss : CommonUtils::bgm_game, ATC::GAME_VOLUME);
    }
    PlayerData::getInstance().saveChange();
    updataButtonStatus();
}

void PauseLayer::onClickEffect() {
    // The click is played before the setting changes, so it uses the volume in force before this
    // tap.
    CommonUtils::playEffect(CommonUtils::ef_button);
    const Value s = settings();
    if (PlayerData::getInstance().isEffectMusicOn()) {
        s.set("setttingEffectMusic", false);
        // Effects are silenced through their default volume, whereas the music above is stopped
        // and started again.
        CommonUtils::setDefaultEffectVolume(0);
    } else {
        s.set("setttingEffectMusic", true);
        CommonUtils::setDefaultEffectVolume(Constants::DEFAULT_EFFECT_MUSIC_VOLUME);
    }
    PlayerData::getInstance().saveChange();
    updataButtonStatus();
}
