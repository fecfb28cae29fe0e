/*
 * Reuses an idle bloom overlay, or loads a new one.
 */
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
    // Kept only if it can be worn again; otherwise the caller's reference is its sole hold here.
    if (flower->wearableAgain()) kept_.keep(flower);
    return flower;
}
