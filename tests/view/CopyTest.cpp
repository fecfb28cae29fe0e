// Landing and ground-effect copies: the right timelines play, the board's
// end runs once after them, and the copy goes back to its pool bare.

#include "ViewFixture.h"

#include "engine/label_protocol.h"
#include "engine/sprite.h"
#include "view/ClearingEffects.h"
#include "view/FruitFactoryPlayer.h"

namespace {

// One row of the landing table: value is written to the cell and also passed as the piece to land,
// timeline and change go to the call unchanged, and minEnd and maxEnd bound the seconds from that
// call to its end call-back.
struct LandingCase {
    const char* name;
    int value;
    const char* timeline;
    landerChange change;
    double minEnd, maxEnd;  // when the board's end runs
};

}  // namespace

// Each row snapshots the pool, runs one landing for a full second, longer than the latest allowed
// end of 0.48, and then checks the end call-back, the pool's balance and a copy taken from it.
TEST_F(ViewTest, LandingCopiesPlayTheirTimelinesThenHandThePieceBack) {
    // The timeline name alone does not fix the end: "xialuo" ends from 0.2 s on normal ground but
    // from 0.43 s onto dirt, so a row's window must match its value and change as well.
    const LandingCase cases[] = {
        {"clean on normal ground", 1, "xialuo", {false, 0, false, false, -1}, 0.2, 0.25},
        {"clean onto dirt", 2, "xialuo", {true, 1, false, false, -1}, 0.43, 0.48},
        {"clean onto lawn", 3, "xialuo", {true, 3, true, false, -1}, 0.2, 0.25},
        {"dirty on normal ground", 10, "xialuo_copy", {false, 0, false, false, -1}, 0.2, 0.25},
        {"dirty onto lawn", 11, "xialuo_copy", {true, 2, true, false, -1}, 0.4, 0.45},
        {"swapped onto dirt", 4, "dirty", {true, 1, false, true, -1}, 0.23, 0.28},
        {"washed on lawn", 12, "clear", {true, 2, true, true, -1}, 0.2, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int kind = pieceKind(c.value);
        const std::size_t idle = FruitFactoryPlayer::instance().idleCount(kind);
        // The pool may have to build a copy when none is idle, so the number made is noted too;
        // otherwise growth would look like a wrong idle count.
        const std::size_t made = FruitFactoryPlayer::instance().madeCount();
        // A count above 1 gives the clean pieces a badge to wear, so the later check for a bare
        // copy has something to catch.
        board->cb_cgArray[20].item.cg_count = 3;
        board->cb_cgArray[20].item.cg_value = c.value;
        const auto p = centre(20);
        const double start = now;
        int ends = 0;
        // Stays negative if the end never runs, which also fails the lower bound below.
        double endAt = -1;
        view->FruitAnimationForSelf(20, c.value, p.x, p.y, c.timeline, c.change, false, [&] {
            ++ends;
            endAt = now;
        });
        seconds(1.0);
        EXPECT_EQ(ends, 1);
        EXPECT_GE(endAt - start, c.minEnd - 1e-6);
        // The end can only be seen on a frame step, hence the slack: the clean piece onto dirt may
        // end from 0.43 s up to 0.48 s plus two frames.
        EXPECT_LE(endAt - start, c.maxEnd + 2 * kFrame);
        const std::size_t grown = FruitFactoryPlayer::instance().madeCount() - made;
        // With none idle before and one copy built, one must be idle now. This stops the test
        // before a copy is taken from a pool that is out of balance.
        ASSERT_EQ(FruitFactoryPlayer::instance().idleCount(kind), idle + grown);
        auto [node, copy] = FruitFactoryPlayer::instance().getNewBoxFruit(kind);
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(node->getChildByTag(kCountBadgeTag), nullptr);
        // The pool is shared by all users of instance(), so the inspected copy must go back or
        // later idle counts would be one short.
        FruitFactoryPlayer::instance().freeBoxFruit(node, kind, copy);
    }
}

TEST_F(ViewTest, LandingCopyWearsTheCountBadgeOnlyForACleanCell) {
    auto& piece = board->cb_cgArray[21].item;
    piece.cg_count = 3;
    const auto p = centre(21);
    // The landing piece is 1 both times and only the cell's own value changes, so the badge must
    // follow the cell: 1 wears it, 7 does not.
    for (int current : {1, 7}) {
        SCOPED_TRACE(current);
        piece.cg_value = current;
        view->FruitAnimationForSelf(21, 1, p.x, p.y, "xialuo", {}, false, {});
        engine::Node* copy = nullptr;
        for (const auto& child : view->getLayer()->getChildren())
            if (child->getPosition().x == p.x && child->getPosition().y == p.y) copy = child.get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getChildByTag(kCountBadgeTag) != nullptr, current == 1);
        seconds(0.5);
        // The layer has let go of the copy by now, so reading this raw pointer relies on the pool
        // still holding it.
        EXPECT_EQ(copy->getParent(), nullptr);
    }
}

TEST_F(ViewTest, OneShotDirtyCopyEndsOnceAndStaysOutOfThePool) {
    // 701 has no copy class: its end still comes, so the caller shows its piece again.
    for (int code : {2, 6, 701}) {
        SCOPED_TRACE(code);
        std::size_t idle[7];
        // Kinds run from 1 to 6 and slot 0 stays unused. All six are compared, so a copy given
        // back under the wrong kind would show as well.
        for (int k = 1; k <= 6; ++k) idle[k] = FruitFactoryPlayer::instance().idleCount(k);
        int ends = 0;
        const auto p = centre(30);
        view->playDirtyLook(30, code, p.x, p.y, [&] { ++ends; });
        seconds(0.6);
        EXPECT_EQ(ends, 1);
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(FruitFactoryPlayer::instance().idleCount(k), idle[k]);
    }
}

TEST_F(ViewTest, CountBadgeShowsTheKindIconOnlyForCleanKinds) {
    struct Case {
        int value;
        const char* icon;  // null: the badge shows nothing
    };
    const Case cases[] = {{1, "qiu04.png"}, {2, "qiu01.png"}, {6, "qiu02.png"}, {12, nullptr}, {702, nullptr}};
    // A badge shown again for each kind in turn shows what a fresh one does.
    auto shownAgain = makeCountBadgeLayer(12, 5, kCountBadgeTag);
    ASSERT_NE(shownAgain, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto fresh = engine::makeRef<AddNumberLayer>(c.value);
        fresh->createLayer();
        fresh->setCount(3);
        shownAgain->show(c.value, 3);
        for (AddNumberLayer* badge : {fresh.get(), shownAgain.get()}) {
            EXPECT_EQ(badge->getLayer()->isVisible(), c.icon != nullptr);
            auto* label = dynamic_cast<engine::LabelProtocol*>(badge->outletNode("lb_count"));
            ASSERT_NE(label, nullptr);
            // The text is the count less one, and it is set even while the badge is hidden, so
            // this check applies to every kind.
            EXPECT_EQ(label->getString(), "+2");
            if (c.icon) {
                auto* icon = dynamic_cast<engine::Sprite*>(badge->outletNode("sp_qiu"));
                ASSERT_NE(icon, nullptr);
                ASSERT_NE(icon->getSpriteFrame(), nullptr);
                EXPECT_EQ(icon->getSpriteFrame()->getName(), c.icon);
            }
        }
        fresh->getLayer()->cleanup();
    }
    shownAgain->getLayer()->cleanup();
    // With count 1 there is no extra piece to show, so no layer is made, even for a clean kind.
    EXPECT_EQ(makeCountBadgeLayer(1, 1, kCountBadgeTag), nullptr);

    // A count set before the layout is loaded does not keep the badge from its parts.
    auto early = engine::makeRef<AddNumberLayer>(3);
    early->setCount(4);
    // The layer has not been created yet, so show must load it and then apply its own count: 6
    // gives "+5", not the "+3" of the earlier 4.
    early->show(3, 6);
    auto* label = dynamic_cast<engine::LabelProtocol*>(early->outletNode("lb_count"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+5");
    early->getLayer()->cleanup();
}

TEST_F(ViewTest, CopyAskedForAnUnknownTimelineHandsThePieceBackAtOnce) {
    const std::size_t idle = FruitFactoryPlayer::instance().idleCount(5);
    const std::size_t made = FruitFactoryPlayer::instance().madeCount();
    int ends = 0;
    const auto p = centre(22);
    view->FruitAnimationForSelf(22, 5, p.x, p.y, "no_such_landing", {}, false, [&] { ++ends; });
    // No frame has run yet, so the end must come from within the call itself; the 30 frames after
    // it prove that it does not come a second time.
    EXPECT_EQ(ends, 1);
    frames(30);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(FruitFactoryPlayer::instance().idleCount(5), idle + (FruitFactoryPlayer::instance().madeCount() - made));
}
