#pragma once
// The short message shown when bought gems arrive: a title and the gems.
// It stands on mainLayer at depth 3, above every dialog, and removes itself
// when its animation has played. Its shield at -10 leaves a shop's buttons
// (-11) answering under it.

#include "engine/node.h"
#include "frame/LayoutLayer.h"
#include "frame/schedulers.h"

class FarmMessageTipsLayer : public LayoutLayer {
public:
    static constexpr int kDepth = 3;

    FarmMessageTipsLayer() : LayoutLayer("tap_tan") {}
    const LayoutBindingTable& bindings() const override;

    void initData(int gemsCount) { GemsCount = gemsCount; }
    // The animation's end: the message takes itself away.
    void animationDoneCallBack();

    // Builds the message for `gems` and adds it to `parent` (mainLayer) at depth 3.
    static void show(engine::Node* parent, int gems);
    // What the game does when bought gems have been added: the map's
    // counters follow, and the message shows on mainLayer.
    static void onGemsAdded(int gems);

    int GemsCount = 0;
    engine::RefPtr<engine::Node> lb_gemtitle, lb_gemscount;

protected:
    void initUI() override;
    void onExit() override;

private:
    schedulers::Handle safetyEnd_ = 0;
};
