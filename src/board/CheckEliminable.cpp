#include "board/CheckEliminable.h"

#include <algorithm>
#include <initializer_list>

#include "board/SwapRules.h"

namespace {

using Pos = std::pair<int, int>;  // matrix (row, column)

// A scan's cell set never holds more than six cells and a mover.
struct PosList {
    std::array<Pos, 8> p{};
    int n = 0;
    PosList() = default;
    PosList(std::initializer_list<Pos> list) {
        for (Pos q : list) p[static_cast<std::size_t>(n++)] = q;
    }
    void assign(Pos q) { p[0] = q; n = 1; }
    void push_back(Pos q) { p[static_cast<std::size_t>(n++)] = q; }
    const Pos* begin() const { return p.data(); }
    const Pos* end() const { return p.data() + n; }
};

MoveGroup toGroup(const PosList& cells) {
    MoveGroup g;
    g.reserve(static_cast<std::size_t>(cells.n));
    for (auto [r, c] : cells) g.push_back(FriuteEliminate::getRealIndex(r, c));
    std::sort(g.begin(), g.end());
    g.erase(std::unique(g.begin(), g.end()), g.end());
    return g;
}

}  // namespace

void CheckEliminable::build(const CellArray& cells) {
    mapArray.clear();
    for (auto& row : iceArray) row.fill(false);
    boom = 0;
    for (int i = 1; i <= 64; ++i) {
        const ChessCell& cell = cells[i];
        auto [r, c] = FriuteEliminate::get2_DIndex(i);
        iceArray[r][c] = cell.isIced();
        if (cell.isMissing()) continue;
        const int status = cell.item.cg_move_status;
        if (status == UNABLE_MOVE_STATUS || status == CLEAR_STATUS) continue;
        const int v = cell.item.cg_value;
        if (isCleanFruitCode(v)) {
            mapArray.set(r, c, v);
        } else if (isDirtyFruitCode(v)) {
            mapArray.set(r, c, v - 6);
        } else if (v == Constants::colorfulFruit) {
            // A swap with the bomb sets it off and never lines anything up:
            // it stays out of the scans, as neither gap nor mover. A bomb with
            // nothing to blast swaps back: it is no move, and a board left
            // with only such a bomb must still be shuffled.
            if (bombCanBlast(cells, i)) boom = i;  // ascending scan: the highest index wins
        } else if (v > 0) {
            mapArray.set(r, c, v);
        }
    }
}

// Gap test of the row scan: 1 a mover below, 2 a mover above, 3 both.
int CheckEliminable::crossRow(int r, int c, int x) const {
    if (!FinderMatrix::inside(r, c) || mapArray.at(r, c) == 0 || iceArray[r][c]) return 0;
    int t = 0;
    if (r > 1 && mapArray.at(r - 1, c) == x && !iceArray[r - 1][c]) t |= 1;
    if (r < 9 && mapArray.at(r + 1, c) == x && !iceArray[r + 1][c]) t |= 2;
    return t;
}

// Gap test of the column scan: 1 a mover on the left, 2 on the right.
int CheckEliminable::crossColumn(int r, int c, int x) const {
    if (!FinderMatrix::inside(r, c) || mapArray.at(r, c) == 0 || iceArray[r][c]) return 0;
    int t = 0;
    if (c > 1 && mapArray.at(r, c - 1) == x && !iceArray[r][c - 1]) t |= 1;
    if (c < 9 && mapArray.at(r, c + 1) == x && !iceArray[r][c + 1]) t |= 2;
    return t;
}

namespace {

// Collects groups, or (without a list) stops at the first.
struct Sink {
    std::vector<MoveGroup>* out;
    bool any = false;
    bool add(const PosList& cells) {
        any = true;
        if (out) out->push_back(toGroup(cells));
        return out == nullptr;  // true: stop scanning
    }
};

}  // namespace

void CheckEliminable::rowScan(std::vector<MoveGroup>* out, bool& any) {
    Sink sink{out};
    PosList s1, s2, g;
    for (int r = 1; r <= 9; ++r) {
        for (int s = 1; s <= 9; ++s) {
            const int x = mapArray.at(r, s);
            if (x == 0) continue;
            s1.assign({r, s});
            bool haveS2 = false;
            int j = s, misses = 0, k = 0;
            while (misses < 2) {
                ++j;
                if (j > 9) break;
                if (mapArray.at(r, j) != x) {
                    ++misses;
                    if (k == 0) k = j;
                } else if (j < s + 5) {
                    s1.push_back({r, j});
                } else {
                    s2 = s1;
                    s2.push_back({r, j});
                    haveS2 = true;
                }
            }
            if (j <= s + 2) continue;
            for (int pass = 0; pass < (haveS2 ? 2 : 1); ++pass) {
                const PosList& set = pass == 0 ? s1 : s2;
                if (j >= s + 4 && k != 0 && mapArray.at(r, k) != 0 && !iceArray[r][k]) {
                    const int mover = k - s >= 2 ? k + 1 : k - 1;
                    if (!iceArray[r][mover] && sink.add(set)) { any = true; return; }
                }
                if (mapArray.at(r, s + 1) == x) {
                    const int t = crossRow(r, s - 1, x);
                    if ((t & 1) && sink.add({{r - 1, s - 1}, {r, s}, {r, s + 1}})) { any = true; return; }
                    if ((t & 2) && sink.add({{r + 1, s - 1}, {r, s}, {r, s + 1}})) { any = true; return; }
                }
                if (k != 0) {
                    const int t = crossRow(r, k, x);
                    if (t & 1) {
                        g = set;
                        g.push_back({r - 1, k});
                        if (sink.add(g)) { any = true; return; }
                    }
                    if (t & 2) {
                        g = set;
                        g.push_back({r + 1, k});
                        if (sink.add(g)) { any = true; return; }
                    }
                }
            }
        }
    }
    any = any || sink.any;
}

void CheckEliminable::columnScan(std::vector<MoveGroup>* out, bool& any) {
    Sink sink{out};
    PosList s1, s2, g;
    for (int c = 1; c <= 9; ++c) {
        for (int s = 1; s <= 9; ++s) {
            const int x = mapArray.at(s, c);
            if (x == 0) continue;
            s1.assign({s, c});
            bool haveS2 = false;
            int j = s, misses = 0, k = 0;
            while (misses < 2) {
                ++j;
                if (j > 9) break;
                if (mapArray.at(j, c) != x) {
                    ++misses;
                    if (k == 0) k = j;
                } else if (j < s + 5) {
                    s1.push_back({j, c});
                } else {
                    s2 = s1;
                    s2.push_back({j, c});
                    haveS2 = true;
                }
            }
            if (j <= s + 2) continue;
            for (int pass = 0; pass < (haveS2 ? 2 : 1); ++pass) {
                const PosList& set = pass == 0 ? s1 : s2;
                if (j >= s + 4 && k != 0 && mapArray.at(k, c) != 0 && !iceArray[k][c]) {
                    const int mover = k - s >= 2 ? k + 1 : k - 1;
                    if (!iceArray[mover][c] && sink.add(set)) { any = true; return; }
                }
                if (mapArray.at(s + 1, c) == x) {
                    const int t = crossColumn(s - 1, c, x);
                    // Unlike the row scan, a mover left of the pair is listed twice: with the
                    // whole run and as the bare three. The hint draw picks from this list by
                    // position, so dropping the second entry would change a seeded game's hints.
                    if (t & 1) {
                        g = set;
                        g.push_back({s - 1, c - 1});
                        if (sink.add(g)) { any = true; return; }
                        if (sink.add({{s - 1, c - 1}, {s, c}, {s + 1, c}})) { any = true; return; }
                    }
                    if ((t & 2) && sink.add({{s - 1, c + 1}, {s, c}, {s + 1, c}})) { any = true; return; }
                }
                if (k != 0) {
                    const int t = crossColumn(k, c, x);
                    if (t & 1) {
                        g = set;
                        g.push_back({k, c - 1});
                        if (sink.add(g)) { any = true; return; }
                    }
                    if (t & 2) {
                        g = set;
                        g.push_back({k, c + 1});
                        if (sink.add(g)) { any = true; return; }
                    }
                }
            }
        }
    }
    any = any || sink.any;
}

MoveCheckResult CheckEliminable::doCheckEliminable(const CellArray* cells) {
    // A given array is checked without being kept: the dead-board check
    // hands in short-lived copies.
    const CellArray* target = cells ? cells : cb_cgArray;
    MoveCheckResult result;
    if (!target) return result;
    build(*target);
    result.groups.reserve(32);
    bool any = false;
    rowScan(&result.groups, any);
    columnScan(&result.groups, any);
    if (boom != 0) {
        result.groups.push_back({boom});
        any = true;
    }
    result.found = any;
    return result;
}

bool CheckEliminable::hasMove(const CellArray& cells) {
    build(cells);
    if (boom != 0) return true;
    bool any = false;
    rowScan(nullptr, any);
    if (any) return true;
    columnScan(nullptr, any);
    return any;
}
