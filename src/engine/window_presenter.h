#pragma once
// Shows a picture drawn in memory at design size in a window, through the
// window's own pixel surface. Only the part that changed since the last
// show is scaled over and sent to the display: without a GPU, a still
// screen with a small moving part then costs that part, not the window.

#include <memory>
#include <span>
#include <vector>

#include "engine/director.h"
#include "engine/soft_raster.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class WindowPresenter {
public:
    // Null when the window has no pixel surface here.
    static std::unique_ptr<WindowPresenter> open(SDL_Window* window);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // The window's size in pixels, and the letterbox of the picture in it.
    int width() const;
    int height() const;

    // The window was resized or uncovered: the next show covers all of it.
    void windowChanged() { whole_ = true; }

    // The window's own surface when a picture of this size can be drawn
    // straight into it (1:1, xRGB, no lock), so that showing it copies
    // nothing; null otherwise. Valid until the window's size changes.
    SDL_Surface* surfaceToDrawIn(int pictureWidth, int pictureHeight) const;

    // Shows the `changed` parts (picture pixels) of `picture`, an xRGB
    // surface of the design size (or the window's own surface, drawn in
    // already); the rest of the window keeps what it showed.
    void show(const SDL_Surface& picture, std::span<const detail::PixelRect> changed);

private:
    explicit WindowPresenter(SDL_Window* window);
    // Scales the picture over `rects` of the window's surface; false when it cannot.
    bool copyIn(const SDL_Surface& picture, SDL_Surface& surface, const Letterbox& box, std::span<const SDL_Rect> rects);
    SDL_Window* window_;
    SDL_Surface* staging_ = nullptr;  // window-sized xRGB, when the window's own format differs
    std::vector<SDL_Rect> rects_;     // the window's parts shown last, kept for the next show
    int shownWidth_ = 0, shownHeight_ = 0;
    bool whole_ = true;
};

namespace detail {

// The window pixels whose picture may change when `changed` (picture
// pixels) does, inside the letterboxed picture.
PixelRect windowPartOf(const PixelRect& changed, const Letterbox& box, int pictureWidth, int pictureHeight);

// The window pixels the letterboxed picture covers (a pixel belongs to it
// when its centre does).
PixelRect pictureArea(const Letterbox& box, int pictureWidth, int pictureHeight);

// Fills `area` of `window` (where the picture covers it) with the letterboxed `picture`, each pixel
// blending the four picture pixels around its centre. A pixel depends only
// on its own place, so showing a part equals that part of showing it all.
void scalePicture(const PixelTarget& picture, PixelTarget& window, const Letterbox& box, const PixelRect& area);

}  // namespace detail
}  // namespace engine
