#pragma once
// Image files (PNG, JPEG) to the pixels the renderers draw from: the
// straight-alpha surface a GPU renderer uploads and the premultiplied copy
// our rasteriser blends. Safe to call on any thread.

#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

namespace detail {
struct PremultipliedImage;
}

// Size of a PNG or JPEG image from its header; false when unreadable.
bool readImageSize(const std::string& path, int& width, int& height);

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Which forms of the pixels are wanted.
struct PixelForms {
    bool straight = false;
    bool premultiplied = false;
    bool any() const { return straight || premultiplied; }
};

struct DecodedPixels {
    SurfacePtr straight;  // ARGB8888
    std::shared_ptr<const detail::PremultipliedImage> premultiplied;
    std::string error;  // why nothing was decoded; empty otherwise
};

// Surfaces in ARGB8888, the layout SDL's fast blitters (tint, opacity,
// blending) and our rasteriser take; null when `surface` is.
SurfacePtr toArgb(SDL_Surface* surface);

// The premultiplied copy of an ARGB8888 surface.
std::shared_ptr<const detail::PremultipliedImage> premultipliedCopy(const SDL_Surface& surface);

// Decodes the file into the wanted forms. An image whose size differs from
// the `width` x `height` its header gave is refused.
DecodedPixels decodeImageFile(const std::string& path, int width, int height, PixelForms forms);

}  // namespace engine
