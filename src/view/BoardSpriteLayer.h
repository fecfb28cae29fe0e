#pragma once
// Engine sprites mirroring the board's piece records (GoodsSprite): frame,
// visibility, depth, position and count badge follow the records every
// frame, except the position of a sprite while a move action runs on it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "board/BoardViewPort.h"
#include "board/GoodsSprite.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "view/ClearingEffects.h"

class FruitChessBox;

class BoardSpriteLayer {
public:
    BoardSpriteLayer();
    ~BoardSpriteLayer();
    BoardSpriteLayer(const BoardSpriteLayer&) = delete;
    BoardSpriteLayer& operator=(const BoardSpriteLayer&) = delete;

    void setBoard(FruitChessBox* board) {
        board_ = board;
        childrenSeen_ = kNoneSeen;  // the next sync goes over every piece
    }
    engine::Node* layer() const { return layer_.get(); }

    // Brings every sprite in line with its record.
    void sync();
    engine::Sprite* spriteFor(const GoodsSprite* record);
    engine::Sprite* spriteForCell(int cell);

    void runGoodsMoveAction(int tag, const GoodsMoveAction& action, std::function<void()> onEnd);
    // Badge of the piece now in `cell` for `count` (none at 1).
    void drawCountBadge(int cell, int count);
    // The shown piece sprite standing at `at` now, if any. The model moves
    // pieces before the screen does, so this is the piece the player sees there.
    engine::RefPtr<engine::Sprite> spriteAt(engine::Point at);
    // A short squash of a piece sprite.
    void squash(engine::Sprite* sprite);

private:
    struct Mirror {
        std::shared_ptr<GoodsSprite> record;
        engine::RefPtr<engine::Sprite> sprite;
        int frame = -1;
        int badgeCount = 0;
        int badgeValue = 0;
        // What the badge node on the sprite was made for: a badge drawn
        // again the same keeps it.
        struct Made {
            int value = 0, count = 0;
            engine::Vec2 at;
            bool operator==(const Made&) const = default;
        } badgeMade;
        // The badge last made for it, hung or taken off: hung again when a
        // badge is wanted back (the board takes a piece's badge off and on as
        // the piece moves), shown anew when for another count.
        engine::RefPtr<AddNumberLayer> badge;
        int moving = 0;
        unsigned pass = 0;      // the last sync that found its record on the layer
        unsigned revision = 0;  // the record's revision it was last brought in line with
        bool stale = true;      // to be brought in line at the next sync whatever the revision
        bool awaiting = false;  // on the list of badges waiting for their count
    };
    Mirror* mirrorFor(const GoodsSprite* record);
    // The mirror of the record at `index` of the board layer, made when new;
    // the one the last pass noted at that index is found inline.
    Mirror& mirrorAt(std::size_t index, const std::shared_ptr<GoodsSprite>& rec) {
        if (Mirror* m = notedAt(index, rec.get())) return *m;
        return noteMirrorAt(index, rec);
    }
    // The mirror the last pass noted for `rec` at `index`, or null.
    Mirror* notedAt(std::size_t index, const GoodsSprite* rec) const {
        return index < order_.size() && order_[index].first == rec ? order_[index].second : nullptr;
    }
    // Finds or makes the mirror, and notes it in order_ for the next pass.
    Mirror& noteMirrorAt(std::size_t index, const std::shared_ptr<GoodsSprite>& rec);
    void bringInLine(const GoodsSprite& record, Mirror& m);
    // Brings it in line when it is stale, awaiting or behind the record.
    void bringInLineIfDue(const GoodsSprite& record, Mirror& m) {
        if (m.stale || m.awaiting || m.revision != record.revision()) bringInLine(record, m);
    }
    // Shows piece frame `frame` ("fruit_type_N.png") on the sprite.
    void showPieceFrame(engine::Sprite& sprite, int frame);
    void syncBadge(const GoodsSprite& record, Mirror& m);
    engine::Vec2 badgePlace(const Mirror& m) const;
    // True while the badge hung on `record` takes its count from the board.
    bool awaitsCount(const GoodsSprite& record, const Mirror& m) const;
    void noteAwaiting(const GoodsSprite& record, Mirror& m);
    // Hands the mirror's badge to the run's pool as its sprite goes.
    void giveBackBadge(Mirror& m);
    void markStale(Mirror& m);
    // Brings in line the pieces whose records changed, the stale and the awaiting.
    void syncChangedPieces();
    void syncEveryPiece();

    FruitChessBox* board_ = nullptr;
    engine::RefPtr<engine::Node> layer_;
    std::map<const GoodsSprite*, Mirror> mirrors_;
    // The record and mirror at each index of the board layer at the last sync.
    std::vector<std::pair<const GoodsSprite*, Mirror*>> order_;
    unsigned pass_ = 0;
    // The board layer's children at the last pass over every piece: while
    // they stay, a sync looks only at the records on the layer's list of
    // changes, the mirrors marked stale and the badges waiting for their count.
    static constexpr std::size_t kNoneSeen = ~std::size_t{0};
    std::size_t childrenSeen_ = kNoneSeen;
    unsigned clearsSeen_ = 0;
    std::vector<Mirror*> stale_;
    std::vector<Mirror*> awaiting_;
    std::vector<GoodsSprite*> changed_;  // the layer's list, taken
    std::vector<std::size_t> due_;       // the layer indexes to bring in line
    // The piece frames looked up, by number, while the frame cache stays as it was.
    std::vector<engine::RefPtr<engine::SpriteFrame>> pieceFrames_;
    std::uint64_t pieceFramesAt_ = 0;
    int tick_ = -1;
};
