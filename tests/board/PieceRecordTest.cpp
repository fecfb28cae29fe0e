#include <gtest/gtest.h>

#include "board/BoardFixture.h"

using namespace boardtest;

TEST(PieceRecord, InitialisationAndValues) {
    SeededRandom random(3);
    CustomGoodsSprite fresh;
    EXPECT_EQ(fresh.cg_value, 0);
    EXPECT_EQ(fresh.cg_count, 1);
    EXPECT_EQ(fresh.cg_Sprite, nullptr);

    for (int n = 0; n < 50; ++n) {
        CustomGoodsSprite drawn;
        drawn.initData(0, 1, 2, WAIT_STATUS, 0, &random);
        EXPECT_TRUE(isCleanFruitCode(drawn.cg_value));
        EXPECT_EQ(drawn.cg_prevalue, drawn.cg_value);
    }
    CustomGoodsSprite noRandom;
    EXPECT_THROW(noRandom.initData(0, 0, 0, WAIT_STATUS, 0), std::logic_error);

    CustomGoodsSprite a;
    a.initData(3, 40, 600, WAIT_STATUS, 0);
    a.setValue(9);
    EXPECT_EQ(a.getPreValue(), 3);
    EXPECT_EQ(a.cg_Sprite->frame(), 9);
    CustomGoodsSprite b;
    b.initData(3, 40, 600, WAIT_STATUS, 0);
    b.setOnlyValue(9);
    b.setOnlyValue(10);
    EXPECT_EQ(b.getPreValue(), 9);
    EXPECT_EQ(b.getValue(), 10);
    EXPECT_EQ(b.cg_Sprite->frame(), 3);
    b.setGoodsMoveStatus(FREEZE_STATUS);  // shows the current value again
    EXPECT_EQ(b.cg_Sprite->frame(), 10);

    // Re-initialising keeps the sprite node and drops only the badge.
    auto sprite = b.cg_Sprite;
    sprite->addChild(kCountBadgeTag);
    sprite->addChild(77);
    b.setGoodsCount(3);
    b.initData(5, 120, 40, WAIT_STATUS, 711);
    EXPECT_EQ(b.cg_Sprite, sprite);
    EXPECT_FALSE(sprite->hasChild(kCountBadgeTag));
    EXPECT_TRUE(sprite->hasChild(77));
    EXPECT_EQ(b.cg_count, 1);
    EXPECT_EQ(b.pre_landtype, 711);
    EXPECT_EQ(sprite->getPosition(), engine::Point(120, 40));
    b.setColorfulValue(999);
    EXPECT_TRUE(sprite->childTags().empty());
    EXPECT_EQ(sprite->frame(), 999);

    CustomGoodsSprite flower;
    flower.initData(701, 0, 0, UNABLE_MOVE_STATUS, -1);
    EXPECT_EQ(flower.getGoodsAnimStatus(), BUD_STATUS);
    flower.setGoodsAnimStatus(SEMI_BUD_STATUS);
    EXPECT_EQ(flower.getGoodsAnimPreStatus(), BUD_STATUS);
    EXPECT_EQ(flower.getGoodsAnimStatus(), SEMI_BUD_STATUS);
    CustomGoodsSprite pail;
    pail.initData(710, 0, 0, UNABLE_MOVE_STATUS, -1);
    EXPECT_EQ(pail.getGoodsAnimStatus(), EMPTY_STATUS);
    EXPECT_EQ(a.getGoodsAnimStatus(), DEFAULT_FRUIT_ANIM_STATUS);

    // A missing cell's piece only ever changes data.
    CustomGoodsSprite missing;
    missing.setValue(5);
    missing.setCustomGoodsVisible(false);
    EXPECT_EQ(missing.cg_Sprite, nullptr);
}

TEST(PieceRecord, MovePathAndCopies) {
    CustomGoodsSprite p;
    p.initData(1, 40, 600, WAIT_STATUS, 0);
    p.cleanMovePath();
    EXPECT_EQ(p.getPosition(), engine::Point(40, 600));
    p.addMovePath(MovePathPoint{80, 80, true});
    p.addMovePath(engine::Point(120, 40));
    EXPECT_TRUE(p.getMovePath()[0].isInflection);
    EXPECT_FALSE(p.getMovePath()[1].isInflection);
    p.cleanMovePath();
    EXPECT_EQ(p.getPosition(), engine::Point(120, 40));
    EXPECT_TRUE(p.getMovePath().empty());

    struct Copy { int value; FruitCopyKind kind; };
    for (Copy c : {Copy{1, FruitCopyKind::FriuteApple}, Copy{8, FruitCopyKind::FriuteOrange},
                   Copy{12, FruitCopyKind::FriuteBlueberry}, Copy{5, FruitCopyKind::FriuteLemon},
                   Copy{701, FruitCopyKind::IceBang}})
        EXPECT_EQ(CustomGoodsSprite::getFiutByValue(c.value), c.kind) << c.value;
}

TEST(CellRecord, SlotsAndIndexesOutsideTheBoard) {
    CellArray cells;
    EXPECT_EQ(cells[1].landtype[1], -1);
    EXPECT_EQ(cells[1].landtype[2], -1);
    EXPECT_EQ(cells[1].landtype[3], 0);
    EXPECT_EQ(cells[1].landtype[4], 0);
    EXPECT_THROW(cells[0], std::out_of_range);
    EXPECT_THROW(cells[65], std::out_of_range);
    EXPECT_THROW(cells[1].landtype[0], std::out_of_range);
    EXPECT_THROW(cells[1].landtype[5], std::out_of_range);
    // A copy of the cells copies pieces and shares their sprites.
    cells[3].item.initData(2, 0, 0, WAIT_STATUS, 0);
    CellArray copy = cells;
    copy[3].item.cg_value = 5;
    EXPECT_EQ(cells[3].item.cg_value, 2);
    EXPECT_EQ(copy[3].item.cg_Sprite, cells[3].item.cg_Sprite);
}

// The presentation looks only at the records on the layer's list of changes:
// a change that does not get there never reaches the screen, and a record
// that outlives the list or dies on it must not leave a dangling entry.
TEST(PieceRecord, TheLayerListsEachChangedChildOnceUntilTaken) {
    std::vector<GoodsSprite*> taken;
    auto a = std::make_shared<GoodsSprite>();
    auto b = std::make_shared<GoodsSprite>();
    auto loose = std::make_shared<GoodsSprite>();
    auto layer = std::make_unique<BoardLayer>();
    layer->addChild(a, 0, 1);
    layer->addChild(b, 0, 2);
    EXPECT_EQ(b->layerIndex(), 1u);
    layer->changed.takeInto(taken);
    EXPECT_EQ(taken, (std::vector<GoodsSprite*>{a.get(), b.get()})) << "a new child counts as changed";

    layer->changed.takeInto(taken);
    EXPECT_TRUE(taken.empty());
    b->setFrame(4);
    a->setPosition({3, 4});
    b->setVisible(false);
    a->setPosition({3, 4});  // the same again is no change
    loose->setFrame(9);      // not on this layer
    layer->changed.takeInto(taken);
    EXPECT_EQ(taken, (std::vector<GoodsSprite*>{b.get(), a.get()}));
    b->addChild(kCountBadgeTag);
    layer->changed.takeInto(taken);
    EXPECT_EQ(taken, std::vector<GoodsSprite*>{b.get()}) << "taken, a record is listed again by its next change";

    // A record dying on the list leaves it.
    auto brief = std::make_shared<GoodsSprite>();
    layer->addChild(brief, 0, 3);
    layer->children.pop_back();
    brief.reset();
    a->setFrame(7);
    layer->changed.takeInto(taken);
    EXPECT_EQ(taken, std::vector<GoodsSprite*>{a.get()});

    // A cleared or gone layer lets go of its records, which live on.
    const unsigned clears = layer->clears;
    a->setFrame(8);
    layer->clear();
    EXPECT_EQ(layer->clears, clears + 1);
    EXPECT_TRUE(layer->children.empty());
    layer->addChild(a, 0, 1);
    layer->changed.takeInto(taken);
    EXPECT_EQ(taken, std::vector<GoodsSprite*>{a.get()});
    b->setFrame(5);  // no longer a child
    EXPECT_TRUE(layer->changed.empty());
    a->setFrame(6);
    layer.reset();
    a->setFrame(2);
    a->setVisible(false);
    EXPECT_EQ(a->frame(), 2);
}
