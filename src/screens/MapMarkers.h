#pragma once
// The small marker nodes of the level map. The owner creates the object,
// builds its layer with createLayer, places the layer and adds it.

#include "frame/LayoutLayer.h"

// The question mark over a boss stage until its first star.
class BossWenhao : public LayoutLayer {
public:
    BossWenhao() : LayoutLayer("buttonboss1") {}
    void PlayDefaultAnim();
};

// The heart over a stage whose win also fills the hearts.
class HartUI : public LayoutLayer {
public:
    HartUI() : LayoutLayer("Hart") {}
    void PlayDefaultAnim();
};

// The stars earned on a stage: "ButtonStar2" for 2, "ButtonStar3" for 1 or
// 3 (one star hides the outer two).
class ButtonStarLayer : public LayoutLayer {
public:
    explicit ButtonStarLayer(int starNum);
    const LayoutBindingTable& bindings() const override;

    int starNum;
    engine::RefPtr<engine::Node> sp_star1, sp_star3;

protected:
    void initUI() override;
};

// The player's avatar on the furthest stage.
class ButtonHead : public LayoutLayer {
public:
    ButtonHead() : LayoutLayer("ButtonHead") {}
};

// The flash on the furthest stage's button.
class ButtonFlash : public LayoutLayer {
public:
    ButtonFlash() : LayoutLayer("ButtonFlash") {}
    // Runs the timeline "flash".
    void playFlash();
};
