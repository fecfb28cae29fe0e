#pragma once
// Our software rasteriser for memory targets: textured quads (nearest texel)
// over 32-bit xRGB pixels. Images are kept premultiplied by their alpha, the
// tint and opacity fold into per-quad constants, and the pixel loops use
// integer arithmetic only.

#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace engine::detail {

// Half-open pixel rectangle [x0, x1) x [y0, y1), y down.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The common part of two rectangles (all zero when they do not meet).
// Inline: a partial redraw asks it for every draw and part.
inline PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const PixelRect r{a.x0 > b.x0 ? a.x0 : b.x0, a.y0 > b.y0 ? a.y0 : b.y0, a.x1 < b.x1 ? a.x1 : b.x1,
                      a.y1 < b.y1 ? a.y1 : b.y1};
    return r.empty() ? PixelRect{} : r;
}

// Whether every pixel of `inner` is in `outer`.
inline bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Whether two rectangles share a pixel: the common part's emptiness without
// making it, for the tests of every draw against every part.
inline bool meet(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1 && a.x0 < a.x1 && b.x0 < b.x1 && a.y0 < a.y1 &&
           b.y0 < b.y1;
}

// Pixels 0xAARRGGBB (the alpha byte of the target is never read).
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
};

struct PremultipliedImage {
    std::vector<std::uint32_t> pixels;  // rows of `width`, no padding
    int width = 0, height = 0;
};

// From straight-alpha ARGB rows `pitch` pixels apart.
PremultipliedImage premultiply(const std::uint32_t* argb, int width, int height, int pitch);

// The texels [x0, x1) x [y0, y1) that `srcRect` covers in an image of the
// given size (empty when none).
PixelRect texelBounds(const Rect& srcRect, int width, int height);
// A copy of `area` (inside the image) as an image of its own: sampling a
// small part of a wide atlas under rotation then stays in few memory pages.
PremultipliedImage cropImage(const PremultipliedImage& image, const PixelRect& area);

// With `plain` set, every copy blends one pixel at a time with none of the
// fast loops' shortcuts, and renderers skip no hidden pixels: the reference
// that checks the fast paths draw the same picture. Off by default.
void setPlainPixelLoops(bool plain);
bool plainPixelLoops();

// A rectangle inside `area` whose texels are all fully opaque (empty when
// none is found): the edge with the most see-through texels is trimmed off
// until no edge has any (the opaque middle of a frame with a soft rim).
PixelRect opaqueInside(const PremultipliedImage& image, const PixelRect& area);

// Fills `area` (clipped to the target) with an opaque colour.
void fillPixels(PixelTarget& target, PixelRect area, std::uint32_t rgb);

// `srcRect` (image pixels, top-left origin) stretched over the whole-pixel
// rectangle `dst`, mirrored on request; each pixel takes the texel under its
// centre. Only pixels inside `clip` change.
void blitAxisAligned(PixelTarget& target, const PixelRect& clip, const PremultipliedImage& image, const Rect& srcRect,
                     const PixelRect& dst, bool flipX, bool flipY, Color4B color, bool additive);

// `srcRect` filling the local rectangle `dstLocal` (y up, texture top at its
// top edge) under `localToPixel`; a pixel is drawn when its centre is inside.
void blitAffine(PixelTarget& target, const PixelRect& clip, const PremultipliedImage& image, const Rect& srcRect,
                const Rect& dstLocal, const AffineTransform& localToPixel, Color4B color, bool additive);

}  // namespace engine::detail
