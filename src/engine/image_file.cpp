/*
 * Reads image sizes from file headers and decodes whole files into the pixel forms the renderers
 * ask for. A caller first gets the size with readImageSize, then passes it to decodeImageFile,
 * which checks it against the decoded image. Surfaces are owned by SurfacePtr, and the decoder
 * converts to ARGB8888 before premultiplying, except for opaque RGB images that need no surface.
 */
#include "engine/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/soft_raster.h"

namespace engine {
namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    // The casts come before the shifts because a byte promotes to signed int, where a top bit
    // shifted by 24 would not fit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool pngSize(std::ifstream& in, int& w, int& h) {
    // 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then the width at
    // 16 and the height at 20.
    unsigned char head[24];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    w = static_cast<int>(bigEndian32(head + 16));
    h = static_cast<int>(bigEndian32(head + 20));
    // A dimension above the range of int turns negative in the cast and is refused here.
    return w > 0 && h > 0;
}

bool jpegSize(std::ifstream& in, int& w, int& h) {
    in.seekg(0);
    unsigned char b[2];
    if (!in.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xFF || b[1] != 0xD8) return false;
    // Walks the segments up to the frame header, since metadata and tables of any length may come
    // before it.
    for (;;) {
        int c = in.get();
        if (c != 0xFF) return false;
        int marker;
        // Any number of 0xFF fill bytes may stand before the marker code.
        do marker = in.get(); while (marker == 0xFF);
        if (marker == EOF) return false;
        // These markers have no length field; reading one would put the walk out of step.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        unsigned char len[2];
        if (!in.read(reinterpret_cast<char*>(len), 2)) return false;
        const int segment = (len[0] << 8) | len[1];
        // The length includes its own two bytes, so less than 2 is malformed. A length of 16
        // leaves 14 bytes to skip.
        if (segment < 2) return false;
        // Frame headers use C0 to CF, apart from C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditioning).
        const bool isFrameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                   marker != 0xC8 && marker != 0xCC;
        if (isFrameHeader) {
            unsigned char sof[5];
            if (!in.read(reinterpret_cast<char*>(sof), 5)) return false;
            // sof[0] is the sample precision, and the height is stored before the width.
            h = (sof[1] << 8) | sof[2];
            w = (sof[3] << 8) | sof[4];
            return w > 0 && h > 0;
        }
        in.seekg(segment - 2, std::ios::cur);
        if (!in) return false;
    }
}

// SDL_image loads its decoders on first use; two threads must not race to it.
void initDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

bool readImageSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    if (pngSize(in, width, height)) return true;
    // A file under 24 bytes leaves the stream failed, and the JPEG attempt could not read until
    // that is cleared.
    in.clear();
    return jpegSize(in, width, height);
}

// Takes ownership of `s`: it is either handed back in the result or freed, even when the
// conversion fails.
SurfacePtr toArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return SurfacePtr(s);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return SurfacePtr(converted);
}

std::shared_ptr<const detail::PremultipliedImage> premultipliedCopy(const SDL_Surface& s) {
    // Any other layout gives null rather than a conversion. The pitch is in bytes, hence the
    // division by 4 for pixels per row.
    if (s.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&s)) return nullptr;
    return std::make_shared<const detail::PremultipliedImage>(
        detail::premultiply(static_cast<const std::uint32_t*>(s.pixels), s.w, s.h, s.pitch / 4));
}

namespace {

// A JPEG decodes to 24-bit RGB, opaque: its premultiplied copy is the same
// pixels with a full alpha, made in one pass instead of a conversion and a copy.
std::shared_ptr<const detail::PremultipliedImage> opaqueCopy(const SDL_Surface& rgb) {
    auto out = std::make_shared<detail::PremultipliedImage>();
    out->width = rgb.w;
    out->height = rgb.h;
    out->pixels.resize(static_cast<std::size_t>(rgb.w) * rgb.h);
    for (int y = 0; y < rgb.h; ++y) {
        // Source rows may be padded, so they are stepped by pitch, while the copy is packed. Bytes
        // 12 34 56 become 0xFF123456.
        const auto* in = static_cast<const std::uint8_t*>(rgb.pixels) + static_cast<std::ptrdiff_t>(y) * rgb.pitch;
        std::uint32_t* row = out->pixels.data() + static_cast<std::ptrdiff_t>(y) * rgb.w;
        for (int x = 0; x < rgb.w; ++x, in += 3)
            row[x] = 0xFF000000u | (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    }
    return out;
}

}  // namespace

DecodedPixels decodeImageFile(const std::string& path, int width, int height, PixelForms forms) {
    initDecoders();
    DecodedPixels out;
    SurfacePtr raw(IMG_Load(path.c_str()));
    if (!raw) {
        out.error = IMG_GetError();
        return out;
    }
    if (raw->w != width || raw->h != height) {
        out.error = "size differs from its header";
        return out;
    }
    // This short cut makes no ARGB surface, so it applies only when the straight form is not
    // wanted.
    if (!forms.straight && raw->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_MUSTLOCK(raw.get())) {
        out.premultiplied = opaqueCopy(*raw);
        return out;
    }
    SurfacePtr s = toArgb(raw.release());
    if (!s) {
        out.error = SDL_GetError();
        return out;
    }
    // The copy has to be made before the surface is moved out.
    if (forms.premultiplied) out.premultiplied = premultipliedCopy(*s);
    if (forms.straight) out.straight = std::move(s);
    return out;
}

}  // namespace engine
