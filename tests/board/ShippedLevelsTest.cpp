#include <gtest/gtest.h>

#include "board/BoardFixture.h"

using namespace boardtest;

// Every shipped stage builds, with and without the bomb booster, never leaves
// a line through a drawn cell, and its first dead-board check leaves a move
// and open input.
TEST(ShippedLevels, EveryStageSetsUpAndHasAMove) {
    const StageTable table = loadStageTableFile(shippedStageTablePath());
    ASSERT_EQ(table.size(), 160u);
    for (const auto& [id, stage] : table) {
        for (bool bomb : {false, true}) {
            SCOPED_TRACE("stage " + std::to_string(id) + (bomb ? " with the bomb booster" : ""));
            BoardRig rig(stage, static_cast<unsigned>(id * 2 + bomb), bomb);
            FruitChessBox& b = *rig.board;
            for (const auto& line : linesOfThree(b.cb_cgArray)) {
                for (int cell : line) {
                    const CellCodes& codes = stage.level.cell(cell);
                    const bool placed = std::any_of(codes.begin(), codes.end(), [](int c) {
                        return isFruitCode(c) || isEggLineCode(c);
                    });
                    EXPECT_TRUE(placed) << "a line through drawn cell " << cell;
                }
            }
            b.CheckChessBoxDied();
            rig.view.finishMoves();
            rig.view.finishCopies();
            rig.clock.advance(1);
            EXPECT_TRUE(b.cb_isChessboxDied);
            EXPECT_FALSE(b.getLockScreen());
            EXPECT_EQ(b.getChessModeStatus(), "chessbox_normal");
        }
    }
}
