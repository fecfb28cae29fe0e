// The effect time line of a pass: its steps per group kind, the count
// label, the dirty look, the egg merge, and the badges it redraws.

#include <gtest/gtest.h>

#include "FlowRig.h"
#include "GridText.h"

namespace {

using Kind = EffectEntry::Kind;

// Sets up a board, lets the test adjust its pieces, then plays one check. The bonus is stored
// before run(), since the check builds the labels from it.
struct Pass {
    explicit Pass(const std::map<int, std::string>& cells, int bonus = 0) : rig(gridWith(cells)) {
        rig.stage.bonusCount = bonus;
    }
    const EffectTimeLine& run() {
        rig.flow->DropCallbackFunction(false);
        // Throws if the pass played no time line. The reference points into the rig, so the Pass
        // has to outlive it.
        return rig.view.timeLines.at(0);
    }
    FlowRig rig;
};

// The pointers lead into the time line passed in, so that must not be a temporary.
std::vector<const EffectEntry*> entriesOf(const EffectTimeLine& t, Kind kind) {
    std::vector<const EffectEntry*> out;
    for (const auto& s : t.steps)
        for (const auto& e : s.entries)
            if (e.kind == kind) out.push_back(&e);
    return out;
}

// One letter per step, in order: W for a step that waits, A for one that advances by itself. "AWA"
// has its only wait in the middle.
std::string shape(const EffectTimeLine& t) {
    std::string out;
    for (const auto& s : t.steps) out += s.waiting ? 'W' : 'A';
    return out;
}

TEST(TimeLine, PlainThreeHasOneEmptyAdvancingStep) {
    Pass p({{1, "1"}, {2, "1"}, {3, "1"}});
    const auto& t = p.run();
    EXPECT_EQ(shape(t), "A");
    EXPECT_TRUE(t.steps[0].entries.empty());
}

TEST(TimeLine, CountLabelShowsTheSumPlusTheBonusLevel) {
    // 1 + 2 + 3 with bonus 2 shows 8. Three plain counts of 1 get no label at all, even with a
    // bonus.
    struct Case {
        int c1, c2, c3, bonus;
        std::optional<int> label;
    } cases[] = {{1, 2, 3, 2, 8}, {1, 2, 3, 0, 6}, {1, 1, 1, 2, std::nullopt}};
    for (auto c : cases) {
        Pass p({{1, "1"}, {2, "1"}, {3, "1"}}, c.bonus);
        p.rig.piece(1).cg_count = c.c1;
        p.rig.piece(2).cg_count = c.c2;
        p.rig.piece(3).cg_count = c.c3;
        const auto labels = entriesOf(p.run(), Kind::CountLabel);
        if (!c.label) {
            EXPECT_TRUE(labels.empty());
            continue;
        }
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->value, *c.label);
        EXPECT_DOUBLE_EQ(labels[0]->x, 120);  // midway between cells 1 and 3
        EXPECT_DOUBLE_EQ(labels[0]->y, 600);
    }
}

TEST(TimeLine, DirtyThreeShowsZeroAndPlaysTheDirtyLookAtOnce) {
    Pass p({{1, "1"}, {2, "7"}, {3, "1"}});
    const auto labels = entriesOf(p.run(), Kind::CountLabel);
    ASSERT_EQ(labels.size(), 1u);
    // One dirty piece makes the whole match worth 0, whatever the counts are.
    EXPECT_EQ(labels[0]->value, 0);
    EXPECT_EQ(p.rig.view.count("dirty 1"), 1);
    EXPECT_EQ(p.rig.view.count("dirty 3"), 1);
    // The piece in 2 was dirty from the start, so only its two clean neighbours play the change.
    EXPECT_EQ(p.rig.view.count("dirty 2"), 0);
}

TEST(TimeLine, IcedDirtyPieceIsShownAgainWhenItsCopyEnds) {
    Pass p({{1, "1"}, {2, "7"}, {3, "i1"}});
    p.run();
    // Hidden while its copy plays the dirty look; showing both would draw the piece twice.
    EXPECT_FALSE(p.rig.piece(3).cg_Sprite->isVisible());
    p.rig.clock.advance(0.6);
    // The ice took the clear, so the piece stays in 3, now dirty.
    EXPECT_EQ(p.rig.value(3), 7);
    EXPECT_TRUE(p.rig.piece(3).cg_Sprite->isVisible());
}

TEST(TimeLine, FreedIcedDirtyPieceThatFellIsShownWhereItStandsNow) {
    // The three in row 2 opens a hole under the freed piece at 3 in the same pass.
    Pass p({{1, "1"}, {2, "7"}, {3, "i1"}, {10, "2"}, {11, "2"}, {12, "2"}});
    const auto sprite = p.rig.piece(3).cg_Sprite;
    p.run();
    // The freed piece drops one row, from 3 to 11, before its copy ends. Showing whatever cell 3
    // holds by then would leave this sprite hidden.
    ASSERT_EQ(p.rig.piece(11).cg_Sprite, sprite) << p.rig.dump();
    EXPECT_FALSE(sprite->isVisible());
    p.rig.clock.advance(0.6);
    EXPECT_EQ(p.rig.value(11), 7);
    EXPECT_TRUE(sprite->isVisible());
}

TEST(TimeLine, FiveWithoutPiecesOffItsLineHasNoLeafOrFlashStep) {
    Pass p({{1, "3"}, {2, "3"}, {3, "3"}, {4, "3"}, {5, "3"}, {9, "2"}});
    // Raises the sum to 6 so that a label step appears; the 2 under cell 1 supplies the badge
    // step.
    p.rig.piece(3).cg_count = 2;
    const auto& t = p.run();
    EXPECT_EQ(shape(t), "AWA");  // badges, combo, label
    EXPECT_EQ(entriesOf(t, Kind::Leaf).size(), 0u);
    EXPECT_EQ(entriesOf(t, Kind::Combo).size(), 1u);
}

TEST(TimeLine, FiveWithPiecesOffItsLineFliesLeavesThenFlashes) {
    // The 3s in 30 and 44 lie outside the matched row, and each of them gets a leaf.
    Pass p({{1, "3"}, {2, "3"}, {3, "3"}, {4, "3"}, {5, "3"}, {30, "3"}, {44, "3"}});
    const auto& t = p.run();
    EXPECT_EQ(shape(t), "AWWW");
    const auto leaves = entriesOf(t, Kind::Leaf);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_TRUE(leaves[0]->reports);
    // Only one leaf of the pair carries the report flag, however many fly.
    EXPECT_FALSE(leaves[1]->reports);
}

TEST(TimeLine, CrossFlashDelayGrowsWithDistanceFromTheCentre) {
    Pass p({{1, "1"}, {2, "1"}, {3, "1"}, {11, "1"}, {19, "1"}, {6, "2"}});
    const auto& t = p.run();
    EXPECT_EQ(shape(t).substr(0, 3), "AAW");
    const auto& flashes = t.steps[0].entries;
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0].cell, 6);
    EXPECT_EQ(flashes[0].timeline, "shizishanguang_qiu_2");
    // Cell 6 is three cells from 3, where the row and the column meet: 3 x 0.15 = 0.45.
    EXPECT_NEAR(flashes[0].delay, 0.45, 1e-9);
    ASSERT_EQ(t.steps[1].entries.size(), 1u);
    EXPECT_EQ(t.steps[1].entries[0].what, "badge");
    // The piece started at 1, so the cross adds 3, although it does not touch the match.
    EXPECT_EQ(t.steps[1].entries[0].value, 4);
}

TEST(TimeLine, FourWithTwoGoalNeighboursFliesTwoLeavesAndSquashesBoth) {
    Pass p({{1, "1"}, {2, "1"}, {3, "1"}, {4, "1"}, {9, "2"}, {12, "2"}});
    const auto& t = p.run();
    EXPECT_EQ(shape(t).substr(0, 3), "WWW");
    EXPECT_EQ(entriesOf(t, Kind::Leaf).size(), 2u);
    int squash = 0, badges = 0;
    for (const auto& e : t.steps[2].entries) {
        // Each comparison adds 0 or 1, so the sums count the entries of each kind.
        squash += e.what == "squash";
        badges += e.what == "badge";
        if (e.what == "squash") {
            EXPECT_NEAR(e.delay, 0.15, 1e-9);
        }
    }
    EXPECT_EQ(squash, 2);
    EXPECT_EQ(badges, 2);
    // Cells 9 and 12 lie under the two ends of the four; the piece in 9 rises from 1 to 3, a gain
    // of 2.
    EXPECT_EQ(p.rig.view.badges[9], 3);
}

TEST(TimeLine, BrokenEggsSlideMergeAndHatch) {
    Pass p({{41, "703"}, {42, "703"}, {43, "703"}});
    // Makes 43 the cell that keeps the egg, so the other two slide into it.
    p.rig.board.cb_cb_moveTag = {43};
    const auto& t = p.run();
    const auto slides = entriesOf(t, Kind::EggSlide);
    ASSERT_EQ(slides.size(), 2u);
    for (auto* s : slides) EXPECT_EQ(s->target, 43);
    const auto nodes = entriesOf(t, Kind::EggLineNode);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->timeline, "catepillar_1_2");
    EXPECT_EQ(nodes[0]->still, "catepillar_1_4");
    // The hatch must come last, after the slides and the merge.
    EXPECT_EQ(t.steps.back().entries.back().what, "hatch");
    EXPECT_TRUE(entriesOf(t, Kind::CountLabel).empty());
}

TEST(Badge, RedrawsForTheGivenCount) {
    FlowRig rig(gridWith({}));
    auto& sprite = *rig.piece(20).cg_Sprite;
    rig.flow->logic.addAnimation(20, 3);
    // Drawing the same count again must replace the badge, not stack a second one on the sprite.
    rig.flow->logic.addAnimation(20, 3);
    EXPECT_EQ(std::count(sprite.childTags().begin(), sprite.childTags().end(), kCountBadgeTag), 1);
    EXPECT_EQ(rig.view.badges[20], 3);
    // A count of 1 shows no badge, so the old one has to be removed.
    rig.flow->logic.addAnimation(20, 1);
    EXPECT_FALSE(sprite.hasChild(kCountBadgeTag));
}

}  // namespace
