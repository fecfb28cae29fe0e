#pragma once
// The burst over the boar when a piece hits it, and the turn's damage figure.

#include <string>

#include "frame/LayoutLayer.h"

class WildBoarHitEffect : public LayoutLayer {
public:
    WildBoarHitEffect() : LayoutLayer("hit") {}
    const LayoutBindingTable& bindings() const override;
    void PlayHitAnim(const std::string& name);
    void PlayBloodAnim(int value);
    void displaybloodcallback();
    void hitcallback() {}

    engine::RefPtr<engine::Node> lb_blood;

private:
    void dropCutShort();
};
