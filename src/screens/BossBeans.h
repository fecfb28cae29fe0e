#pragma once
// The boss bonus dialog: start a boss stage for free, or pay coins for
// bonus 1 or bonus 2. Opened by the level start's Play.

#include <functional>
#include <memory>

#include "data/Stage.h"
#include "engine/control_button.h"
#include "frame/LayoutLayer.h"

class MissionStartLayer;

class BossBeans : public LayoutLayer {
public:
    using StartFunction = std::function<void(int bonus)>;
    BossBeans(std::shared_ptr<MissionStartLayer> parObj, StartFunction func, int stageId);
    const LayoutBindingTable& bindings() const override;

    void onFreeClick() { start(0); }
    void onAdd1Click() { buyBonus(1); }
    void onAdd2Click() { buyBonus(2); }
    void onCloseClick();
    void start(int bonus);

    // A record without its three price tiers has no paid bonus.
    bool hasPrices() const;

    std::shared_ptr<MissionStartLayer> parObj;
    StartFunction func;
    int stageId;
    Stage stageInfoData;
    int spend1 = 0, spend2 = 0;

    engine::RefPtr<engine::Node> lb_stageTitle, lb_info, lb_free, lb_spend1, lb_spend2;
    engine::RefPtr<engine::ControlButton> tBtn_x1, tBtn_x2;

protected:
    void initUI() override;

private:
    void buyBonus(int bonus);
    bool done_ = false;
};
