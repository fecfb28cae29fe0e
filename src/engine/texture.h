#pragma once
// Images in memory. A texture made from a file knows its size from the
// file's header and decodes its pixels only when first drawn, so a headless
// run that never draws never decodes an image. Where a renderer draws, a
// texture can be decoded ahead on a background thread, so that no frame
// waits on a decoder, and a texture made from a file can let go of its
// pixels while nothing shows it: its next draw decodes them again.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/image_file.h"
#include "engine/ref.h"

struct SDL_Surface;

namespace engine {

class BackgroundJob;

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

    // Pixels are held (a decode ahead still running does not count).
    bool isDecoded() const { return straight_ || premultiplied_; }
    // The straight-alpha pixels a GPU renderer uploads, decoded if needed;
    // null when the file is broken (logged once).
    SDL_Surface* getSurface();
    // The pixels premultiplied by their alpha, which our rasteriser draws
    // from; made once and shared by every software renderer. Null when broken.
    const detail::PremultipliedImage* getPremultiplied();

    // Starts decoding, on a background thread, the pixels the live renderers
    // draw from. Nothing happens when no renderer lives (nothing will draw
    // it soon) or when they are held or being decoded.
    void decodeAhead();
    bool isDecodingAhead() const { return ahead_ != nullptr; }
    // A decode ahead has finished (or none runs): taking the pixels does not wait.
    bool aheadFinished() const;
    // Returns once a decode ahead has finished; its pixels are taken at the next draw.
    void waitForDecodeAhead() const;
    // Textures made from a file: drops the pixels, a decode ahead and every
    // renderer's copy. Drawn again, it decodes the same pixels once more.
    void releasePixels();

private:
    Texture();
    // Takes the pixels of the decode ahead, waiting for it if it runs.
    void collectAhead();
    void decodeNow(PixelForms forms);
    void fail(const std::string& why);

    struct Ahead {
        std::shared_ptr<BackgroundJob> job;
        std::shared_ptr<DecodedPixels> result;
    };

    std::string path_;
    int width_ = 0, height_ = 0;
    bool fromFile_ = false;
    SurfacePtr straight_;
    std::shared_ptr<const detail::PremultipliedImage> premultiplied_;
    std::unique_ptr<Ahead> ahead_;
    bool failed_ = false;
    std::uint64_t id_;
};

// What decoding has cost the thread that draws, over the run: images it
// decoded itself (none had been decoded ahead) and the time it waited for
// decodes ahead still running.
struct DecodeCost {
    int decodedOnTheSpot = 0;
    double msOnTheSpot = 0;
    int waits = 0;
    double msWaiting = 0;
};
DecodeCost decodeCost();

// Waits for every decode ahead to finish (tests and tools that need to know
// the pixels are ready; the game never waits for all).
void finishDecodesAhead();

// Decodes the texture and makes it ready in every live renderer (its device
// copy, or its premultiplied copy on memory targets): the work of its first
// draw, done ahead. Nothing happens when no renderer lives.
void prepareForDrawing(Texture& texture);

// Textures whose decode ahead has finished are made ready in the live
// renderers (a GPU upload stays on the game thread); at most `limit` each
// call, so one frame does not upload many. The frame loop calls it.
void prepareTexturesDecodedAhead(int limit);

// Textures by asset name, resolved through FileUtils's search paths, and by
// full path, so one image is decoded once whoever asks for it.
class TextureCache {
public:
    static TextureCache& getInstance();
    // Null and a log line naming the file when it is missing or broken.
    RefPtr<Texture> addImage(const std::string& name);
    // The texture of the image at `fullPath` (as an atlas or a font names
    // its image); null and a log line when missing or broken.
    RefPtr<Texture> addImageFile(const std::string& fullPath);
    RefPtr<Texture> getTextureForKey(const std::string& name) const;
    void removeAllTextures();

private:
    std::unordered_map<std::string, RefPtr<Texture>> byName_, byPath_;
};

}  // namespace engine
