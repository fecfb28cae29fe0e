/*
 * Lends badges from an idle list and builds a new one when that list is empty. Badges lent through
 * take return by giveBack, while those placed by hang are tracked in a second list and found again
 * by their missing parent.
 */
#include "view/CountBadgePool.h"

#include <utility>
#include <vector>

#include "board/GoodsSprite.h"

CountBadgePool& CountBadgePool::instance() {
    static CountBadgePool pool;
    return pool;
}

engine::RefPtr<AddNumberLayer> CountBadgePool::take(int fruitType, int count) {
    if (count <= 1) return nullptr;
    // The hung list is searched only when no idle badge is left, so a badge taken off may wait
    // there for a while.
    if (idle_.empty()) collectTakenOff();
    if (idle_.empty()) return makeCountBadgeLayer(fruitType, count, kCountBadgeTag);
    auto badge = std::move(idle_.back());
    idle_.pop_back();
    badge->show(fruitType, count);
    badge->getLayer()->setTag(kCountBadgeTag);
    return badge;
}

void CountBadgePool::giveBack(engine::RefPtr<AddNumberLayer> badge) {
    // A badge that still has a parent is refused, as the next take would change it while it is
    // shown.
    if (!badge || !badge->getLayer() || badge->getLayer()->getParent()) return;
    idle_.push_back(std::move(badge));
}

engine::Node* CountBadgePool::hang(engine::Node& on, int fruitType, int count, int tag, engine::Vec2 at) {
    auto badge = take(fruitType, count);
    if (!badge) return nullptr;
    engine::Node* node = badge->getLayer();
    node->setPosition(at);
    on.addChild(node, 5, tag);
    // Holds the badge object while the caller has just the raw node.
    hung_.push_back(std::move(badge));
    return node;
}

void CountBadgePool::collectTakenOff() {
    std::erase_if(hung_, [this](engine::RefPtr<AddNumberLayer>& badge) {
        if (badge->getLayer()->getParent()) return false;
        idle_.push_back(std::move(badge));
        return true;
    });
}
