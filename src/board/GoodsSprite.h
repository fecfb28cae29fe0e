#pragma once
// The on-screen state of one piece: a plain record the presentation mirrors
// onto its engine sprite. Keeping it as data lets the board run and be tested
// without a renderer; the presentation reads it (and the move actions the
// board hands it) every frame.

#include <algorithm>
#include <vector>

#include "engine/geometry.h"

inline constexpr int kCountBadgeTag = 1243;     // the "+n" badge under a piece sprite
inline constexpr int kSwapTemporaryTag = 131420;

struct GoodsSprite {
    int frame = 0;            // shows "fruit_type_<frame>.png"
    bool visible = true;
    engine::Point position;   // board-layer coordinates
    int tag = -1;             // the index of the cell that holds the piece
    int zOrder = 0;
    bool onLayer = false;     // a child of the board layer
    std::vector<int> childTags;  // badge (1243) and whatever else hangs on it

    bool hasChild(int childTag) const {
        return std::find(childTags.begin(), childTags.end(), childTag) != childTags.end();
    }
    void addChild(int childTag) {
        if (!hasChild(childTag)) childTags.push_back(childTag);
    }
    void removeChildByTag(int childTag) { std::erase(childTags, childTag); }
    void removeAllChildren() { childTags.clear(); }
};
