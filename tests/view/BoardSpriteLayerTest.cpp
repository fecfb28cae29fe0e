// The engine sprites follow the board's piece records, run the board's move
// actions and wear the count badge the records ask for.

#include "ViewFixture.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/label_protocol.h"
#include "engine/sprite_frame.h"
#include "view/CountBadgePool.h"

namespace {

// The first cell holding a plain piece with its sprite; 0 when none does.
int firstPlainPieceCell(const FruitChessBox& board) {
    for (int i = 1; i <= 64; ++i)
        if (board.cb_cgArray[i].item.cg_Sprite && isCleanFruitCode(board.cb_cgArray[i].item.cg_value)) return i;
    return 0;
}

// The text of the count badge the sprite wears; "none" without one.
std::string badgeShown(const engine::Sprite& sprite) {
    const engine::Node* badge = sprite.getChildByTag(kCountBadgeTag);
    if (!badge) return "none";
    for (const auto& part : badge->getChildren())
        if (auto* label = dynamic_cast<engine::LabelProtocol*>(part.get())) return label->getString();
    return "?";
}

}  // namespace

TEST_F(ViewTest, PieceSpritesFollowTheirRecordsAndBadges) {
    frames(1);
    const int cell = firstPlainPieceCell(*board);
    ASSERT_GT(cell, 0);
    auto& piece = board->cb_cgArray[cell].item;
    engine::Sprite* sprite = view->sprites().spriteForCell(cell);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition().x, piece.cg_Sprite->getPosition().x);

    piece.setCustomGoodsVisible(false);
    frames(1);
    EXPECT_FALSE(sprite->isVisible());
    piece.setCustomGoodsVisible(true);

    // A badge hung by the board alone shows the piece's count; dropping it
    // removes it. Hung again it is the same badge, showing the count it is
    // hung for.
    auto countShown = [&] { return badgeShown(*sprite); };
    auto hang = [&](int count) {
        piece.cg_count = count;
        piece.cg_Sprite->addChild(kCountBadgeTag);
        frames(1);
    };
    auto takeOff = [&] {
        piece.cg_Sprite->removeChildByTag(kCountBadgeTag);
        frames(1);
    };
    hang(3);
    const engine::Node* first = sprite->getChildByTag(kCountBadgeTag);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(countShown(), "+2");
    takeOff();
    EXPECT_EQ(sprite->getChildByTag(kCountBadgeTag), nullptr);
    hang(3);
    EXPECT_EQ(sprite->getChildByTag(kCountBadgeTag), first);
    EXPECT_EQ(countShown(), "+2");
    takeOff();
    hang(5);
    EXPECT_EQ(sprite->getChildByTag(kCountBadgeTag), first);
    EXPECT_EQ(countShown(), "+4");
    takeOff();
    hang(1);
    EXPECT_EQ(sprite->getChildByTag(kCountBadgeTag), nullptr) << "count 1 wears no badge";
    piece.cg_Sprite->removeChildByTag(kCountBadgeTag);
}

// The mirror skips the pieces whose records did not change: each kind of
// change must still reach its sprite by the next frame, on a board that is
// otherwise at rest, and a badge waiting for its count must still find the
// count the board gives its piece later.
TEST_F(ViewTest, EveryChangeOfARecordReachesItsSpriteOnABoardAtRest) {
    frames(2);
    const int cell = firstPlainPieceCell(*board);
    ASSERT_GT(cell, 0);
    GoodsSprite& record = *board->cb_cgArray[cell].item.cg_Sprite;
    engine::Sprite* sprite = view->sprites().spriteForCell(cell);
    ASSERT_NE(sprite, nullptr);
    const int otherFrame = record.frame() == 3 ? 4 : 3;
    const struct {
        const char* change;
        std::function<void()> make;
        std::function<bool()> shown;
    } cases[] = {
        {"frame", [&] { record.setFrame(otherFrame); },
         [&] { return sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                                                       "fruit_type_" + std::to_string(otherFrame) + ".png"); }},
        {"visible", [&] { record.setVisible(false); }, [&] { return !sprite->isVisible(); }},
        {"z order", [&] { record.setLocalZOrder(7); }, [&] { return sprite->getLocalZOrder() == 7; }},
        {"position", [&] { record.setPosition({12, 34}); }, [&] { return sprite->getPosition() == engine::Vec2{12, 34}; }},
    };
    for (const auto& c : cases) {
        frames(1);
        c.make();
        frames(1);
        EXPECT_TRUE(c.shown()) << c.change;
    }

    auto& piece = board->cb_cgArray[cell].item;
    piece.cg_count = 1;
    record.addChild(kCountBadgeTag);
    frames(2);
    EXPECT_EQ(sprite->getChildByTag(kCountBadgeTag), nullptr);
    piece.cg_count = 4;  // the record itself does not change
    frames(1);
    EXPECT_NE(sprite->getChildByTag(kCountBadgeTag), nullptr);
}

// The piece sprites keep the frames they looked up: a frame the atlas gives
// anew under the same name must be the one shown from then on.
TEST_F(ViewTest, APieceFrameGivenAnewByTheAtlasIsTheOneShown) {
    frames(1);
    const int cell = firstPlainPieceCell(*board);
    ASSERT_GT(cell, 0);
    GoodsSprite& record = *board->cb_cgArray[cell].item.cg_Sprite;
    engine::Sprite* sprite = view->sprites().spriteForCell(cell);
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (int frame : {3, 4, 3}) {
        record.setFrame(frame);
        frames(1);
    }
    const std::string name = "fruit_type_4.png";
    const engine::RefPtr<engine::SpriteFrame> was(cache.getSpriteFrameByName(name));
    ASSERT_NE(was, nullptr);
    const auto anew = engine::SpriteFrame::create(engine::RefPtr<engine::Texture>(was->getTexture()), was->getRect());
    cache.addSpriteFrame(anew, name);
    record.setFrame(4);
    frames(1);
    EXPECT_EQ(sprite->getSpriteFrame(), anew.get());
    cache.addSpriteFrame(was, name);
}

// The board draws every piece's badge again after each clear, mostly with
// the count it shows already; each draw must leave the badge the board asks for.
TEST_F(ViewTest, EachBadgeDrawLeavesTheBadgeTheBoardAsksFor) {
    frames(1);
    const int cell = firstPlainPieceCell(*board);
    ASSERT_GT(cell, 0);
    auto& piece = board->cb_cgArray[cell].item;
    engine::Sprite* sprite = view->sprites().spriteForCell(cell);
    auto shown = [&] { return badgeShown(*sprite); };
    const struct {
        bool hung;
        int count;
        const char* shows;
    } draws[] = {{true, 3, "+2"}, {true, 3, "+2"}, {true, 5, "+4"}, {true, 5, "+4"}, {false, 5, "none"},
                 {false, 5, "none"}, {true, 5, "+4"}, {true, 1, "none"}, {true, 1, "none"}, {true, 3, "+2"}};
    for (const auto& d : draws) {
        SCOPED_TRACE(testing::Message() << (d.hung ? "hung" : "taken off") << " count " << d.count);
        piece.cg_count = d.count;
        piece.cg_Sprite->removeChildByTag(kCountBadgeTag);
        if (d.hung) piece.cg_Sprite->addChild(kCountBadgeTag);
        view->drawCountBadge(cell, d.count);
        EXPECT_EQ(shown(), d.shows);
        frames(1);
        EXPECT_EQ(shown(), d.shows) << "a frame later";
    }
}

TEST_F(ViewTest, MoveActionsHoldTheSpriteUntilTheBoardTakesItsEnd) {
    frames(1);
    int cell = 0;
    for (int i = 1; i <= 64 && !cell; ++i)
        if (board->cb_cgArray[i].item.cg_Sprite) cell = i;
    ASSERT_GT(cell, 0);
    GoodsSprite* record = board->cb_cgArray[cell].item.cg_Sprite.get();
    engine::Sprite* sprite = view->sprites().spriteForCell(cell);
    const auto from = record->getPosition();
    GoodsMoveAction move;
    move.flag = "droptype";
    move.moves.push_back({{from.x, from.y - 80}, 0.2, GoodsMoveSegment::Ease::None, 1});
    move.moves.push_back({{from.x, from.y - 160}, 0.2, GoodsMoveSegment::Ease::Out, 2});
    move.hasPulse = true;
    move.pulse = {1.1, 0.1, 0.1};
    int ends = 0;
    view->runGoodsMoveAction(record->getTag(), move, [&] {
        ++ends;
        record->setPosition({from.x, from.y - 160});  // the board records the landing
    });
    seconds(0.2);
    EXPECT_NEAR(sprite->getPosition().y, from.y - 80, 6);  // not pulled back to the record
    EXPECT_EQ(ends, 0);
    seconds(0.25);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(sprite->getPosition().y, from.y - 160, 0.01);
    EXPECT_NEAR(sprite->getScale(), 1.0, 0.01);

    int missing = 0;
    view->runGoodsMoveAction(987654, move, [&] { ++missing; });
    EXPECT_EQ(missing, 1) << "a sprite that is not there ends at once";
}

// A badge drawn past its cell is hidden under the next piece, so it must fit
// inside its own cell, also with two digits.
TEST_F(ViewTest, CountBadgeFitsInsideItsCell) {
    frames(1);
    const int cell = firstPlainPieceCell(*board);
    ASSERT_GT(cell, 0);
    engine::Sprite* sprite = view->sprites().spriteForCell(cell);
    ASSERT_NE(sprite, nullptr);
    const auto c = sprite->getParent()->convertToWorldSpace(centre(cell));
    for (int count : {2, 10, 21}) {
        SCOPED_TRACE(count);
        board->cb_cgArray[cell].item.cg_count = count;
        if (!board->cb_cgArray[cell].item.cg_Sprite->hasChild(kCountBadgeTag))
            board->cb_cgArray[cell].item.cg_Sprite->addChild(kCountBadgeTag);
        view->drawCountBadge(cell, count);
        engine::Node* badge = sprite->getChildByTag(kCountBadgeTag);
        ASSERT_NE(badge, nullptr);
        ASSERT_FALSE(badge->getChildren().empty());
        for (const auto& part : badge->getChildren()) {
            const auto box = part->getBoundingBox();
            for (engine::Vec2 corner : {engine::Vec2{box.getMinX(), box.getMinY()}, engine::Vec2{box.getMaxX(), box.getMaxY()}}) {
                const auto w = badge->convertToWorldSpace(corner);
                EXPECT_LE(std::abs(w.x - c.x), 40.5f) << "x " << w.x << " cell centre " << c.x;
                EXPECT_LE(std::abs(w.y - c.y), 40.5f) << "y " << w.y << " cell centre " << c.y;
            }
        }
    }
}

// The badges of a stage's sprites outlive the stage, and the next sprites
// wear them again: a kept badge must show exactly what a fresh one shows,
// whatever kind and count it was last made for (a kind outside 1..6 hides
// it, and a hidden badge's icon is never seen).
TEST_F(ViewTest, ABadgeOfAGoneStageIsWornAgainAsAFreshOne) {
    auto& pool = CountBadgePool::instance();
    while (pool.idleCount() > 0) pool.take(1, 2);  // other tests may have left badges
    frames(1);
    const int cell = firstPlainPieceCell(*board);
    ASSERT_GT(cell, 0);
    auto& piece = board->cb_cgArray[cell].item;
    piece.cg_count = 3;
    piece.cg_Sprite->addChild(kCountBadgeTag);
    frames(1);
    const engine::RefPtr<engine::Node> worn(view->sprites().spriteForCell(cell)->getChildByTag(kCountBadgeTag));
    ASSERT_NE(worn, nullptr);
    view.reset();
    ASSERT_EQ(pool.idleCount(), 1u);
    EXPECT_EQ(worn->getParent(), nullptr) << "taken off the sprite that went";

    auto shown = [](const AddNumberLayer& badge) {
        const auto* icon = badge.outlet<engine::Sprite>("sp_qiu");
        const auto* count = badge.outlet<engine::LabelProtocol>("lb_count");
        const bool visible = badge.getLayer()->isVisible();
        return std::tuple(visible, badge.getLayer()->getTag(), icon && visible ? icon->getSpriteFrame() : nullptr,
                          count ? count->getString() : "?");
    };
    const struct {
        int kind, count;
    } uses[] = {{0, 2}, {4, 5}, {7, 3}, {2, 12}, {6, 2}};
    for (const auto& use : uses) {
        SCOPED_TRACE(testing::Message() << "kind " << use.kind << " count " << use.count);
        auto kept = pool.take(use.kind, use.count);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getLayer(), worn.get());
        EXPECT_EQ(shown(*kept), shown(*makeCountBadgeLayer(use.kind, use.count, kCountBadgeTag)));
        pool.giveBack(kept);
    }
    EXPECT_EQ(pool.take(3, 1), nullptr) << "count 1 wears no badge";

    // A copy's badge comes back by itself once the copy takes it off.
    engine::RefPtr<engine::Node> copy = engine::Node::create();
    engine::Node* onCopy = pool.hang(*copy, 3, 3, kJetBadgeTag, {4, 5});
    ASSERT_EQ(onCopy, worn.get());
    EXPECT_EQ(copy->getChildByTag(kJetBadgeTag), onCopy);
    EXPECT_EQ(onCopy->getPosition(), (engine::Vec2{4, 5}));
    EXPECT_EQ(pool.hang(*copy, 3, 1, kJetBadgeTag, {}), nullptr) << "count 1 wears no badge";
    EXPECT_NE(pool.take(2, 2)->getLayer(), worn.get()) << "a hung badge is not handed out";
    copy->removeChildByTag(kJetBadgeTag);
    auto back = pool.take(2, 2);
    ASSERT_EQ(back->getLayer(), worn.get());
    EXPECT_EQ(back->getLayer()->getTag(), kCountBadgeTag);

    engine::RefPtr<engine::Node> holder = engine::Node::create();
    holder->addChild(back->getLayer());
    pool.giveBack(back);
    EXPECT_EQ(pool.idleCount(), 0u) << "a badge hung elsewhere stays there";
    EXPECT_EQ(worn->getParent(), holder.get());
}
