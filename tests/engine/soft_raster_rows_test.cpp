// A rotated copy finds its rows four at a time where the processor can: each
// row's first and last pixel and its first texel must be exactly those the
// one-row form gives, for every row of every map, degenerate ones included.
// A stretched copy finds the texels of its columns and rows four at a time
// in the same way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/soft_raster_rows.h"

using namespace engine;
using namespace engine::detail;

namespace {

struct RowTally {
    long rows = 0, drawn = 0, cut = 0;
};

#if defined(MEADRUN_AVX2)
// rows4 is inlined only into code built for the wide lanes.
__attribute__((target("avx2"))) void rows4(const AffineRows& rows, int py, AffineRows4& out) { rows.rows4(py, out); }
bool rows4Indices(const TexelSteps& steps, int* out, int start, int count) { return steps.indices4(out, start, count); }

// Every row of the copy, and the three after its last (a group of four runs past it).
void compareRows(const AffineRows& rows, const PixelRect& clip, RowTally& tally) {
    for (int py = rows.firstRow(); py < rows.endRow(); py += 4) {
        AffineRows4 four;
        rows4(rows, py, four);
        for (int i = 0; i < 4; ++i) {
            const AffineRow one = rows.row(py + i);
            ASSERT_EQ(four[i], one) << "row " << py + i << ": first " << four[i].first << " / " << one.first << ", last "
                                    << four[i].last << " / " << one.last << ", u " << four[i].u << " / " << one.u
                                    << ", v " << four[i].v << " / " << one.v;
            ++tally.rows;
            if (one.first <= one.last) {
                ++tally.drawn;
                tally.cut += one.first == clip.x0 || one.last == clip.x1 - 1;
            }
        }
    }
}
#endif

bool hasWideRows() {
#if defined(MEADRUN_AVX2)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

TEST(SoftRasterRows, FourRowsAtATimeGiveTheRowsOfOneAtATime) {
    if (!hasWideRows()) GTEST_SKIP() << "the processor has no AVX2";
#if defined(MEADRUN_AVX2)
    std::mt19937 random(20240601);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Offsets on a grid of eighths meet pixel centres and texel edges
    // exactly; the others fall anywhere.
    auto offset = [&](double lo, double hi) {
        const double x = uniform(lo, hi);
        return pick(2) ? std::round(x * 8) / 8 : x;
    };
    const float rightAngles[] = {0, 90, 180, 270, 360, -90};
    std::vector<std::uint32_t> pixels(64 * 64, 0xFF000000u);
    RowTally tally;
    long plans = 0;
    for (int n = 0; n < 100000; ++n) {
        const int size = 1 + pick(64);
        PremultipliedImage image;
        image.width = size;
        image.height = 1 + pick(64);
        image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0xFF808080u);
        // The whole image, or a part of it with edges off the texel grid.
        Rect src(0, 0, float(image.width), float(image.height));
        if (pick(2)) {
            const float x = float(offset(0, image.width - 0.5)), y = float(offset(0, image.height - 0.5));
            src = Rect(x, y, float(offset(0.1, image.width - x)), float(offset(0.1, image.height - y)));
        }
        const float w = float(offset(0.5, 80)), h = pick(3) ? w : float(offset(0.5, 80));
        const Rect dst(-w / 2, -h / 2, w, h);
        // Turned by any angle, by a right angle exactly, or a hair off one.
        double degrees = uniform(-360, 360);
        if (pick(4) == 0) degrees = rightAngles[pick(6)];
        else if (pick(8) == 0) degrees = rightAngles[pick(6)] + uniform(-1e-3, 1e-3);
        const double radians = degrees * 3.14159265358979 / 180;
        // A right angle's cosine and sine exactly, as a turn of 0 or 90 gives.
        const bool exact = std::round(degrees / 90) * 90 == degrees;
        const double cosine = exact ? std::round(std::cos(radians)) : std::cos(radians);
        const double sine = exact ? std::round(std::sin(radians)) : std::sin(radians);
        // Scales of a few bits meet pixel centres exactly too, turned by a
        // right angle and at offsets of eighths.
        const double niceScales[] = {1, 2, 0.5, 0.25, 1.5, 3, 0.75};
        const double scale = pick(3) ? std::exp(uniform(std::log(0.01), std::log(40))) : niceScales[pick(7)];
        const double scaleY = pick(3) ? scale : pick(2) ? niceScales[pick(7)] : std::exp(uniform(std::log(0.01), std::log(40)));
        const double flip = pick(6) == 0 ? -1 : 1;
        const AffineTransform m{float(cosine * scale * flip), float(sine * scale), float(-sine * scaleY),
                                float(cosine * scaleY),
                                float(offset(-20, 84)), float(offset(-20, 84))};
        const int width = 1 + pick(64), height = 1 + pick(64);
        PixelTarget target{pixels.data(), 64, width, height};
        PixelRect clip{0, 0, width, height};
        if (pick(2)) {
            const int x0 = pick(width), y0 = pick(height);
            clip = {x0, y0, x0 + 1 + pick(width - x0), y0 + 1 + pick(height - y0)};
        }
        const std::optional<AffineRows> rows = AffineRows::plan(target, clip, image, src, dst, m);
        if (!rows) continue;
        ++plans;
        SCOPED_TRACE(testing::Message() << "case " << n << ": " << degrees << " degrees, scale " << scale << " x "
                                        << scaleY << ", flip " << flip << ", map " << m.a << " " << m.b << " " << m.c
                                        << " " << m.d << " " << m.tx << " " << m.ty << ", image " << image.width << "x"
                                        << image.height << ", source " << src.origin.x << "," << src.origin.y << " "
                                        << src.size.width << "x" << src.size.height << ", local " << w << "x" << h
                                        << ", target " << width << "x" << height << ", clip " << clip.x0 << ","
                                        << clip.y0 << ".." << clip.x1 << "," << clip.y1);
        compareRows(*rows, clip, tally);
        if (HasFatalFailure()) return;
    }

    // Enough of every kind of row: drawn, empty, and cut by the clip.
    EXPECT_GT(plans, 50000);
    EXPECT_GT(tally.drawn, 500000);
    EXPECT_GT(tally.rows - tally.drawn, 200000);
    EXPECT_GT(tally.cut, 300000);
#endif
}

// Maps whose rows reach far outside the source or the target, and the
// thinnest the copy still draws, give the same rows both ways.
TEST(SoftRasterRows, ExtremeMapsGiveTheSameRowsBothWays) {
    if (!hasWideRows()) GTEST_SKIP() << "the processor has no AVX2";
#if defined(MEADRUN_AVX2)
    PremultipliedImage image;
    image.width = 7;
    image.height = 5;
    image.pixels.assign(35, 0xFFFFFFFFu);
    std::vector<std::uint32_t> pixels(48 * 40, 0xFF000000u);
    const PixelTarget target{pixels.data(), 48, 48, 40};
    const AffineTransform maps[] = {
        {1e9f, 0, 0, -1e9f, -2.5e9f, 3.5e9f},     // one texel over the whole target
        {1e9f, 1e3f, -1e3f, -1e9f, -2.5e9f, 3.5e9f},
        {1e-5f, 0, 0, -1e-5f, 20, 20},              // smaller than a pixel
        {2e-6f, 1e-6f, -1e-6f, 2e-6f, 20.5f, 20.5f}, // barely above the thinness cut
        {3e4f, 2e4f, -2e4f, 3e4f, -1e6f, 1e6f},     // the source far off the target
        {0.7f, 0.7f, -0.7f, 0.7f, 1e7f, 20},
        {1, 0, 0, -1, 20.5f, 19.5f},                 // pixel centres on texel edges
        {0, 1, 1, 0, 3, 3},                          // a mirrored right angle
    };
    RowTally tally;
    for (const AffineTransform& m : maps)
        for (const PixelRect& clip : {PixelRect{0, 0, 48, 40}, PixelRect{11, 3, 12, 40}}) {
            SCOPED_TRACE(testing::Message() << "map " << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.tx
                                            << " " << m.ty << ", clip x " << clip.x0);
            const std::optional<AffineRows> rows =
                AffineRows::plan(target, clip, image, Rect(0, 0, 7, 5), Rect(0, 0, 7, 5), m);
            if (rows) compareRows(*rows, clip, tally);
        }
    EXPECT_GT(tally.drawn, 40);
#endif
}

TEST(SoftRasterRows, TexelsOfAStretchedCopyFourAtATimeAreThoseOfOneAtATime) {
    if (!hasWideRows()) GTEST_SKIP() << "the processor has no AVX2";
#if defined(MEADRUN_AVX2)
    std::mt19937 random(777);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    long compared = 0, runsOn = 0, flipped = 0;
    for (int n = 0; n < 20000; ++n) {
        const int image = 1 + pick(300);
        // Source edges on whole texels, on halves and eighths (pixel centres
        // then meet texel edges), or anywhere.
        auto edge = [&](double x) { return pick(3) == 0 ? x : std::round(x * (pick(2) ? 2 : 8)) / (pick(2) ? 2 : 8); };
        const float min = float(edge(uniform(-2, image)));
        const float width = float(std::max(0.125, edge(uniform(0.01, image + 2 - min))));
        const int size = pick(4) == 0 ? static_cast<int>(width) + pick(3) : 1 + pick(400);
        if (size <= 0) continue;
        const TexelRange range = texelRange(min, min + width, image);
        if (range.first > range.last) continue;
        const TexelSteps steps{min, double(width / size), size, range.first, range.last, pick(2) == 1};
        ASSERT_TRUE(steps.fitLanes());
        const int start = pick(size), count = 1 + pick(size - start);
        std::vector<int> one(count + 8, -1), four(count + 8, -1);
        const bool oneRunsOn = steps.indices(one.data(), start, count);
        const bool fourRunsOn = rows4Indices(steps, four.data(), start, count);
        ASSERT_EQ(four, one) << "case " << n << ": from " << min << " over " << width << " in " << size
                             << " pixels, flipped " << steps.flip << ", pixels " << start << " + " << count;
        ASSERT_EQ(fourRunsOn, oneRunsOn) << "case " << n;
        ++compared;
        runsOn += oneRunsOn;
        flipped += steps.flip;
    }
    EXPECT_GT(compared, 15000);
    EXPECT_GT(runsOn, 1000);
    EXPECT_GT(flipped, 5000);
#endif
}
