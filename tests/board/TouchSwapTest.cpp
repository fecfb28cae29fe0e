/*
 * Drives a fruit board by touch and checks the swap from the first press to the last settled
 * piece. A press selects a cell, and a drag then changes the board model at once and records two
 * sprite moves. Nothing animates by itself: finishMoves ends the recorded moves, which lets the
 * board run its match check and start the swap back, and finishCopies does the same for ground
 * effects. The view, flow and stage fakes keep lists of what was asked of them, so the
 * expectations read both those lists and the board's own cells. The tests build their own rig for
 * each table row, because a swap leaves locks, selection and recorded moves behind.
 */
#include <gtest/gtest.h>

#include "board/BoardFixture.h"

using namespace boardtest;

namespace {

// Rows 1 2 3 4 1 2 3 4 / 3 4 1 2 3 4 1 2 ...: no line anywhere.
std::string pattern() {
    std::string g;
    // The shift by two on even rows keeps columns free of lines as well: row 2, column 1 gives (0
    // + 2) % 4 = 2, so '3', and column 1 reads 1 3 1 3 downwards. Tests can then plant a line or a
    // special piece and know that nothing else matches.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) g += static_cast<char>('1' + ((c - 1) + 2 * ((r - 1) % 2)) % 4);
    return g;
}

// Takes the grid by value, so the caller's base grid stays as it was. Cells count from 1 in
// reading order, hence the i - 1. There is no range check: the base must already be long enough,
// which is why ground grids start from 64 dots.
std::string with(std::string g, std::vector<std::pair<int, char>> cells) {
    for (auto [i, c] : cells) g[static_cast<std::size_t>(i - 1)] = c;
    return g;
}

// A ready board with chosen pieces, ground and goals. The goals have to be in the stage before
// build, while the pieces and ground are laid over the plain grid afterwards.
struct TouchRig : BoardRig {
    explicit TouchRig(const std::string& pieces = pattern(), const std::string& ground = "",
                      std::vector<ItemTarget> goals = {}) {
        Stage stage = stageFromGrid(std::string(64, '.'));
        stage.level.itemTargets = std::move(goals);
        build(stage);
        setCells(cellsFromGrid(pieces, ground));
        // Drops the view calls made while building, so that a later count such as "focus:" sees
        // only what the test itself caused.
        view.calls.clear();
    }
    // Stays true once a move has been recorded, even after the moves finish, so it tells whether a
    // swap ever began and not whether one is running.
    bool swapStarted() const { return !view.moves.empty(); }
};

}  // namespace

// Cells are 80 units wide, numbered row by row from the top left, while y grows upwards. Cell 10
// is row 2, column 2: x = 80 + 40 = 120 and y = 640 - 80 - 40 = 520.
TEST(BoardGeometry, CellCentresAndPoints) {
    TouchRig rig;
    const FruitChessBox& b = *rig.board;
    struct Centre { int index; float x, y; };
    for (Centre c : {Centre{1, 40, 600}, Centre{8, 600, 600}, Centre{57, 40, 40}, Centre{64, 600, 40}, Centre{10, 120, 520}})
        EXPECT_EQ(b.getXYWithIndex(c.index), engine::Point(c.x, c.y)) << c.index;
    struct Hit { double x, y; int index; bool onBoard; };
    // The edges are half open, in opposite senses: x = 0 and y = 640 are on the board, x = 640 and
    // y = 0 are not. An inner border follows the same rule, so (80, 560) belongs to column 2 and
    // row 2, cell 10.
    for (Hit h : {Hit{0, 640, 1, true}, Hit{639, 1, 64, true}, Hit{80, 560, 10, true}, Hit{640, 300, 0, false},
                  Hit{300, 0, 0, false}, Hit{-1, 300, 0, false}, Hit{300, 641, 0, false}}) {
        EXPECT_EQ(b.isPointOnBoard(h.x, h.y), h.onBoard) << h.x << "," << h.y;
        // Off-board rows carry index 0 only as a filler; the index is not asked for there.
        if (h.onBoard) {
            EXPECT_EQ(b.getIndexWithXY(h.x, h.y), h.index) << h.x << "," << h.y;
        }
    }
}

// The larger of the two distances picks the direction, and a tie goes to the vertical one, so (50,
// 50) from 28 gives 20 and not 29. However far the finger travels, the target is the direct
// neighbour: 230 down still means 36. The last four rows leave the board; 16 and 17 are
// consecutive numbers on different rows, so a plain plus or minus one would wrap round the edge.
TEST(TouchInput, DragPicksTheNeighbourInTheDominantDirection) {
    struct Case { int from; double dx, dy; int target; };  // target 0: nothing happens
    const std::vector<Case> cases = {
        {28, 0, 50, 20},  {28, 0, -50, 36}, {28, 50, 0, 29},   {28, -50, 0, 27},
        {28, 50, 50, 20}, {28, -50, -50, 36}, {28, 50, -50, 36}, {28, 200, 10, 29}, {28, 10, -230, 36},
        {28, 20, 20, 0},  // still inside the pressed cell
        {3, 0, 50, 0},    {60, 0, -50, 0},  {16, 50, 0, 0},    {17, -50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        TouchRig rig;
        ASSERT_TRUE(rig.press(c.from));
        rig.drag(c.from, c.dx, c.dy);
        if (c.target == 0) {
            EXPECT_FALSE(rig.swapStarted());
            EXPECT_FALSE(rig.board->getLockScreen());
            continue;
        }
        EXPECT_EQ(rig.board->destItemIndex, c.target);
        // Asserted, not merely expected, because the lines below index both moves.
        ASSERT_EQ(rig.view.moves.size(), 2u);
        EXPECT_TRUE(rig.board->getLockScreen());
        // While the swap runs the round is open and the props are switched off once; both are
        // turned back when the swap is refused, as SwapBackRestoresEverything shows.
        EXPECT_FALSE(rig.board->cb_turnOnceRound);
        EXPECT_EQ(rig.stage.props, (std::vector<bool>{false}));
        EXPECT_EQ(rig.stage.effects, (std::vector<std::string>{"ef_scroll"}));
        // The dragged piece now in the target cell pulses big and sits on top.
        EXPECT_EQ(rig.view.moves[1].first, c.target);
        EXPECT_EQ(rig.view.moves[1].second.pulse.peak, 1.2);
        EXPECT_EQ(rig.view.moves[0].second.pulse.peak, 0.6);
        EXPECT_EQ(rig.board->cb_layer.getChildByTag(c.target)->getLocalZOrder(), 100);
    }
}

// Follows each press as far as it gets. Being claimed and showing the focus frame are separate
// results: ice, a flower or a cleared piece gets the frame but no drag, while a lock, a missing
// cell or a tutorial's foreign cell gets neither. A refusal may also come later, at the drag, when
// the target cell or the mode forbids the swap.
TEST(TouchInput, RefusedPressesAndDrags) {
    FakeTeachStep tapStep;
    tapStep.cells = std::make_pair(28, 28);
    tapStep.move = false;
    FakeTeachStep moveStep;
    moveStep.cells = std::make_pair(28, 29);
    FakeTeachStep noCells;
    struct Case {
        const char* name;
        std::string pieces;
        std::string ground;
        std::string mode;
        FakeTeachStep* teach;
        bool locked;
        int press;
        bool claimed;
        bool focused;   // the focus frame was shown
        double dx, dy;  // a drag after the press (when claimed)
        bool swaps;
    };
    const std::string p = pattern();
    const std::string n = "chessbox_normal";
    const std::vector<Case> cases = {
        {"free piece", p, "", n, nullptr, false, 28, true, true, 30, 0, true},
        {"locked", p, "", n, nullptr, true, 28, false, false, 0, 0, false},
        {"missing cell", p, with(std::string(64, '.'), {{28, '#'}}), n, nullptr, false, 28, false, false, 0, 0, false},
        {"iced piece focused, not claimed", p, with(std::string(64, '.'), {{28, 'i'}}), n, nullptr, false, 28, false,
         true, 0, 0, false},
        {"flower", with(p, {{28, 'F'}}), "", n, nullptr, false, 28, false, true, 0, 0, false},
        {"thief's cell", with(p, {{28, 'T'}}), "", n, nullptr, false, 28, false, true, 0, 0, false},
        {"cleared piece", with(p, {{28, '-'}}), "", n, nullptr, false, 28, false, true, 0, 0, false},
        {"drag onto ice", p, with(std::string(64, '.'), {{29, 'i'}}), n, nullptr, false, 28, true, true, 30, 0, false},
        {"drag onto a flower", with(p, {{29, 'F'}}), "", n, nullptr, false, 28, true, true, 30, 0, false},
        {"drag onto a missing cell", p, with(std::string(64, '.'), {{29, '#'}}), n, nullptr, false, 28, true, true, 30,
         0, false},
        {"drag in a prop mode", p, "", "ChessStageCartPropertyMode", nullptr, false, 28, true, true, 30, 0, false},
        {"magic wand on ice", p, with(std::string(64, '.'), {{28, 'i'}}), "ChessStageMagicPropertyMode", nullptr,
         false, 28, false, false, 0, 0, false},
        {"magic wand on an egg", with(p, {{28, 'E'}}), "", "ChessStageMagicPropertyMode", nullptr, false, 28, false,
         false, 0, 0, false},
        {"shovel on the bomb", with(p, {{28, 'X'}}), "", "ChessStageEradicatePropertyMode", nullptr, false, 28, false,
         false, 0, 0, false},
        {"shovel on a piece", p, "", "ChessStageEradicatePropertyMode", nullptr, false, 28, true, true, 0, 0, false},
        {"tutorial: cell outside the step", p, "", n, &moveStep, false, 36, false, false, 0, 0, false},
        {"tutorial: step without cells", p, "", n, &noCells, false, 28, false, false, 0, 0, false},
        {"tutorial: tap step advances", p, "", n, &tapStep, false, 28, false, true, 0, 0, false},
        {"tutorial: drag to the step's other cell", p, "", n, &moveStep, false, 28, true, true, 30, 0, true},
        {"tutorial: drag towards a cell outside the step", p, "", n, &moveStep, false, 28, true, true, 0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchRig rig(c.pieces, c.ground);
        if (c.teach) rig.stage.tutorials[rig.board->stageId] = c.teach;
        // The steps are shared by several rows of the table, so the count is compared with its
        // value before this press.
        const int advancesBefore = c.teach ? c.teach->advances : 0;
        rig.board->setChessModeStatus(c.mode);
        rig.board->cb_lock = c.locked;
        EXPECT_EQ(rig.press(c.press), c.claimed);
        EXPECT_EQ(rig.view.count("focus:"), c.focused ? 1 : 0);
        if (c.teach == &tapStep) {
            EXPECT_EQ(tapStep.advances, advancesBefore + 1);
        }
        // Here dx and dy only choose the neighbour; their size is not used. A non-zero dy sends
        // the finger from 28 to the centre of 20, otherwise it goes to 29.
        if (c.claimed && (c.dx != 0 || c.dy != 0)) {
            // The finger ends in the neighbour's centre (right, or above).
            const int fingerCell = c.dy != 0 ? c.press - 8 : c.press + 1;
            auto f = rig.centre(fingerCell);
            rig.board->onTouchMoved(f.x, f.y);
        }
        EXPECT_EQ(rig.swapStarted(), c.swaps);
        // A refused drag must not leave the board locked, and a press on a locked board must not
        // unlock it.
        EXPECT_EQ(rig.board->getLockScreen(), c.locked || c.swaps);
    }
}

TEST(TouchInput, TutorialDragTargetMustBeAStepCell) {
    // The finger reaches step cell 37 diagonally; the drag's target is 36.
    TouchRig rig;
    FakeTeachStep step;
    step.cells = std::make_pair(28, 37);
    rig.stage.tutorials[rig.board->stageId] = &step;
    ASSERT_TRUE(rig.press(28));
    auto f = rig.centre(37);
    rig.board->onTouchMoved(f.x, f.y);
    // From 28 to 37 the finger moves 80 right and 80 down, and the tie goes to the vertical
    // direction, giving 36. The target is stored even though the tutorial then refuses the swap,
    // so a set destItemIndex does not mean that a swap started.
    EXPECT_EQ(rig.board->destItemIndex, 36);
    EXPECT_FALSE(rig.swapStarted());
    EXPECT_FALSE(rig.board->getLockScreen());
}

// Checks the swap in three stages: right after the drag, after the check finds no match, and after
// the pieces have gone back. A dirty piece's code is its clean code plus 6, so '1' soiled becomes
// 7 and 'b' is 8, a dirty 2.
TEST(TouchInput, SwapBackRestoresEverything) {
    // 20 clean on dirt next to 21 dirty on normal ground; 12 a lawn cell.
    const std::string pieces = with(pattern(), {{20, '1'}, {21, 'b'}});
    const std::string ground = with(std::string(64, '.'), {{21, 'd'}});
    TouchRig rig(pieces, ground);
    FruitChessBox& b = *rig.board;
    // Positions and sprites are noted before the swap, since the cells hold different ones as soon
    // as the drag is accepted.
    const engine::Point at20 = b.cb_cgArray[20].item.cg_position, at21 = b.cb_cgArray[21].item.cg_position;
    GoodsSprite* s20 = b.cb_cgArray[20].item.cg_Sprite.get();
    GoodsSprite* s21 = b.cb_cgArray[21].item.cg_Sprite.get();

    ASSERT_TRUE(rig.press(20));
    // The selected look is the piece's own frame plus 24.
    EXPECT_EQ(s20->frame(), 1 + 24);  // selected look
    rig.drag(20, 40, 0);
    // In the model at once: the apple sits on dirt and counts as dirty.
    EXPECT_EQ(rig.value(21), 7);
    // The code from before the soiling is kept beside the new one; after the refused swap the
    // piece reads 1 again.
    EXPECT_EQ(b.cb_cgArray[21].item.cg_prevalue, 1);
    EXPECT_EQ(rig.value(20), 8);  // the dirty radish on normal ground stays dirty
    EXPECT_EQ(b.cb_cgArray[21].item.cg_position, at21);
    // Tags name cells, not pieces: the two sprites trade tags with the swap, so a lookup by tag
    // finds whichever piece now stands in that cell.
    EXPECT_EQ(b.cb_layer.getChildByTag(21), s20);
    EXPECT_EQ(b.cb_layer.getChildByTag(20), s21);

    rig.view.finishMoves();  // swap ends, the check finds nothing, the pieces swap back
    EXPECT_EQ(rig.flow.calls.front(), "hub:20:normaltype");
    EXPECT_NE(std::find(rig.flow.calls.begin(), rig.flow.calls.end(), "check:first"), rig.flow.calls.end());
    // Two moves for the swap and two for the way back. The second finishMoves is needed to end the
    // return; until then the pieces are not home.
    EXPECT_EQ(rig.view.moves.size(), 4u);
    EXPECT_EQ(rig.view.moves[2].second.flag, "renormaltype");
    rig.view.finishMoves();

    EXPECT_EQ(rig.value(20), 1);
    EXPECT_EQ(rig.value(21), 8);
    EXPECT_EQ(b.cb_cgArray[20].item.cg_position, at20);
    EXPECT_EQ(b.cb_cgArray[21].item.cg_position, at21);
    EXPECT_EQ(b.cb_layer.getChildByTag(20), s20);
    EXPECT_EQ(b.cb_layer.getChildByTag(21), s21);
    EXPECT_EQ(s20->getPosition(), at20);
    EXPECT_EQ(s20->getLocalZOrder(), 0);
    EXPECT_EQ(s20->frame(), 1) << "the selected look stays after a refused swap";
    EXPECT_EQ(s21->frame(), 8);
    EXPECT_FALSE(b.getLockScreen());
    EXPECT_TRUE(b.cb_turnOnceRound);
    // Because the selection survives, the drag below needs no new press and adds two more moves,
    // making six.
    EXPECT_EQ(b.cb_currentSelectitemIndex, 20);  // the selection stays
    EXPECT_EQ(rig.stage.props, (std::vector<bool>{false, true}));
    // The same piece can be dragged again.
    rig.drag(20, 40, 0);
    EXPECT_EQ(rig.view.moves.size(), 6u);
}

// Moves one piece from cell 20 to 21 over different grounds and lets the swap stand. Only code 1
// is a goal here. Arriving on lawn adds 2 to a clean goal's count (1 to 3), leaving lawn for
// normal ground takes 2 but stops at 1 (5 to 3, 2 to 1), lawn to lawn changes nothing, and dirt
// resets 3 to 1. The badge is present exactly when the final count is above 1.
TEST(TouchInput, GroundEffectsAfterASwapThatMatched) {
    struct Case {
        const char* name;
        char piece;        // moved from cell 20 to 21
        char fromGround, toGround;
        int count;         // before the swap
        int valueAtOnce;   // cell 21's code right after the swap
        double wait;
        const char* copy;  // the copy's timeline, "" for none
        int valueAfter, countAfter;
        bool badge;
    };
    const std::vector<Case> cases = {
        {"clean onto dirt soils", '1', '.', 'd', 3, 7, 0.23, "dirty", 7, 1, false},
        {"dirty goal onto lawn cleans and gains", 'a', 'd', 'l', 1, 1, 0.2, "clear", 1, 3, true},
        {"clean goal onto lawn gains at once", '1', '.', 'l', 1, 1, 0, "", 1, 3, true},
        {"clean piece that is no goal gains nothing", '2', '.', 'l', 1, 2, 0, "", 2, 1, false},
        {"from lawn onto normal loses two", '1', 'l', '.', 5, 1, 0, "", 1, 3, true},
        {"from lawn onto normal, never below one", '1', 'l', '.', 2, 1, 0, "", 1, 1, false},
        {"lawn to lawn gains nothing more", '1', 'l', 'l', 3, 1, 0, "", 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pieces = with(pattern(), {{20, c.piece}, {21, '3'}});
        const std::string ground = with(std::string(64, '.'), {{20, c.fromGround}, {21, c.toGround}});
        TouchRig rig(pieces, ground, {{1, 10}});
        FruitChessBox& b = *rig.board;
        // Makes the check report a match, so the pieces stay where they were dragged and do not
        // swap back before the ground effect is tested.
        rig.flow.matchOnCheck = true;
        // This names the item slot of cell 20, not the piece itself, so it is used only before the
        // drag. Afterwards the moved piece is read from cell 21.
        CustomGoodsSprite& moving = b.cb_cgArray[20].item;
        moving.setGoodsCount(c.count);
        // The badge is added by hand to match the starting count, so that rows falling to 1 can
        // show it being removed.
        if (c.count > 1) moving.cg_Sprite->addChild(kCountBadgeTag);
        ASSERT_TRUE(rig.press(20));
        rig.drag(20, 40, 0);
        EXPECT_EQ(rig.value(21), c.valueAtOnce);
        rig.view.finishMoves();
        // Returns how long the caller has to wait for the ground effect: 0.23 for soiling, 0.2 for
        // cleaning, and 0 when no copy is played.
        const double wait = b.exchangeFruitFinishAnim(21, false);
        EXPECT_DOUBLE_EQ(wait, c.wait);
        if (*c.copy) {
            ASSERT_EQ(rig.view.copyTimelines.size(), 1u);
            EXPECT_EQ(rig.view.copyTimelines[0], c.copy);
            EXPECT_TRUE(rig.view.copyChanges[0].islandchange);
            // While the copy plays its timeline the real sprite is hidden; finishCopies brings it
            // back, and the visibility check further down relies on that.
            EXPECT_FALSE(b.cb_cgArray[21].item.cg_Sprite->isVisible());
            rig.view.finishCopies();
        } else {
            EXPECT_TRUE(rig.view.copyTimelines.empty());
        }
        const CustomGoodsSprite& piece = b.cb_cgArray[21].item;
        EXPECT_EQ(piece.cg_value, c.valueAfter);
        EXPECT_EQ(piece.cg_Sprite->frame(), *c.copy ? c.valueAfter : piece.cg_Sprite->frame());
        EXPECT_EQ(piece.cg_count, c.countAfter);
        EXPECT_EQ(piece.cg_Sprite->hasChild(kCountBadgeTag), c.badge);
        EXPECT_TRUE(piece.cg_Sprite->isVisible());
        // The piece remembers the ground it now stands on, so it no longer carries the type of the
        // cell it left.
        EXPECT_EQ(piece.pre_landtype, b.cb_cgArray[21].ground());
    }
}

// The piece from 28 trades places with the bomb in 29, so the blast is reported for 28, where the
// bomb ends up. Both cells belong to the tutorial step, so the swap is allowed and moves the
// tutorial on once.
TEST(TouchInput, SwapWithTheBombBlastsIt) {
    TouchRig rig(with(pattern(), {{29, 'X'}}));
    FakeTeachStep step;
    step.cells = std::make_pair(28, 29);
    rig.stage.tutorials[rig.board->stageId] = &step;
    ASSERT_TRUE(rig.press(28));
    rig.drag(28, 40, 0);
    rig.view.finishMoves();
    EXPECT_EQ(rig.flow.calls.back(), "boom:28");  // the bomb now stands in the selected cell
    EXPECT_EQ(rig.stage.registryAdvances, 1);
    // The frame equals the plain code again, so the selected look is gone from the dragged piece.
    EXPECT_EQ(rig.board->cb_cgArray[29].item.cg_Sprite->frame(), rig.value(29));
}

// Whether a swap would act, as the tutorial asks before holding a swap step:
// the same answer the swap itself gives.
TEST(TouchInput, SwapWouldActAsTheSwapDoes) {
    const struct {
        const char* what;
        std::string pieces, ground;
        int a, b;
        bool acts;
    } cases[] = {
        {"lines up three", with(pattern(), {{2, '1'}}), "", 3, 11, true},
        {"matches nothing", pattern(), "", 1, 2, false},
        {"a frozen piece does not move", with(pattern(), {{2, '1'}}),
         with(std::string(64, '.'), {{11, 'i'}}), 3, 11, false},
        {"the bomb with pieces around", with(pattern(), {{29, 'X'}}), "", 28, 29, true},
        {"the bomb with nothing to blast", with(pattern(), {{1, 'X'}, {2, 'a'}, {3, 'b'}, {9, 'c'}, {10, 'd'}, {11, 'a'}}),
         "", 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TouchRig rig(c.pieces, c.ground);
        // Asked in both orders, since the answer must not depend on which of the two cells is
        // dragged.
        EXPECT_EQ(rig.board->swapWouldAct(c.a, c.b), c.acts);
        EXPECT_EQ(rig.board->swapWouldAct(c.b, c.a), c.acts);
    }
}

// The finger that pressed first owns the board: another finger's press is refused and its moves
// are ignored, so the selection stays on 28. In the bonus game taps go to moles and bubbles even
// though the board is locked.
TEST(TouchInput, SecondFingerAndBonusTaps) {
    TouchRig rig;
    FruitChessBox& b = *rig.board;
    auto p = rig.centre(28);
    ASSERT_TRUE(b.touchBegan(1, p.x, p.y));
    auto q = rig.centre(40);
    EXPECT_FALSE(b.touchBegan(2, q.x, q.y));
    EXPECT_EQ(b.cb_currentSelectitemIndex, 28);
    b.touchMoved(2, q.x, q.y);
    EXPECT_TRUE(rig.view.moves.empty());
    b.touchMoved(1, p.x + 40, p.y);
    EXPECT_EQ(rig.view.moves.size(), 2u);
    b.touchEnded(1);

    // Bonus game: taps reach only a mole standing on the tapped cell.
    struct Mole : BoardMole {
        int clicks = 0;
        void clickPig() override { ++clicks; }
    };
    auto mole = std::make_shared<Mole>();
    TouchRig bonus;
    bonus.board->cb_cgArray[10].cg_pig = mole;
    bonus.board->cb_lock = true;
    bonus.board->touchPigAct = true;
    EXPECT_FALSE(bonus.press(11));
    EXPECT_EQ(mole->clicks, 0);
    EXPECT_FALSE(bonus.press(10));
    EXPECT_EQ(mole->clicks, 1);
    EXPECT_EQ(bonus.board->cb_currentSelectitemIndex, -1);  // never the board

    struct Bubble : BoardBubble {
        bool live = true;
        int clicks = 0;
        engine::Rect rect;
        bool state() const override { return live; }
        int type() const override { return 2; }
        engine::Rect box() const override { return rect; }
        void clickPig() override { ++clicks; }
    };
    auto under = std::make_shared<Bubble>(), over = std::make_shared<Bubble>();
    under->rect = over->rect = engine::Rect(0, 0, 200, 200);
    // The bubble list has to be created before anything can be pushed into it.
    bonus.board->paopaoAry.emplace();
    bonus.board->paopaoAry->push_back(under);
    bonus.board->paopaoAry->push_back(over);
    // Both boxes cover (100, 100), and the bubble added last takes the tap alone. Once its state
    // is false the tap falls through to the one below. The point lies in cell 50, away from the
    // mole in cell 10, whose count therefore stays at 1.
    bonus.board->onTouchBegan(100, 100);
    EXPECT_EQ(over->clicks, 1);
    EXPECT_EQ(under->clicks, 0);
    over->live = false;
    bonus.board->onTouchBegan(100, 100);
    EXPECT_EQ(under->clicks, 1);
    EXPECT_EQ(mole->clicks, 1);
    // Bubble boxes are in screen space when the screen point is given.
    auto far = std::make_shared<Bubble>();
    far->rect = engine::Rect(1000, 1000, 50, 50);
    bonus.board->paopaoAry->push_back(far);
    // The board point still lies inside the lower bubble's box, yet only the far one is clicked:
    // the screen point replaces the board point in the hit test.
    bonus.board->onTouchBegan(100, 100, engine::Point(1010, 1010));
    EXPECT_EQ(far->clicks, 1);
    EXPECT_EQ(under->clicks, 1);
}

// A swap step of 80 units takes 0.24, whereas drops run at a constant speed of 8000 units per
// second: 160 / 8000 = 0.02, and the diagonal of 80 by 80 takes about 113.14 / 8000 = 0.01414,
// which is sqrt(2) * 0.01.
TEST(MoveAction, TimesOfSwapAndDrop) {
    TouchRig rig;
    FruitChessBox& b = *rig.board;
    CustomGoodsSprite& piece = b.cb_cgArray[1].item;  // at (40, 600)
    piece.addMovePath(engine::Point(120, 600));
    GoodsMoveAction swap = b.runGoodsMoveAction(1, "normaltype", Constants::FocusTypeSelect);
    ASSERT_EQ(swap.moves.size(), 1u);
    EXPECT_DOUBLE_EQ(swap.moves[0].duration, 0.24);
    EXPECT_EQ(swap.moves[0].ease, GoodsMoveSegment::Ease::InOut);
    // The model position jumps to the end of the path when the action is built, without waiting
    // for the sprite, and the path is used up.
    EXPECT_EQ(piece.cg_position, engine::Point(120, 600));
    EXPECT_TRUE(piece.cg_movePath.empty());

    // The first drop segment is measured from the sprite, not from the model position, which is
    // already (120, 600). From (40, 600) down to (40, 440) is 160 units, hence 0.02.
    b.cb_layer.getChildByTag(1)->setPosition(engine::Point(40, 600));
    piece.addMovePath(MovePathPoint{40, 440, false});
    piece.addMovePath(MovePathPoint{120, 360, true});
    piece.addMovePath(MovePathPoint{120, 200, false});
    GoodsMoveAction drop = b.runGoodsMoveAction(1, "droptype", Constants::FocusTypeDrop);
    ASSERT_EQ(drop.moves.size(), 3u);
    EXPECT_NEAR(drop.moves[0].duration, 0.02, 1e-9);
    EXPECT_EQ(drop.moves[0].ease, GoodsMoveSegment::Ease::Out);
    EXPECT_NEAR(drop.moves[1].duration, std::sqrt(2.0) * 0.01, 1e-6);
    EXPECT_EQ(drop.moves[1].ease, GoodsMoveSegment::Ease::None);
    EXPECT_NEAR(drop.moves[2].duration, 0.02, 1e-9);
    EXPECT_FALSE(drop.hasPulse);
    // Building the first drop consumed the path, so asking again without new points gives no
    // moves.
    EXPECT_TRUE(b.runGoodsMoveAction(1, "droptype", Constants::FocusTypeDrop).moves.empty());
}
