#pragma once
// Small rules of the turn flow that need no board: count bonuses, headings, push codes and the bonus-game rewards.

#include <optional>
#include <string>

namespace flow_rules {

// Highest count a match bonus may give a piece.
inline constexpr int kMaxPieceCount = 10;

// A match bonus of n on a piece: never lowers a count already above the cap
// (a lawn piece may carry more than 10), never raises one past it.
int addBonus(int count, int n);

// Clockwise angle in degrees from straight up to the direction (sx,sy)->(dx,dy),
// in [-90, 270).
double heading(double sx, double sy, double dx, double dy);

// Push place code after a stage: a win with 0 stars sends none.
std::optional<int> winPushCode(int stageId, int stars);
int lossPushCode(int stageId);

// Coins won by tapping a coin bubble or mole, from a draw of 1..10.
int coinsForDraw(int draw1to10);
// Whether a draw of 1..100 makes a gem bubble or mole.
inline bool isGemDraw(int draw1to100) { return draw1to100 < 5; }
// Whether a draw of 1..100 releases three bubbles in one tick.
inline bool isTripleBubbleDraw(int draw1to100) { return draw1to100 < 40; }
// Whether a draw of 1..100 picks the mole game over the bubble game.
inline bool isMoleGameDraw(int draw1to100) { return draw1to100 < 40; }

// Boss stages count the moves left toward the proportion; the level's move
// budget of 0 adds nothing instead of dividing by zero.
int bossProportion(int proportion, int movesLeft, int numberOfTurns);

}  // namespace flow_rules
