#pragma once
// The on-screen state of one piece: a plain record the presentation mirrors
// onto its engine sprite. Keeping it as data lets the board run and be tested
// without a renderer; the presentation reads it (and the move actions the
// board hands it) every frame. Every change counts in the record's revision
// and in the changes of its thread, so the presentation re-reads only what
// changed.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/geometry.h"

inline constexpr int kCountBadgeTag = 1243;     // the "+n" badge under a piece sprite
inline constexpr int kSwapTemporaryTag = 131420;

class GoodsSprite {
public:
    int frame() const { return frame_; }  // shows "fruit_type_<frame>.png"
    void setFrame(int frame) { change(frame_, frame); }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { change(visible_, visible); }
    const engine::Point& getPosition() const { return position_; }  // board-layer coordinates
    void setPosition(const engine::Point& position) { change(position_, position); }
    int getTag() const { return tag_; }  // the index of the cell that holds the piece
    void setTag(int tag) { change(tag_, tag); }
    int getLocalZOrder() const { return zOrder_; }
    void setLocalZOrder(int z) { change(zOrder_, z); }
    bool isOnLayer() const { return onLayer_; }  // a child of the board layer
    void setOnLayer(bool onLayer) { change(onLayer_, onLayer); }

    // Tags of what hangs on it: the badge (1243) and whatever else.
    const std::vector<int>& childTags() const { return childTags_; }
    bool hasChild(int childTag) const {
        return std::find(childTags_.begin(), childTags_.end(), childTag) != childTags_.end();
    }
    void addChild(int childTag) {
        if (hasChild(childTag)) return;
        childTags_.push_back(childTag);
        changed();
    }
    void removeChildByTag(int childTag) {
        if (std::erase(childTags_, childTag)) changed();
    }
    void removeAllChildren() {
        if (childTags_.empty()) return;
        childTags_.clear();
        changed();
    }

    // Counts the changes to this record.
    unsigned revision() const { return revision_; }
    // Counts the changes to every record made on the calling thread.
    static std::uint64_t changesOnThisThread() { return threadChanges(); }

private:
    static std::uint64_t& threadChanges() {
        thread_local std::uint64_t changes = 0;
        return changes;
    }
    void changed() {
        ++revision_;
        ++threadChanges();
    }
    template <typename T>
    void change(T& field, const T& value) {
        const bool different = !(field == value);
        field = value;
        if (different) changed();
    }

    int frame_ = 0;
    bool visible_ = true;
    engine::Point position_;
    int tag_ = -1;
    int zOrder_ = 0;
    bool onLayer_ = false;
    std::vector<int> childTags_;
    unsigned revision_ = 0;
};
