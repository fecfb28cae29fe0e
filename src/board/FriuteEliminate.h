#pragma once
// The match finder: every line of three or more equal pieces, sorted into
// fives, crosses, fours (or longer) and threes. Reads the cells only.

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "board/CellIndex.h"
#include "board/ChessCell.h"

struct MatchGroup {
    static constexpr int kFive = 2, kCross = 3, kFourOrMore = 4, kThree = 5;

    int ftype = kThree;
    std::vector<int> array;       // cell indexes; ascending
    std::vector<int> fiveCombo;   // a five's own line
    std::vector<int> cross;       // a cross's column run (the centre in both)
    int centre = 0;               // 0: none
    bool isEgg = false;
    bool isDirty = false;
};

struct MatchCheckResult {
    bool found = false;
    std::vector<MatchGroup> groups;
};

// A 9x9 matrix addressed [r][c] with r, c in 1..9; every access outside 1..9
// reads as the sentinel 0 (writes there are dropped).
class FinderMatrix {
public:
    int at(int r, int c) const { return inside(r, c) ? m_[r][c] : 0; }
    void set(int r, int c, int v) { if (inside(r, c) && r < 9 && c < 9) m_[r][c] = v; }
    void clear() { m_ = {}; }
    static bool inside(int r, int c) { return r >= 1 && r <= 9 && c >= 1 && c <= 9; }

private:
    std::array<std::array<int, 10>, 10> m_{};
};

class FriuteEliminate {
public:
    explicit FriuteEliminate(const CellArray* cells = nullptr) : cells_(cells) {}

    // Checks `cells` (kept for later calls), or the kept array when null.
    MatchCheckResult check(const CellArray* cells = nullptr, const std::set<int>* moveTags = nullptr);
    // Flower and pail cells of the last check, ascending.
    const std::vector<int>& getFlower() const { return flowers_; }

    // Rows here count from the bottom.
    static int getRealIndex(int r, int c) {
        return (r > CellIndex::kHeight || c > CellIndex::kWidth) ? 0 : CellIndex::cellAt(CellIndex::kHeight + 1 - r, c);
    }
    static std::pair<int, int> get2_DIndex(int i) { return {CellIndex::rowFromBottom(i), CellIndex::columnOf(i)}; }

    const FinderMatrix& matrix() const { return mapArray_; }

private:
    const CellArray* cells_;
    const std::set<int>* moveTags_ = nullptr;
    FinderMatrix mapArray_;
    std::vector<int> flowers_;
    std::array<std::vector<int>, 7> firutePosCache_;  // clean cells per kind 1..6
    std::array<bool, 65> dirty_{};
};
