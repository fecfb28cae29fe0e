/*
 * Shows the moves left on a banner and, when the layout calls back, closes it and continues with
 * the stored action.
 */
#include "stage/HeroShowLayer.h"

#include "frame/UI.h"

const LayoutBindingTable& HeroShowLayer::bindings() const {
    static const auto t = LayoutBindings<HeroShowLayer>()
                              .outlet("lb_hero", &HeroShowLayer::lb_hero)
                              .outlet("lb_leftStep", &HeroShowLayer::lb_leftStep)
                              .outlet("lb_descrip", &HeroShowLayer::lb_descrip)
                              .on("callBack", &HeroShowLayer::callBack);
    return t;
}

void HeroShowLayer::initUI() {
    UI::setLabelKey(lb_hero.get(), "LabelHeroMode");
    UI::setLabelText(lb_leftStep.get(), std::to_string(leftStep));
    UI::setLabelKey(lb_descrip.get(), "HeroShowDescription");
}

void HeroShowLayer::callBack() {
    // Copied before the removal, which may destroy this object and its func.
    auto then = func;
    removeOwnLayer();
    if (then) then();
}
