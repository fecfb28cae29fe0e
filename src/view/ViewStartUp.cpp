/*
 * Fills in the view's start-up steps; nothing is created until a step is called.
 */
#include "view/ViewStartUp.h"

#include "frame/StartUp.h"
#include "view/ClearingEffects.h"
#include "view/FruitFactoryPlayer.h"
#include "view/ParticleAnimationPlayer.h"
#include "view/TopEffect.h"

void fillViewStartUpSteps(StartUpSteps& steps) {
    steps.createPiecePool = [] { return &FruitFactoryPlayer::instance(); };
    steps.createParticlePlayer = [] { return &ParticleAnimationPlayer::instance(); };
    steps.createTopEffectPool = [] { return &TopEffectPool::getInstance(); };
    steps.createComboLayout = [] {
        // The reference is local to the step, so the step itself keeps no hold on the combo once
        // its layout has loaded.
        auto combo = engine::makeRef<TestComboAnimation>(nullptr);
        combo->createLayer()->cleanup();
    };
}
