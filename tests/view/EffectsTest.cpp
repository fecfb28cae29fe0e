// The pass's effect time line on real effect nodes, water jets, hints, the
// focus frame, praise, props, the thief and the bonus game's moles.

#include "ViewFixture.h"

#include <algorithm>

#include "view/ClearingEffects.h"
#include "view/TopEffect.h"

namespace {

// Cells are scanned in ascending order, so the same board gives the same list. Each one listed is
// present, not iced, at WAIT_STATUS, holds a clean fruit code and has a sprite, so tests may use
// cg_Sprite without a null check. The list can be short or empty; callers assert its size before
// indexing.
std::vector<int> settledCleanCells(const FruitChessBox& board) {
    std::vector<int> cells;
    for (int i = 1; i <= 64; ++i) {
        const auto& c = board.cb_cgArray[i];
        if (!c.isMissing() && !c.isIced() && isCleanFruitCode(c.item.cg_value) && c.item.cg_move_status == WAIT_STATUS &&
            c.item.cg_Sprite)
            cells.push_back(i);
    }
    return cells;
}

// Counts direct children alone. getChildByTag returns a single node even when two carry the tag,
// so tests that forbid doubles need this count.
int childrenTagged(engine::Node* n, int tag) {
    return static_cast<int>(std::count_if(n->getChildren().begin(), n->getChildren().end(),
                                          [tag](const auto& c) { return c->getTag() == tag; }));
}

// The target defaults to the next cell: a leaf from cell 28 aims at 29. Tests that care about the
// path overwrite target, code, x and y afterwards. An entry with reports set is what a waiting
// step waits for.
EffectEntry entry(EffectEntry::Kind kind, int cell, std::string timeline, bool reports) {
    EffectEntry e;
    e.kind = kind;
    e.cell = cell;
    e.target = cell + 1;
    e.timeline = std::move(timeline);
    e.reports = reports;
    e.z = 2;
    return e;
}

}  // namespace

// Each waiting step holds the line until its reporting entry is done, and the advancing steps add
// no time: 0.22 + 0.3 + 0.3 = 0.82 s. The five flashes beside the burst do not report, so their
// length does not count.
TEST_F(ViewTest, FiveLineWaitsForBurstLeavesAndFlashesThenHandsOverOnce) {
    (void)TopEffectPool::getInstance();
    // The pool is shared by the whole process, so the test compares with the count at its start
    // instead of with zero.
    const std::size_t inUse = TopEffectPool::getInstance().inUseCount();
    EffectTimeLine line;
    int badges = 0;
    auto& s1 = line.advancing();
    EffectEntry badge;
    badge.action = [&] { ++badges; };
    s1.entries.push_back(badge);
    auto& burst = line.waitingStep();
    burst.entries.push_back(entry(EffectEntry::Kind::Combo, 28, "shizixiaochu4", true));
    for (int c : {26, 27, 28, 29, 30}) burst.entries.push_back(entry(EffectEntry::Kind::Flash, c, "shanguang", false));
    line.waitingStep().entries.push_back(entry(EffectEntry::Kind::Leaf, 28, "", true));
    line.waitingStep().entries.push_back(entry(EffectEntry::Kind::Flash, 36, "shizishanguang", true));
    auto label = entry(EffectEntry::Kind::CountLabel, 28, "disappear", false);
    label.value = 7;
    line.advancing().entries.push_back(label);

    int handOvers = 0;
    double at = -1;
    // Taken before the call, because the first step already plays inside playTimeLine: the badge
    // action has run by the time it returns.
    const double start = now;
    view->playTimeLine(line, [&] {
        ++handOvers;
        at = now;
    });
    EXPECT_EQ(badges, 1);
    seconds(0.75);
    EXPECT_EQ(handOvers, 0);  // burst keyframe 0.22 s + leaf 0.3 s + flash 0.3 s
    seconds(0.5);
    EXPECT_EQ(handOvers, 1);
    EXPECT_NEAR(at - start, 0.82, 3 * kFrame);
    // The count label starts as the line hands over and nothing waits for it. This second lets it
    // end before the pool and the layer are counted, and would expose a second hand-over.
    seconds(1.0);
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(TopEffectPool::getInstance().inUseCount(), inUse);
    EXPECT_EQ(view->getLayer()->getChildrenCount(), 0u) << "every effect node removed itself";
}

// Both entries report, yet neither name can be played, so no end of a timeline will come. The line
// must pass both steps by itself. It does so on later frames, not inside the call as an empty line
// does.
TEST_F(ViewTest, UnknownTimelineDoesNotHoldTheLine) {
    EffectTimeLine line;
    line.waitingStep().entries.push_back(entry(EffectEntry::Kind::Combo, 10, "no_such_burst", true));
    line.waitingStep().entries.push_back(entry(EffectEntry::Kind::Flash, 11, "no_such_flash", true));
    int handOvers = 0;
    view->playTimeLine(line, [&] { ++handOvers; });
    EXPECT_EQ(handOvers, 0);
    frames(3);
    EXPECT_EQ(handOvers, 1);
}

// With no step to wait for, the callback runs before playTimeLine returns. The line cut off with
// the first view must stay silent, though its burst would have released the step at 0.22 s, well
// inside the second that follows.
TEST_F(ViewTest, EmptyLineAndAStaleLineHandOverAtOnce) {
    EffectTimeLine stuck;
    stuck.waitingStep().entries.push_back(entry(EffectEntry::Kind::Combo, 10, "shizixiaochu4", true));
    // Both counters live until the test body ends, so a late call from the destroyed view would
    // show up as first being 1.
    int first = 0, second = 0;
    view->playTimeLine(stuck, [&] { ++first; });
    // The stage ends mid-line; the next stage's first pass is a bomb pass.
    view.reset();
    view = std::make_unique<ChessBoxAnimLayer>();
    view->createLayer();
    view->setCallBackListener(board.get());
    app->scene()->addChild(view->getLayer());
    view->playTimeLine({}, [&] { ++second; });
    EXPECT_EQ(second, 1);
    seconds(1.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The targets are planned before the jets start, but the cell is looked at again before it is
// changed. Of three jets, one turns its piece into 6, one finds its piece cleared and leaves it
// alone, and the one over dirt makes a 12.
TEST_F(ViewTest, WaterJetsChangeOnlyTheSettledPiecesTheyAimedAt) {
    const auto cells = settledCleanCells(*board);
    ASSERT_GE(cells.size(), 4u);
    const int pail = cells[0], kept = cells[1], cleared = cells[2], dirt = cells[3];
    // A count other than 1 shows that the change keeps the piece's count: the value becomes 6, the
    // count stays 4 and the badge must be there again.
    board->cb_cgArray[kept].item.cg_count = 4;
    board->cb_cgArray[dirt].landtype[3] = Constants::TERRAIN_DIRT;
    const auto p = centre(pail);
    view->AddPailSp(pail, 7100, 7100, p.x, p.y);
    std::vector<WaterTarget> targets;
    for (int c : {kept, cleared, dirt}) targets.push_back({c, centre(c).x, centre(c).y});
    // The list is keyed by the pail's tag, kPailTagBase plus its cell, not by the cell alone. It
    // has to be filled before PailAnimation starts the jets.
    board->cb_destinationWater[ChessBoxAnimLayer::kPailTagBase + pail] = targets;
    const int clearedValue = board->cb_cgArray[cleared].item.cg_value;
    view->AddPailSp(pail, 7102, 7100, p.x, p.y);
    view->PailAnimation();
    EXPECT_EQ(view->jetsInFlight(), 3);
    // Set after the jets have been counted, so a check made at launch alone would not notice it.
    board->cb_cgArray[cleared].item.cg_move_status = CLEAR_STATUS;  // cleared while the jet flies
    // At 0.75 s the kept piece is hidden while its change plays. By 1.35 s all jets must be done
    // and the piece visible again.
    seconds(0.75);
    EXPECT_FALSE(board->cb_cgArray[kept].item.cg_Sprite->isVisible());
    seconds(0.6);
    EXPECT_EQ(view->jetsInFlight(), 0);
    const auto& k = board->cb_cgArray[kept].item;
    EXPECT_EQ(k.cg_value, 6);
    EXPECT_EQ(k.cg_count, 4);
    EXPECT_TRUE(k.cg_Sprite->isVisible());
    EXPECT_TRUE(k.cg_Sprite->hasChild(kCountBadgeTag));
    EXPECT_EQ(board->cb_cgArray[cleared].item.cg_value, clearedValue);
    EXPECT_EQ(board->cb_cgArray[dirt].item.cg_value, 12);
    EXPECT_TRUE(board->cb_cgArray[dirt].item.cg_Sprite->isVisible());
}

// A hint can end in three ways, and each is played here: it is cleaned up with the whole group,
// taken away by the thief on its cell, or runs out by itself.
TEST_F(ViewTest, HintCopiesAreRecycledAndTheStolenCellLosesItsHint) {
    const auto cells = settledCleanCells(*board);
    ASSERT_GE(cells.size(), 3u);
    board->cb_cgArray[cells[1]].item.cg_count = 3;
    std::vector<PreTipsEntry> hint;
    for (int i = 0; i < 3; ++i) {
        const int c = cells[i];
        // The real piece is hidden while the copy plays over it, so finding it visible after
        // CleanPreTipsFruit proves that the clean-up showed it.
        board->cb_cgArray[c].item.setCustomGoodsVisible(false);
        const auto p = centre(c);
        view->GoodsSpriteTipsAnim(c, board->cb_cgArray[c].item.cg_value, p.x, p.y, "apple", 500 + i);
        // The third value is the tag given to GoodsSpriteTipsAnim, so that the clean-up can match
        // each entry to its copy.
        hint.push_back({c, board->cb_cgArray[c].item.cg_value, 500 + i});
    }
    int badges = 0;
    for (int i = 0; i < 3; ++i) badges += view->getLayer()->getChildByTag(500 + i)->getChildByTag(kCountBadgeTag) != nullptr;
    // One of the three pieces has a count of 3, so exactly one copy carries a badge.
    EXPECT_EQ(badges, 1);
    view->CleanPreTipsFruit(hint);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->getLayer()->getChildByTag(500 + i), nullptr);
        EXPECT_TRUE(board->cb_cgArray[cells[i]].item.cg_Sprite->isVisible());
    }
    // The three copies are kept for later hints. The next hint takes one of them, which leaves 2.
    EXPECT_EQ(view->GoodsSpriteTipsObjArr.size(), 3u);
    const auto p = centre(cells[0]);
    view->GoodsSpriteTipsAnim(cells[0], 1, p.x, p.y, "apple", 600);
    EXPECT_EQ(view->GoodsSpriteTipsObjArr.size(), 2u);
    // The thief is given a point, not a cell. It is the centre of cells[0], where hint 600 is
    // playing.
    view->AddPigAnimInChess(p.x, p.y);
    EXPECT_EQ(view->getLayer()->getChildByTag(600), nullptr);
    EXPECT_EQ(childrenTagged(view->getLayer(), ChessBoxAnimLayer::kPigTag), 1);
    seconds(1.2);  // a hint that ended on its own shows its piece again
    view->GoodsSpriteTipsAnim(cells[1], 1, centre(cells[1]).x, centre(cells[1]).y, "apple", 601);
    // Hidden after the hint has started, so that nothing but the hint's own end can make the piece
    // visible again.
    board->cb_cgArray[cells[1]].item.setCustomGoodsVisible(false);
    seconds(1.0);
    EXPECT_TRUE(board->cb_cgArray[cells[1]].item.cg_Sprite->isVisible());
}

// In each pair the second call comes while the first node is still there, so a tag count of 1
// rules out a second node beside it. For the focus frame, x being 120 also shows that the later
// position wins.
TEST_F(ViewTest, SingleNodesAreReusedAndNeverDoubled) {
    view->SetFruitFocusTipsAnim(40, 40, "focusTipsAnim");
    view->SetFruitFocusTipsAnim(120, 40, "focusTipsAnim_chanzi");
    EXPECT_EQ(childrenTagged(view->getLayer(), ChessBoxAnimLayer::kFocusTag), 1);
    EXPECT_EQ(view->getLayer()->getChildByTag(ChessBoxAnimLayer::kFocusTag)->getPosition().x, 120);
    view->RemoveFruitFocusTipsAnim();
    EXPECT_EQ(view->getLayer()->getChildByTag(ChessBoxAnimLayer::kFocusTag), nullptr);

    view->SetFontEffect("Good", 320, 320);
    frames(10);
    // Ten frames in, the first praise is still playing. The second must take its place and still
    // remove itself at its own end.
    view->SetFontEffect("Amazing", 300, 320);
    EXPECT_EQ(childrenTagged(view->getLayer(), ChessBoxAnimLayer::kFontTag), 1);
    seconds(1.5);
    EXPECT_EQ(view->getLayer()->getChildByTag(ChessBoxAnimLayer::kFontTag), nullptr);

    view->SetCartsAnimInChess(320, 40);
    view->SetCartsAnimInChess(320, 120);
    EXPECT_EQ(childrenTagged(view->getLayer(), ChessBoxAnimLayer::kCartTag), 1);
}

// A second use must not swallow the strike of the first. The port has counted 1 by the time the
// second call returns, and the second shovel then strikes on its own, which makes 2.
TEST_F(ViewTest, EveryShovelAndWandUseStrikesOnce) {
    view->SetEradicateAnimInChess(40, 40);
    frames(3);
    view->SetEradicateAnimInChess(120, 40);  // the first had not struck yet
    EXPECT_EQ(port.shovels, 1);
    EXPECT_EQ(childrenTagged(view->getLayer(), ChessBoxAnimLayer::kShovelTag), 1);
    view->SetMagicAnimInChess(320, 320);
    seconds(1.5);
    EXPECT_EQ(port.shovels, 2);
    EXPECT_EQ(port.wands, 1);
    EXPECT_EQ(view->getLayer()->getChildByTag(ChessBoxAnimLayer::kShovelTag), nullptr);
    EXPECT_EQ(view->getLayer()->getChildByTag(ChessBoxAnimLayer::kMagicTag), nullptr);
}

// Degrees, with y pointing up. From (-80, 160) to (120, 360) both differences are 200, which gives
// 45. Angles are not folded into one range: straight left is -90, while left and down by 600 and
// 200 is 180 + 71.565 = 251.565. Equal points give 0.
TEST(HeroFly, HeadingIsClockwiseFromStraightUp) {
    struct Case {
        double sx, sy, dx, dy, heading;
    };
    const Case cases[] = {{-80, 160, 120, 360, 45},  {-80, 160, 120, 160, 90},  {720, 400, 120, 200, 251.565},
                          {100, 100, 100, 300, 0},   {100, 300, 100, 100, 180}, {300, 100, 100, 100, -90},
                          {100, 100, 100, 100, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(HeroFly::heading(c.sx, c.sy, c.dx, c.dy), c.heading, 1e-3) << c.dx << "," << c.dy;
}

TEST_F(ViewTest, HeroFlyerCallsOnArrivalAndLeavesJustAfter) {
    int arrived = 0;
    double at = -1;
    const double start = now;
    view->HeroFly(-80, 160, 20, 0, [&] {
        ++arrived;
        at = now;
    });
    EXPECT_EQ(view->getLayer()->getChildrenCount(), 1u);
    // Going frame by frame stops the clock at the arrival, where the flyer must still be on the
    // layer. The limit of 60 frames ends the loop if the callback does not come.
    for (int i = 0; i < 60 && !arrived; ++i) frames(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(at - start, 0.5, 2 * kFrame);
    EXPECT_EQ(view->getLayer()->getChildrenCount(), 1u);
    seconds(0.05);
    EXPECT_EQ(view->getLayer()->getChildrenCount(), 0u);
}

// If the report of the advancing step counted as well, the line would move on twice. The flash
// step has nothing that reports, so it must release itself on a later frame: the last action has
// not run when playTimeLine returns and has run two frames later.
TEST_F(ViewTest, MisbuiltStepsNeitherHangNorSkip) {
    EffectTimeLine line;
    int order = 0, labelAt = -1, lastAt = -1;
    // An advancing step whose entry says it reports must not advance twice.
    EffectEntry early;
    early.reports = true;
    early.action = [&] { labelAt = ++order; };
    line.advancing().entries.push_back(early);
    // A waiting step with nothing that reports.
    line.waitingStep().entries.push_back(entry(EffectEntry::Kind::Flash, 12, "shanguang", false));
    EffectEntry last;
    last.reports = true;
    last.action = [&] { lastAt = ++order; };
    line.waitingStep().entries.push_back(last);
    int handOvers = 0;
    view->playTimeLine(line, [&] { ++handOvers; });
    EXPECT_EQ(lastAt, -1) << "the last step waits for the one before it";
    frames(2);
    EXPECT_EQ(lastAt, 2);
    EXPECT_EQ(labelAt, 1);
    EXPECT_EQ(handOvers, 1);
}

// Leaves fly straight at constant speed, turned toward their target; eggs
// slide eased out and show before their step plays. Both take 0.3 s.
TEST_F(ViewTest, LeavesAndEggSlidesMoveOnTheirPathsAndReleaseTheirStep) {
    struct Case {
        EffectEntry::Kind kind;
        int from, to;
        // An egg is visible as soon as the line starts; a leaf stays hidden until its own step.
        bool visibleBeforeStep;
        bool linear;
    };
    // Cells run row by row, eight to a row, from the top. Cell 28 is 3 x 8 + 4, so row 4, column
    // 4; 30 is two columns to the right, 12 two rows up, and 35 is row 5, column 3.
    const Case cases[] = {
        {EffectEntry::Kind::Leaf, 28, 30, false, true},     // along a row, to the right
        {EffectEntry::Kind::Leaf, 28, 12, false, true},     // up a column
        {EffectEntry::Kind::Leaf, 28, 35, false, true},     // down and to the left
        {EffectEntry::Kind::EggSlide, 20, 22, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 1000 + c.from * 100 + c.to);
        // Nodes left from the previous case would confuse the search for the moving sprite below.
        view->getLayer()->removeAllChildren();
        EffectTimeLine line;
        // A burst holds the line first, so the moving sprite waits for its step.
        line.waitingStep().entries.push_back(entry(EffectEntry::Kind::Combo, 50, "shizixiaochu4", true));
        auto mover = entry(c.kind, c.from, "", true);
        mover.target = c.to;
        mover.code = 702;
        mover.x = centre(c.from).x;
        mover.y = centre(c.from).y;
        line.waitingStep().entries.push_back(mover);
        int handOvers = 0;
        view->playTimeLine(line, [&] { ++handOvers; });
        engine::Node* sprite = nullptr;
        for (const auto& child : view->getLayer()->getChildren())
            if (dynamic_cast<engine::Sprite*>(child.get())) sprite = child.get();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->isVisible(), c.visibleBeforeStep);
        const auto a = centre(c.from), b = centre(c.to);
        if (c.kind == EffectEntry::Kind::Leaf) {
            EXPECT_NEAR(sprite->getRotation(), HeroFly::heading(a.x, a.y, b.x, b.y), 1e-3);
        }

        // The burst releases its step at its keyframe; then the sprite moves.
        while (!sprite->isVisible() || (sprite->getPosition().x == a.x && sprite->getPosition().y == a.y)) {
            frames(1);
            // The clock is not reset between cases, so this limit covers them all. Each takes
            // about 0.52 s, and the last one starts moving after some 3 x 0.52 + 0.22 = 1.78 s;
            // another case would need a higher limit.
            ASSERT_LT(now, 2.0);
        }
        // The loop stops after the first frame that moved the sprite, so the movement began one
        // frame earlier. The next wait then ends at 0.15 s, half of the 0.3 s.
        const double started = now - kFrame;
        seconds(0.15 - kFrame);
        const auto p = sprite->getPosition();
        const double progress = std::hypot(p.x - a.x, p.y - a.y) / std::hypot(b.x - a.x, b.y - a.y);
        // Half the time is half the way at constant speed. A movement that is eased out has
        // covered more than 0.7 by then.
        if (c.linear)
            EXPECT_NEAR(progress, 0.5, 0.07) << "constant speed";
        else
            EXPECT_GT(progress, 0.7) << "eased out";
        EXPECT_EQ(handOvers, 0);
        while (handOvers == 0) {
            frames(1);
            ASSERT_LT(now - started, 1.0);
        }
        EXPECT_NEAR(now - started, 0.3, 2 * kFrame);
        EXPECT_EQ(sprite->getParent(), nullptr) << "removed on arrival";
    }
}

// The squash shakes the piece drawn in the cell, also when the model has
// already moved another piece into that cell (the refill is planned before
// the line plays).
TEST_F(ViewTest, SquashShakesThePieceDrawnInItsCell) {
    const auto cells = settledCleanCells(*board);
    ASSERT_GE(cells.size(), 2u);
    for (bool movedInModel : {false, true}) {
        SCOPED_TRACE(movedInModel);
        auto& a = board->cb_cgArray[cells[0]].item;
        auto& b = board->cb_cgArray[cells[1]].item;
        // Both sprites are looked up in the view's own record before the model is changed; this is
        // what the squash has to follow.
        engine::Sprite* drawnThere = view->sprites().spriteForCell(cells[0]);
        engine::Sprite* elsewhere = view->sprites().spriteForCell(cells[1]);
        ASSERT_NE(drawnThere, nullptr);
        // Swaps the pointers in the model alone. The view is not told, so the two now disagree
        // about the piece in the cell.
        if (movedInModel) std::swap(a.cg_Sprite, b.cg_Sprite);
        EffectTimeLine line;
        EffectEntry squash;
        squash.what = "squash";
        squash.cell = cells[0];
        line.advancing().entries.push_back(squash);
        view->playTimeLine(line, [] {});
        float lowestY = 1, highestAfterLow = 0;
        bool sawLow = false;
        for (int i = 0; i < 18; ++i) {
            frames(1);
            lowestY = std::min(lowestY, drawnThere->getScaleY());
            // The highest scale is recorded only once the piece has dropped below 0.7, so that the
            // stretch must come after the flattening.
            if (drawnThere->getScaleY() < 0.7f) sawLow = true;
            if (sawLow) highestAfterLow = std::max(highestAfterLow, drawnThere->getScaleY());
            EXPECT_FLOAT_EQ(elsewhere->getScaleY(), 1.0f) << "only the piece drawn in the cell shakes";
        }
        EXPECT_NEAR(lowestY, 0.6f, 0.08f) << "flattened";
        EXPECT_GT(highestAfterLow, 1.0f) << "then stretched up";
        // Together with the 18 frames above, the shake has 20 frames to bring the scale back to
        // exactly 1.
        frames(2);
        EXPECT_FLOAT_EQ(drawnThere->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(drawnThere->getScaleY(), 1.0f);
        // Model and view have to agree again before the board is used further.
        if (movedInModel) std::swap(a.cg_Sprite, b.cg_Sprite);
    }
}

// The stage left while a mole eats, or reels from a hit: the layer's exit
// lets it go, with its timeline still running.
TEST_F(ViewTest, MolesGoWhenTheLayerExits) {
    const auto cells = settledCleanCells(*board);
    ASSERT_FALSE(cells.empty());
    const auto p = centre(cells[0]);
    for (const bool hit : {false, true}) {
        SCOPED_TRACE(hit ? "hit" : "eating");
        bool called = false;
        // One flag serves all the callbacks, since none of them may run once the layer has gone.
        view->addMole(1, cells[0], p.x, p.y, 1, [&] { called = true; }, [&] { called = true; });
        if (hit) view->hitMole(1, "+1", [&] { called = true; });
        frames(6);
        // This reference keeps the node alive after the layer lets go, so that it can still be
        // looked at. A count of 1 then means that nobody else holds it.
        engine::RefPtr<engine::Node> mole = view->getLayer()->getChildByTag(ChessBoxAnimLayer::kPigTag);
        ASSERT_TRUE(mole);
        view->getLayer()->removeFromParent();
        frames(1);
        EXPECT_EQ(mole->getParent(), nullptr);
        EXPECT_EQ(mole->getReferenceCount(), 1) << "the mole or its timeline still holds its node";
        EXPECT_FALSE(called);
        // The same layer goes back on the scene for the second round.
        app->scene()->addChild(view->getLayer(), 2);
    }
}
