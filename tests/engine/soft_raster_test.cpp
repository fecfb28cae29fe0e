// The fast rasteriser against a plain per-pixel model of the same drawing
// (float maths, straight alpha), and the renderer's ordering of our own
// copies with SDL's fills.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/headless_app.h"
#include "engine/renderer.h"
#include "engine/soft_raster.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "support/media_fixtures.h"

using namespace engine;
using namespace engine::detail;

namespace {

constexpr int kW = 48, kH = 40;

std::uint32_t argb(int a, int r, int g, int b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}
int channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// A square image whose alpha, red and green run across it in steps (blue is
// one value), premultiplied: neighbouring texels all differ.
PremultipliedImage rampImage(int size, int alphaAcross, int alphaDown, int blue) {
    std::vector<std::uint32_t> straight;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            straight.push_back(argb((x * alphaAcross + y * alphaDown) % 256, (x * 37) % 256, (y * 53) % 256, blue));
    return premultiply(straight.data(), size, size, size);
}

// A 7x5 straight-alpha image: opaque, transparent and part-covered texels.
std::vector<std::uint32_t> sourceImage() {
    std::vector<std::uint32_t> px;
    const int alphas[] = {255, 0, 128, 255, 30, 255, 200, 1};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            px.push_back(argb(alphas[(x + 3 * y) % 8], (x * 37 + 10) % 256, (y * 61 + 20) % 256, (x * y * 23 + 90) % 256));
    return px;
}

std::vector<std::uint32_t> background() {
    std::vector<std::uint32_t> px(kW * kH);
    for (int i = 0; i < kW * kH; ++i) px[i] = argb(255, (i * 7) % 256, (i * 13) % 256, (i * 29) % 256);
    return px;
}

// The pixels of background() after `draw` by the fast loops and by one pixel
// at a time.
template <typename Draw>
std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> fastAndPlain(Draw&& draw) {
    std::vector<std::uint32_t> fast = background(), plain = background();
    PixelTarget fastTarget{fast.data(), kW, kW, kH}, plainTarget{plain.data(), kW, kW, kH};
    draw(fastTarget);
    setPlainPixelLoops(true);
    draw(plainTarget);
    setPlainPixelLoops(false);
    return {fast, plain};
}

// The texel a pixel shows, or nothing; `ambiguous` when the pixel centre
// lies so near a texel or quad edge that either answer is right.
struct Sample {
    std::optional<std::uint32_t> texel;
    bool ambiguous = false;
};

bool nearInteger(double x) { return std::abs(x - std::round(x)) < 1e-3; }

struct Case {
    const char* name;
    Rect src;                       // in the 7x5 image
    std::optional<PixelRect> axis;  // axis-aligned copy into these pixels...
    bool flipX = false, flipY = false;
    Rect local;                     // ...or this local rectangle under `m`
    AffineTransform m;
    Color4B color{255, 255, 255, 255};
    bool additive = false;
    PixelRect clip{0, 0, kW, kH};
};

AffineTransform rotation(float degrees, float scale, float tx, float ty) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r) * scale, s = std::sin(r) * scale;
    return {c, s, -s, c, tx, ty};
}

Sample modelSample(const Case& k, const std::vector<std::uint32_t>& image, int x, int y) {
    Sample out;
    double u, v;
    if (k.axis) {
        const PixelRect& d = *k.axis;
        if (x < d.x0 || x >= d.x1 || y < d.y0 || y >= d.y1) return out;
        const int col = k.flipX ? d.x1 - 1 - x : x - d.x0, row = k.flipY ? d.y1 - 1 - y : y - d.y0;
        u = k.src.getMinX() + (col + 0.5) * k.src.size.width / (d.x1 - d.x0);
        v = k.src.getMinY() + (row + 0.5) * k.src.size.height / (d.y1 - d.y0);
    } else {
        const AffineTransform inv = k.m.inverted();
        const double cx = x + 0.5, cy = y + 0.5;
        const double lx = inv.a * cx + inv.c * cy + inv.tx, ly = inv.b * cx + inv.d * cy + inv.ty;
        u = k.src.getMinX() + (lx - k.local.getMinX()) * k.src.size.width / k.local.size.width;
        v = k.src.getMinY() + (k.local.getMaxY() - ly) * k.src.size.height / k.local.size.height;
        if (u < k.src.getMinX() || u >= k.src.getMaxX() || v < k.src.getMinY() || v >= k.src.getMaxY()) {
            out.ambiguous = nearInteger(u) || nearInteger(v);
            return out;
        }
    }
    out.ambiguous = nearInteger(u) || nearInteger(v);
    out.texel = image[static_cast<int>(std::floor(v)) * 7 + static_cast<int>(std::floor(u))];
    return out;
}

std::uint32_t modelBlend(const Case& k, std::uint32_t texel, std::uint32_t dst) {
    const double a = channel(texel, 24) / 255.0 * k.color.a / 255.0;
    const int tint[3] = {k.color.r, k.color.g, k.color.b};
    std::uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const double s = channel(texel, shift) * tint[c] / 255.0, d = channel(dst, shift);
        const double v = k.additive ? std::min(255.0, d + s * a) : s * a + d * (1 - a);
        out |= std::uint32_t(std::lround(v)) << shift;
    }
    return out;
}

TEST(SoftRaster, CopiesMatchAPerPixelModel) {
    const Case cases[] = {
        {"unscaled, half off the left edge", {0, 0, 7, 5}, PixelRect{-3, 4, 4, 9}, false, false, {}, {}},
        {"part of the image, scaled 3x, mirrored, faded", {1, 1, 5, 3}, PixelRect{10, 10, 22, 16}, true, false, {}, {},
         {255, 255, 255, 128}},
        {"7 texels over 10 pixels, flipped, tinted", {0, 0, 7, 5}, PixelRect{5, 20, 15, 31}, false, true, {}, {},
         {200, 90, 30, 255}},
        {"additive, tinted and faded", {0, 0, 7, 5}, PixelRect{30, 2, 44, 12}, false, false, {}, {},
         {255, 128, 0, 180}, true},
        {"clipped to a rectangle", {0, 0, 7, 5}, PixelRect{0, 0, 28, 20}, false, false, {}, {},
         {255, 255, 255, 255}, false, {5, 3, 17, 11}},
        {"rotated 30 degrees, scaled 4x", {0, 0, 7, 5}, std::nullopt, false, false, {0, 0, 7, 5},
         rotation(30, 4, 20, 20)},
        {"rotated 200 degrees, half opacity", {2, 0, 5, 5}, std::nullopt, false, false, {-1.5f, -2.5f, 3, 5},
         rotation(200, 5, 24, 20), {255, 255, 255, 128}},
        {"skewed, additive and tinted", {0, 0, 7, 5}, std::nullopt, false, false, {0, 0, 7, 5},
         {3, 1, 2, -4, 6, 30}, {90, 255, 160, 220}, true},
        {"mirrored and tinted", {0, 0, 7, 5}, std::nullopt, false, false, {0, 0, 7, 5},
         {-4, 0.5f, 0.5f, 4, 40, 8}, {255, 0, 255, 255}},
        {"rotated, clipped at the target's corner", {0, 0, 7, 5}, std::nullopt, false, false, {0, 0, 7, 5},
         rotation(-45, 6, 36, 10)},
        {"nothing drawn through an empty clip", {0, 0, 7, 5}, std::nullopt, false, false, {0, 0, 7, 5},
         rotation(10, 4, 10, 10), {255, 255, 255, 255}, false, {8, 8, 8, 30}},
        {"nothing drawn at zero opacity", {0, 0, 7, 5}, PixelRect{0, 0, 20, 20}, false, false, {}, {},
         {255, 255, 255, 0}},
    };
    const std::vector<std::uint32_t> straight = sourceImage();
    const PremultipliedImage image = premultiply(straight.data(), 7, 5, 7);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::uint32_t> pixels = background();
        const std::vector<std::uint32_t> before = pixels;
        PixelTarget target{pixels.data(), kW, kW, kH};
        if (k.axis) blitAxisAligned(target, k.clip, image, k.src, *k.axis, k.flipX, k.flipY, k.color, k.additive);
        else blitAffine(target, k.clip, image, k.src, k.local, k.m, k.color, k.additive);
        int compared = 0, changed = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t got = pixels[y * kW + x], old = before[y * kW + x];
                changed += (got & 0xFFFFFF) != (old & 0xFFFFFF);
                const bool inClip = x >= k.clip.x0 && x < k.clip.x1 && y >= k.clip.y0 && y < k.clip.y1;
                const Sample s = modelSample(k, straight, x, y);
                if (s.ambiguous) continue;
                ++compared;
                const std::uint32_t want = inClip && s.texel ? modelBlend(k, *s.texel, old) : old;
                for (int shift : {16, 8, 0})
                    ASSERT_NEAR(channel(got, shift), channel(want, shift), 2)
                        << "pixel " << x << "," << y << " channel shift " << shift;
            }
        EXPECT_GT(compared, kW * kH / 2);
        const bool drawsNothing = k.color.a == 0 || k.clip.empty();
        EXPECT_EQ(changed == 0, drawsNothing);
    }
}

// Long rows go through the wide pixel loops (eight pixels a step where the
// processor has them, then four, then one): every pixel of a 29-pixel row,
// unscaled, stretched and shrunk (its texels gathered a few at a time),
// against the blend worked out per pixel.
TEST(SoftRaster, LongRowsBlendEveryPixelAsOnePixelWould) {
    constexpr int w = 29;
    std::vector<std::uint32_t> straight(w);
    for (int x = 0; x < w; ++x) {
        const std::uint32_t a = x % 5 == 0 ? 0 : x % 3 == 0 ? 255 : 40 + 7 * x;
        straight[x] = (a << 24) | ((10u + 8 * x) << 16) | ((200u - 5 * x) << 8) | (90u + 3 * x);
    }
    const PremultipliedImage image = premultiply(straight.data(), w, 1, w);
    const Color4B colors[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {200, 90, 30, 220}};
    for (bool additive : {false, true})
        for (const Color4B c : colors)
            for (int width : {w, 2 * w, 19, 11}) {
                SCOPED_TRACE(testing::Message() << "additive " << additive << " alpha " << int(c.a) << " r " << int(c.r)
                                                << " width " << width);
                std::vector<std::uint32_t> pixels(static_cast<std::size_t>(2 * w), 0xFF336699u);
                PixelTarget target{pixels.data(), 2 * w, 2 * w, 1};
                blitAxisAligned(target, {0, 0, 2 * w, 1}, image, {0, 0, float(w), 1}, {0, 0, width, 1}, false, false, c,
                                additive);
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t t = straight[(2 * x + 1) * w / (2 * width)], a = t >> 24;  // under its centre
                    for (int shift : {16, 8, 0}) {
                        const double src = ((t >> shift) & 0xFF) * a / 255.0;  // premultiplied
                        const double k = (shift == 16 ? c.r : shift == 8 ? c.g : c.b) * c.a / 255.0;
                        const double dst = (0x336699u >> shift) & 0xFF;
                        const double want = additive ? std::min(255.0, dst + src * k / 255)
                                                     : src * k / 255 + dst * (1 - a * c.a / 65025.0);
                        ASSERT_NEAR(channel(pixels[x], shift), want, 2) << "pixel " << x << " shift " << shift;
                    }
                }
            }
}

// Rotated and scaled copies step their texels eight at a time where the
// processor can, the last few of a row under a mask: every byte must be the
// one the one-pixel-at-a-time loop gives, for rows of one pixel to many, cut
// by clips, faded, tinted and added.
TEST(SoftRaster, RotatedCopiesGiveTheBytesOfOnePixelAtATime) {
    constexpr int size = 32;
    std::vector<std::uint32_t> straight;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int a = (x * 9 + y * 5) % 11 == 0 ? 0 : (x * 29 + y * 17) % 256;
            straight.push_back(argb(a, (x * 37) % 256, (y * 53) % 256, (x * y * 7 + 40) % 256));
        }
    const PremultipliedImage image = premultiply(straight.data(), size, size, size);
    const Color4B colors[] = {{255, 255, 255, 255}, {255, 255, 255, 90}, {255, 224, 138, 149}, {40, 200, 255, 255}};
    const PixelRect clips[] = {{0, 0, kW, kH}, {13, 9, 31, 27}, {20, 0, 21, kH}};
    int drawn = 0;
    for (float degrees : {0.5f, 17.f, 45.f, 90.f, 133.f, 200.f, 271.f, 359.f})
        for (float scale : {0.12f, 0.45f, 1.f, 1.7f})
            for (const Color4B color : colors)
                for (bool additive : {false, true})
                    for (const PixelRect& clip : clips) {
                        SCOPED_TRACE(testing::Message() << degrees << " degrees, scale " << scale << ", alpha "
                                                        << int(color.a) << ", additive " << additive << ", clip x "
                                                        << clip.x0 << ".." << clip.x1);
                        const AffineTransform m = rotation(degrees, scale, 23.3f, 19.6f);
                        const Rect local(-16, -16, size, size), src(0, 0, size, size);
                        const auto [fast, plain] = fastAndPlain(
                            [&](PixelTarget& target) { blitAffine(target, clip, image, src, local, m, color, additive); });
                        ASSERT_EQ(fast, plain);
                        drawn += fast != background();
                    }
    EXPECT_GT(drawn, 700);  // of 768: only the thinnest clip misses the smallest copies
}

// Copies of whole texels at their own size (a board's pieces, a panel's
// parts) take each texel straight from the source's corner: every byte must
// be the one the one-pixel-at-a-time loop gives, for parts of the image at
// its edges or inside, off the target's edges, cut by clips.
TEST(SoftRaster, UnscaledCopiesOfWholeTexelsGiveTheBytesOfOnePixelAtATime) {
    constexpr int size = 32;
    const PremultipliedImage image = rampImage(size, 23, 41, 70);
    const Rect sources[] = {{0, 0, size, size}, {5, 3, 12, 9}, {20, 18, 12, 14}, {5, 3, 12, 9.5f}};
    const PixelRect clips[] = {{0, 0, kW, kH}, {13, 9, 31, 27}, {0, 11, kW, 12}};
    const Color4B colors[] = {{255, 255, 255, 255}, {255, 224, 138, 149}};
    for (const Rect& src : sources)
        for (const int x : {-7, 0, 9, 40})
            for (const int y : {-5, 4, 33})
                for (const PixelRect& clip : clips)
                    for (const Color4B color : colors)
                        for (bool additive : {false, true}) {
                            SCOPED_TRACE(testing::Message() << "source at " << src.origin.x << "," << src.origin.y
                                                            << " to " << x << "," << y << ", clip y " << clip.y0
                                                            << ", alpha " << int(color.a) << ", additive " << additive);
                            const PixelRect dst{x, y, x + static_cast<int>(src.size.width), y + static_cast<int>(src.size.height)};
                            const auto [fast, plain] = fastAndPlain([&](PixelTarget& target) {
                                blitAxisAligned(target, clip, image, src, dst, false, false, color, additive);
                            });
                            ASSERT_EQ(fast, plain);
                        }
}

// Stretched and shrunk copies, mirrored either way, find each column's and
// row's texel four at a time where the processor can: every byte must be the
// one the one-pixel-at-a-time loop gives.
TEST(SoftRaster, StretchedAndShrunkCopiesGiveTheBytesOfOnePixelAtATime) {
    const PremultipliedImage image = rampImage(32, 19, 37, 120);
    const Rect sources[] = {{0, 0, 32, 32}, {3.5f, 2.25f, 17, 9.75f}, {30.5f, 0, 1.5f, 32}};
    const PixelRect dsts[] = {{-9, 3, 40, 37}, {5, 7, 16, 12}, {2, -4, 47, 9}, {11, 1, 14, 38}};
    const PixelRect clips[] = {{0, 0, kW, kH}, {7, 5, 30, 22}};
    int drawn = 0;
    for (const Rect& src : sources)
        for (const PixelRect& dst : dsts)
            for (int flips = 0; flips < 4; ++flips)
                for (const PixelRect& clip : clips)
                    for (const Color4B color : {Color4B{255, 255, 255, 255}, Color4B{255, 224, 138, 149}})
                        for (bool additive : {false, true}) {
                            SCOPED_TRACE(testing::Message() << "source at " << src.origin.x << "," << src.origin.y
                                                            << " to " << dst.x0 << "," << dst.y0 << ".." << dst.x1
                                                            << "," << dst.y1 << ", flips " << flips << ", clip x "
                                                            << clip.x0 << ", alpha " << int(color.a) << ", additive "
                                                            << additive);
                            const bool flipX = flips & 1, flipY = flips & 2;
                            const auto [fast, plain] = fastAndPlain([&](PixelTarget& target) {
                                blitAxisAligned(target, clip, image, src, dst, flipX, flipY, color, additive);
                            });
                            ASSERT_EQ(fast, plain);
                            drawn += fast != background();
                        }
    EXPECT_EQ(drawn, 3 * 4 * 4 * 2 * 2 * 2);
}

// The wide loops round a channel times a factor as one pixel at a time does,
// for every pair of the two: texel channels under every opacity, and target
// channels under every texel alpha, straight and rotated, normal and added.
TEST(SoftRaster, EveryChannelTimesEveryFactorRoundsAsOnePixelAtATime) {
    constexpr int n = 256;
    auto grey = [](std::uint32_t a, std::uint32_t c) { return (a << 24) | (c << 16) | (c << 8) | c; };
    // Row y of the first image: opaque texels of every channel, drawn at opacity y.
    PremultipliedImage channels;
    channels.width = n;
    channels.height = 1;
    for (std::uint32_t x = 0; x < n; ++x) channels.pixels.push_back(grey(255, x));
    // The second: texel (x, y) of alpha y, premultiplied, over target pixels of channel x.
    PremultipliedImage alphas;
    alphas.width = alphas.height = n;
    for (std::uint32_t y = 0; y < n; ++y)
        for (std::uint32_t x = 0; x < n; ++x) alphas.pixels.push_back(grey(y, x * y / 255));
    std::vector<std::uint32_t> under;
    for (int y = 0; y < n; ++y)
        for (std::uint32_t x = 0; x < n; ++x) under.push_back(grey(255, x));
    const AffineTransform flipped{1, 0, 0, -1, 0, n};  // local y up onto pixel rows
    for (bool rotated : {false, true})
        for (bool additive : {false, true}) {
            SCOPED_TRACE(testing::Message() << (rotated ? "rotated" : "straight") << ", additive " << additive);
            auto draw = [&](std::vector<std::uint32_t>& pixels, const PremultipliedImage& image, int row, Color4B c) {
                PixelTarget target{pixels.data(), n, n, n};
                const int h = image.height;
                if (rotated) {
                    blitAffine(target, {0, 0, n, n}, image, Rect(0, 0, n, float(h)), Rect(0, float(n - row - h), n, float(h)),
                               flipped, c, additive);
                } else {
                    blitAxisAligned(target, {0, 0, n, n}, image, Rect(0, 0, n, float(h)), {0, row, n, row + h}, false,
                                    false, c, additive);
                }
            };
            std::vector<std::uint32_t> fast = under, plain = under;
            for (int k = 1; k < n; ++k) {
                draw(fast, channels, k, {255, 255, 255, static_cast<std::uint8_t>(k)});
                setPlainPixelLoops(true);
                draw(plain, channels, k, {255, 255, 255, static_cast<std::uint8_t>(k)});
                setPlainPixelLoops(false);
            }
            ASSERT_EQ(fast, plain);
            for (const Color4B c : {Color4B{255, 255, 255, 255}, Color4B{255, 190, 40, 201}}) {
                fast = plain = under;
                draw(fast, alphas, 0, c);
                setPlainPixelLoops(true);
                draw(plain, alphas, 0, c);
                setPlainPixelLoops(false);
                ASSERT_EQ(fast, plain) << "tint " << int(c.g) << " opacity " << int(c.a);
            }
        }
}

// A changed part of a picture is redrawn under its own clip: a rotated copy
// must give there the bytes it gives when the whole picture is drawn, wherever
// the part's edge cuts its rows.
TEST(SoftRaster, ARotatedCopyDrawnInPartsGivesTheBytesOfItDrawnWhole) {
    constexpr int size = 16;
    const PremultipliedImage image = rampImage(size, 29, 17, 90);
    int compared = 0;
    for (float degrees : {3.f, 29.f, 61.f, 118.f, 187.f, 333.f})
        for (float scale : {0.3f, 0.77f, 1.3f})
            for (float tx : {17.1f, 23.37f, 30.9f}) {
                const AffineTransform m = rotation(degrees, scale, tx, 19.45f);
                const Rect local(-8, -8, size, size), src(0, 0, size, size);
                std::vector<std::uint32_t> whole = background();
                PixelTarget wholeTarget{whole.data(), kW, kW, kH};
                blitAffine(wholeTarget, {0, 0, kW, kH}, image, src, local, m, {255, 255, 255, 200}, false);
                for (int edge = 9; edge < 40; edge += 3) {
                    SCOPED_TRACE(testing::Message() << degrees << " degrees, scale " << scale << ", x " << tx
                                                    << ", parts split at x " << edge);
                    std::vector<std::uint32_t> parts = background();
                    PixelTarget partsTarget{parts.data(), kW, kW, kH};
                    blitAffine(partsTarget, {0, 0, edge, kH}, image, src, local, m, {255, 255, 255, 200}, false);
                    blitAffine(partsTarget, {edge, 0, kW, kH}, image, src, local, m, {255, 255, 255, 200}, false);
                    ASSERT_EQ(parts, whole);
                    ++compared;
                }
            }
    EXPECT_EQ(compared, 6 * 3 * 3 * 11);
}

// A copy of one colour stretched over many pixels (the dim behind a dialog)
// blends that one value: every byte must be what one pixel at a time gives,
// clear, part clear and opaque, tinted and added, over rows that end off a
// multiple of eight; an image with one texel apart is no such copy.
TEST(SoftRaster, AStretchedCopyOfOneColourGivesTheBytesOfOnePixelAtATime) {
    const std::uint32_t values[] = {argb(160, 0, 0, 0), argb(255, 200, 90, 30), argb(0, 0, 0, 0), argb(77, 240, 10, 130)};
    const Color4B colors[] = {{255, 255, 255, 255}, {255, 255, 255, 100}, {90, 255, 160, 220}};
    const PixelRect dsts[] = {{0, 0, kW, kH}, {3, 5, 40, 38}, {-7, 2, 13, 60}};
    for (const std::uint32_t value : values)
        for (bool oneApart : {false, true})
            for (const Color4B color : colors)
                for (bool additive : {false, true})
                    for (const PixelRect& dst : dsts) {
                        SCOPED_TRACE(testing::Message() << std::hex << value << std::dec << (oneApart ? " one apart" : "")
                                                        << ", alpha " << int(color.a) << ", additive " << additive
                                                        << ", x " << dst.x0 << ".." << dst.x1);
                        std::vector<std::uint32_t> texels(16, value);
                        if (oneApart) texels[15] = argb(255, 10, 250, 60);
                        const PremultipliedImage image = premultiply(texels.data(), 4, 4, 4);
                        const PixelRect clip{1, 0, kW - 2, kH};
                        const auto [fast, plain] = fastAndPlain([&](PixelTarget& target) {
                            blitAxisAligned(target, clip, image, {0, 0, 4, 4}, dst, false, false, color, additive);
                        });
                        ASSERT_EQ(fast, plain);
                        const bool invisible = additive ? (value & 0xFFFFFF) == 0 : value >> 24 == 0;
                        if (!oneApart) {
                            EXPECT_EQ(fast == background(), invisible);
                        }
                    }
}

TEST(SoftRaster, PremultipliesCropsAndFillsOnlyInside) {
    const std::uint32_t in[] = {argb(255, 10, 20, 30), argb(0, 255, 255, 255), argb(128, 255, 100, 0), 0};
    const PremultipliedImage p = premultiply(in, 3, 1, 4);  // the 4th value is row padding
    ASSERT_EQ(p.pixels.size(), 3u);
    EXPECT_EQ(p.pixels[0], in[0]);
    EXPECT_EQ(p.pixels[1], 0u);
    EXPECT_EQ(p.pixels[2], argb(128, 128, 50, 0));

    // A fractional frame covers every texel it touches, never past the image.
    const PixelRect frame = texelBounds(Rect(1.5f, 0.2f, 4, 3), 7, 5);
    EXPECT_EQ(std::vector<int>({frame.x0, frame.y0, frame.x1, frame.y1}), std::vector<int>({1, 0, 6, 4}));
    const PixelRect past = texelBounds(Rect(5, 3, 9, 9), 7, 5);
    EXPECT_EQ(std::vector<int>({past.x0, past.y0, past.x1, past.y1}), std::vector<int>({5, 3, 7, 5}));
    const std::vector<std::uint32_t> straight = sourceImage();
    const PremultipliedImage whole = premultiply(straight.data(), 7, 5, 7);
    const PremultipliedImage part = cropImage(whole, frame);
    ASSERT_EQ(part.width, 5);
    ASSERT_EQ(part.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(part.pixels[y * 5 + x], whole.pixels[y * 7 + x + 1]) << x << "," << y;

    std::vector<std::uint32_t> pixels(kW * kH, 0);
    PixelTarget target{pixels.data(), kW, kW, kH};
    fillPixels(target, {-5, 30, 4, 99}, 0x123456);  // reaches past two edges
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(pixels[y * kW + x] & 0xFFFFFF, (x < 4 && y >= 30) ? 0x123456u : 0u) << x << "," << y;
}

// The opaque middle of an image, found by trimming its see-through edges:
// never a see-through texel inside, nothing outside the area asked about.
TEST(SoftRaster, FindsTheOpaqueMiddleOfAnArea) {
    struct Case {
        const char* what;
        std::vector<const char*> rows;  // '#' opaque, '+' half covered, '.' clear
        PixelRect area, opaque;
    };
    const Case cases[] = {
        {"all opaque", {"###", "###"}, {0, 0, 3, 2}, {0, 0, 3, 2}},
        {"a soft rim", {".....", ".###+", ".###+", "....."}, {0, 0, 5, 4}, {1, 1, 4, 3}},
        {"only the area asked", {"#####", "#####", "#####"}, {1, 1, 4, 3}, {1, 1, 4, 3}},
        {"past the image", {"##", "##"}, {-3, 0, 9, 2}, {0, 0, 2, 2}},
        {"rounded corners (ties trim the left first)", {".##.", "####", "####", ".##."}, {0, 0, 4, 4}, {1, 0, 3, 4}},
        {"a hole inside", {"#####", "##.##", "#####"}, {0, 0, 5, 3}, {}},
        {"nothing opaque", {"+.", ".+"}, {0, 0, 2, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PremultipliedImage image;
        image.height = static_cast<int>(c.rows.size());
        image.width = static_cast<int>(std::string(c.rows[0]).size());
        for (const char* row : c.rows)
            for (const char* t = row; *t; ++t) image.pixels.push_back(*t == '#' ? 0xFF102030u : *t == '+' ? 0x80081018u : 0u);
        const PixelRect got = opaqueInside(image, c.area);
        EXPECT_EQ(std::vector<int>({got.x0, got.y0, got.x1, got.y1}),
                  std::vector<int>({c.opaque.x0, c.opaque.y0, c.opaque.x1, c.opaque.y1}));
    }
}

// Our copies write pixels straight into the target between SDL's fills:
// the order a scene draws in must still hold.
TEST(SoftRaster, CopiesAndFillsKeepTheirOrder) {
    media_test::TestAtlas atlas;
    HeadlessApp app;
    auto renderer = Renderer::createSoftware(640, 1136);
    ASSERT_TRUE(renderer);
    SpriteFrame* green = SpriteFrameCache::getInstance().getSpriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    const AffineTransform none = AffineTransform::identity();
    renderer->clear({0, 0, 0, 255});
    renderer->fillRect(Rect(100, 100, 100, 100), none, {255, 0, 0, 255});  // red square below
    renderer->drawTexture(*green->getTexture(), green->getRect(), Rect(120, 120, 40, 40), none, {255, 255, 255, 255});
    renderer->fillRect(Rect(140, 100, 60, 100), none, {0, 0, 255, 255});  // blue over the right half
    const AffineTransform turned = rotation(30, 1, 0, 0);
    renderer->drawTexture(*green->getTexture(), green->getRect(), Rect(-10, -10, 20, 20),
                          AffineTransform{turned.a, turned.b, turned.c, turned.d, 180, 180}, {255, 255, 255, 255});
    auto at = [&](int x, int designY) { return renderer->readPixel(x, 1135 - designY); };
    EXPECT_EQ(at(110, 110), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(130, 130), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(150, 130), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(180, 180), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(195, 110), Color4B(0, 0, 255, 255));
    // A later clear covers everything drawn before it, queued fills too.
    renderer->fillRect(Rect(300, 300, 50, 50), none, {255, 255, 255, 255});
    renderer->clear({10, 20, 30, 255});
    EXPECT_EQ(at(320, 320), Color4B(10, 20, 30, 255));
    EXPECT_EQ(at(130, 130), Color4B(10, 20, 30, 255));
}

// A clear's fill is left out only under a copy that hides the whole design
// screen; wherever anything lets it through, the clear's colour is there.
TEST(SoftRaster, AClearShowsWhereverTheFirstPictureLetsItThrough) {
    media_test::TestAtlas atlas;
    HeadlessApp app;
    auto renderer = Renderer::createSoftware(640, 1136);
    ASSERT_TRUE(renderer);
    Texture& atlasTexture = *SpriteFrameCache::getInstance().getSpriteFrameByName("red.png")->getTexture();
    const Color4B clearColor{10, 20, 30, 255}, red{255, 0, 0, 255}, white{255, 255, 255, 255};
    const Rect screen(0, 0, 640, 1136);
    struct Case {
        const char* name;
        Rect src;  // in the 160x40 test atlas; x 150 to 160 is transparent
        Color4B color;
        BlendMode blend;
        bool clipToLowerHalf;
        Color4B lowLeft, highRight;  // design points (100, 100) and (600, 1000)
    };
    const Case cases[] = {
        {"opaque over everything", {0, 0, 40, 40}, white, BlendMode::Alpha, false, red, red},
        {"clipped to the lower half", {0, 0, 40, 40}, white, BlendMode::Alpha, true, red, clearColor},
        {"faded", {0, 0, 40, 40}, {255, 255, 255, 128}, BlendMode::Alpha, false, {133, 10, 15, 255},
         {133, 10, 15, 255}},
        {"additive", {0, 0, 40, 40}, white, BlendMode::Additive, false, {255, 20, 30, 255}, {255, 20, 30, 255}},
        {"transparent on its right", {140, 0, 20, 30}, white, BlendMode::Alpha, false, {255, 255, 255, 255},
         clearColor},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        renderer->clear(clearColor);
        if (k.clipToLowerHalf) renderer->pushClip(Rect(0, 0, 640, 568));
        renderer->drawTexture(atlasTexture, k.src, screen, AffineTransform::identity(), k.color, k.blend);
        if (k.clipToLowerHalf) renderer->popClip();
        EXPECT_EQ(renderer->readPixel(100, 1135 - 100), k.lowLeft);
        EXPECT_EQ(renderer->readPixel(600, 1135 - 1000), k.highRight);
    }
    // Nothing drawn after a clear: the picture is the clear's colour.
    renderer->clear(clearColor);
    EXPECT_EQ(renderer->readPixel(320, 568), clearColor);
}

// On a wider target the design screen sits between black bars; copies on
// either path near its edge stay inside it.
TEST(SoftRaster, LetterboxBarsStayBlack) {
    media_test::TestAtlas atlas;
    HeadlessApp app;
    auto renderer = Renderer::createSoftware(740, 1136);  // 50-pixel bars left and right
    ASSERT_TRUE(renderer);
    SpriteFrame* red = SpriteFrameCache::getInstance().getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    const AffineTransform turned = rotation(20, 1, 0, 600);
    renderer->clear({0, 0, 200, 255});
    renderer->drawTexture(*red->getTexture(), red->getRect(), Rect(-20, 480, 40, 40), AffineTransform::identity(),
                          {255, 255, 255, 255});
    renderer->drawTexture(*red->getTexture(), red->getRect(), Rect(-20, -20, 40, 40), turned, {255, 255, 255, 255});
    auto at = [&](int x, int designY) { return renderer->readPixel(x, 1135 - designY); };
    for (int designY : {500, 600, 10}) {
        SCOPED_TRACE(designY);
        EXPECT_EQ(at(45, designY), Color4B(0, 0, 0, 255));
        EXPECT_EQ(at(700, designY), Color4B(0, 0, 0, 255));
    }
    EXPECT_EQ(at(55, 500), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(55, 600), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(400, 10), Color4B(0, 0, 200, 255));
}

// Transforms from zero scales, huge zooms or broken maths draw nothing or
// one stretched texel, never outside the target (checked under UBSan).
TEST(SoftRaster, DegenerateMapsStaySafe) {
    const std::vector<std::uint32_t> straight = sourceImage();
    const PremultipliedImage image = premultiply(straight.data(), 7, 5, 7);
    const float nan = std::nanf("");
    struct Degenerate {
        const char* name;
        AffineTransform m;
        bool draws;
    };
    const Degenerate cases[] = {
        {"zero scale", {0, 0, 0, 0, 20, 20}, false},
        {"vanishing scale", {1e-14f, 0, 0, -1e-14f, 20, 20}, false},
        {"not a number", {nan, 0, 0, -1, 20, 20}, false},
        {"infinite offset", {1, 0, 0, -1, INFINITY, 20}, false},
        {"one texel over the whole target", {1e9f, 0, 0, -1e9f, -2.5e9f, 3.5e9f}, true},
        {"turned, one texel over the whole target", {1e9f, 1e3f, -1e3f, -1e9f, -2.5e9f, 3.5e9f}, true},
    };
    for (const Degenerate& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::uint32_t> pixels = background();
        PixelTarget target{pixels.data(), kW, kW, kH};
        blitAffine(target, {0, 0, kW, kH}, image, Rect(0, 0, 7, 5), Rect(0, 0, 7, 5), k.m, {255, 255, 255, 255}, false);
        if (!k.draws) {
            EXPECT_EQ(pixels, background());
            continue;
        }
        // The opaque texel (2, 1) lies under the target: every pixel shows it.
        for (std::uint32_t p : pixels) ASSERT_EQ(p & 0xFFFFFF, straight[1 * 7 + 2] & 0xFFFFFF);
    }
    // The same through the renderer's axis-aligned path.
    media_test::TestAtlas atlas;
    HeadlessApp app;
    auto renderer = Renderer::createSoftware(64, 64);
    SpriteFrame* red = SpriteFrameCache::getInstance().getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    for (float scale : {0.f, 1e-20f, 1e12f, nan}) {
        renderer->clear({0, 0, 0, 255});
        renderer->drawTexture(*red->getTexture(), red->getRect(), Rect(-20, -20, 40, 40),
                              {scale, 0, 0, scale, 320, 568}, {255, 255, 255, 255});
        const Color4B centre = renderer->readPixel(32, 32);
        EXPECT_EQ(centre, scale == 1e12f ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 0, 255)) << scale;
    }
}

}  // namespace
