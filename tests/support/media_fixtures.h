#pragma once
// Small image assets made on the fly for the media tests: a PNG writer and
// a test atlas in a temporary folder that is searched first.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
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

}  // namespace media_test
