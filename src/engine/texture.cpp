/*
 * Loads images in two steps: creating a texture from a file reads its size, and the pixels are
 * decoded when first asked for or ahead of time in the background. The straight and premultiplied
 * forms are held separately and filled as needed. A texture with a decode ahead stands in a list
 * until its result is collected or dropped, which lets the frame loop make finished ones ready.
 * The list, the ids and the cost totals have no lock, so all of this belongs on one thread; the
 * background job writes only to its own result.
 */
#include "engine/texture.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/background_work.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/soft_raster.h"

namespace engine {
namespace {

// Renderers forget a texture by this number. Unlike an address, it is not handed out again after a
// texture dies.
std::uint64_t nextTextureId() {
    static std::uint64_t next = 1;
    return next++;
}

// Textures with a decode ahead, for the frame loop to make ready; each
// leaves the list when its pixels are taken, dropped or it dies.
std::vector<Texture*>& decodingAhead() {
    static auto* textures = new std::vector<Texture*>();  // textures of static caches die late
    return *textures;
}

void stopWaitingFor(Texture* t) { std::erase(decodingAhead(), t); }

DecodeCost& costSoFar() {
    static DecodeCost cost;
    return cost;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Texture::Texture() : id_(nextTextureId()) {}

Texture::~Texture() {
    // The list holds bare pointers, so a texture that stayed on it after its death would be
    // followed by the next walk.
    if (ahead_) {
        ahead_->job->cancel();
        stopWaitingFor(this);
    }
    detail::forgetTextureInAllRenderers(id_);
}

RefPtr<Texture> Texture::createFromFile(const std::string& path) {
    int w = 0, h = 0;
    // A file with a readable size but broken pixels still becomes a texture; its failure shows at
    // the first decode.
    if (!readImageSize(path, w, h)) {
        logf("image file missing or unreadable: %s", path.c_str());
        return nullptr;
    }
    RefPtr<Texture> t(new Texture());
    t->path_ = path;
    t->width_ = w;
    t->height_ = h;
    t->fromFile_ = true;
    return t;
}

RefPtr<Texture> Texture::createFromSurface(SDL_Surface* surface, std::string debugName) {
    SurfacePtr s = toArgb(surface);
    if (!s) return nullptr;
    // fromFile_ is not set on this path: the pixels have no file to come back from, so
    // releasePixels must leave them alone.
    RefPtr<Texture> t(new Texture());
    t->path_ = std::move(debugName);
    t->width_ = s->w;
    t->height_ = s->h;
    t->straight_ = std::move(s);
    return t;
}

void Texture::fail(const std::string& why) {
    logf("image file cannot be decoded: %s (%s)", path_.c_str(), why.c_str());
    // Nothing here clears this again, so a broken file is logged once and not decoded anew at
    // every draw.
    failed_ = true;
}

void Texture::decodeNow(PixelForms forms) {
    const auto start = std::chrono::steady_clock::now();
    DecodedPixels d = decodeImageFile(path_, width_, height_, forms);
    // A failed decode is counted too, as it held up the caller just the same.
    ++costSoFar().decodedOnTheSpot;
    costSoFar().msOnTheSpot += msSince(start);
    if (!d.error.empty()) return fail(d.error);
    if (d.straight) straight_ = std::move(d.straight);
    if (d.premultiplied) premultiplied_ = std::move(d.premultiplied);
}

void Texture::collectAhead() {
    if (!ahead_) return;
    const std::unique_ptr<Ahead> ahead = std::move(ahead_);
    stopWaitingFor(this);
    // Only a job that is not done counts as a wait. The result may be read only after this, since
    // the job could still be writing it.
    if (!ahead->job->done()) {
        const auto start = std::chrono::steady_clock::now();
        ahead->job->finish();
        ++costSoFar().waits;
        costSoFar().msWaiting += msSince(start);
    }
    DecodedPixels& d = *ahead->result;
    if (!d.error.empty()) return fail(d.error);
    // A form already held stays, because getSurface and getPremultiplied hand out bare pointers
    // that a replacement would leave dangling.
    if (d.straight && !straight_) straight_ = std::move(d.straight);
    if (d.premultiplied && !premultiplied_) premultiplied_ = std::move(d.premultiplied);
}

bool Texture::aheadFinished() const { return !ahead_ || ahead_->job->done(); }

void Texture::waitForDecodeAhead() const {
    if (ahead_) ahead_->job->finish();
}

SDL_Surface* Texture::getSurface() {
    // A decode under way is used before a new one starts. It may have produced only the
    // premultiplied form, and then the straight one is still decoded on the spot.
    if (!straight_ && !failed_) collectAhead();
    if (!straight_ && !failed_ && fromFile_) decodeNow({.straight = true});
    return straight_.get();
}

const detail::PremultipliedImage* Texture::getPremultiplied() {
    if (!premultiplied_ && !failed_) collectAhead();
    if (premultiplied_ || failed_) return premultiplied_.get();
    // Converting pixels already in memory spares a second decode, and is the only way for a
    // texture made from a surface.
    if (straight_) premultiplied_ = premultipliedCopy(*straight_);
    else if (fromFile_) decodeNow({.premultiplied = true});
    // Reached when no pixels came and no error was reported; setting failed_ keeps the message
    // from repeating.
    if (!premultiplied_ && !failed_) {
        logf("texture not in ARGB8888 memory: %s", path_.c_str());
        failed_ = true;
    }
    return premultiplied_.get();
}

void Texture::decodeAhead() {
    if (!fromFile_ || failed_ || ahead_) return;
    const PixelForms drawn = detail::pixelFormsOfLiveRenderers();
    // Asks only for forms that are drawn and not yet held: if renderers use both and the straight
    // one is here, just the premultiplied one is decoded.
    const PixelForms forms{drawn.straight && !straight_, drawn.premultiplied && !premultiplied_};
    if (!forms.any()) return;
    auto result = std::make_shared<DecodedPixels>();
    // The job gets copies of the path and size and shares ownership of the result, so it needs
    // nothing from the texture, which may die first.
    auto job = runInBackground([result, path = path_, w = width_, h = height_, forms] {
        *result = decodeImageFile(path, w, h, forms);
    });
    ahead_ = std::make_unique<Ahead>(Ahead{std::move(job), std::move(result)});
    decodingAhead().push_back(this);
}

void Texture::releasePixels() {
    if (!fromFile_) return;
    if (ahead_) {
        ahead_->job->cancel();
        ahead_.reset();
        stopWaitingFor(this);
    }
    straight_.reset();
    premultiplied_.reset();
    // The pixels and what renderers keep under this id go together; the next request decodes the
    // file again.
    detail::forgetTextureInAllRenderers(id_);
}

DecodeCost decodeCost() { return costSoFar(); }

void finishDecodesAhead() {
    // Waiting does not collect the result, so the list stays unchanged during this walk.
    for (Texture* t : decodingAhead()) t->waitForDecodeAhead();
}

void prepareForDrawing(Texture& texture) {
    if (detail::pixelFormsOfLiveRenderers().any()) detail::prepareTextureInAllRenderers(texture);
}

void prepareTexturesDecodedAhead(int limit) {
    // Picked out first, because preparing a texture can take it off the list being walked. With a
    // limit of 2 and five finished, two are prepared now and three are left for later calls.
    std::vector<RefPtr<Texture>> finished;
    for (Texture* t : decodingAhead())
        if (static_cast<int>(finished.size()) < limit && t->aheadFinished()) finished.emplace_back(t);
    // Each one taken leaves the list.
    for (const RefPtr<Texture>& t : finished) prepareForDrawing(*t);
}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    const std::string full = FileUtils::getInstance().fullPathForFilename(name);
    if (full.empty()) {
        logf("image file not found: %s", name.c_str());
        return nullptr;
    }
    RefPtr<Texture> t = addImageFile(full);
    // Only successes are kept, so a missing file is searched for and logged again at each request,
    // and is found once it exists.
    if (t) byName_.emplace(name, t);
    return t;
}

RefPtr<Texture> TextureCache::addImageFile(const std::string& fullPath) {
    // One key however the folder was written ("a//b", "a/./b").
    const std::string key = std::filesystem::path(fullPath).lexically_normal().string();
    // Different names that resolve to one path share a single texture, and so one set of pixels.
    if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
    RefPtr<Texture> t = Texture::createFromFile(fullPath);
    if (t) byPath_.emplace(key, t);
    return t;
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// Textures still held elsewhere live on, but loading their path again makes a second, separate
// texture.
void TextureCache::removeAllTextures() {
    byName_.clear();
    byPath_.clear();
}

}  // namespace engine
