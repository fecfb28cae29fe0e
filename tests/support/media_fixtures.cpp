/*
 * Builds image files byte by byte, loads them into the engine's shared caches, and offers a
 * software-rendered surface to draw on and read back. writePng assembles the file through chunk,
 * put32 and crc32. TestAtlas uses it to fill its temporary folder, then registers folder and
 * frames with the engine and undoes that when destroyed. drawWindowFrame runs a signature pass and
 * then one drawing pass on a renderer such as the one DeviceRenderer wraps.
 */
#include "support/media_fixtures.h"

#include <SDL.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/file_utils.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace media_test {
namespace {

// Table-driven and low bit first. The register is inverted on entry and on exit, so a result
// passed back as `crc` continues the same checksum over further bytes.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG fields and the zlib trailer need: 160 becomes 00 00 00 A0.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    // The length counts the body alone, while the checksum covers type and body, hence the joined
    // copy.
    put32(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, crc32(typed.data(), typed.size()));
}

}  // namespace

Image::Image(int w, int h, engine::Color4B c) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), c) {}

// The rectangle must lie inside the image: nothing is clipped, and an x past the width lands in
// the next row.
void Image::fill(int x, int y, int w, int h, engine::Color4B c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) pixels[static_cast<std::size_t>(yy * width + xx)] = c;
}

bool writePng(const std::string& path, const Image& image) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < image.width; ++x) {
            const auto& p = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    // Stored deflate blocks hold at most 65535 bytes, so longer data is split. The 160x40 atlas
    // gives 40 * (1 + 160 * 4) = 25640 bytes and fits in one. The raw.empty() test lets an empty
    // image in once, to write a final block of length 0.
    for (std::size_t pos = 0; pos < raw.size() || raw.empty();) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // A stored block repeats its length as the one's complement, again low byte first.
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
        if (last) break;
    }
    // Adler-32 over the uncompressed bytes, not over the blocks, closes the zlib stream.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(image.width));
    put32(ihdr, static_cast<std::uint32_t>(image.height));
    // Eight bits per channel and colour type 6 (RGBA), with no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

TempDir::TempDir() : folder_("media"), dir_(folder_.path().string()) {}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

TestAtlas::TestAtlas() {
    Image img(160, 40);
    img.fill(0, 0, 40, 40, {255, 0, 0, 255});
    img.fill(40, 0, 40, 40, {0, 255, 0, 255});
    img.fill(80, 0, 40, 40, {0, 0, 255, 255});
    img.fill(120, 0, 30, 30, {255, 255, 255, 255});
    img.fill(130, 10, 10, 10, {128, 128, 128, 255});
    writePng(file("test_atlas.png"), img);
    write("test_atlas.json", R"({"image": "test_atlas.png", "frames": {
        "red.png": {"x": 0, "y": 0, "w": 40, "h": 40},
        "green.png": {"x": 40, "y": 0, "w": 40, "h": 40},
        "blue.png": {"x": 80, "y": 0, "w": 40, "h": 40},
        "panel.png": {"x": 120, "y": 0, "w": 30, "h": 30, "insets": {"l": 10, "t": 10, "r": 10, "b": 10}}}})");
    // The atlas is asked for by its bare name, so its folder must be on the search paths first.
    engine::FileUtils::getInstance().addSearchPath(dir(), true);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("test_atlas.json");
}

// Runs before the base class removes the folder, so the engine lets go of the path while it still
// exists.
TestAtlas::~TestAtlas() {
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::FileUtils::getInstance().resetSearchPaths();
}

DeviceRenderer::DeviceRenderer(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)),
      native_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    if (native_) renderer_ = engine::Renderer::wrap(native_, width, height);
}

DeviceRenderer::~DeviceRenderer() {
    // Torn down from the outside in: the wrapper uses native_, which in turn draws into surface_.
    renderer_.reset();
    if (native_) SDL_DestroyRenderer(native_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::uint32_t DeviceRenderer::at(int x, int y) const {
    // The pitch is in bytes, hence the division by 4 to step in pixels. The mask drops the unused
    // top byte of the format.
    return static_cast<const std::uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] & 0xFFFFFFu;
}

WindowFrame drawWindowFrame(engine::Director& director, engine::Renderer& r, bool whole, bool replay) {
    WindowFrame frame;
    // Has to come first, because a replay draws from the calls this pass recorded.
    frame.signature = director.signScene(r);
    if (replay) {
        frame.area = r.drawSignedPicture(whole);  // the window's own call
        return frame;
    }
    frame.area = r.beginPicture(whole);
    r.clear({0, 0, 0, 255});
    director.drawScene(r);
    r.present();
    return frame;
}

}  // namespace media_test
