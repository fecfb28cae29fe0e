#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {
namespace {

std::uint64_t nextTextureId() {
    static std::uint64_t next = 1;
    return next++;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool pngSize(std::ifstream& in, int& w, int& h) {
    unsigned char head[24];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    w = static_cast<int>(bigEndian32(head + 16));
    h = static_cast<int>(bigEndian32(head + 20));
    return w > 0 && h > 0;
}

bool jpegSize(std::ifstream& in, int& w, int& h) {
    in.seekg(0);
    unsigned char b[2];
    if (!in.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xFF || b[1] != 0xD8) return false;
    for (;;) {
        int c = in.get();
        if (c != 0xFF) return false;
        int marker;
        do marker = in.get(); while (marker == 0xFF);
        if (marker == EOF) return false;
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        unsigned char len[2];
        if (!in.read(reinterpret_cast<char*>(len), 2)) return false;
        const int segment = (len[0] << 8) | len[1];
        if (segment < 2) return false;
        const bool isFrameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                   marker != 0xC8 && marker != 0xCC;
        if (isFrameHeader) {
            unsigned char sof[5];
            if (!in.read(reinterpret_cast<char*>(sof), 5)) return false;
            h = (sof[1] << 8) | sof[2];
            w = (sof[3] << 8) | sof[4];
            return w > 0 && h > 0;
        }
        in.seekg(segment - 2, std::ios::cur);
        if (!in) return false;
    }
}

// ARGB8888 is the layout SDL's fast blitters (tint, opacity, blending) cover.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

}  // namespace

bool readImageSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    if (pngSize(in, width, height)) return true;
    in.clear();
    return jpegSize(in, width, height);
}

Texture::Texture() : id_(nextTextureId()) {}

Texture::~Texture() {
    detail::forgetTextureInAllRenderers(id_);
    if (surface_) SDL_FreeSurface(surface_);
}

RefPtr<Texture> Texture::createFromFile(const std::string& path) {
    int w = 0, h = 0;
    if (!readImageSize(path, w, h)) {
        logf("image file missing or unreadable: %s", path.c_str());
        return nullptr;
    }
    RefPtr<Texture> t(new Texture());
    t->path_ = path;
    t->width_ = w;
    t->height_ = h;
    return t;
}

RefPtr<Texture> Texture::createFromSurface(SDL_Surface* surface, std::string debugName) {
    surface = toRgba(surface);
    if (!surface) return nullptr;
    RefPtr<Texture> t(new Texture());
    t->path_ = std::move(debugName);
    t->width_ = surface->w;
    t->height_ = surface->h;
    t->surface_ = surface;
    return t;
}

SDL_Surface* Texture::getSurface() {
    if (surface_ || failed_) return surface_;
    SDL_Surface* s = toRgba(IMG_Load(path_.c_str()));
    if (!s || s->w != width_ || s->h != height_) {
        logf("image file cannot be decoded: %s (%s)", path_.c_str(), s ? "size differs from its header" : IMG_GetError());
        if (s) SDL_FreeSurface(s);
        failed_ = true;
        return nullptr;
    }
    surface_ = s;
    return surface_;
}

void prepareForDrawing(Texture& texture) {
    if (texture.getSurface()) detail::prepareTextureInAllRenderers(texture);
}

void TextureCache::prepareTextures() {
    for (const auto& [name, texture] : textures_)
        if (texture) prepareForDrawing(*texture);
}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::string full = FileUtils::getInstance().fullPathForFilename(name);
    if (full.empty()) {
        logf("image file not found: %s", name.c_str());
        return nullptr;
    }
    RefPtr<Texture> t = Texture::createFromFile(full);
    if (t) textures_.emplace(name, t);
    return t;
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
