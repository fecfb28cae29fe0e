#include <gtest/gtest.h>

#include <memory>

#include "board/FruitChessBox.h"
#include "data/DataFixture.h"
#include "engine/director.h"
#include "engine/headless_app.h"
#include "frame/RecordText.h"
#include "frame/SaveCipher.h"
#include "frame/SaveWriter.h"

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

// With the writer thread on, a turn's end only queues its store writes; the
// board going waits until they are on disk.
// The board going mid-turn sends the turn's writes on; the frame that goes
// does not wait for the disk, and nothing of the turn is lost.
TEST_F(TurnSavesTest, WithTheWriterThreadTheBoardGoingSendsItsTurnToTheDisk) {
    struct Background {
        Background() { SaveWriter::setBackground(true); }
        ~Background() { SaveWriter::setBackground(false); }
    } background;
    // Read as it is on disk now, without waiting for queued writes.
    auto beansOnDisk = [&] {
        const std::optional<std::string> text = saveCipherDecrypt(readRaw(savePath("pNormalLayer")));
        return text ? readRecordText(*text)["playerBeans"].intOr(-1) : -1;
    };
    PlayerData& player = PlayerData::getInstance();
    const long long beans = player.getBeans();
    auto board = std::make_unique<FruitChessBox>();
    for (int turn = 1; turn <= 20; ++turn) {
        board->lockScreen(true);
        player.addBeans(1);
        board->lockScreen(false);
    }
    board->lockScreen(true);
    player.addBeans(5);
    board.reset();
    EXPECT_FALSE(SaveSlot::writesHeld());
    EXPECT_TRUE(SaveWriter::flush());
    EXPECT_EQ(beansOnDisk(), beans + 25);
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
