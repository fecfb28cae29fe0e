#include "view/FlowerPool.h"

FlowerPool& FlowerPool::instance() {
    static FlowerPool pool;
    return pool;
}

engine::RefPtr<FarmFlower> FlowerPool::take() {
    for (auto& flower : kept_) {
        if (flower->getReferenceCount() != 1 || flower->getLayer()->getParent()) continue;
        flower->wearAgain();
        return flower;
    }
    auto flower = engine::makeRef<FarmFlower>();
    flower->createLayer();
    if (kept_.size() < kMaxKept && flower->wearableAgain()) kept_.push_back(flower);
    return flower;
}

void FarmFlower::afterLoad() { loaded_.note(*layer, true); }

void FarmFlower::wearAgain() {
    createLayer();
    // Taken off with its stage, its time line may still hold actions.
    if (mAnimationManager) mAnimationManager->stopAnimations();
    loaded_.restore();
}
