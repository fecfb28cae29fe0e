// The effect time line: node order, the hand-over, and the faults a stale or
// finished line must not cause.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/HeadlessFlow.h"
#include "view/AnimationManager.h"

namespace {

// Writes the hand-over into the same list the test effects write to, so one vector shows how the
// two interleave. The list is held by reference and must outlive the owner. The clock is declared
// before the group that points at it, so the group is destroyed first.
struct RecordingOwner : TimeLineOwner {
    explicit RecordingOwner(std::vector<std::string>& log) : log(log) { group.setClock(&clock); }
    void GainFruitAnimation() override { log.push_back("handover"); }
    BoardTimerGroup& timeLineTimers() override { return group; }
    std::vector<std::string>& log;
    VirtualFlowClock clock;
    BoardTimerGroup group;
};

// Declaration order matters here: the owner binds a reference to the log, and the manager is given
// a pointer to the owner, so the manager is destroyed first and the log last.
class TimeLineTest : public ::testing::Test {
protected:
    void SetUp() override { am.init(&owner); }
    // Builds an entry whose effect appends its name and ignores the count it is given. With no
    // delay the name shows up during playTimeLine itself.
    TimeEntry mark(const std::string& name, std::optional<double> delay = {}) {
        return AnimationManager::getTimeNode([this, name](std::optional<int>) { log.push_back(name); }, delay);
    }
    std::vector<std::string> log;
    RecordingOwner owner{log};
    AnimationManager am;
};

}  // namespace

// An advancing node moves the line on before it runs its effect, so two of them nest: the badge
// node steps to the label node, which hands over, then "label" is logged, and "badge" comes last.
TEST_F(TimeLineTest, AdvancingNodesHandOverBeforeTheirOwnEffectsStart) {
    am.initTimeLine();
    auto badges = am.addTimeNodeToTimeLine();
    am.addActionToTimeNode(mark("badge"), badges);
    auto label = am.addTimeNodeToTimeLine();
    am.addActionToTimeNode(mark("label"), label);
    am.playTimeLine();
    EXPECT_EQ(log, (std::vector<std::string>{"handover", "label", "badge"}));
    EXPECT_TRUE(am.finished());
}

// "burst" comes before "first" because the first node advances into the waiting one before its own
// effect runs. "third" stays out of the log until the stored advancer is called.
TEST_F(TimeLineTest, WaitingNodeHoldsTheLineUntilItsEffectAdvances) {
    am.initTimeLine();
    am.addActionToTimeNode(mark("first"), am.addTimeNodeToTimeLine());
    auto waiting = am.addTimeNodeToTimeLineWithNoCallBack();
    std::function<void()> advance;
    am.addActionToTimeNode(AnimationManager::getTimeNode([&](std::optional<int>) {
                               log.push_back("burst");
                               // The advancer is taken while its own node is the current one,
                               // which ties it to that step of the line.
                               advance = am.advancer();
                           }),
                           waiting);
    am.addActionToTimeNode(mark("third"), am.addTimeNodeToTimeLine());
    am.playTimeLine();
    EXPECT_EQ(log, (std::vector<std::string>{"burst", "first"}));
    advance();
    EXPECT_EQ(log, (std::vector<std::string>{"burst", "first", "handover", "third"}));
    advance();  // the same effect reporting twice changes nothing
    EXPECT_EQ(log.size(), 4u);
}

// The passes give one hand-over each: the first without a line, the second with "old" following
// it, the third after the line is used up. A second "old" would mean the finished line had been
// replayed.
TEST_F(TimeLineTest, PassesWithoutALineHandOverAtOnce) {
    // The first bomb pass of a run: no line yet.
    am.playTimeLine();
    // A prop pass after a finished line: nothing of the old line starts again.
    am.initTimeLine();
    am.addActionToTimeNode(mark("old"), am.addTimeNodeToTimeLine());
    am.playTimeLine();
    am.playTimeLine();
    EXPECT_EQ(log, (std::vector<std::string>{"handover", "handover", "old", "handover"}));
}

// The second init happens while the line still waits on its first node. The late advancer must
// then reach neither stage: "never" stays unlogged and the new owner sees just the hand-over of
// its own pass.
TEST_F(TimeLineTest, NewStageDiscardsALineLeftMidway) {
    am.initTimeLine();
    auto waiting = am.addTimeNodeToTimeLineWithNoCallBack();
    am.addActionToTimeNode(mark("stuck"), waiting);
    am.addActionToTimeNode(mark("never"), am.addTimeNodeToTimeLine());
    am.playTimeLine();
    auto stale = am.advancer();
    std::vector<std::string> nextLog;
    RecordingOwner nextStage{nextLog};
    am.init(&nextStage);
    am.playTimeLine();  // the next stage's bomb pass
    stale();            // an effect of the old stage reporting late
    EXPECT_EQ(log, (std::vector<std::string>{"stuck"}));
    EXPECT_EQ(nextLog, (std::vector<std::string>{"handover"}));
}

// A line that was started but has no nodes gives no hand-over, unlike a pass with no line at all.
// The two extra callBacFunc calls come after the last node and must not add a second hand-over.
TEST_F(TimeLineTest, EmptyLineDoesNothingAndLateAdvancesAreIgnored) {
    am.initTimeLine();
    am.playTimeLine();
    EXPECT_TRUE(log.empty());
    am.addActionToTimeNode(mark("only"), am.addTimeNodeToTimeLine());
    am.playTimeLine();
    am.callBacFunc();
    am.callBacFunc();
    EXPECT_EQ(log, (std::vector<std::string>{"handover", "only"}));
}

// The entry without a delay runs at once and receives its count of 4. At 0.2 s the 0.1 s entry has
// fired and the 0.3 s one is pending, so cancelling the group must keep "late" out although the
// clock then passes 0.3 s.
TEST_F(TimeLineTest, DelayedEntriesRunOnTheStageTimers) {
    am.initTimeLine();
    auto node = am.addTimeNodeToTimeLineWithNoCallBack();
    am.addActionToTimeNode(mark("late", 0.3), node);
    am.addActionToTimeNode(mark("soon", 0.1), node);
    am.addActionToTimeNode(AnimationManager::getTimeNode([&](std::optional<int> c) { log.push_back("count " + std::to_string(c.value_or(-1))); }, {}, 4), node);
    am.playTimeLine();
    EXPECT_EQ(log, (std::vector<std::string>{"count 4"}));
    owner.clock.advance(0.2);
    EXPECT_EQ(log.back(), "soon");
    owner.group.cancelAll();  // the stage is torn down
    owner.clock.advance(1);
    EXPECT_EQ(log.size(), 2u);
}

// The node has no effect, so the log can change only through the hand-over, which must wait for
// the clock to move by one frame.
TEST_F(TimeLineTest, AdvanceNextFrameWaitsOneTick) {
    am.initTimeLine();
    am.addTimeNodeToTimeLineWithNoCallBack();
    am.playTimeLine();
    am.advanceNextFrame();
    EXPECT_TRUE(log.empty());
    owner.clock.advance(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"handover"}));
}
