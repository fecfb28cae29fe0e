#pragma once
// Touches on the play screen as a player makes them: a cell's point on the
// screen, a drag, the tutorial's step done as it asks, the goals still open.

#include <optional>
#include <set>

#include "engine/geometry.h"
#include "engine/headless_app.h"

class TestStage;

// The screen point (design units, y up) at the centre of a board cell.
engine::Vec2 cellOnScreen(const TestStage& stage, int cell);
// Down, one frame, a move to `to`, one frame, up, one frame.
void dragOnScreen(engine::HeadlessApp& app, engine::Vec2 from, engine::Vec2 to);
// A tap at `from`, or a drag from it to `to`.
struct ScreenTouch {
    engine::Vec2 from, to{};
    bool drag = false;
};
// What the step of the stage's tutorial on screen asks for (its swap, its
// tap, or a tap on its cut-out); none when no tutorial stands.
std::optional<ScreenTouch> tutorialStepTouch(const TestStage& stage);
// Does that step; false when no tutorial stands.
bool followTutorialStep(engine::HeadlessApp& app, const TestStage& stage);
// A player's next touch toward the win: the tutorial's step while it stands,
// else the swap for the goals still open once the board takes input and no
// dialog stands; none meanwhile.
std::optional<ScreenTouch> touchTowardTheWin(const TestStage& stage);
// Makes the touch: a tap, or a drag as dragOnScreen makes it.
void touchOnScreen(engine::HeadlessApp& app, const ScreenTouch& touch);
// The goal kinds the stage still needs.
std::set<int> openGoals(const TestStage& stage);
// A won stage's end without its play: every goal gathered, `movesLeft`
// moves left, then the stage-end test (hero mode, a bonus game or the
// settlement, as the moves left and the stage call for).
void endStageWon(TestStage& stage, int movesLeft);
