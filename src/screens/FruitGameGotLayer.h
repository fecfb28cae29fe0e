#pragma once
// The win screen: grades the win, records the stars, pays the coin reward,
// then shows stars, score, reward and the figure counting up. Replay opens
// the level start of the same stage; Next and Close go back to the map.

#include <memory>
#include <string>
#include <vector>

#include "engine/control_button.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "frame/LayoutLayer.h"
#include "screens/FinishedStage.h"
#include "screens/StageResult.h"

class FruitGameGotLayer : public LayoutLayer {
public:
    FruitGameGotLayer() : LayoutLayer("jiesuan_chenggong") {}
    const LayoutBindingTable& bindings() const override;

    void setCallbackListener(FinishedStage board) { callbackObj = std::move(board); }
    // Before createLayer: it picks the layout.
    void initData(const StageResultArgs& args);

    void onRetryClick();
    void onNextStageClick();
    void onCloseClick();
    void star1Callback() { starCallback(1); }
    void star2Callback() { starCallback(2); }
    void star3Callback() { starCallback(3); }

    FinishedStage callbackObj;
    Stage stageInfoData;
    std::map<int, ItemTargetCount> gg_HadGetItemTargets;
    int remainNumberOfTurns = 0;
    int totalNumberOfTurns = 0;
    std::string stageMode;
    int starLevel = 0;
    // What this win paid (0 when it did not improve the stage's stars).
    int reward = 0;
    std::vector<engine::RefPtr<engine::ParticleSystem>> arrayStar;

    engine::RefPtr<engine::Sprite> sp_star1, sp_star2, sp_star3;
    engine::RefPtr<engine::Node> particle_star1, particle_star2, particle_star3;
    engine::RefPtr<engine::Node> lb_stageTitle, lb_rewardtitle, lb_scoretitle, lb_reward, lb_score, lb_proportion;
    engine::RefPtr<engine::Node> lb_retry, lb_nextstage;
    engine::RefPtr<engine::ControlButton> btn_try, btn_next, btn_close;

protected:
    void initUI() override;

private:
    void starCallback(int i);
    // Releases the particles and stops the board; false when already left.
    bool leave();
    bool left_ = false;
};
