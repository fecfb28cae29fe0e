// The refill on random boards: whatever the mix of missing cells, ice,
// entries, flowers, eggs and holes, one refill fills every hole a piece or an
// entry can reach, moves nothing through a blocked cell, and leaves every
// piece with a path that ends at its own cell.

#include <gtest/gtest.h>

#include <random>

#include "FlowRig.h"

namespace {

// Each cell takes one to four draws from the caller's generator, so a change to the order or
// number of draws changes every later board. The chances are 8% missing, 10% iced, then 6% "F", 3%
// "702" and otherwise a kind from 1 to 6.
std::vector<std::string> randomGrid(std::mt19937& gen) {
    std::uniform_int_distribution<int> pct(0, 99), kind(1, 6);
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            std::string tok;
            if (r == 0 && pct(gen) < 60) tok += "e";
            const int p = pct(gen);
            // Leaving here drops tok, so an "e" already drawn for a top-row cell is lost and a
            // missing cell is never an entry.
            if (p < 8) {
                row += "# ";
                continue;
            }
            if (p < 18) tok += "i";
            const int q = pct(gen);
            if (q < 6) tok += "F";
            else if (q < 9) tok += "702";
            else tok += std::to_string(kind(gen));
            row += tok + " ";
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(RefillProperty, RandomBoardsAndRemovals) {
    std::mt19937 gen(2024);
    std::size_t moved = 0, slides = 0;
    for (int round = 0; round < 400; ++round) {
        FlowRig rig(randomGrid(gen), RigOptions{.seed = static_cast<unsigned>(round)});
        auto& b = rig.board;
        std::map<int, std::pair<int, const GoodsSprite*>> blocked;
        std::vector<int> removal;
        for (int i = 1; i <= 64; ++i) {
            const auto& c = b.cb_cgArray[i];
            if (c.isMissing()) continue;
            if (gen() % 4 == 0) removal.push_back(i);
        }
        // Highest index first, so cells of the lower rows lead the list.
        std::sort(removal.begin(), removal.end(), std::greater<int>());
        b.cb_removelistIndex = removal;
        rig.flow->GroupDropSource();
        // Taken after the removal step and before the refill, so a cell that the removal has just
        // freed of ice does not count as blocked.
        for (int i = 1; i <= 64; ++i) {
            const auto& c = b.cb_cgArray[i];
            if (c.isMissing() || c.isIced()) blocked[i] = {c.item.cg_value, c.item.cg_Sprite.get()};
        }
        rig.flow->dealDropDataUpdates();
        moved += b.cb_moveSortTag.size();
        SCOPED_TRACE("round " + std::to_string(round) + "\n" + rig.dump());
        std::set<const GoodsSprite*> sprites;
        for (int i = 1; i <= 64; ++i) {
            const auto& c = b.cb_cgArray[i];
            if (auto it = blocked.find(i); it != blocked.end()) {
                EXPECT_EQ(c.item.cg_value, it->second.first) << "blocked cell " << i << " changed";
                EXPECT_EQ(c.item.cg_Sprite.get(), it->second.second) << "blocked cell " << i << " changed";
            }
            if (c.isMissing()) continue;
            sprites.insert(c.item.cg_Sprite.get());
            EXPECT_EQ(c.item.cg_Sprite->getTag(), i);
            const auto centre = b.getXYWithIndex(i);
            if (c.item.cg_move_status == CLEAR_STATUS) {
                // The second value can be negative; only its size is the cell index, so -12 is
                // looked up as cell 12.
                const auto [fed, top] = rig.flow->JudgeColumnIsCrimp(i);
                EXPECT_FALSE(fed) << "hole " << i << " has a piece above";
                EXPECT_FALSE(b.cb_cgArray[top < 0 ? -top : top].isEntry()) << "hole " << i << " under an entry";
            } else if (b.cb_moveTag.count(i)) {
                // This has to be an ASSERT, since back() on an empty path would be undefined
                // behaviour.
                ASSERT_FALSE(c.item.cg_movePath.empty()) << i;
                EXPECT_FLOAT_EQ(c.item.cg_movePath.back().x, centre.x) << i;
                EXPECT_FLOAT_EQ(c.item.cg_movePath.back().y, centre.y) << i;
                for (const auto& pt : c.item.cg_movePath) {
                    // Counted before the on-board filter, so bends above the board are included.
                    slides += pt.isInflection;
                    if (!b.isPointOnBoard(pt.x, pt.y)) continue;  // a new piece starts above its entry
                    const int through = b.getIndexWithXY(pt.x, pt.y);
                    EXPECT_FALSE(blocked.count(through)) << "piece now in " << i << " passed blocked " << through;
                }
            } else {
                EXPECT_TRUE(c.item.cg_movePath.empty()) << i;
            }
        }
        // Stops at the first bad board, so its dump is not buried under those of later rounds.
        if (::testing::Test::HasFailure()) return;
    }
    // Without these floors, boards that hardly move would pass every check above. 4000 over 400
    // rounds means more than ten moves a round on average.
    EXPECT_GT(moved, 4000u);  // the boards are busy enough to mean something
    EXPECT_GT(slides, 50u);
}

}  // namespace
