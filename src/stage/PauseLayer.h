#pragma once
// The pause screen: resume, leave (through the quit confirmation), and the
// music and sound switches, saved in the player record. Play goes on under it.

#include <memory>

#include "engine/control_button.h"
#include "frame/LayoutLayer.h"

class TestStage;

class PauseLayer : public LayoutLayer {
public:
    PauseLayer() : LayoutLayer("ui_zanting") {}
    const LayoutBindingTable& bindings() const override;
    void setCallBackListener(std::weak_ptr<TestStage> stage) { callbackObj = std::move(stage); }

    void onResumeClick();
    void onQuitClick();
    void onClickBgMusic();
    void onClickEffect();
    void zouCallBack();
    void updataButtonStatus();

    std::weak_ptr<TestStage> callbackObj;
    engine::RefPtr<engine::Node> lb_pauseTitle, lb_continue, lb_pause;
    engine::RefPtr<engine::ControlButton> Btn_bgMusic, Btn_efMusic;

protected:
    void initUI() override;
};
