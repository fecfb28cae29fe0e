#pragma once
// Small image assets made on the fly for the media tests: a PNG writer and
// a test atlas in a temporary folder that is searched first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/renderer.h"
#include "testkit/TempFolder.h"

namespace media_test {

// RGBA pixels, row by row from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<engine::Color4B> pixels;
    Image(int w, int h, engine::Color4B fill = {0, 0, 0, 0});
    void fill(int x, int y, int w, int h, engine::Color4B c);
};

// Writes an uncompressed PNG; false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    const std::string& dir() const { return dir_; }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    TempFolder folder_;
    std::string dir_;
};

// An atlas "test_atlas.json" with 40x40 frames "red.png", "green.png",
// "blue.png" and a 30x30 "panel.png" (white 10-pixel border, grey centre,
// insets 10), loaded into the frame cache; its folder is searched first.
class TestAtlas : public TempDir {
public:
    TestAtlas();
    ~TestAtlas();
};

// A window's renderer without a window: SDL's own software renderer over a
// surface of the given size stands in for the device.
class DeviceRenderer {
public:
    DeviceRenderer(int width, int height);
    ~DeviceRenderer();
    DeviceRenderer(const DeviceRenderer&) = delete;
    DeviceRenderer& operator=(const DeviceRenderer&) = delete;
    // Null when SDL could not make it.
    engine::Renderer* renderer() const { return renderer_.get(); }
    // The colour of a pixel of the surface, 0xRRGGBB.
    std::uint32_t at(int x, int y) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* native_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

// A window's frame on `r`: a signature pass over the running scene, then the
// picture of what changed since the last one (or the whole of it), drawn from
// the signature pass's calls again (`replay`, as a window draws it) or by a
// walk of the scene.
struct WindowFrame {
    std::uint64_t signature = 0;
    engine::Rect area;  // what beginPicture gave: the part redrawn
};
WindowFrame drawWindowFrame(engine::Director& director, engine::Renderer& r, bool whole, bool replay);

}  // namespace media_test
