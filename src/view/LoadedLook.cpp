/*
 * Walks a loaded node tree once into a flat list of values, and later writes those values back to
 * the same nodes. The list holds plain pointers, so the noted nodes have to outlive it, and a node
 * added after the walk is left as it is.
 */
#include "view/LoadedLook.h"

#include "engine/sprite_frame.h"

void LoadedLook::note(engine::Node& root, bool frames) {
    looks_.clear();
    std::vector<engine::Node*> open{&root};
    while (!open.empty()) {
        engine::Node* n = open.back();
        open.pop_back();
        Look look{n, n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(), n->getOpacity(),
                  n->getColor(), n->isVisible(), nullptr, {}};
        if (engine::Sprite* s = frames ? engine::asSprite(*n) : nullptr) {
            look.sprite = s;
            if (const engine::SpriteFrame* f = s->getSpriteFrame()) look.frame = f->getName();
        }
        looks_.push_back(std::move(look));
        for (const auto& child : n->getChildren()) open.push_back(child.get());
    }
}

bool LoadedLook::everySpriteFramed() const {
    // A look without a sprite passes, so after a note taken without frames this is true whatever
    // the sprites showed.
    for (const Look& look : looks_)
        if (look.sprite && look.frame.empty()) return false;
    return true;
}

void LoadedLook::restore() const {
    for (const Look& look : looks_) {
        // The actions stop first, so that none still running moves the node off the values set
        // next.
        look.node->stopAllActions();
        look.node->setPosition(look.position);
        look.node->setScale(look.scaleX, look.scaleY);
        look.node->setRotation(look.rotation);
        look.node->setOpacity(look.opacity);
        look.node->setColor(look.color);
        look.node->setVisible(look.visible);
        if (!look.sprite) continue;
        look.sprite->setSpriteFrame(look.frame.empty() ? nullptr
                                                       : engine::SpriteFrameCache::getInstance().getSpriteFrameByName(look.frame));
    }
}
