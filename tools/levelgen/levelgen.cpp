// levelgen: writes the shipped level table (assets/levels/stages.json) from
// the stage designs below.
//
//   levelgen <output.json>
//
// The designs are a difficulty curve plus hand-made boards for the stages
// that introduce something. Tune here and regenerate, or tune the numbers in
// the JSON directly: the game reads only the JSON. Every record carries its
// design intent in "design" (the reader ignores it).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/Stage.h"
#include "data/StageRefillReach.h"
#include "data/TutorialBoards.h"
#include "DifficultyBands.h"
#include "MoveTuning.h"

namespace {

// Codes.
constexpr int ENTRY = 601, ICE = 502, MISSING = 504, LAWN = 711, DIRT = 717;
constexpr int FLOWER = 701, PAIL = 710, EGG = 702, BROKEN_EGG = 703, CHICK = 704;
constexpr int DINO_GRASS_EGG = 712, DINO_BROKEN_EGG = 714, DINOSAUR = 715;

const char* kClassic = "meadrun_classic";
const char* kBoss = "meadrun_boss";
const char* kCollection = "meadrun_collection";

// Stage where each mechanic comes in (its tutorial stage).
enum Mechanic { Flowers, Eggs, Ice, Pails, Dirty, Lawn, Thief, Dirt, MechanicCount };
constexpr int kIntroducedAt[MechanicCount] = {12, 27, 32, 58, 71, 74, 138, 158};

using DifficultyBands::isBoss;
int bossIndex(int id) { return (id - 10) / 14; }

// A small deterministic generator, seeded per stage.
struct Rng {
    unsigned long long state;
    explicit Rng(unsigned long long seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    unsigned next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<unsigned>((state * 0x2545F4914F6CDD1Dull) >> 32);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<unsigned>(n)); }
};

using Board = std::array<CellCodes, 64>;

int rowOf(int cell) { return (cell - 1) / 8 + 1; }
int colOf(int cell) { return (cell - 1) % 8 + 1; }
int cellAt(int row, int col) { return (row - 1) * 8 + col; }

bool has(const CellCodes& c, int code) { return std::find(c.begin(), c.end(), code) != c.end(); }

// Puts the entry code on every live cell whose cell above is missing or off
// the board, so that each column stretch refills from its own top.
void addEntries(Board& b) {
    for (int cell = 1; cell <= 64; ++cell) {
        CellCodes& c = b[cell - 1];
        if (has(c, MISSING) || has(c, ENTRY)) continue;
        const bool openAbove = rowOf(cell) == 1 || has(b[cell - 9], MISSING);
        if (openAbove) c.insert(c.begin(), ENTRY);
    }
}

Board emptyBoard() {
    Board b;
    for (auto& c : b) c = {0};
    return b;
}

// Board shapes: which cells are missing. A base outline and a variation on
// it; the curve stages walk through every pairing.
using Shape = std::function<bool(int row, int col)>;
const std::vector<std::pair<std::string, Shape>>& shapes() {
    static const std::vector<std::pair<std::string, Shape>> list = {
        {"full board", [](int, int) { return false; }},
        {"cut corners", [](int r, int c) { return (r == 1 || r == 8) && (c == 1 || c == 8); }},
        {"side notches", [](int r, int c) { return (r == 4 || r == 5) && (c == 1 || c == 8); }},
        {"diamond", [](int r, int c) {
             const int dr = r <= 4 ? 4 - r : r - 5, dc = c <= 4 ? 4 - c : c - 5;
             return dr + dc >= 5;
         }},
        {"hourglass", [](int r, int c) { return (r == 4 || r == 5) && (c <= 2 || c >= 7); }},
        {"centre pond", [](int r, int c) { return (r == 4 || r == 5) && (c == 4 || c == 5); }},
        {"wide corners", [](int r, int c) { return (r <= 2 || r >= 7) && (c <= 2 || c >= 7) && !(r == 2 && c == 2) &&
                                                   !(r == 2 && c == 7) && !(r == 7 && c == 2) && !(r == 7 && c == 7); }},
        {"twin fields", [](int r, int c) { return c == 4 && (r == 3 || r == 4 || r == 5 || r == 6); }},
        {"narrow field", [](int, int c) { return c == 1 || c == 8; }},
        {"arch", [](int r, int c) { return r >= 7 && c >= 3 && c <= 6; }},
    };
    return list;
}

const std::vector<std::pair<std::string, Shape>>& variations() {
    static const std::vector<std::pair<std::string, Shape>> list = {
        {"", [](int, int) { return false; }},
        {" with a notched top", [](int r, int c) { return r == 1 && (c == 4 || c == 5); }},
        {" with a pillar", [](int r, int c) { return r == 3 && (c == 4 || c == 5); }},
        {" with open bottom corners", [](int r, int c) { return r == 8 && (c <= 2 || c >= 7); }},
        {" with bitten sides", [](int r, int c) { return (r == 2 || r == 7) && (c == 1 || c == 8); }},
        {" with stepping stones", [](int r, int c) { return r == 6 && (c == 3 || c == 6); }},
    };
    return list;
}

// The outline of a curve stage: full boards and cut corners while the
// first swaps are learnt, then every base and variation in turn.
std::pair<std::string, Shape> shapeFor(int id) {
    const auto& base = shapes();
    const auto& vary = variations();
    if (id < 9) return base[static_cast<std::size_t>(id % 2)];
    const std::size_t pairings = base.size() * vary.size();
    const std::size_t k = static_cast<std::size_t>(id) * 37 % pairings;
    const auto& b = base[k % base.size()];
    const auto& v = vary[k / base.size()];
    Shape combined = [bs = b.second, vs = v.second](int r, int c) { return bs(r, c) || vs(r, c); };
    std::string name = b.first;
    name.append(v.first);
    return {name, combined};
}

Board shapedBoard(const Shape& shape) {
    Board b = emptyBoard();
    for (int cell = 1; cell <= 64; ++cell)
        if (shape(rowOf(cell), colOf(cell))) b[cell - 1] = {MISSING};
    return b;
}

bool isPlain(const Board& b, int cell) { return b[cell - 1] == CellCodes{0}; }

// Live plain cells in a mirrored pattern, picked for features.
std::vector<int> plainCells(const Board& b, int fromRow, int toRow) {
    std::vector<int> out;
    for (int cell = 1; cell <= 64; ++cell)
        if (rowOf(cell) >= fromRow && rowOf(cell) <= toRow && isPlain(b, cell)) out.push_back(cell);
    return out;
}

// Places `count` features symmetrically (left/right mirror) among plain cells.
// With `open`, only where clears can reach: a cell with at least three plain
// cells around it, so that a flower or a pail is never walled in.
int placeMirrored(Board& b, Rng& rng, int count, int fromRow, int toRow, const std::function<void(CellCodes&)>& put,
                  bool open = false) {
    auto reachable = [&](int cell) {
        if (!open) return true;
        const int r = rowOf(cell), c = colOf(cell);
        int plain = 0;
        if (r > 1) plain += isPlain(b, cell - 8);
        if (r < 8) plain += isPlain(b, cell + 8);
        if (c > 1) plain += isPlain(b, cell - 1);
        if (c < 8) plain += isPlain(b, cell + 1);
        return plain >= 3;
    };
    int placed = 0;
    for (int tries = 0; placed < count && tries < 200; ++tries) {
        std::vector<int> cells = plainCells(b, fromRow, toRow);
        if (cells.empty()) break;
        const int cell = cells[rng.below(static_cast<int>(cells.size()))];
        const int mirror = cellAt(rowOf(cell), 9 - colOf(cell));
        if (!isPlain(b, mirror) || !reachable(cell) || !reachable(mirror)) continue;
        put(b[cell - 1]);
        ++placed;
        if (mirror != cell && placed < count) {
            put(b[mirror - 1]);
            ++placed;
        }
    }
    return placed;
}

// Three cracked eggs one swap away from a line: two side by side and the
// third below-right of them, so that moving it up lines them up and hatches
// a chick. Returns the eggs placed (0 or 3).
int placeEggTriple(Board& b, Rng& rng, int fromRow, int toRow, int code = BROKEN_EGG) {
    for (int tries = 0; tries < 200; ++tries) {
        const int r = fromRow + rng.below(toRow - fromRow), c = 1 + rng.below(6);
        const int cells[] = {cellAt(r, c), cellAt(r, c + 1), cellAt(r, c + 2), cellAt(r + 1, c + 2)};
        if (!std::all_of(std::begin(cells), std::end(cells), [&](int cell) { return isPlain(b, cell); })) continue;
        b[cells[0] - 1] = {code};
        b[cells[1] - 1] = {code};
        b[cells[3] - 1] = {code};
        return 3;
    }
    return 0;
}

struct Design {
    int id = 0;
    std::string mode = kClassic;
    int moves = 20;
    std::array<int, 3> stars{100, 110, 120};
    std::vector<SpawnableItem> spawns;
    std::vector<ItemTarget> targets;
    Board board = emptyBoard();
    bool thief = false;
    std::vector<SoftCurrencyInfo> tiers;
    std::string intent;
    bool writeZeroLimits = false;  // write "maxOnBoard": 0 where the design says so
};

std::vector<SpawnableItem> kindsSpawn(int kinds, const std::map<int, int>& weights = {}) {
    std::vector<SpawnableItem> out;
    for (int k = 1; k <= kinds; ++k) {
        auto it = weights.find(k);
        out.push_back({k, it == weights.end() ? 100 : it->second, 0, std::nullopt});
    }
    return out;
}

// Goals for every kind 1..6 (0 for the kinds that are no goal), then the
// special goals.
std::vector<ItemTarget> kindTargets(const std::map<int, int>& amounts, const std::vector<ItemTarget>& special = {}) {
    std::vector<ItemTarget> out = special;
    for (int k = 1; k <= 6; ++k) {
        auto it = amounts.find(k);
        out.push_back({k, it == amounts.end() ? 0 : it->second});
    }
    return out;
}

std::vector<SoftCurrencyInfo> bossTiers(int index) {
    const int medium = 1000 + 250 * index;
    return {{"hard", 1, 0}, {"medium", 1.5, medium}, {"easy", 2, 2 * medium}};
}

int round5(double v) { return std::max(5, static_cast<int>(std::lround(v / 5.0)) * 5); }

// ---- The difficulty curve ------------------------------------------------

// 0 (gentle) .. 1 (hard). A steady rise over the table, a climb toward each
// boss stage and a dip right after it; each block's marked hard stage and its
// boss stand out; stages that teach something are easier.
double difficulty(int id) {
    const double trend = 0.08 + 0.66 * (id - 1) / 159.0;
    const int pos = DifficultyBands::blockPosition(id);
    double saw = 0;
    if (pos == 0) saw = 0.22;
    else if (pos == 1) saw = -0.12;
    else if (pos == 2) saw = -0.06;
    else saw = 0.012 * (pos - 3);
    if (DifficultyBands::isHard(id)) saw += 0.15;
    for (int m = 0; m < MechanicCount; ++m)
        if (kIntroducedAt[m] == id) saw -= 0.12;
    return std::clamp(trend + saw, 0.02, 0.98);
}

// Mechanics a stage uses: the newest one on the three stages after its
// introduction, then whichever introduced mechanic has waited longest, a
// second one on harder stages; each comes back every few stages. Boss stages
// take obstacles only (their goals are the boar's health in pieces), and the
// thief stays off them: the boar is enough trouble there.
std::vector<Mechanic> mechanicsFor(int id) {
    static const std::vector<std::vector<Mechanic>> schedule = [] {
        std::vector<std::vector<Mechanic>> out(kStageTotalCount + 1);
        std::array<int, MechanicCount> lastUsed{};
        for (int s = 1; s <= kStageTotalCount; ++s) {
            const bool boss = isBoss(s);
            auto allowed = [&](int m) {
                if (kIntroducedAt[m] >= s) return false;
                return !boss || (m != Flowers && m != Eggs && m != Thief);
            };
            std::vector<Mechanic>& mech = out[static_cast<std::size_t>(s)];
            for (int m = 0; m < MechanicCount; ++m)
                if (allowed(m) && s <= kIntroducedAt[m] + 3) mech.push_back(static_cast<Mechanic>(m));
            const std::size_t wanted = difficulty(s) > 0.4 ? 2 : 1;
            while (mech.size() < wanted) {
                int pick = -1;
                for (int m = 0; m < MechanicCount; ++m) {
                    if (!allowed(m) || std::find(mech.begin(), mech.end(), m) != mech.end()) continue;
                    if (pick < 0 || lastUsed[m] < lastUsed[pick]) pick = m;
                }
                if (pick < 0) break;
                mech.push_back(static_cast<Mechanic>(pick));
            }
            // Two at most, so that flower and chick goals leave slots for fruit goals.
            if (mech.size() > 2) mech.resize(2);
            for (Mechanic m : mech) lastUsed[m] = s;
        }
        return out;
    }();
    return schedule[static_cast<std::size_t>(id)];
}

Design curveStage(int id) {
    Design d;
    d.id = id;
    Rng rng(static_cast<unsigned long long>(id) * 7919);
    const double diff = difficulty(id);
    const double trend = (id - 1) / 159.0;
    const bool boss = isBoss(id);
    std::vector<Mechanic> mech = mechanicsFor(id);
    auto uses = [&](Mechanic m) { return std::find(mech.begin(), mech.end(), m) != mech.end(); };

    const auto shape = shapeFor(id);
    d.board = shapedBoard(shape.second);
    std::string intent = shape.first;

    // A breather after a boss with both flowers and eggs is kept gentle
    // however late it comes: five kinds, four flowers, one chick, and its
    // eggs laid first so that the flowers (kept open on three sides) are not
    // walled in by them.
    const int inBlock = DifficultyBands::blockPosition(id);
    const bool gentleFlowersAndEggs = (inBlock == 1 || inBlock == 2) && uses(Flowers) && uses(Eggs);
    const int kinds = (id <= 20 || diff < 0.5 || gentleFlowersAndEggs) ? 5 : 6;
    d.spawns = kindsSpawn(kinds);

    std::vector<ItemTarget> special;
    int extraMoves = 0;
    int broken = gentleFlowersAndEggs ? placeEggTriple(d.board, rng, 4, 7) : 0;
    if (uses(Flowers)) {
        const int flowers = diff < 0.4 || gentleFlowersAndEggs ? 4 : 6;
        const int n = placeMirrored(d.board, rng, flowers, 3, 6, [](CellCodes& c) { c = {FLOWER}; }, true);
        special.push_back({FLOWER, n});
        extraMoves += 3;
        intent += ", flowers to bloom";
    }
    if (uses(Eggs)) {
        // Three cracked eggs make a chick; a further chick on hard stages
        // needs nine eggs from the drops: they drop often, and the cap
        // leaves twelve to spare for the ones that end up out of line.
        if (!gentleFlowersAndEggs) broken = placeEggTriple(d.board, rng, 4, 7);
        const int extra = diff > 0.55 && !gentleFlowersAndEggs ? 1 : 0;
        d.spawns.push_back({EGG, extra > 0 ? 80 : 25, extra > 0 ? 9 * extra + 12 : 6, std::nullopt});
        special.push_back({CHICK, std::max(1, broken / 3 + extra)});
        extraMoves += 4 + 6 * extra;
        intent += ", eggs to hatch";
        // Late egg stages now and then hold a dinosaur nest as well.
        if (id > 90 && id % 12 == 0 && placeEggTriple(d.board, rng, 2, 4, DINO_BROKEN_EGG) == 3) {
            d.spawns.push_back({DINO_GRASS_EGG, 10, 6, std::nullopt});
            special.push_back({DINOSAUR, 1});
            intent += " and a dinosaur nest";
        }
    }
    if (uses(Ice)) {
        placeMirrored(d.board, rng, diff < 0.5 ? 6 : 10, 4, 8, [](CellCodes& c) { c = {ICE, 0}; });
        extraMoves += 2;
        intent += ", ice to break";
    }
    if (uses(Pails)) {
        placeMirrored(d.board, rng, 2, 3, 7, [](CellCodes& c) { c = {PAIL}; }, true);
        extraMoves += 1;
        intent += ", pails that spill blueberries";
    }
    if (uses(Dirty)) {
        for (int k = 1; k <= kinds; ++k) d.spawns.push_back({k + 6, 12, 0, std::nullopt});
        extraMoves += 2;
        intent += ", dirty pieces in the drops";
    }
    if (uses(Lawn)) {
        placeMirrored(d.board, rng, 6, 5, 8, [](CellCodes& c) { c = {LAWN, 0}; });
        extraMoves += 1;
        intent += ", lawn that cleans and adds worth";
    }
    if (uses(Dirt)) {
        placeMirrored(d.board, rng, 4, 6, 8, [](CellCodes& c) { c = {DIRT, 0}; });
        extraMoves += 2;
        intent += ", dirt patches";
    }
    d.thief = uses(Thief);
    if (d.thief) {
        extraMoves += 2;
        intent += ", the thief after radishes";
    }

    addEntries(d.board);

    if (boss) {
        d.mode = kBoss;
        d.moves = 18 + static_cast<int>(std::lround(8 * trend)) + extraMoves / 2;
        d.tiers = bossTiers(bossIndex(id));
        intent = "boss stage: " + intent;
    } else {
        d.mode = special.empty() ? kClassic : kCollection;
        d.moves = 20 + static_cast<int>(std::lround(8 * trend)) + extraMoves + (id % 3 == 0 ? 2 : 0);
    }

    // Fruit goals: how many kinds and how much of each.
    const int slots = 4 - static_cast<int>(special.size());
    int goalKinds = 1 + (diff > 0.22) + (diff > 0.45) + (diff > 0.7);
    if (boss) ++goalKinds;
    goalKinds = std::clamp(goalKinds, special.empty() ? 1 : 0, std::min(slots, kinds));
    const double perKind = d.moves * 5.4 / kinds * (0.55 + 0.5 * diff) * (boss ? 1.6 : 1.0);
    std::map<int, int> amounts;
    for (int g = 0; g < goalKinds; ++g) amounts[(id + 2 * g) % kinds + 1] = round5(perKind * (1.0 - 0.08 * g));
    if (d.thief && !amounts.count(2) && static_cast<int>(amounts.size()) < slots) amounts[2] = round5(perKind * 0.8);
    d.targets = kindTargets(amounts, special);

    const int step = 10 + 10 * std::min(2, static_cast<int>(diff * 3));
    d.stars = {100, 100 + step, 100 + 2 * step};

    char buf[64];
    std::snprintf(buf, sizeof buf, " (difficulty %.2f)", diff);
    const int pos = DifficultyBands::blockPosition(id);
    std::string phase = pos == 1 || pos == 2 ? "breather after the boss" : (pos >= 11 ? "climb toward the boss" : "steady");
    if (DifficultyBands::isHard(id)) phase = "the block's hard stage";
    if (boss) phase = "block finale";
    d.intent = intent + "; " + phase + buf;
    return d;
}

// ---- Hand-made stages ----------------------------------------------------

// Fills every cell that holds only 0 with a fixed kind so that no line of
// three stands on the board; `kinds` limits the kinds used.
bool fillFixed(Board& b, Rng& rng, int kinds) {
    for (int cell = 1; cell <= 64; ++cell) {
        if (!(b[cell - 1] == CellCodes{0} || b[cell - 1] == CellCodes{ENTRY, 0})) continue;
        std::vector<int> options;
        for (int k = 1; k <= kinds; ++k) options.push_back(k);
        for (int i = static_cast<int>(options.size()) - 1; i > 0; --i) std::swap(options[i], options[rng.below(i + 1)]);
        bool done = false;
        for (int k : options) {
            b[cell - 1].back() = k;
            if (!TutorialBoards::hasLineAt(b, cell)) {
                done = true;
                break;
            }
        }
        if (!done) return false;
    }
    return !TutorialBoards::anyLine(b);
}

// A hand-made board: fixed cells first, then a fixed fill tried with seeds
// until `accept` holds.
Board fixedBoard(int id, int kinds, const std::function<void(Board&)>& place,
                 const std::function<bool(const Board&)>& accept) {
    for (unsigned seed = 1; seed < 5000; ++seed) {
        Rng rng(static_cast<unsigned long long>(id) * 104729 + seed);
        Board b = emptyBoard();
        place(b);
        addEntries(b);
        if (fillFixed(b, rng, kinds) && accept(b)) return b;
    }
    std::cerr << "levelgen: no board found for stage " << id << "\n";
    std::exit(1);
}

void setPiece(Board& b, int cell, int kind) { b[cell - 1].back() = kind; }

Design stage1() {
    Design d = curveStage(1);
    d.moves = 20;
    d.stars = {100, 110, 120};
    d.spawns = kindsSpawn(5);
    d.targets = kindTargets({{1, 15}, {3, 15}});
    d.board = fixedBoard(
        1, 5,
        [](Board& b) {
            // A fence down column 5 keeps the first swap's cascade away
            // from the second step's cells.
            for (int r = 1; r <= 8; ++r) b[cellAt(r, 5) - 1] = {MISSING};
            // Step 1: the piece on 52 moves to 51 and lines up 35, 43, 51.
            setPiece(b, 35, 1), setPiece(b, 43, 1), setPiece(b, 52, 1), setPiece(b, 51, 2);
            // Step 2: the piece on 46 moves to 47 and lines up 31, 39, 47, 55.
            setPiece(b, 31, 3), setPiece(b, 39, 3), setPiece(b, 55, 3), setPiece(b, 46, 3), setPiece(b, 47, 4);
        },
        [](const Board& b) { return TutorialBoards::checkStage(1, b).empty(); });
    d.intent = "first swaps: a fenced field, one three and then a four; two easy goals";
    return d;
}

Design stage3() {
    Design d = curveStage(3);
    d.moves = 22;
    d.stars = {100, 110, 120};
    d.spawns = kindsSpawn(5);
    d.targets = kindTargets({{2, 18}, {4, 18}});
    d.board = fixedBoard(
        3, 5,
        [](Board& b) {
            // A missing row 4 splits the field: the cart clears row 2 above
            // it while the cross waits below, refilled from row 5.
            for (int c = 1; c <= 8; ++c) b[cellAt(4, c) - 1] = {MISSING};
            // The piece on 37 moves to 45 and makes 44, 45, 46 and 45, 53, 61.
            setPiece(b, 37, 5), setPiece(b, 44, 5), setPiece(b, 46, 5), setPiece(b, 53, 5), setPiece(b, 61, 5);
            setPiece(b, 45, 1);
        },
        [](const Board& b) { return TutorialBoards::checkStage(3, b).empty(); });
    d.intent = "the cart clears row 2 of the upper field, then a swap makes a cross in the lower field";
    return d;
}

Design stage10() {
    Design d;
    d.id = 10;
    d.mode = kBoss;
    d.moves = 18;
    d.stars = {100, 110, 120};
    d.spawns = kindsSpawn(6, {{1, 30}});
    d.targets = kindTargets({{2, 23}, {3, 23}, {4, 23}, {5, 23}});
    d.tiers = bossTiers(0);
    Board b = emptyBoard();
    addEntries(b);
    // Sixteen fixed pieces, 3, 5, 5 and 3 in rows 3 to 6.
    const int pattern[4][5] = {{0, 2, 3, 2, 0}, {4, 5, 3, 5, 4}, {3, 4, 2, 4, 3}, {0, 5, 3, 5, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (pattern[r][c]) b[cellAt(r + 3, c + 2) - 1] = {pattern[r][c]};
    d.board = b;
    d.intent = "first boss: four goal kinds, a placed pattern in the middle, few apples in the drops";
    return d;
}

Design stage12() {
    Design d = curveStage(12);
    d.mode = kCollection;
    d.moves = 24;
    d.stars = {100, 110, 120};
    d.spawns = kindsSpawn(5);
    d.board = fixedBoard(
        12, 5,
        [](Board& b) {
            for (int cell : {18, 23, 33, 40}) b[cell - 1] = {FLOWER};
            // The piece on 38 moves to 39 and lines up 31, 39, 47 beside the flower on 40.
            setPiece(b, 38, 2), setPiece(b, 31, 2), setPiece(b, 47, 2), setPiece(b, 39, 1);
        },
        [](const Board& b) { return TutorialBoards::checkStage(12, b).empty(); });
    d.targets = kindTargets({{2, 20}}, {{FLOWER, 4}});
    d.intent = "flowers: a swap next to a flower shows the first hit; bloom all four";
    return d;
}

Design stage74() {
    Design d = curveStage(74);
    d.spawns = kindsSpawn(5);
    for (int k = 1; k <= 5; ++k) d.spawns.push_back({k + 6, 10, 0, std::nullopt});
    d.board = fixedBoard(
        74, 5,
        [](Board& b) {
            for (int cell : {36, 37, 38, 44, 45, 52, 53, 60, 61, 43, 46, 51, 54}) b[cell - 1] = {LAWN, 0};
            // The dirty piece on 29 moves onto the lawn at 37 and lines up 36, 37, 38.
            setPiece(b, 29, 9), setPiece(b, 36, 3), setPiece(b, 38, 3), setPiece(b, 37, 4);
        },
        [](const Board& b) { return TutorialBoards::checkStage(74, b).empty(); });
    d.moves = 30;
    d.stars = {100, 120, 140};
    d.mode = kClassic;
    d.targets = kindTargets({{3, 35}, {4, 30}, {5, 30}});
    d.intent = "lawn: a dirty piece swapped onto lawn comes clean; lawn adds worth to goal pieces";
    return d;
}

Design stage158() {
    Design d = curveStage(158);
    d.spawns = kindsSpawn(5);
    d.board = fixedBoard(
        158, 5,
        [](Board& b) {
            for (int cell : {5, 13, 21, 4, 12, 20, 44, 45, 52, 53}) b[cell - 1] = {DIRT, 0};
            // The clean piece on 6 moves onto the dirt at 5 and lines up 5, 13, 21.
            setPiece(b, 6, 2), setPiece(b, 13, 2), setPiece(b, 21, 2), setPiece(b, 5, 4);
        },
        [](const Board& b) { return TutorialBoards::checkStage(158, b).empty(); });
    d.mode = kClassic;
    d.moves = 32;
    d.stars = {100, 120, 140};
    // Pieces soiled on dirt count for no goal until cleaned: modest goals.
    d.targets = kindTargets({{2, 25}, {4, 20}, {1, 20}});
    d.intent = "dirt: a clean piece swapped onto dirt is soiled yet still matches";
    return d;
}

Design stage100() {
    Design d;
    d.id = 100;
    d.mode = kClassic;
    d.moves = 42;
    d.stars = {100, 130, 160};
    d.spawns = {{1, 80, 0, std::nullopt}, {2, 80, 0, std::nullopt}, {3, 100, 0, std::nullopt},
                {4, 100, 0, std::nullopt}, {5, 100, 0, std::nullopt}};
    d.writeZeroLimits = true;
    d.targets = {{FLOWER, 8}, {6, 40}, {3, 40}, {4, 40}};
    Board b = emptyBoard();
    for (int r : {1, 2, 7, 8})
        for (int c : {1, 8}) b[cellAt(r, c) - 1] = {MISSING};
    for (int r : {2, 7})
        for (int c : {4, 5}) b[cellAt(r, c) - 1] = {MISSING};
    for (int r = 3; r <= 6; ++r) {
        b[cellAt(r, 1) - 1] = {PAIL};
        b[cellAt(r, 8) - 1] = {PAIL};
        b[cellAt(r, 2) - 1] = {FLOWER};
        b[cellAt(r, 7) - 1] = {FLOWER};
    }
    for (int c = 2; c <= 7; ++c) b[cellAt(1, c) - 1] = {ENTRY, 0};
    d.board = b;
    d.intent = "hundredth stage: pails on both sides spill the blueberries the goal needs; flowers beside them";
    return d;
}

Design tutorialCurve(int id, const std::string& intent, const std::function<void(Design&, Rng&)>& adjust) {
    Design d = curveStage(id);
    Rng rng(static_cast<unsigned long long>(id) * 31337);
    d.board = emptyBoard();
    adjust(d, rng);
    addEntries(d.board);
    d.intent = intent;
    return d;
}

Design designFor(int id) {
    switch (id) {
        case 1: return stage1();
        case 2:
            return tutorialCurve(2, "shovel: tap the prop, then cell 36; one goal kind", [](Design& d, Rng&) {
                d.moves = 22, d.spawns = kindsSpawn(5), d.targets = kindTargets({{2, 20}});
                d.stars = {100, 110, 120};
            });
        case 3: return stage3();
        case 4:
            return tutorialCurve(4, "goal pieces +1: the prop raises every goal piece's worth", [](Design& d, Rng&) {
                d.board = shapedBoard(shapes()[1].second);
                d.moves = 22, d.spawns = kindsSpawn(5), d.targets = kindTargets({{1, 22}, {5, 22}});
                d.stars = {100, 110, 120};
            });
        case 5:
            return tutorialCurve(5, "magic wand: tap the prop, then cell 35 to clear one kind", [](Design& d, Rng&) {
                d.moves = 22, d.spawns = kindsSpawn(5), d.targets = kindTargets({{3, 25}, {4, 25}});
                d.stars = {100, 110, 120};
            });
        case 6:
            return tutorialCurve(6, "bomb: the board sets a bomb on 36; swap it with 37", [](Design& d, Rng&) {
                d.moves = 22, d.spawns = kindsSpawn(5), d.targets = kindTargets({{2, 25}, {6, 0}, {5, 25}});
                d.stars = {100, 110, 120};
            });
        case 10: return stage10();
        case 12: return stage12();
        case 27:
            return tutorialCurve(27, "eggs: three eggs crack, three cracked eggs hatch a chick; the evolve prop",
                                 [](Design& d, Rng& rng) {
                                     d.mode = kCollection, d.moves = 28;
                                     d.spawns = kindsSpawn(5);
                                     d.spawns.push_back({EGG, 30, 9, std::nullopt});
                                     const int broken = placeEggTriple(d.board, rng, 3, 5) +
                                                        placeEggTriple(d.board, rng, 6, 7);
                                     d.targets = kindTargets({{1, 25}}, {{CHICK, broken / 3}});
                                     d.stars = {100, 110, 120};
                                 });
        case 32:
            return tutorialCurve(32, "ice: matches free iced pieces", [](Design& d, Rng&) {
                for (int cell : {42, 43, 46, 47, 50, 51, 54, 55, 58, 59, 62, 63}) d.board[cell - 1] = {ICE, 0};
                d.moves = 26, d.spawns = kindsSpawn(5), d.targets = kindTargets({{3, 35}, {5, 35}});
                d.stars = {100, 115, 130};
            });
        case 58:
            return tutorialCurve(58, "pails: three hits spill water that turns pieces into blueberries",
                                 [](Design& d, Rng&) {
                                     for (int cell : {26, 31, 42, 47}) d.board[cell - 1] = {PAIL};
                                     // Blueberries come mostly from the pails: few drop in.
                                     d.moves = 30, d.spawns = kindsSpawn(6, {{6, 40}});
                                     d.targets = kindTargets({{6, 12}, {2, 25}});
                                     d.stars = {100, 120, 140};
                                 });
        case 71:
            return tutorialCurve(71, "dirty pieces: they match their clean kind; the clean prop washes them all",
                                 [](Design& d, Rng& rng) {
                                     placeMirrored(d.board, rng, 8, 3, 8, [&](CellCodes& c) { c = {7 + rng.below(5)}; });
                                     d.moves = 28, d.spawns = kindsSpawn(5);
                                     for (int k = 1; k <= 5; ++k) d.spawns.push_back({k + 6, 10, 0, std::nullopt});
                                     d.targets = kindTargets({{1, 30}, {4, 30}});
                                     d.stars = {100, 120, 140};
                                 });
        case 74: return stage74();
        case 100: return stage100();
        case 138:
            return tutorialCurve(138, "the thief: it takes radishes; a clear beside it stuns it", [](Design& d, Rng&) {
                d.thief = true, d.moves = 30, d.spawns = kindsSpawn(6);
                d.targets = kindTargets({{2, 25}, {5, 30}, {1, 30}});
                d.stars = {100, 120, 140};
            });
        case 158: return stage158();
        default: return curveStage(id);
    }
}

// A cell that no entry can reach (say, beside an entry under a pail) would
// stay empty once cleared; it gets an entry of its own.
void addEntriesToUnreachedCells(Board& b) {
    StageLevel level;
    level.boardState = b;
    for (std::vector<int> dead = unrefillableCells(level); !dead.empty(); dead = unrefillableCells(level))
        level.cell(dead.front()).insert(level.cell(dead.front()).begin(), ENTRY);
    b = level.boardState;
}

// Stages whose goals include flowers, chicks or dinosaurs are collection
// stages; the hundredth keeps its classic mode. Every stage but the two
// fixed ones takes its measured move tuning; each design line ends with the
// stage's role and its band.
Design finish(Design d) {
    addEntriesToUnreachedCells(d.board);
    if (d.id != 10 && d.id != 100) {
        // A step of tuning is a move more and a twentieth less fruit to gather.
        const int step = MoveTuning::delta(d.id);
        d.moves = std::clamp(d.moves + step, 15, 45);
        for (ItemTarget& t : d.targets)
            if (t.type >= 1 && t.type <= 6 && t.amount > 0) t.amount = round5(t.amount * std::max(0.3, 1.0 - 0.05 * step));
    }
    const auto band = DifficultyBands::strong(d.id);
    const char* role = DifficultyBands::isTutorial(d.id) ? "tutorial"
                       : DifficultyBands::isBoss(d.id)   ? "boss"
                       : DifficultyBands::isHard(d.id)   ? "hard"
                                                         : "regular";
    char tail[96];
    std::snprintf(tail, sizeof tail, " [%s; strong bot wins %.0f-%.0f %%]", role, 100 * band.low, 100 * band.high);
    d.intent += tail;
    if (d.mode == kBoss || d.id == 100) return d;
    const bool collects = std::any_of(d.targets.begin(), d.targets.end(),
                                      [](const ItemTarget& t) { return t.amount != 0 && t.type >= FLOWER; });
    d.mode = collects ? kCollection : kClassic;
    return d;
}

// ---- Output --------------------------------------------------------------

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string cellText(const CellCodes& c) {
    std::string out = "[";
    for (std::size_t i = 0; i < c.size(); ++i) out += (i ? "," : "") + std::to_string(c[i]);
    return out + "]";
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

void writeStage(std::ostream& out, const Design& d, bool last) {
    out << "    {\"id\": " << d.id << ", \"design\": " << quote(d.intent) << ",\n";
    out << "     \"level\": {\n";
    out << "      \"gameMode\": " << quote(d.mode) << ", \"numberOfTurns\": " << d.moves << ", \"starlevel\": ["
        << d.stars[0] << ", " << d.stars[1] << ", " << d.stars[2] << "],\n";
    out << "      \"itemTargets\": [";
    for (std::size_t i = 0; i < d.targets.size(); ++i)
        out << (i ? ", " : "") << "{\"type\": " << d.targets[i].type << ", \"amount\": " << d.targets[i].amount << "}";
    out << "],\n      \"spawnableItems\": [";
    for (std::size_t i = 0; i < d.spawns.size(); ++i) {
        out << (i ? ", " : "") << "{\"type\": " << d.spawns[i].type << ", \"weight\": " << d.spawns[i].weight;
        if (d.spawns[i].maxOnBoard || d.writeZeroLimits) out << ", \"maxOnBoard\": " << d.spawns[i].maxOnBoard;
        out << "}";
    }
    out << "],\n";
    if (d.mode == kBoss) {
        out << "      \"gameModeConfiguration\": {\"levelSoftCurrencyInfos\": [";
        for (std::size_t i = 0; i < d.tiers.size(); ++i)
            out << (i ? ", " : "") << "{\"id\": " << quote(d.tiers[i].id)
                << ", \"multiplier\": " << number(d.tiers[i].multiplier) << ", \"input\": " << d.tiers[i].input << "}";
        out << "]},\n";
    } else if (d.mode == kClassic) {
        out << "      \"gameModeConfiguration\": {\"outputs\": [75, 125, 250]},\n";
    } else {
        out << "      \"gameModeConfiguration\": {\"collectibleRewardIds\": []},\n";
    }
    out << "      \"stealType\": " << quote(d.thief ? "rabbit" : "none") << ",\n";
    out << "      \"boardState\": [\n";
    for (int r = 0; r < 8; ++r) {
        out << "        ";
        for (int c = 0; c < 8; ++c) {
            const int i = r * 8 + c;
            std::string cell = cellText(d.board[i]);
            if (i < 63) cell += ",";
            if (c < 7) cell.resize(std::max<std::size_t>(cell.size(), 10), ' ');
            out << cell;
        }
        out << "\n";
    }
    out << "      ]\n     }}" << (last ? "" : ",") << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // An option is never taken for the output file (--help would become one).
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "usage: levelgen <output.json>\n";
        return 2;
    }
    std::ostringstream out;
    out << "{\n  \"about\": \"Meadrun level table: 160 stages. Written by tools/levelgen; each record's design says what "
           "it is for. Cell lists run row by row from the top-left, eight to a line.\",\n";
    out << "  \"stages\": [\n";
    for (int id = 1; id <= kStageTotalCount; ++id) writeStage(out, finish(designFor(id)), id == kStageTotalCount);
    out << "  ]\n}\n";
    const std::string text = out.str();
    try {
        std::set<std::vector<bool>> masks;
        StageTable table = readStageTable(text);
        requireStageIds(table, kStageTotalCount);
        for (const auto& [id, stage] : table) {
            std::vector<bool> mask;
            for (const CellCodes& c : stage.level.boardState) mask.push_back(TutorialBoards::isMissing(c));
            masks.insert(mask);
            const std::vector<std::string> faults = TutorialBoards::checkStage(id, stage.level.boardState);
            if (!faults.empty()) throw std::runtime_error("stage " + std::to_string(id) + ": " + faults.front());
        }
        if (masks.size() < 40) throw std::runtime_error("only " + std::to_string(masks.size()) + " board shapes");
        std::cout << "levelgen: " << masks.size() << " board shapes\n";
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << text;
    if (!file) {
        std::cerr << "levelgen: cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << "levelgen: wrote " << kStageTotalCount << " stages to " << argv[1] << "\n";
    return 0;
}
