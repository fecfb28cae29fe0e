#include "view/CountBadgePool.h"

#include <utility>

#include "board/GoodsSprite.h"

CountBadgePool& CountBadgePool::instance() {
    static CountBadgePool pool;
    return pool;
}

engine::RefPtr<AddNumberLayer> CountBadgePool::take(int fruitType, int count) {
    if (count <= 1) return nullptr;
    if (idle_.empty()) return makeCountBadgeLayer(fruitType, count, kCountBadgeTag);
    auto badge = std::move(idle_.back());
    idle_.pop_back();
    badge->show(fruitType, count);
    return badge;
}

void CountBadgePool::giveBack(engine::RefPtr<AddNumberLayer> badge) {
    if (!badge || !badge->getLayer() || badge->getLayer()->getParent()) return;
    idle_.push_back(std::move(badge));
}
