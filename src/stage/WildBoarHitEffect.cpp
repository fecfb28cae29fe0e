#include "stage/WildBoarHitEffect.h"

#include "stage/StageText.h"

const LayoutBindingTable& WildBoarHitEffect::bindings() const {
    static const auto t = LayoutBindings<WildBoarHitEffect>()
                              .outlet("lb_blood", &WildBoarHitEffect::lb_blood)
                              .on("displaybloodcallback", &WildBoarHitEffect::displaybloodcallback)
                              .on("hitcallback", &WildBoarHitEffect::hitcallback);
    return t;
}

void WildBoarHitEffect::PlayHitAnim(const std::string& name) {
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed(name);
}

void WildBoarHitEffect::PlayBloodAnim(int value) {
    if (lb_blood) {
        lb_blood->setVisible(true);
        StageText::set(lb_blood.get(), "-" + std::to_string(value));
    }
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed("shuzi");
}

void WildBoarHitEffect::displaybloodcallback() {
    if (lb_blood) lb_blood->setVisible(false);
}
