#pragma once
// The login-rewards screen: the eight slots of the login streak. Slots
// before today read as received, today's is open until claimed, later ones
// show their amounts. A claim pays today's reward once, refreshes the map's
// counters and closes the screen.

#include "frame/LayoutLayer.h"

class TaskLoginView : public LayoutLayer {
public:
    static constexpr int kSlots = 8;

    TaskLoginView() : LayoutLayer("lianxudenglu") {}
    const LayoutBindingTable& bindings() const override;

    void onGetClick();
    void onCloseClick();
    // Fills the slots from the task records.
    void initButton();

protected:
    void initUI() override;
};
