/*
 * Keeps the one installed set of screens and supplies the defaults, which mostly log.
 */
#include "stage/StageScreens.h"

#include "engine/log.h"
#include "stage/TestStage.h"

namespace {
std::unique_ptr<StageScreens>& current() {
    // Built on first use, so callers find the defaults without any set-up.
    static std::unique_ptr<StageScreens> screens = std::make_unique<StageScreens>();
    return screens;
}
}  // namespace

StageScreens& stageScreens() { return *current(); }

// Null brings the defaults back. The earlier object is destroyed, so a reference from
// stageScreens() must not be kept across this call.
void setStageScreens(std::unique_ptr<StageScreens> screens) {
    current() = screens ? std::move(screens) : std::make_unique<StageScreens>();
}

void StageScreens::showMap(engine::Node*) { engine::log("stage left: no map screen installed"); }

engine::RefPtr<engine::Node> StageScreens::createPurchasePropsItemLayer(TestStage&, int propId) {
    engine::log("no purchase pop-up installed for prop " + std::to_string(propId));
    // Null tells the caller there is no layer to add.
    return nullptr;
}

void StageScreens::openFinishTips(TestStage& stage, std::function<void()> onEnd) {
    // The wait runs on the board's timers, so without a board onEnd isn't called.
    if (stage.fruitChessBox) stage.fruitChessBox->timers.performWithDelay(1.0, std::move(onEnd));
}

void StageScreens::openWinScreen(TestStage& stage, const Stage&, const std::map<int, ItemTargetCount>&, int remain) {
    engine::log("stage " + std::to_string(stage.stageId) + " won with " + std::to_string(remain) + " moves left");
}

void StageScreens::openGiveUp(TestStage& stage, bool, const Stage&, const std::map<int, ItemTargetCount>&) {
    engine::log("stage " + std::to_string(stage.stageId) + " lost");
}
