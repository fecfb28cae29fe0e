#pragma once
// What time lines and flights move on the nodes of a loaded layout, noted as
// it was loaded: a layout kept for another use is set back to it, and then
// looks and moves as a freshly loaded one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"

class LoadedLook {
public:
    // Notes every node under `root`, root included; with `frames`, also the
    // frame each sprite shows, by its name.
    void note(engine::Node& root, bool frames);
    bool noted() const { return !looks_.empty(); }
    // False when a sprite showed no frame as loaded (its art was missing):
    // set back, it would show none even once the art is there.
    bool everySpriteFramed() const;
    // Stops every noted node's actions and gives it its noted look back; a
    // frame is looked up by its name again, as loading does.
    void restore() const;

private:
    struct Look {
        engine::Node* node;
        engine::Vec2 position;
        float scaleX, scaleY, rotation;
        std::uint8_t opacity;
        engine::Color3B color;
        bool visible;
        engine::Sprite* sprite = nullptr;  // with its frame noted
        std::string frame;                 // empty: none
    };
    std::vector<Look> looks_;
};
