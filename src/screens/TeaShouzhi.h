#pragma once
// The pointing finger shown to beginners (furthest stage 10 or lower) near
// the button to press: on the level map, the level start, the win screen
// and the classic out-of-moves offer.
//
//   auto finger = LayoutLayer::create<TeaShouzhi>();
//   engine::Node* node = finger->createLayer().get();
//   finger->PlayDefaultAnim();
//   node->setPosition(...); parent->addChild(node, 1500);

#include "frame/LayoutLayer.h"

class TeaShouzhi : public LayoutLayer {
public:
    TeaShouzhi() : LayoutLayer("Shouzhi") {}
    // Runs the timeline "500", which then keeps repeating.
    void PlayDefaultAnim();

protected:
    void initUI() override;
};
