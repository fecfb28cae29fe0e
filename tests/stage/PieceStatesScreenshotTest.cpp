// Each state of a flower, a basket and the thief, drawn on a real stage: a
// player tells them apart at piece size, and none vanishes before it ends.
// Every state is kept as a PNG of the run.

#include "StageFixture.h"

#include <functional>
#include <map>
#include <vector>

#include "engine/renderer.h"
#include "engine/screenshot.h"
#include "flow/BoardFlow.h"

namespace {

constexpr int kBoardY = 176;

using Shot = std::unique_ptr<engine::Renderer>;
using Kind = std::function<bool(engine::Color4B)>;

// A box of the screen (y up), given around a cell's centre in the piece
// picture's own pixels (80 x 80, y down from its top left corner).
struct Box {
    int left, top, right, bottom;
};

class PiecePicture {
public:
    PiecePicture(const TestStage& s, int cell) {
        const auto c = s.fruitChessBox->getXYWithIndex(cell);
        x0_ = static_cast<int>(c.x) - 40;
        y0_ = static_cast<int>(c.y) + kBoardY + 40;
    }
    engine::Color4B at(const engine::Renderer& r, int fx, int fy) const { return r.readPixel(x0_ + fx, 1135 - (y0_ - fy)); }
    int count(const engine::Renderer& r, Box b, const Kind& kind, const Box* leaveOut = nullptr) const {
        int n = 0;
        for (int fy = b.top; fy < b.bottom; ++fy)
            for (int fx = b.left; fx < b.right; ++fx) {
                if (leaveOut && fx >= leaveOut->left && fx < leaveOut->right && fy >= leaveOut->top && fy < leaveOut->bottom)
                    continue;
                n += kind(at(r, fx, fy));
            }
        return n;
    }
    // Pixels of a kind that were not of it in `before`.
    int countNew(const engine::Renderer& r, const engine::Renderer& before, Box b, const Kind& kind) const {
        int n = 0;
        for (int fy = b.top; fy < b.bottom; ++fy)
            for (int fx = b.left; fx < b.right; ++fx) n += kind(at(r, fx, fy)) && !kind(at(before, fx, fy));
        return n;
    }
    // Separate patches of a kind (4-connected), ignoring specks.
    int patches(const engine::Renderer& r, Box b, const Kind& kind) const {
        const int w = b.right - b.left, h = b.bottom - b.top;
        std::vector<int> seen(static_cast<std::size_t>(w * h), 0);
        int found = 0;
        for (int start = 0; start < w * h; ++start) {
            if (seen[start] || !kind(at(r, b.left + start % w, b.top + start / w))) continue;
            int size = 0;
            std::vector<int> todo{start};
            seen[start] = 1;
            while (!todo.empty()) {
                const int p = todo.back();
                todo.pop_back();
                ++size;
                const int px = p % w, py = p / w;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx, ny = py + dy, q = ny * w + nx;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[q]) continue;
                    if (!kind(at(r, b.left + nx, b.top + ny))) continue;
                    seen[q] = 1;
                    todo.push_back(q);
                }
            }
            found += size >= 4;
        }
        return found;
    }

private:
    int x0_, y0_;
};

const Kind petalPink = [](engine::Color4B c) { return c.r > 190 && c.r - c.g > 70 && c.b > 100 && c.b < 235; };
const Kind pipHeart = [](engine::Color4B c) { return c.r > 230 && c.g > 180 && c.b < 140; };
const Kind water = [](engine::Color4B c) { return c.b > 150 && c.b - c.r > 45 && c.b > c.g; };
const Kind demonPurple = [](engine::Color4B c) { return c.b > c.g + 60 && c.r > c.g + 40; };
const Kind starGold = [](engine::Color4B c) { return c.r > 220 && c.g > 160 && c.b < 110; };

// The top right corner, where a piece's count badge sits.
constexpr Box kWhole{0, 0, 80, 80}, kBadge{32, 0, 80, 32};

}  // namespace

// A flower opens one step per hit and never looks smaller than it stood, not
// even mid-step; its pips count the steps taken.
TEST_F(StageTest, AFlowerOpensAStepPerHitAndItsPipsCountThem) {
    auto s = openAndSettle(12);
    const int cell = 18;
    ASSERT_EQ(s->fruitChessBox->cb_cgArray[cell].item.cg_value, Constants::GOODSTYPE_FLOWERS);
    const PiecePicture flower(*s, cell);
    auto area = [&](const engine::Renderer& r) { return flower.count(r, kWhole, petalPink, &kBadge); };

    Shot before = engine::renderRunningScene();
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->savePng(artifactPath("flower_step0.png")));
    EXPECT_EQ(flower.patches(*before, kBadge, pipHeart), 0);
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        s->boardFlow->UpdateFlower({{cell, FlowerHit{cell, 1}}});
        s->boardFlow->FlowerOrPailAnimation();
        int smallest = area(*before);
        for (int frame = 0; frame < 36; ++frame) {
            app->step();
            smallest = std::min(smallest, area(*engine::renderRunningScene()));
        }
        Shot after = engine::renderRunningScene();
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->savePng(artifactPath("flower_step" + std::to_string(step) + ".png")));
        EXPECT_GE(smallest, area(*before) * 95 / 100) << "it never shrinks on its way";
        EXPECT_GT(area(*after), area(*before) * 115 / 100) << "each step is plainly more open";
        EXPECT_EQ(flower.patches(*after, kBadge, pipHeart), step) << "one pip per step, apart";
        before = std::move(after);
    }
}

// A basket fills a third and two thirds as it is hit, in the basket itself
// and not just in its badge, and stands empty again once it spilled.
TEST_F(StageTest, ABasketShowsHowFullItIs) {
    auto s = openAndSettle(58);
    int cell = 0;
    for (int i = 1; i <= 64 && !cell; ++i)
        if (s->fruitChessBox->cb_cgArray[i].item.cg_value == Constants::GOODSTYPE_PAIL) cell = i;
    ASSERT_NE(cell, 0) << "stage 58 has baskets";
    const PiecePicture basket(*s, cell);
    auto fill = [&](const engine::Renderer& r) { return basket.count(r, kWhole, water, &kBadge); };
    auto hit = [&] {
        s->boardFlow->UpdatePailStatus({{cell, FlowerHit{cell, 1}}});
        s->boardFlow->FlowerOrPailAnimation();
        app->advance(1.5f);
        return engine::renderRunningScene();
    };

    Shot empty = engine::renderRunningScene();
    Shot third = hit();
    Shot twoThirds = hit();
    ASSERT_TRUE(empty && third && twoThirds);
    EXPECT_TRUE(empty->savePng(artifactPath("basket_empty.png")));
    EXPECT_TRUE(third->savePng(artifactPath("basket_fill_1.png")));
    EXPECT_TRUE(twoThirds->savePng(artifactPath("basket_fill_2.png")));
    EXPECT_LT(fill(*empty), 20);
    EXPECT_GT(fill(*third), 200);
    EXPECT_GT(fill(*twoThirds), fill(*third) * 3 / 2);

    Shot spilled = hit();
    ASSERT_TRUE(spilled);
    EXPECT_TRUE(spilled->savePng(artifactPath("basket_spilled.png")));
    EXPECT_LT(fill(*spilled), 20);
}

// The thief is the little demon, no bonus rabbit; stunned, its stars stay up
// as long as the stun lasts, and go once it comes to.
TEST_F(StageTest, AStunnedThiefShowsItsStarsUntilItComesTo) {
    auto s = openAndSettle(138);
    auto& board = *s->fruitChessBox;
    const int cell = 38;
    board.rabbitStealStart(cell);
    app->advance(1.5f);
    const PiecePicture thief(*s, cell);
    constexpr Box kAbove{4, -24, 76, 36};  // where its stars circle, round its head
    // Gold that was not there while it stood free (the cell above may hold a yellow piece).
    Shot free = engine::renderRunningScene();
    ASSERT_TRUE(free);
    EXPECT_TRUE(free->savePng(artifactPath("thief_free.png")));
    auto newGold = [&](const engine::Renderer& r) { return thief.countNew(r, *free, kAbove, starGold); };
    EXPECT_GT(thief.count(*free, {24, 24, 56, 60}, demonPurple), 400) << "purple, not the rabbit's white and grey";

    board.cb_removelistIndex = {cell - 1};
    board.hitStunPig();
    ASSERT_FALSE(board.cb_isCanFleeStunPig);
    for (float waited : {0.5f, 1.5f, 4.0f}) {
        app->advance(waited);
        Shot stunned = engine::renderRunningScene();
        ASSERT_TRUE(stunned);
        if (waited == 4.0f) {
            EXPECT_TRUE(stunned->savePng(artifactPath("thief_stunned.png")));
        }
        EXPECT_GT(newGold(*stunned), 150) << "stars still up after " << waited << " s more";
    }

    s->chessBoxAnimObj->boardView().PigStunEnds();
    app->advance(0.6f);
    Shot woke = engine::renderRunningScene();
    ASSERT_TRUE(woke);
    EXPECT_TRUE(woke->savePng(artifactPath("thief_woke.png")));
    EXPECT_LT(newGold(*woke), 20);
}
