#pragma once
// The out-of-moves offer of classic and collection stages: each goal as
// collected over required, ticked or crossed.

#include <array>

#include "engine/sprite.h"
#include "screens/GiveUpOffer.h"

class FarmGameGiveUpLayer : public GiveUpOffer {
public:
    FarmGameGiveUpLayer() : GiveUpOffer("jiesuan_fangqi") {}
    const LayoutBindingTable& bindings() const override;

    void onGiveUpClick() { giveUpToMap(); }
    void clickfangqi() { giveUpToMap(); }

    std::array<engine::Sprite*, 4> itemSprites{};
    std::array<engine::Node*, 4> itemLabels{};
    std::array<engine::Sprite*, 4> statusSprites{};
    engine::RefPtr<engine::ControlButton> btn_giveup;

protected:
    void initUI() override;
};
