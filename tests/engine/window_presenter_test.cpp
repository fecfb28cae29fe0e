/*
 * Checks that what a window shows does not depend on how it was updated: in parts, as a whole,
 * from a copied picture or drawn in place. The first two tests run the scaling functions on plain
 * memory buffers; the other two go through SDL's dummy video driver and read back the window
 * surface. Those two set the driver before starting video, because SDL picks it then, and end the
 * presenter before destroying its window. Pictures for the scaling checks are mostly seeded noise,
 * so that a misplaced pixel stands out.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/renderer.h"
#include "engine/window_presenter.h"

using namespace engine;
using engine::detail::PixelRect;
using engine::detail::PixelTarget;

namespace {

// Rows are packed without padding, so the width also serves as the row step. target() points into
// `data` and is usable only while this object lives. at() drops the top byte, so buffers with
// different alpha or filler bits still compare equal by colour.
struct Pixels {
    std::vector<std::uint32_t> data;
    int width, height;
    Pixels(int w, int h, std::uint32_t fill = 0) : data(static_cast<std::size_t>(w) * h, fill), width(w), height(h) {}
    PixelTarget target() { return {data.data(), width, width, height}; }
    std::uint32_t at(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu; }
};

// The same seed gives the same noise, and each pixel gets its own draw, so a copy shifted by one
// pixel is noticed. The rectangle is half open and not clipped: it must lie inside the buffer.
void scribble(Pixels& p, const PixelRect& r, std::uint32_t seed) {
    std::mt19937 random(seed);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) p.data[static_cast<std::size_t>(y) * p.width + x] = random() | 0xFF000000u;
}

// Window pixels where `a` and `b` differ, with the first one for the message.
int differences(const Pixels& a, const Pixels& b, int& firstX, int& firstY) {
    // The count grows only for a differing pixel, because && skips its right side otherwise, so
    // the coordinates are written once. They stay as the caller set them when nothing differs. `b`
    // must be at least as large as `a`.
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y) && count++ == 0) firstX = x, firstY = y;
    return count;
}

constexpr int kPictureW = 64, kPictureH = 113;

// Showing only the changed part over the old picture must give the window
// a whole show of the new picture gives, at every letterbox.
TEST(WindowPresenter, AChangedPartShowsAsTheWholePictureWould) {
    struct Case {
        int windowW, windowH;
        const char* what;
    };
    // The sizes fit in different ways: 65 wide leaves (65 - 64) / 2 = 0.5 pixel at each side, 100
    // wide leaves 18, and 173x301 allows a scale of 2.70 across but only 2.66 down, so narrow bars
    // remain.
    const Case cases[] = {
        {64, 113, "the design size"},          {65, 113, "half a pixel off centre"},
        {55, 97, "scaled down"},               {128, 226, "scaled up twice"},
        {100, 113, "bars at the sides"},       {64, 200, "bars above and below"},
        {173, 301, "scaled up, uneven"},
    };
    const PixelRect changes[] = {{10, 20, 30, 40}, {0, 0, 5, 5}, {60, 100, 64, 113}, {31, 0, 33, 113}};
    for (const Case& c : cases) {
        const Letterbox box = computeLetterbox(static_cast<float>(c.windowW), static_cast<float>(c.windowH),
                                               {kPictureW, kPictureH});
        const PixelRect all{0, 0, c.windowW, c.windowH};
        for (const PixelRect& change : changes) {
            Pixels picture(kPictureW, kPictureH);
            scribble(picture, {0, 0, kPictureW, kPictureH}, 1);
            Pixels shown(c.windowW, c.windowH, 0x123456);
            PixelTarget shownTarget = shown.target();
            detail::scalePicture(picture.target(), shownTarget, box, all);
            scribble(picture, change, 2);
            // This part has to take in every window pixel that gets colour from the change. One
            // left out would still show the noise of seed 1 and be counted below.
            detail::scalePicture(picture.target(), shownTarget, box, detail::windowPartOf(change, box, kPictureW, kPictureH));
            Pixels whole(c.windowW, c.windowH, 0x123456);
            PixelTarget wholeTarget = whole.target();
            detail::scalePicture(picture.target(), wholeTarget, box, all);
            int x = 0, y = 0;
            EXPECT_EQ(differences(shown, whole, x, y), 0)
                << c.what << ", change " << change.x0 << "," << change.y0 << ": first at " << x << "," << y;
        }
    }
}

TEST(WindowPresenter, ScalingKeepsColoursAndLeavesTheBarsAlone) {
    Pixels picture(kPictureW, kPictureH);
    scribble(picture, {0, 0, kPictureW, kPictureH}, 3);
    // At the design size the window is the picture.
    Pixels same(kPictureW, kPictureH);
    PixelTarget sameTarget = same.target();
    detail::scalePicture(picture.target(), sameTarget, computeLetterbox(kPictureW, kPictureH, {kPictureW, kPictureH}),
                         {0, 0, kPictureW, kPictureH});
    int x = 0, y = 0;
    EXPECT_EQ(differences(same, picture, x, y), 0);

    // One colour stays that colour at any scale, up to its edges; the bars
    // keep what they held.
    Pixels flat(kPictureW, kPictureH, 0xFF3C8A21u);
    for (auto [w, h] : {std::pair{55, 97}, {173, 301}, {100, 113}, {64, 200}}) {
        const Letterbox box = computeLetterbox(static_cast<float>(w), static_cast<float>(h), {kPictureW, kPictureH});
        Pixels window(w, h, 0x00ABCDEFu);
        PixelTarget windowTarget = window.target();
        detail::scalePicture(flat.target(), windowTarget, box, {0, 0, w, h});
        const PixelRect area = detail::pictureArea(box, kPictureW, kPictureH);
        // An empty area would make every pixel count as bar, and the loop would then pass with
        // nothing drawn.
        EXPECT_FALSE(area.empty());
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const bool inside = px >= area.x0 && px < area.x1 && py >= area.y0 && py < area.y1;
                ASSERT_EQ(window.at(px, py), inside ? 0x3C8A21u : 0xABCDEFu) << w << "x" << h << " at " << px << "," << py;
            }
    }
}

// Through a real window surface (SDL's dummy display): black bars, then
// parts; a resize shows it all again.
TEST(WindowPresenter, AWindowShowsItsPictureThroughParts) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 55, 97, 0);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        auto presenter = WindowPresenter::open(window);
        ASSERT_TRUE(presenter);
        // This format keeps a pixel as 0x00RRGGBB in 32 bits, the layout of `Pixels`, so rows can
        // be copied as bytes. They go one by one because the surface's pitch may exceed 64 * 4 =
        // 256.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kPictureW, kPictureH, 32, SDL_PIXELFORMAT_RGB888);
        Pixels model(kPictureW, kPictureH);
        auto load = [&] {
            for (int y = 0; y < kPictureH; ++y)
                std::memcpy(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch,
                            model.data.data() + y * kPictureW, kPictureW * 4);
        };
        auto expectShown = [&](const char* when) {
            // Fetched anew at each call, because a resize invalidates the window surface SDL gave
            // out before.
            SDL_Surface* s = SDL_GetWindowSurface(window);
            ASSERT_TRUE(s);
            const Letterbox box = computeLetterbox(static_cast<float>(s->w), static_cast<float>(s->h), {kPictureW, kPictureH});
            Pixels expected(s->w, s->h, 0);
            PixelTarget t = expected.target();
            detail::scalePicture(model.target(), t, box, {0, 0, s->w, s->h});
            Pixels got(s->w, s->h);
            // The window surface may have another pixel format, so it is brought to the layout of
            // `Pixels` before comparing.
            SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888,
                              got.data.data(), s->w * 4);
            int x = 0, y = 0;
            EXPECT_EQ(differences(got, expected, x, y), 0) << when << ": first at " << x << "," << y;
        };
        using Parts = std::vector<detail::PixelRect>;
        scribble(model, {0, 0, kPictureW, kPictureH}, 4);
        load();
        presenter->show(*picture, Parts{{0, 0, kPictureW, kPictureH}});
        expectShown("first show");
        scribble(model, {20, 30, 40, 50}, 5);
        load();
        presenter->show(*picture, Parts{{20, 30, 40, 50}});
        expectShown("a part");
        scribble(model, {0, 2, 6, 60}, 6);
        scribble(model, {kPictureW - 5, 40, kPictureW, kPictureH}, 7);
        load();
        presenter->show(*picture, Parts{{0, 2, 6, 60}, {kPictureW - 5, 40, kPictureW, kPictureH}});
        expectShown("two parts apart");
        SDL_SetWindowSize(window, 173, 301);
        // No part is named, yet the new surface cannot be relied on to hold the old picture, so
        // the presenter has to notice the new size and show everything.
        presenter->show(*picture, Parts{});
        expectShown("after a resize");
        SDL_FreeSurface(picture);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
}

// A renderer drawing straight into a window of its own size must leave the
// window exactly as a drawn copy shown through it would, over whole and
// partial pictures, and let go of the window's surface when it is resized.
TEST(WindowPresenter, APictureDrawnInTheWindowShowsAsACopyWould) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, kPictureW, kPictureH, 0);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        auto presenter = WindowPresenter::open(window);
        ASSERT_TRUE(presenter);
        auto inWindow = Renderer::createSoftware(kPictureW, kPictureH);
        auto copied = Renderer::createSoftware(kPictureW, kPictureH);
        ASSERT_TRUE(inWindow && copied);
        // The size asked for must match the window's: 64x113 gets a surface, 65x113 gets null.
        SDL_Surface* surface = presenter->surfaceToDrawIn(kPictureW, kPictureH);
        ASSERT_TRUE(surface);
        EXPECT_FALSE(presenter->surfaceToDrawIn(kPictureW + 1, kPictureH));
        EXPECT_TRUE(inWindow->drawInto(surface));
        EXPECT_FALSE(inWindow->drawInto(surface)) << "the same surface again is no change";
        EXPECT_EQ(inWindow->softwareSurface(), surface);

        struct Box {
            Rect at;
            Color4B color;
        };
        auto picture = [](Renderer& r, const std::vector<Box>& boxes, bool whole) {
            r.beginSignature();
            for (const Box& b : boxes) r.fillRect(b.at, AffineTransform::identity(), b.color);
            r.endSignature();
            r.drawSignedPicture(whole);
        };
        auto expectSame = [&](const char* when) {
            SDL_Surface* s = SDL_GetWindowSurface(window);
            const SDL_Surface* reference = copied->softwareSurface();
            ASSERT_TRUE(s && reference);
            int differing = 0;
            for (int y = 0; y < kPictureH; ++y)
                for (int x = 0; x < kPictureW; ++x) {
                    std::uint32_t a = 0, b = 0;
                    // Stepping by each surface's own pitch allows for different row padding. The
                    // raw values are compared without conversion, so both surfaces need red, green
                    // and blue at the same bits.
                    std::memcpy(&a, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
                    std::memcpy(&b, static_cast<const std::uint8_t*>(reference->pixels) + y * reference->pitch + x * 4, 4);
                    differing += (a & 0xFFFFFFu) != (b & 0xFFFFFFu);
                }
            EXPECT_EQ(differing, 0) << when;
        };
        auto show = [&](Renderer& r) {
            std::vector<PixelRect> parts;
            // Edges are rounded outward so that a pixel touched in part is still shown: 10.3 to
            // 20.2 becomes 10 to 21. The cast rounds down only for coordinates that are not
            // negative.
            for (const Rect& p : r.pictureParts())
                parts.push_back({static_cast<int>(p.getMinX()), static_cast<int>(p.getMinY()),
                                 static_cast<int>(std::ceil(p.getMaxX())), static_cast<int>(std::ceil(p.getMaxY()))});
            presenter->show(*r.softwareSurface(), parts);
        };
        // The second frame moves the red box, so the place it left must be repainted; the third
        // adds a half-transparent box, whose colour depends on what lies beneath it.
        const std::vector<std::vector<Box>> frames = {
            {{{0, 0, 640, 1136}, {30, 90, 20, 255}}, {{100, 200, 300, 150}, {200, 40, 40, 255}}},
            {{{0, 0, 640, 1136}, {30, 90, 20, 255}}, {{140, 260, 300, 150}, {200, 40, 40, 255}}},
            {{{0, 0, 640, 1136}, {30, 90, 20, 255}}, {{140, 260, 300, 150}, {200, 40, 40, 255}},
             {{400, 900, 120, 120}, {250, 250, 90, 128}}},
        };
        for (std::size_t i = 0; i < frames.size(); ++i) {
            picture(*inWindow, frames[i], i == 0);
            picture(*copied, frames[i], i == 0);
            show(*inWindow);
            expectSame(i == 0 ? "a whole picture" : "a partial picture");
        }

        // The window's surface is made anew at a resize: the renderer goes
        // back to its own before anyone looks at the window again.
        SDL_SetWindowSize(window, kPictureW * 2, kPictureH * 2);
        // True because the target changes back to the renderer's own surface; the same call below
        // gives false, as nothing changes any more.
        EXPECT_TRUE(inWindow->drawInto(nullptr));
        EXPECT_NE(inWindow->softwareSurface(), surface);
        EXPECT_FALSE(presenter->surfaceToDrawIn(kPictureW, kPictureH));
        EXPECT_FALSE(inWindow->drawInto(nullptr));
        // Painted whole because the renderer's own surface missed the frames that went into the
        // window.
        picture(*inWindow, frames.back(), true);
        EXPECT_EQ(inWindow->pictureHash(), copied->pictureHash()) << "its own surface draws the same";
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
