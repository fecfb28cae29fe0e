#include <gtest/gtest.h>

#include "board/BoardFixture.h"

using namespace boardtest;

namespace {

std::string with(std::string g, std::vector<std::pair<int, char>> cells) {
    for (auto [i, c] : cells) g[static_cast<std::size_t>(i - 1)] = c;
    return g;
}

struct IdleRig : BoardRig {
    explicit IdleRig(const std::string& pieces, bool thief = false, const std::string& ground = "") {
        Stage stage = stageFromGrid(std::string(64, '.'));
        if (thief) stage.level.stealType = "rabbit";
        build(stage);
        setCells(cellsFromGrid(pieces, ground));
        view.calls.clear();
        board->rebuildOrangeIndexList();
        board->CheckChessBoxDied();
    }
};

// One move: apple 57 slides right into 58 (cells 57, 59, 60 line up), and a
// radish pair 10, 11 with a third radish at 20 below cell 12.
const std::string kOneMove = with(std::string(64, 'F'), {{57, '1'}, {58, '3'}, {59, '1'}, {60, '1'}});

}  // namespace

TEST(IdleHint, EverySixSecondsTheSameGroupShakes) {
    IdleRig rig(kOneMove);
    FruitChessBox& b = *rig.board;
    ASSERT_EQ(b.cb_PreTipsList, (std::vector<MoveGroup>{{57, 59, 60}}));
    rig.clock.advance(5.9);
    EXPECT_EQ(rig.view.count("hint:"), 0);
    rig.clock.advance(0.1);
    // Cell 57 starts 0.56 s after the tick, 60 after 0.59 s.
    rig.clock.advance(0.565);
    EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"hint:57:apple"}));
    rig.clock.advance(0.1);
    EXPECT_EQ(rig.view.count("hint:"), 3);
    EXPECT_EQ(rig.view.hintTags, (std::vector<int>{5200 + 57, 5200 + 57 + 59, 5200 + 57 + 59 + 60}));
    EXPECT_EQ(b.cb_PreTipsTag.size(), 3u);
    EXPECT_FALSE(b.cb_cgArray[59].item.cg_Sprite->isVisible());
    EXPECT_EQ(b.PreTipsRandom, 1);
    rig.clock.advance(6);
    EXPECT_EQ(rig.view.count("hint:57:apple"), 2);
}

TEST(IdleHint, NoHintWhileBusyAndASwapEndsIt) {
    IdleRig rig(kOneMove);
    FruitChessBox& b = *rig.board;
    b.setChessModeStatus("ChessStageEradicatePropertyMode");
    rig.clock.advance(7);
    b.setChessModeStatus("chessbox_normal");
    b.cb_turnOnceRound = false;
    rig.clock.advance(6);
    EXPECT_EQ(rig.view.count("hint:"), 0);

    b.cb_turnOnceRound = true;
    rig.clock.advance(5.565);  // the tick at 18 s, then 57's start at 18.56 s; 59 and 60 are still to come
    ASSERT_EQ(rig.view.count("hint:"), 1);
    ASSERT_TRUE(rig.press(59));
    rig.drag(59, -50, 0);  // a swap starts: the hint ends at once
    EXPECT_EQ(rig.view.count("cleanHints"), 1);
    ASSERT_EQ(rig.view.cleaned.size(), 1u);
    EXPECT_EQ(rig.view.cleaned[0].size(), 3u);
    EXPECT_TRUE(b.cb_PreTipsTag.empty());
    rig.clock.advance(1);
    EXPECT_EQ(rig.view.count("hint:"), 1);  // the later cells never start
    for (int i : {57, 60}) EXPECT_TRUE(b.cb_cgArray[i].item.cg_Sprite->isVisible()) << i;
}

TEST(IdleHint, OnlyHintablePiecesShake) {
    FruitChessBox board;
    struct Name { int code; const char* name; };
    for (Name n : {Name{1, "apple"}, Name{6, "blueberry"}, Name{8, "orangezang"}, Name{702, "chong"}, Name{703, "jian"},
                   Name{712, "chongg"}, Name{713, "jianshui"}, Name{714, "jiang"}, Name{704, ""}, Name{715, ""},
                   Name{999, ""}, Name{701, ""}, Name{710, ""}})
        EXPECT_EQ(FruitChessBox::hintTimelineName(n.code), n.name) << n.code;
    // A group holding a chick leaves it in place.
    IdleRig rig(kOneMove);
    rig.board->cb_PreTipsList = {{57, 58, 59}};
    rig.board->cb_cgArray[58].item.cg_value = 704;
    rig.board->PreTipsRandom = -1;
    rig.board->UpdateRandomPreTipsFruit();
    rig.clock.advance(1);
    EXPECT_EQ(rig.view.count("hint:58"), 0);
    EXPECT_TRUE(rig.board->cb_cgArray[58].item.cg_Sprite->isVisible());
    EXPECT_EQ(rig.view.count("hint:"), 2);
}

TEST(Thief, StealsAnOrangeThatIsNotSelected) {
    const std::string pieces = with(kOneMove, {{10, '2'}, {20, '2'}});
    struct Case { std::vector<int> oranges; int selected; int expected; };
    for (Case c : {Case{{10, 20}, 10, 20}, Case{{10}, 10, 0}, Case{{10, 20}, -1, -2}}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            IdleRig rig(pieces, true);
            rig.random = SeededRandom(seed);
            rig.board->cb_orangeIndexList = c.oranges;
            rig.board->cb_currentSelectitemIndex = c.selected;
            rig.clock.advance(5);
            if (c.expected == 0) {
                EXPECT_TRUE(rig.board->rabbitIsFlee);
                EXPECT_EQ(rig.view.count("pig"), 0);
                continue;
            }
            const int taken = rig.board->cb_pigIndex;
            if (c.expected > 0) EXPECT_EQ(taken, c.expected);
            else EXPECT_TRUE(taken == 10 || taken == 20);
            EXPECT_FALSE(rig.board->rabbitIsFlee);
            EXPECT_EQ(rig.value(taken), 999);
            EXPECT_EQ(rig.board->cb_cgArray[taken].item.cg_move_status, UNABLE_MOVE_STATUS);
            EXPECT_FALSE(rig.board->cb_cgArray[taken].item.cg_Sprite->isVisible());
            // While it is out, no second steal.
            rig.clock.advance(10);
            EXPECT_EQ(rig.view.count("pig"), 1);
        }
    }
}

TEST(Thief, TakesOnlyACellThatStillHoldsAFreeOrange) {
    // Listed cells that changed since the list was built: 10 is now an
    // apple, 11 iced, 12 cleared; 13 still a radish.
    const std::string pieces = with(kOneMove, {{10, '1'}, {11, '2'}, {12, '-'}, {13, '2'}});
    IdleRig rig(pieces, true, with(std::string(64, '.'), {{11, 'i'}}));
    rig.board->cb_orangeIndexList = {10, 11, 12, 13};
    rig.clock.advance(5);
    EXPECT_EQ(rig.board->cb_pigIndex, 13);
    IdleRig none(with(kOneMove, {{10, '1'}}), true);
    none.board->cb_orangeIndexList = {10};
    none.clock.advance(5);
    EXPECT_TRUE(none.board->rabbitIsFlee);
}

TEST(Thief, NoThiefWithoutTheStealTypeAndNeverWhileBusy) {
    IdleRig rig(with(kOneMove, {{10, '2'}}));
    rig.board->cb_orangeIndexList = {10};
    rig.clock.advance(30);
    EXPECT_TRUE(rig.board->rabbitIsFlee);

    IdleRig busy(with(kOneMove, {{10, '2'}}), true);
    busy.board->cb_orangeIndexList = {10};
    busy.board->cb_turnOnceRound = false;
    busy.clock.advance(5);
    busy.board->cb_turnOnceRound = true;
    busy.board->setChessModeStatus("chessbox_refresh");
    busy.clock.advance(5);
    EXPECT_TRUE(busy.board->rabbitIsFlee);
}

TEST(Thief, StunByAClearBesideIt) {
    struct Case { int thief; std::vector<int> cleared; bool stunned; };
    const std::vector<Case> cases = {
        {63, {64}, true}, {63, {62}, true}, {63, {55}, true}, {63, {54}, false}, {63, {56}, false},
        {8, {7}, true},   {8, {16}, true},  {8, {9}, false},  {8, {15}, false},  {17, {16}, false}, {17, {18, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thief);
        IdleRig rig(kOneMove, true);
        rig.board->rabbitStealStart(c.thief);
        rig.board->cb_removelistIndex = c.cleared;
        rig.board->hitStunPig();
        EXPECT_EQ(rig.board->cb_isCanFleeStunPig, !c.stunned);
        EXPECT_EQ(rig.view.count("pigyun"), c.stunned ? 1 : 0);
    }
    // Running away (cell 0): a pass can no longer stun it.
    IdleRig rig(kOneMove, true);
    rig.board->rabbitStealStart(63);
    rig.board->cb_pigIndex = 0;
    rig.board->cb_removelistIndex = {64, 62, 55, 1, 2};
    rig.board->hitStunPig();
    EXPECT_TRUE(rig.board->cb_isCanFleeStunPig);
}

TEST(Thief, AStealInsideTheHintedGroupResetsItAndTheBoardIsChecked) {
    // The only move uses the radish at 20; the thief takes it.
    const std::string pieces = with(std::string(64, 'F'), {{17, '2'}, {18, '2'}, {19, '3'}, {20, '2'}});
    IdleRig rig(pieces, true);
    FruitChessBox& b = *rig.board;
    ASSERT_EQ(b.cb_PreTipsList, (std::vector<MoveGroup>{{17, 18, 20}}));
    b.PreTipsRandom = 1;
    b.cb_orangeIndexList = {20};
    b.rabbitStealStart();
    EXPECT_EQ(b.cb_pigIndex, 20);
    EXPECT_EQ(b.PreTipsRandom, -1);
    // No move is left: the shuffle starts (nothing movable forms a move, so
    // one piece becomes the bomb) and input is open again.
    EXPECT_EQ(rig.view.count("refresh"), 1);
    rig.view.finishMoves();
    rig.clock.advance(1);
    EXPECT_TRUE(b.cb_isChessboxDied);
    EXPECT_FALSE(b.getLockScreen());
    EXPECT_EQ(b.cb_cgArray[20].item.cg_move_status, UNABLE_MOVE_STATUS);
}

TEST(BoardTimers, NothingFiresIntoABoardThatIsGone) {
    // Quit mid-move: a swap is running, hint starts are pending, the thief
    // timer and a pending dead-board check are armed.
    const std::string pieces = with(kOneMove, {{10, '2'}});
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        IdleRig rig(pieces, true);
        rig.clock.advance(6.3);  // the hint tick, some starts still pending
        ASSERT_TRUE(rig.press(59));
        rig.drag(59, -50, 0);
        ASSERT_EQ(rig.view.pendingMoves.size(), 2u);
        rig.board->CheckChessStatus();  // busy: kept pending
        ASSERT_GT(rig.clock.pending(), 2u);
        const auto hintsSoFar = rig.view.count("hint:");
        const auto stealsSoFar = rig.view.count("pig");
        if (way == 0) {
            rig.board->stopAllTimers();
            rig.board->stopAllTimers();
        } else if (way == 1) {
            rig.board->onLayerExit();
            rig.board->onLayerExit();
            EXPECT_EQ(std::count(rig.flow.calls.begin(), rig.flow.calls.end(), "exit"), 2);
        }
        rig.board.reset();  // the play screen goes, the board with it
        rig.clock.advance(30);
        rig.view.finishMoves();  // late animation ends reach nothing
        rig.view.finishCopies();
        EXPECT_EQ(rig.view.count("hint:"), hintsSoFar);
        EXPECT_EQ(rig.view.count("pig"), stealsSoFar);
        EXPECT_TRUE(std::none_of(rig.flow.calls.begin(), rig.flow.calls.end(),
                                 [](const std::string& c) { return c.rfind("hub:", 0) == 0; }));
    }
}

TEST(BoardTimers, GroupCancelsAndRuns) {
    FakeClock clock;
    int fired = 0;
    {
        BoardTimerGroup group(&clock);
        group.performWithDelay(1, [&] { ++fired; });
        const auto repeating = group.schedule(1, [&] { fired += 10; });
        clock.advance(2.5);
        EXPECT_EQ(fired, 21);
        group.unschedule(repeating);
        clock.advance(2);
        EXPECT_EQ(fired, 21);
        group.performWithDelay(1, [&] { ++fired; });
        group.cancelAll();
        group.cancelAll();
        clock.advance(2);
        EXPECT_EQ(fired, 21);
        EXPECT_EQ(group.pendingCount(), 0u);
        group.performWithDelay(1, [&] { ++fired; });
    }
    clock.advance(2);  // the group is gone
    EXPECT_EQ(fired, 21);
}

// What is pending follows what has run: a one-shot leaves the count when it
// fires, also when its call starts the next one, and a handle that has run
// cancels nothing that came after it.
TEST(BoardTimers, PendingCountFollowsTheCallsThatRan) {
    FakeClock clock;
    BoardTimerGroup group(&clock);
    std::vector<std::string> ran;
    const auto first = group.performWithDelay(1, [&] {
        ran.push_back("first");
        group.performWithDelay(1, [&] { ran.push_back("chained"); });
    });
    const auto repeating = group.schedule(1.5, [&] { ran.push_back("tick"); });
    group.performWithDelay(3, [&] { ran.push_back("late"); });
    EXPECT_EQ(group.pendingCount(), 3u);

    clock.advance(1.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_EQ(group.pendingCount(), 3u);  // the chained one took the first one's place

    group.unschedule(first);  // has run: the others stay
    EXPECT_EQ(group.pendingCount(), 3u);

    clock.advance(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "tick", "chained"}));
    EXPECT_EQ(group.pendingCount(), 2u);  // the repeating one and the late one

    group.unschedule(repeating);
    clock.advance(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "tick", "chained", "late"}));
    EXPECT_EQ(group.pendingCount(), 0u);
}
