#include "stage/HeroShowLayer.h"

#include "stage/StageText.h"

const LayoutBindingTable& HeroShowLayer::bindings() const {
    static const auto t = LayoutBindings<HeroShowLayer>()
                              .outlet("lb_hero", &HeroShowLayer::lb_hero)
                              .outlet("lb_leftStep", &HeroShowLayer::lb_leftStep)
                              .outlet("lb_descrip", &HeroShowLayer::lb_descrip)
                              .on("callBack", &HeroShowLayer::callBack);
    return t;
}

void HeroShowLayer::initUI() {
    StageText::set(lb_hero.get(), StageText::text("LabelHeroMode"));
    StageText::set(lb_leftStep.get(), std::to_string(leftStep));
    StageText::set(lb_descrip.get(), StageText::text("HeroShowDescription"));
}

void HeroShowLayer::callBack() {
    auto then = func;
    auto keep = removeOwnLayer(*this);
    if (then) then();
}
