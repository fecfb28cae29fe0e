#include <gtest/gtest.h>

#include <memory>

#include "board/FruitChessBox.h"
#include "data/DataFixture.h"
#include "engine/director.h"
#include "engine/headless_app.h"

namespace {

// The board is locked from a swap until its turn settles; the stores the
// turn changes are written when it unlocks, or when the board goes first.
using TurnSavesTest = DataTest;

TEST_F(TurnSavesTest, ALockedBoardHoldsStoreWritesUntilItUnlocksOrGoes) {
    PlayerData& player = PlayerData::getInstance();
    const long long beans = player.getBeans();
    markSave("pNormalLayer");
    auto board = std::make_unique<FruitChessBox>();

    board->lockScreen(true);
    player.addBeans(2);
    player.addBeans(2);
    EXPECT_FALSE(writtenSinceMark("pNormalLayer"));
    board->lockScreen(false);
    EXPECT_EQ(readSave("pNormalLayer", "pNormalLayer")["playerBeans"].intOr(0), beans + 4);

    board->lockScreen(true);
    player.addBeans(1);
    board.reset();
    EXPECT_FALSE(SaveSlot::writesHeld());
    EXPECT_EQ(readSave("pNormalLayer", "pNormalLayer")["playerBeans"].intOr(0), beans + 5);
}

}  // namespace

namespace {

// A turn in progress keeps the window drawing every frame, even long after
// the player's last touch; the board going or leaving lets it slow again.
TEST(TurnFrameRate, ALockedBoardWantsEveryFrameDrawnUntilItUnlocksLeavesOrGoes) {
    engine::HeadlessApp app(3);
    engine::Director& director = engine::Director::getInstance();
    auto board = std::make_unique<FruitChessBox>();
    EXPECT_FALSE(director.isFullFrameRateWanted());
    board->lockScreen(true);
    EXPECT_TRUE(director.isFullFrameRateWanted());
    board->lockScreen(false);
    EXPECT_FALSE(director.isFullFrameRateWanted());

    board->lockScreen(true);
    board->onLayerExit();
    EXPECT_FALSE(director.isFullFrameRateWanted());

    board->lockScreen(true);
    board.reset();
    EXPECT_FALSE(director.isFullFrameRateWanted());
}

}  // namespace
