/*
 * Shows either a hit burst or a damage figure on one layout layer. Each play method first clears
 * what the previous animation left, then starts its sequence, and a timeline callback hides the
 * figure again.
 */
#include "stage/WildBoarHitEffect.h"

#include "frame/UI.h"

const LayoutBindingTable& WildBoarHitEffect::bindings() const {
    static const auto t = LayoutBindings<WildBoarHitEffect>()
                              .outlet("lb_blood", &WildBoarHitEffect::lb_blood)
                              .on("displaybloodcallback", &WildBoarHitEffect::displaybloodcallback)
                              .on("hitcallback", &WildBoarHitEffect::hitcallback);
    return t;
}

// The burst and the figure share one timeline player: starting one cuts the
// other short, which would leave it standing where it was cut.
void WildBoarHitEffect::dropCutShort() {
    if (!layer) return;
    // The figure is spared here because it is hidden through visibility; PlayBloodAnim restores
    // only that, so a zero opacity could remain.
    for (const auto& child : layer->getChildren())
        if (child.get() != lb_blood.get()) child->setOpacity(0);
    if (lb_blood) lb_blood->setVisible(false);
}

void WildBoarHitEffect::PlayHitAnim(const std::string& name) {
    dropCutShort();
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed(name);
}

void WildBoarHitEffect::PlayBloodAnim(int value) {
    dropCutShort();
    if (lb_blood) {
        // Must follow dropCutShort, which has just hidden the label.
        lb_blood->setVisible(true);
        UI::setLabelText(lb_blood.get(), "-" + std::to_string(value));
    }
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed("shuzi");
}

void WildBoarHitEffect::displaybloodcallback() {
    if (lb_blood) lb_blood->setVisible(false);
}
