/*
 * Builds the prop purchase pop-up with the stage as its listener, set before createLayer, and
 * returns the node without adding it to any parent.
 */
#include "frame/Constants.h"
#include "screens/GameStageScreens.h"
#include "screens/PurchasePropsItemLayer.h"
#include "stage/TestStage.h"

engine::RefPtr<engine::Node> GameStageScreens::createPurchasePropsItemLayer(TestStage& stage, int propId) {
    auto popup = LayoutLayer::create<PurchasePropsItemLayer>(
        PurchasePropsItemArgs{propId, {}, std::string(Constants::GameInternalWay)});
    popup->setCallBackListener(std::static_pointer_cast<TestStage>(stage.shared_from_this()));
    return popup->createLayer();
}
