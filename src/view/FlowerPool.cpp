#include "view/FlowerPool.h"

FlowerPool& FlowerPool::instance() {
    static FlowerPool pool;
    return pool;
}

engine::RefPtr<FarmFlower> FlowerPool::take() {
    if (auto flower = kept_.idle()) {
        flower->wearAgain();
        return flower;
    }
    auto flower = engine::makeRef<FarmFlower>();
    flower->createLayer();
    if (flower->wearableAgain()) kept_.keep(flower);
    return flower;
}

void FarmFlower::afterLoad() { loaded_.note(*layer, true); }

void FarmFlower::wearAgain() {
    createLayer();
    // Taken off with its stage, its time line may still hold actions.
    if (mAnimationManager) mAnimationManager->stopAnimations();
    loaded_.restore();
}
