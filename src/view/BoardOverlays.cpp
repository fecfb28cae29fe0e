#include "view/BoardOverlays.h"

void FarmFlower::afterLoad() { loaded_.note(*layer, true); }

void FarmFlower::wearAgain() {
    createLayer();
    // Taken off with its stage, its time line may still hold actions.
    if (mAnimationManager) mAnimationManager->stopAnimations();
    loaded_.restore();
}
