#pragma once
// The hero banner: the moves left when every goal is met; no touch shield.
// Its end hands the turn back to the flow.

#include <functional>

#include "frame/LayoutLayer.h"

class HeroShowLayer : public LayoutLayer {
public:
    struct Record {
        std::function<void()> func;
        int leftStep = 0;
    };
    explicit HeroShowLayer(Record record)
        : LayoutLayer("HeroShowLayer"), func(std::move(record.func)), leftStep(record.leftStep) {}
    const LayoutBindingTable& bindings() const override;
    void callBack();

    std::function<void()> func;
    int leftStep;
    engine::RefPtr<engine::Node> lb_hero, lb_leftStep, lb_descrip;

protected:
    void initUI() override;
};
