#pragma once
// The level-completed banner over the won board. It cannot be skipped: its
// shield takes every touch until its animation ends and the win screen opens.

#include <functional>

#include "frame/LayoutLayer.h"

class FarmGameFinishTipsLayer : public LayoutLayer {
public:
    FarmGameFinishTipsLayer() : LayoutLayer("ui_level_tanchu") {}
    const LayoutBindingTable& bindings() const override;

    // `gameWin` opens the win screen (the board's GameWin).
    void setCallbackListener(std::function<void()> gameWin) { callbackObj = std::move(gameWin); }
    // The banner's animation has ended.
    void FinishTipsCallback();

    std::function<void()> callbackObj;
    engine::RefPtr<engine::Node> lb_title, lb_levelDone;

protected:
    void initUI() override;
};
