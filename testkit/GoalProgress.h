#pragma once
// How far a stage's goals have come, reckoned as a player does: the units
// gathered and the steps already taken toward the next ones (a flower's
// bloom steps, an egg's cracks, a pail's fill), and what one clear would do
// for them. The level bot's players judge swaps and positions by it.
//
// The common measure is the goal piece: a step that takes a move of its own
// (a flower hit, a pail's fill, eggs cracked) is worth the three pieces a
// move's match would have gathered instead. A hatch on offer is worth the
// whole animal: cracked eggs are loose pieces that any cascade may scatter,
// and lining them up again costs moves that a greedy eye cannot see. A dirty
// group soils its clean pieces, which then count for no goal.

#include <map>
#include <vector>

#include "board/FriuteEliminate.h"
#include "board/FruitChessBox.h"
#include "data/Stage.h"

// The kinds of goal a stage sets, for the per-kind comparison of players.
enum class GoalKind { Pieces, Flowers, Eggs, Pails, Dirty, Boss };
inline constexpr GoalKind kGoalKinds[] = {GoalKind::Pieces, GoalKind::Flowers, GoalKind::Eggs,
                                          GoalKind::Pails,  GoalKind::Dirty,   GoalKind::Boss};

const char* goalKindName(GoalKind kind);

// Pieces: a stage of fruit goals only, no boss. Flowers, Eggs: their goals.
// Pails: pails on the board and blueberries to gather. Dirty: dirty pieces in
// the board or the drops, or dirt. Boss: the boss mode.
std::vector<GoalKind> goalKindsOf(const Stage& stage);

namespace goal_worth {
inline constexpr double kStep = 3;            // pieces a step is worth: a flower hit, a pail filled, eggs cracked
inline constexpr double kFlowerSteps = 3;     // hits from bud to gathered
inline constexpr double kChickSteps = 4;      // three cracks and the hatch
inline constexpr double kDinosaurSteps = 13;  // nine cracks, three more and the hatch
}  // namespace goal_worth

// What the first clear of a swap does, read off the board before it plays.
struct ClearOutcome {
    std::map<int, int> pieces;  // goal units by fruit kind; iced and soiled pieces yield none
    int flowerHits = 0;         // flowers still to gather, each hit once
    struct EggSteps {
        int steps = 0;    // egg groups of a goal's line that advance
        int hatches = 0;  // of those, groups of broken eggs that hatch
    } chicks, dinosaurs;
    int pailHits = 0;
    int dirtyCleared = 0;       // dirty pieces taken off the board
    int soiledGoalPieces = 0;   // clean goal pieces a dirty group takes for nothing
    int cells = 0;              // cells cleared
};

// `from` and `to` are the swap's cells (the kept egg of a group is the moved one).
ClearOutcome clearOutcome(const FruitChessBox& board, const MatchCheckResult& clear, int from, int to);

// The goal work still to do, in pieces: each goal's missing units at their
// worth, less the steps already taken on the board toward them. A boss
// stage's goals are one pool, its health.
double workLeft(const FruitChessBox& board);

// The work a clear does for each kind of goal, in pieces, none beyond what
// a goal still needs.
struct ClearWorth {
    double pieces = 0;  // goal pieces gathered (on a boss stage, its damage)
    double flowers = 0, eggs = 0, pails = 0;
    double total() const { return pieces + flowers + eggs + pails; }
};
ClearWorth clearWorth(const FruitChessBox& board, const ClearOutcome& clear);

// Goal units gathered of `type`.
int gathered(const FruitChessBox& board, int type);
// The goal units still missing, each goal counted up to its amount (a
// boss's goals as one pool).
int unitsMissing(const FruitChessBox& board);
