#include <gtest/gtest.h>

#include <memory>

#include "board/FruitChessBox.h"
#include "data/DataFixture.h"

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
