#pragma once
// The cell record and the board's 64 cells, addressed 1..64 as the game does.

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "board/CustomGoodsSprite.h"
#include "engine/geometry.h"
#include "frame/Constants.h"

// Four ground slots, addressed 1..4: entry (601 or -1), ice (502 or -1),
// ground (0, 504, 711, 717), always 0.
class LandSlots {
public:
    LandSlots() : slots_{-1, -1, 0, 0} {}
    int& operator[](int slot) { return slots_.at(checked(slot)); }
    int operator[](int slot) const { return slots_.at(checked(slot)); }
    bool operator==(const LandSlots&) const = default;

private:
    static std::size_t checked(int slot) {
        if (slot < 1 || slot > 4) throw std::out_of_range("land slot");
        return static_cast<std::size_t>(slot - 1);
    }
    std::array<int, 4> slots_;
};

// The bonus game's mole standing on a cell, and its bubbles (built by the flow).
class BoardMole {
public:
    virtual ~BoardMole() = default;
    virtual void clickPig() = 0;
};

class BoardBubble {
public:
    virtual ~BoardBubble() = default;
    virtual bool state() const = 0;          // still live
    virtual int type() const = 0;            // 2: a bubble that takes taps
    virtual engine::Rect box() const = 0;    // screen coordinates
    virtual void clickPig() = 0;
};

struct ChessCell {
    LandSlots landtype;
    CustomGoodsSprite item;
    std::shared_ptr<BoardMole> cg_pig;

    bool isMissing() const { return landtype[3] == Constants::TERRAIN_BLOCK; }
    bool isIced() const { return landtype[2] == Constants::TERRAIN_ICE; }
    bool isEntry() const { return landtype[1] == Constants::TERRAIN_EXIT; }
    int ground() const { return landtype[3]; }
};

// Copying a CellArray is the deep copy of the cells: pieces are copied, their
// sprites shared.
class CellArray {
public:
    static constexpr int kCells = 64;

    ChessCell& operator[](int index) { return cells_.at(checked(index)); }
    const ChessCell& operator[](int index) const { return cells_.at(checked(index)); }
    static bool isCell(int index) { return index >= 1 && index <= kCells; }
    static constexpr int size() { return kCells; }
    auto begin() { return cells_.begin(); }
    auto end() { return cells_.end(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

    // Pieces move between cells while their animations play: a late step
    // finds its piece by sprite, wherever it stands now (0 or null once it is gone).
    int cellWithSprite(const std::shared_ptr<GoodsSprite>& sprite) const {
        if (!sprite) return 0;
        for (int cell = 1; cell <= kCells; ++cell)
            if ((*this)[cell].item.cg_Sprite == sprite) return cell;
        return 0;
    }
    CustomGoodsSprite* pieceWithSprite(const std::shared_ptr<GoodsSprite>& sprite) {
        const int cell = cellWithSprite(sprite);
        return cell ? &(*this)[cell].item : nullptr;
    }

private:
    static std::size_t checked(int index) {
        if (!isCell(index)) throw std::out_of_range("cell index");
        return static_cast<std::size_t>(index - 1);
    }
    std::array<ChessCell, kCells> cells_{};
};
