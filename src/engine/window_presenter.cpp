/*
 * Brings a picture in memory to an SDL window: show turns the changed picture parts into window
 * rectangles, copyIn scales the picture over them, and SDL sends those rectangles to the display.
 * If the window's pixels are not 32-bit xRGB, the scaling writes to a staging surface and a blit
 * converts it. The first show, and one after a new size or windowChanged, covers the whole window;
 * the others count on the surface still holding what was shown before.
 */
#include "engine/window_presenter.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace detail {
namespace {

// Where each window column (or row) samples the picture: the lower of its
// two picture pixels and the weight of the upper one, out of 256.
struct Tap {
    int lower = 0, upper = 0;
    std::uint32_t weight = 0;
};

// Takes the centre of the window pixel into the picture, then steps back half a pixel, since
// picture pixel n has its centre at n + 0.5. With offset 0 and scale 2, window pixel 3 gives 3.5 /
// 2 - 0.5 = 1.25: lower 1, upper 2, weight 64.
Tap tapAt(int windowPixel, float offset, float scale, int pictureSize) {
    const float at = (static_cast<float>(windowPixel) + 0.5f - offset) / scale - 0.5f;
    // Outside the centres of the first and last picture pixels there is no neighbour to blend
    // with, so the edge pixel stands alone and both indexes stay inside the picture.
    if (at <= 0) return {0, 0, 0};
    if (at >= static_cast<float>(pictureSize - 1)) return {pictureSize - 1, pictureSize - 1, 0};
    const float lower = std::floor(at);
    const auto weight = static_cast<std::uint32_t>(std::lround((at - lower) * 256.0f));
    const int low = static_cast<int>(lower);
    // Rounding can reach 256: at 1.999 the fraction gives 255.7, so the result is pixel 2 alone.
    if (weight >= 256) return {low + 1, low + 1, 0};
    return {low, low + 1, weight};
}

// a + (b - a) * w / 256 on each of the three colour bytes.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    // The two weights add up to 256, so the red and blue sum is at most 0xFF00FF * 256 =
    // 0xFF00FF00. It fits 32 bits, and one multiplication serves both colours; the mask then
    // clears red's fraction bits. A byte of 100 mixed with 200 at weight 64 gives 125.
    const std::uint32_t keep = 256 - w;
    const std::uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const std::uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

}  // namespace

PixelRect pictureArea(const Letterbox& box, int pictureWidth, int pictureHeight) {
    // The first pixel whose centre is at or past v: 10.5 gives 10, 10.6 gives 11. Used for the far
    // edges too, it makes them exclusive.
    const auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    const PixelRect area{edge(box.offsetX), edge(box.offsetY), edge(box.offsetX + pictureWidth * box.scale),
                         edge(box.offsetY + pictureHeight * box.scale)};
    return intersect(area, {0, 0, static_cast<int>(box.windowWidth), static_cast<int>(box.windowHeight)});
}

PixelRect windowPartOf(const PixelRect& changed, const Letterbox& box, int pictureWidth, int pictureHeight) {
    if (changed.empty()) return {};
    const float s = box.scale;
    // Blending reaches one picture pixel past the change on each side, and one more window pixel
    // allows for rounding. At scale 2 and offset 0, x0 = 10 and x1 = 12 become 17 and 27 before
    // the clipping.
    const PixelRect reach{static_cast<int>(std::floor(box.offsetX + (changed.x0 - 1) * s)) - 1,
                          static_cast<int>(std::floor(box.offsetY + (changed.y0 - 1) * s)) - 1,
                          static_cast<int>(std::ceil(box.offsetX + (changed.x1 + 1) * s)) + 1,
                          static_cast<int>(std::ceil(box.offsetY + (changed.y1 + 1) * s)) + 1};
    return intersect(reach, pictureArea(box, pictureWidth, pictureHeight));
}

void scalePicture(const PixelTarget& picture, PixelTarget& window, const Letterbox& box, const PixelRect& area) {
    if (picture.width <= 0 || picture.height <= 0) return;
    const PixelRect to = intersect(intersect(area, {0, 0, window.width, window.height}),
                                        pictureArea(box, picture.width, picture.height));
    if (to.empty()) return;
    // Here each window centre falls on a picture centre, all weights would be 0, and whole rows
    // can be copied instead.
    const bool wholePixels = box.scale == 1.0f && box.offsetX == std::floor(box.offsetX) &&
                             box.offsetY == std::floor(box.offsetY);
    if (wholePixels) {
        const int dx = static_cast<int>(box.offsetX), dy = static_cast<int>(box.offsetY);
        const PixelRect from = intersect({to.x0 - dx, to.y0 - dy, to.x1 - dx, to.y1 - dy},
                                              {0, 0, picture.width, picture.height});
        for (int y = from.y0; y < from.y1; ++y)
            std::memcpy(window.pixels + (y + dy) * window.pitch + from.x0 + dx, picture.pixels + y * picture.pitch + from.x0,
                        static_cast<std::size_t>(from.x1 - from.x0) * 4);
        return;
    }
    // The column taps are the same for every row, so they are worked out once.
    std::vector<Tap> columns(static_cast<std::size_t>(to.x1 - to.x0));
    for (int x = to.x0; x < to.x1; ++x) columns[x - to.x0] = tapAt(x, box.offsetX, box.scale, picture.width);
    for (int y = to.y0; y < to.y1; ++y) {
        const Tap row = tapAt(y, box.offsetY, box.scale, picture.height);
        // These two names mean places on the screen: the upper row is the one with the smaller
        // index, row.lower.
        const std::uint32_t* upper = picture.pixels + row.lower * picture.pitch;
        const std::uint32_t* lower = picture.pixels + row.upper * picture.pitch;
        std::uint32_t* out = window.pixels + y * window.pitch + to.x0;
        for (const Tap& c : columns) {
            const std::uint32_t top = mix(upper[c.lower], upper[c.upper], c.weight);
            const std::uint32_t bottom = mix(lower[c.lower], lower[c.upper], c.weight);
            *out++ = mix(top, bottom, row.weight);
        }
    }
}

}  // namespace detail

namespace {

// The alpha mask is not looked at, so a format with alpha in the spare byte passes too.
bool isXrgb(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rmask == 0xFF0000u && f.Gmask == 0x00FF00u && f.Bmask == 0x0000FFu;
}

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::open(SDL_Window* window) {
    // Otherwise SDL may back the surface with a GPU texture, whose every
    // update copies and presents the whole window again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // This call may be the one that creates the surface, so the hint has to be set before it.
    if (!window || !SDL_GetWindowSurface(window)) {
        logf("the window has no pixel surface: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<WindowPresenter>(new WindowPresenter(window));
}

// The window is borrowed and never destroyed here; it has to live as long as the presenter is
// used.
WindowPresenter::WindowPresenter(SDL_Window* window) : window_(window) {}

WindowPresenter::~WindowPresenter() {
    if (staging_) SDL_FreeSurface(staging_);
}

int WindowPresenter::width() const {
    // Asked for each time and not stored, because SDL replaces the surface when the window is
    // resized.
    const SDL_Surface* s = SDL_GetWindowSurface(window_);
    return s ? s->w : 0;
}

int WindowPresenter::height() const {
    const SDL_Surface* s = SDL_GetWindowSurface(window_);
    return s ? s->h : 0;
}

bool WindowPresenter::copyIn(const SDL_Surface& picture, SDL_Surface& surface, const Letterbox& box,
                             std::span<const SDL_Rect> rects) {
    const bool direct = isXrgb(*surface.format);
    // Kept from show to show; show frees it when the window's size changes, and it is made again
    // here at the new size.
    if (!direct && !staging_) {
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32, SDL_PIXELFORMAT_RGB888);
        if (!staging_) {
            logf("cannot show the picture: %s", SDL_GetError());
            return false;
        }
        SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
    }
    SDL_Surface* into = direct ? &surface : staging_;
    if (SDL_MUSTLOCK(into)) SDL_LockSurface(into);
    // SDL gives the pitch in bytes, PixelTarget counts it in pixels.
    detail::PixelTarget out{static_cast<std::uint32_t*>(into->pixels), into->pitch / 4, into->w, into->h};
    const detail::PixelTarget in{static_cast<std::uint32_t*>(picture.pixels), picture.pitch / 4, picture.w, picture.h};
    for (const SDL_Rect& r : rects) {
        const detail::PixelRect area{r.x, r.y, r.x + r.w, r.y + r.h};
        // Has to come before the scaling, which would otherwise be wiped out. A partial show needs
        // no fill, as its rectangles are already clipped to the picture.
        if (whole_) detail::fillPixels(out, area, 0);  // the bars beside the picture
        detail::scalePicture(in, out, box, area);
    }
    if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);

    if (!direct)
        for (const SDL_Rect& r : rects) {
            // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so
            // it gets copies and `rects` stays as it is for the update in show.
            SDL_Rect from = r, to = r;
            SDL_BlitSurface(staging_, &from, &surface, &to);
        }
    return true;
}

SDL_Surface* WindowPresenter::surfaceToDrawIn(int pictureWidth, int pictureHeight) const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w != pictureWidth || surface->h != pictureHeight || SDL_MUSTLOCK(surface) ||
        !isXrgb(*surface->format))
        return nullptr;
    return surface;
}

void WindowPresenter::show(const SDL_Surface& picture, std::span<const detail::PixelRect> changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // The shown size starts at 0 by 0, so the first show comes through here as well.
    if (surface->w != shownWidth_ || surface->h != shownHeight_) {
        whole_ = true;
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = nullptr;
    }
    const Letterbox box = computeLetterbox(static_cast<float>(surface->w), static_cast<float>(surface->h),
                                           {static_cast<float>(picture.w), static_cast<float>(picture.h)});
    std::vector<SDL_Rect>& rects = rects_;
    rects.clear();
    if (whole_) {
        rects.push_back({0, 0, surface->w, surface->h});
    } else {
        for (const detail::PixelRect& part : changed) {
            const detail::PixelRect area = detail::windowPartOf(part, box, picture.w, picture.h);
            if (!area.empty()) rects.push_back({area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0});
        }
    }
    if (rects.empty()) return;

    // A picture drawn in the window's own surface is there already.
    if (picture.pixels != surface->pixels && !copyIn(picture, *surface, box, rects)) return;
    if (whole_) SDL_UpdateWindowSurface(window_);
    else SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    // Cleared only at the end, so a whole show whose copy failed is tried again as a whole one.
    whole_ = false;
    shownWidth_ = surface->w;
    shownHeight_ = surface->h;
}

}  // namespace engine
