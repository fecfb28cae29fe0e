#pragma once
// The screens around a stage that the play screen opens but does not own:
// the map, the purchase pop-up, the level-completed banner, the win screen
// and the out-of-moves offer. The game's entry installs the real ones; the
// defaults keep a stage playable on its own (the map and results are
// logged).

#include <functional>
#include <map>
#include <memory>

#include "board/FruitChessBox.h"
#include "data/Stage.h"
#include "engine/node.h"

class TestStage;

class StageScreens {
public:
    virtual ~StageScreens() = default;
    // After the quit confirmation: the map's layer goes onto mainLayer.
    virtual void showMap(engine::Node* mainLayer);
    // A way back to the map has opened (the quit confirmation): the map
    // makes ready what it shows while it stands.
    virtual void prepareMapAhead() {}
    // The first win of the furthest stage: the map walks its avatar to the
    // newly opened stage at its next entry.
    virtual void setNeedMoveHeadFlag(bool) {}
    // The purchase pop-up of a prop; the caller adds the returned layer.
    virtual engine::RefPtr<engine::Node> createPurchasePropsItemLayer(TestStage& stage, int propId);
    virtual void openFinishTips(TestStage& stage, std::function<void()> onEnd);
    virtual void openWinScreen(TestStage& stage, const Stage& stageInfoData,
                               const std::map<int, ItemTargetCount>& HadGetItemTargets, int remainNumberOfTurns);
    virtual void openGiveUp(TestStage& stage, bool boss, const Stage& stageInfoData,
                            const std::map<int, ItemTargetCount>& HadGetItemTargets);
};

StageScreens& stageScreens();
void setStageScreens(std::unique_ptr<StageScreens> screens);
