#pragma once
// The out-of-moves offer of boss stages: the boar's life left in percent.

#include "screens/GiveUpOffer.h"

class FarmBossGiveUpLayer : public GiveUpOffer {
public:
    FarmBossGiveUpLayer() : GiveUpOffer("boss_fangqi") {}
    const LayoutBindingTable& bindings() const override;

    void onCloseClick() { giveUpToMap(); }
    // 100 minus the goal figure, never below 0.
    int bossLifeLeft() const;

    engine::RefPtr<engine::Node> lb_life, lb_bosslifes;
    engine::RefPtr<engine::ControlButton> btn_close;

protected:
    void initUI() override;
};
