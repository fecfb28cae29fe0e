#pragma once
// What the two out-of-moves offers share: the lost stage, the collected
// goals, the continue price, and the Continue, Replay and Give-up paths.

#include <map>

#include "engine/control_button.h"
#include "frame/LayoutLayer.h"
#include "screens/FinishedStage.h"
#include "screens/StageResult.h"

class GiveUpOffer : public LayoutLayer {
public:
    using LayoutLayer::LayoutLayer;

    void setCallbackListener(FinishedStage board) { callbackObj = std::move(board); }
    // Before createLayer: the set-up reads the goals and the continue count.
    void initData(const StageResultArgs& args);

    // Pays the price and plays on with five moves; with too few gems the
    // gem shop opens and the offer waits, off screen, until it closes.
    void OnContinueClick();
    void onRetryClick();

    FinishedStage callbackObj;
    Stage stageInfoData;
    std::map<int, ItemTargetCount> gg_HadGetItemTargets;
    int consumeGolds = 0;
    engine::RefPtr<engine::Node> lb_giveupTitle, lb_giveup, lb_retry, lb_beans;
    engine::RefPtr<engine::ControlButton> btn_continue, btn_retry;

protected:
    // Texts, price and touch priorities common to both offers.
    void initCommon(engine::ControlButton* giveUpButton);
    // Button sound, "giveup_stage", the board stopped, the map shown.
    void giveUpToMap();
    bool left_ = false;
};
