#pragma once
// The on-screen state of one piece: a plain record the presentation mirrors
// onto its engine sprite. Keeping it as data lets the board run and be tested
// without a renderer; the presentation reads it (and the move actions the
// board hands it) every frame. Every change counts in the record's revision,
// and a record on the board layer notes itself on the layer's list of changed
// records, so the presentation re-reads only what changed.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/geometry.h"

inline constexpr int kCountBadgeTag = 1243;     // the "+n" badge under a piece sprite
inline constexpr int kSwapTemporaryTag = 131420;

class GoodsSprite;

// The records changed since the list was last taken, each once, in the order
// of their first change. Taking the list is what the presentation does
// instead of looking at every record.
class ChangedRecords {
public:
    ChangedRecords() = default;
    ChangedRecords(const ChangedRecords&) = delete;
    ChangedRecords& operator=(const ChangedRecords&) = delete;
    ~ChangedRecords();

    bool empty() const { return list_.empty(); }
    // Swaps the list into `into` (cleared first, its room kept for the next turn).
    void takeInto(std::vector<GoodsSprite*>& into);

private:
    friend class GoodsSprite;
    std::vector<GoodsSprite*> list_;
};

class GoodsSprite {
public:
    GoodsSprite() = default;
    // A record notes itself on one list only, the layer that holds it.
    GoodsSprite(const GoodsSprite&) = delete;
    GoodsSprite& operator=(const GoodsSprite&) = delete;
    ~GoodsSprite() { stopNotingChanges(); }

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

    // From now on a change notes the record on `list` (once until it is
    // taken); it counts as changed at once. The board layer does this for
    // each of its children, with the child's index among them.
    void noteChangesOn(ChangedRecords& list, std::size_t layerIndex) {
        stopNotingChanges();
        notes_ = &list;
        layerIndex_ = layerIndex;
        changed();
    }
    void stopNotingChanges() {
        if (notes_ && listed_) std::erase(notes_->list_, this);
        notes_ = nullptr;
        listed_ = false;
    }
    std::size_t layerIndex() const { return layerIndex_; }

private:
    friend class ChangedRecords;
    void changed() {
        ++revision_;
        if (notes_ && !listed_) {
            listed_ = true;
            notes_->list_.push_back(this);
        }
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
    ChangedRecords* notes_ = nullptr;
    std::size_t layerIndex_ = 0;
    bool listed_ = false;
};

inline ChangedRecords::~ChangedRecords() {
    for (GoodsSprite* record : list_) record->listed_ = false;
}

inline void ChangedRecords::takeInto(std::vector<GoodsSprite*>& into) {
    into.clear();
    into.swap(list_);
    for (GoodsSprite* record : into) record->listed_ = false;
}
