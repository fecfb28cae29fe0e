// Where two pictures' draws differ. Past the draws both lists begin and end
// with, runs of one length pair draw by draw; otherwise each draw of the
// shown run pairs with the first unpaired draw of the next run with its hash
// after the last pair, and what stays unpaired on either side is changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "engine/picture_damage.h"

using namespace engine::detail;

namespace {

// Draw `id` covers a square of its own, far from every other one, so no two
// changed draws share a part and the parts name exactly the changed draws.
DrawRecord draw(int id) {
    const int x = (id % 10) * 1000, y = (id / 10) * 1000;
    return {0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(id + 1), {x, y, x + 8, y + 8}, {}};
}

std::vector<DrawRecord> draws(const std::vector<int>& ids) {
    std::vector<DrawRecord> out;
    for (int id : ids) out.push_back(draw(id));
    return out;
}

using Square = std::tuple<int, int, int, int>;

Square squareOf(const PixelRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

// The pairing worked out the slow way, draw by draw.
std::set<Square> changedByTheRule(std::vector<int> shown, std::vector<int> next) {
    while (!shown.empty() && !next.empty() && shown.front() == next.front()) {
        shown.erase(shown.begin());
        next.erase(next.begin());
    }
    while (!shown.empty() && !next.empty() && shown.back() == next.back()) {
        shown.pop_back();
        next.pop_back();
    }
    std::set<Square> changed;
    if (shown.size() == next.size()) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != next[i]) {
                changed.insert(squareOf(draw(shown[i]).bounds));
                changed.insert(squareOf(draw(next[i]).bounds));
            }
        return changed;
    }
    std::size_t from = 0;
    for (int id : shown) {
        std::size_t j = from;
        while (j < next.size() && next[j] != id) ++j;
        if (j == next.size()) {
            changed.insert(squareOf(draw(id).bounds));
            continue;
        }
        for (; from < j; ++from) changed.insert(squareOf(draw(next[from]).bounds));
        from = j + 1;
    }
    for (; from < next.size(); ++from) changed.insert(squareOf(draw(next[from]).bounds));
    return changed;
}

std::set<Square> changedParts(const std::vector<int>& shown, const std::vector<int>& next) {
    std::set<Square> out;
    for (const PixelRect& part : engine::detail::changedParts(draws(shown), draws(next), 1000))
        out.insert(squareOf(part));
    return out;
}

}  // namespace

TEST(PictureDamage, ChangedDrawsAreTheOnesLeftUnpaired) {
    struct Case {
        const char* what;
        std::vector<int> shown, next;
    };
    const Case cases[] = {
        {"the same", {1, 2, 3}, {1, 2, 3}},
        {"one moved in place", {1, 2, 3}, {1, 4, 3}},
        {"one born", {1, 2, 3}, {1, 2, 5, 3}},
        {"one gone", {1, 2, 3, 4}, {1, 3, 4}},
        {"born and gone apart", {1, 2, 3, 4, 5}, {1, 3, 4, 6, 5, 7}},
        {"a repeated draw, one of its copies gone", {1, 2, 1, 2, 1}, {1, 2, 2, 1}},
        {"moved to the end", {1, 2, 3, 4}, {2, 3, 4, 1}},
        {"all new", {1, 2}, {3, 4, 5}},
        {"from nothing", {}, {1, 2}},
        {"to nothing", {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(changedParts(c.shown, c.next), changedByTheRule(c.shown, c.next));
    }
}

// Runs like the sparkles': draws of few kinds over and over (many share a
// hash), some gone and some born each frame.
TEST(PictureDamage, RunsWithManyEqualDrawsPairAsTheRuleSays) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int kinds = 2 + round % 30;
        std::vector<int> shown(random() % 80);
        for (int& id : shown) id = static_cast<int>(random() % kinds);
        std::vector<int> next;
        for (int id : shown) {
            const unsigned roll = random() % 10;
            if (roll == 0) continue;                                          // gone
            if (roll == 1) next.push_back(static_cast<int>(random() % kinds));  // born before it
            next.push_back(roll == 2 ? static_cast<int>(random() % kinds) : id);  // changed or kept
        }
        ASSERT_EQ(changedParts(shown, next), changedByTheRule(shown, next));
    }
}

// A part is cut where an opaque draw paints a sizeable piece of it: that
// piece is redrawn from the latest such draw over it on, the rest from where
// it was, and the pieces still cover the part exactly, none overlapping.
TEST(PictureDamage, APartUnderAnOpaqueDrawStartsFromTheLatestOneOverIt) {
    auto covering = [](std::size_t number, PixelRect cover) {
        DrawRecord d{number + 1, cover, cover, number};
        return d;
    };
    struct Case {
        const char* what;
        std::vector<DrawRecord> draws;
        std::vector<std::tuple<Square, std::size_t>> pieces;  // sorted
    };
    const PixelRect part{0, 0, 100, 100};
    const Case cases[] = {
        {"no cover", {draw(1), draw(2)}, {{{0, 0, 100, 100}, 0}}},
        {"the right half", {covering(4, {50, -10, 200, 200})}, {{{0, 0, 50, 100}, 0}, {{50, 0, 100, 100}, 4}}},
        {"a later cover over an earlier one",
         {covering(3, {0, 0, 100, 60}), covering(7, {0, 40, 100, 100})},
         {{{0, 0, 100, 40}, 3}, {{0, 40, 100, 100}, 7}}},
        {"too small a share to cut", {covering(5, {90, 90, 130, 130})}, {{{0, 0, 100, 100}, 0}}},
        {"all of it", {covering(2, {-5, -5, 105, 105}), covering(6, {20, 20, 80, 80})},
         {{{0, 0, 100, 20}, 2}, {{0, 20, 20, 80}, 2}, {{0, 80, 100, 100}, 2}, {{20, 20, 80, 80}, 6}, {{80, 20, 100, 80}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::tuple<Square, std::size_t>> pieces;
        long long area = 0;
        for (const PartFrom& p : firstDrawsInParts(std::span(&part, 1), c.draws)) {
            pieces.emplace_back(squareOf(p.area), p.firstDraw);
            area += static_cast<long long>(p.area.x1 - p.area.x0) * (p.area.y1 - p.area.y0);
        }
        std::sort(pieces.begin(), pieces.end());
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(area, 100 * 100);  // with the pieces inside the part, none overlaps
    }
}

// A draw inside a later draw's cover is dropped and flagged by its place;
// one reaching past every cover, one with no pixels, and one after the
// cover stay. A larger cover met after four smaller ones takes the
// smallest one's place and hides what lies under it, far from the others.
TEST(PictureDamage, DrawsInsideALaterCoverAreDroppedAndFlagged) {
    struct Draw {
        PixelRect bounds, cover;
    };
    struct Case {
        const char* what;
        std::vector<Draw> draws;
        std::vector<std::uint8_t> hidden;
    };
    const PixelRect big{5000, 5000, 5100, 5100};
    const Case cases[] = {
        {"nothing opaque", {{{0, 0, 9, 9}, {}}, {{2, 2, 5, 5}, {}}}, {0, 0}},
        {"one cover",
         {{{12, 12, 20, 20}, {}}, {{5, 12, 20, 20}, {}}, {{10, 10, 50, 50}, {10, 10, 50, 50}}, {{12, 12, 20, 20}, {}}},
         {1, 0, 0, 0}},
        {"a larger cover after four smaller",
         {{{5010, 5010, 5020, 5020}, {}},
          {{1002, 2, 1020, 20}, {}},
          {{1002, 2, 1040, 40}, {}},
          {{}, {}},
          {big, big},
          {{0, 0, 20, 20}, {0, 0, 20, 20}},
          {{1000, 0, 1030, 30}, {1000, 0, 1030, 30}},
          {{2000, 0, 2040, 40}, {2000, 0, 2040, 40}},
          {{3000, 0, 3050, 50}, {3000, 0, 3050, 50}},
          {{3010, 10, 3020, 20}, {}}},
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawRecord> records;
        for (const Draw& d : c.draws) records.push_back({1000u + records.size(), d.bounds, d.cover, records.size()});
        std::vector<std::uint8_t> hidden{7};  // left from an earlier pass
        dropHidden(records, hidden);
        EXPECT_EQ(hidden, c.hidden);
        std::vector<std::size_t> kept, expected;
        for (const DrawRecord& r : records) kept.push_back(r.number);
        for (std::size_t i = 0; i < c.hidden.size(); ++i)
            if (!c.hidden[i]) expected.push_back(i);
        EXPECT_EQ(kept, expected);
    }
}
