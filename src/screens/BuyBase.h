#pragma once
// Base of the one-item pop-ups over the shared layout "ui_jinbi": the prop
// and lives purchase, its success pop-up and the coin-pack success pop-up.
// Each is modal: a shield at -20 that swallows every touch, its "tBtn_"
// buttons at -21 so they answer first.

#include <string>

#include "engine/node.h"
#include "engine/sprite.h"
#include "frame/Constants.h"
#include "frame/LayoutLayer.h"

class BuyBase : public LayoutLayer {
public:

    BuyBase() : LayoutLayer("ui_jinbi") {}
    const LayoutBindingTable& bindings() const override;

    // Makes the pop-up modal; every subclass calls it first in its set-up.
    void initBase();
    // Button sound, then the pop-up takes itself off its parent.
    virtual void close();
    // The main button; a plain close unless a subclass sells something.
    virtual void contiue();

protected:
    // Keeps every text inside its part of the panel; the last set-up step.
    void fitTexts();

public:
    engine::RefPtr<engine::Sprite> sp_itemStyle, sp_diamond;
    engine::RefPtr<engine::Node> sp_titleInfo, lb_description, lb_itemCount, lb_btnDescription;
};
