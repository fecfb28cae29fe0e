#pragma once
// Images in memory. A texture made from a file knows its size from the
// file's header and decodes its pixels only when first drawn, so a headless
// run that never draws never decodes an image.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/ref.h"

struct SDL_Surface;

namespace engine {

class Texture : public Ref {
public:
    ~Texture() override;

    // `path` is a full path. Null (and a log line naming the file) when the
    // file is missing or is not a PNG or JPEG image whose size can be read.
    static RefPtr<Texture> createFromFile(const std::string& path);
    // Takes ownership of a surface (rendered text, generated images).
    static RefPtr<Texture> createFromSurface(SDL_Surface* surface, std::string debugName);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& getPath() const { return path_; }
    // Unique over the run; renderers key their device copies by it.
    std::uint64_t getId() const { return id_; }

    bool isDecoded() const { return surface_ != nullptr; }
    // Decodes the pixels if needed; null when the file is broken (logged once).
    SDL_Surface* getSurface();

private:
    Texture();
    std::string path_;
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    bool failed_ = false;
    std::uint64_t id_;
};

// Decodes the texture and makes it ready in every live renderer (its device
// copy, or its premultiplied copy on memory targets): the work of its first
// draw, done ahead.
void prepareForDrawing(Texture& texture);

// Size of a PNG or JPEG image from its header; false when unreadable.
bool readImageSize(const std::string& path, int& width, int& height);

// Textures by asset name, resolved through FileUtils's search paths.
class TextureCache {
public:
    static TextureCache& getInstance();
    // Null and a log line naming the file when it is missing or broken.
    RefPtr<Texture> addImage(const std::string& name);
    RefPtr<Texture> getTextureForKey(const std::string& name) const;
    void removeAllTextures();
    // prepareForDrawing for every cached texture.
    void prepareTextures();

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
