/*
 * Lends out numbered flashes and takes them back when a call-back of their time line ends them.
 * The pool holds a counted reference to a flash both while it is free and while it is in use, and
 * moves it between two maps, so the plain pointer getTopEffect() returns stays valid.
 */
#include "view/TopEffect.h"

TopEffect::TopEffect(TopEffectPool* pool, int index) : EffectNode("shanguang"), poolIndex(index), pool_(pool) {
    on("flashCallBack", [this] { endFlash(); });
    on("flashQiuCallBack", [this] { endFlash(); });
    on("littleFlashCallBack", [this] { endFlash(); });
    on("shizishanguangCallBack", [this] { shizishanguangCallBack(); });
    on("midShanguangCallBack", [] {});
}

void TopEffect::setArgs(const TopEffectArgs& args) {
    flag = false;
    aManager = args.aManager;
    flag = args.flag;
    advance_ = aManager && flag ? aManager->advancer() : std::function<void()>();
}

void TopEffect::back() {
    if (pool_) pool_->giveBack(poolIndex);
}

void TopEffect::endFlash() {
    engine::RefPtr<TopEffect> keep(this);
    back();
    removeLayer();
}

void TopEffect::shizishanguangCallBack() {
    engine::RefPtr<TopEffect> keep(this);
    // The advancer and the flag are taken out before endFlash() gives the flash back, because its
    // next user overwrites both in setArgs(). Advancing comes last, when this flash is already
    // free for whatever the time line starts next.
    auto advance = std::move(advance_);
    advance_ = nullptr;
    const bool advances = flag;
    endFlash();
    if (advances && advance) advance();
}

TopEffectPool& TopEffectPool::getInstance() {
    static TopEffectPool pool;
    return pool;
}

TopEffectPool::TopEffectPool(int prefill, int max) : maxNum(max) {
    for (int i = 0; i < prefill; ++i) {
        auto e = make();
        if (!e) break;
        free_[e->poolIndex] = e;
    }
}

engine::RefPtr<TopEffect> TopEffectPool::make() {
    if (curNum > maxNum) return nullptr;
    ++curNum;
    auto e = engine::makeRef<TopEffect>(this, curNum);
    e->createLayer();
    return e;
}

TopEffect* TopEffectPool::getTopEffect(const TopEffectArgs& args) {
    engine::RefPtr<TopEffect> e;
    if (!free_.empty()) {
        // The map is ordered, so the free flash with the lowest index goes first.
        e = free_.begin()->second;
        free_.erase(free_.begin());
    } else {
        e = make();
        if (!e) return nullptr;
    }
    e->setArgs(args);
    inUse_[e->poolIndex] = e;
    return e.get();
}

bool TopEffectPool::giveBack(int index) {
    auto it = inUse_.find(index);
    if (it == inUse_.end()) return false;
    free_[index] = it->second;
    inUse_.erase(it);
    return true;
}
