/*
 * Cuts atlas images into named rectangles and keeps them in one map. Loading reads a JSON list,
 * gets its image through TextureCache and checks every rectangle before the first frame enters the
 * map. Each insertion or clearing raises the version that sprites compare with their own. The
 * texture walks go over the same map.
 */
#include "engine/sprite_frame.h"

#include <functional>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture, const Rect& rect, std::optional<CapInsets> insets) {
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->insets_ = insets;
    return f;
}

namespace {

struct FrameListText {
    std::string path, text;
};

// Empty both when the name is not found and when the file cannot be read. Nothing is logged here,
// since one caller reports the failure and the other stays quiet.
std::optional<FrameListText> findFrameList(const std::string& listName) {
    FileUtils& files = FileUtils::getInstance();
    const std::string listPath = files.fullPathForFilename(listName);
    auto text = listPath.empty() ? std::nullopt : files.getStringFromFile(listPath);
    if (!text) return std::nullopt;
    return FrameListText{listPath, std::move(*text)};
}

// The image is named relative to the list's folder.
std::string imagePathOf(const std::string& listPath, const nlohmann::json& doc) {
    return (std::filesystem::path(listPath).parent_path() / doc.at("image").get<std::string>()).string();
}

}  // namespace

// Frames of an atlas share its image, so the set limits fn to one call per texture: 40 frames cut
// from two images give two calls. fn runs during the walk over the map and must not add or remove
// frames.
void SpriteFrameCache::forEachTexture(const std::function<void(Texture&)>& fn) const {
    std::unordered_set<Texture*> done;
    for (const auto& [name, frame] : frames_) {
        Texture* t = frame ? frame->getTexture() : nullptr;
        if (t && done.insert(t).second) fn(*t);
    }
}

void SpriteFrameCache::prepareTextures() { forEachTexture(prepareForDrawing); }

void SpriteFrameCache::decodeTexturesAhead() {
    forEachTexture([](Texture& t) { t.decodeAhead(); });
}

void SpriteFrameCache::decodeAhead(const std::string& listName) {
    // A missing or broken list is reported by its load.
    const auto list = findFrameList(listName);
    if (!list) return;
    try {
        const auto doc = nlohmann::json::parse(list->text);
        // TextureCache keeps the texture, so loading the list later gets this same object with its
        // decode under way. Without that the local reference would be the last one, and its end
        // would cancel the job.
        if (RefPtr<Texture> texture = TextureCache::getInstance().addImageFile(imagePathOf(list->path, doc)))
            texture->decodeAhead();
    } catch (const std::exception&) {
    }
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& listName) {
    const auto list = findFrameList(listName);
    if (!list) {
        logf("atlas frame list not found: %s", listName.c_str());
        return false;
    }
    const std::string& listPath = list->path;
    // Frames gather here first, so an error in the last one leaves the map and its version
    // untouched.
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> loaded;
    try {
        const auto doc = nlohmann::json::parse(list->text);
        const std::string imagePath = imagePathOf(listPath, doc);
        RefPtr<Texture> texture = TextureCache::getInstance().addImageFile(imagePath);
        if (!texture) {
            logf("atlas %s: its image %s is missing or broken", listName.c_str(), imagePath.c_str());
            return false;
        }
        const float tw = static_cast<float>(texture->getPixelsWide());
        const float th = static_cast<float>(texture->getPixelsHigh());
        for (const auto& [name, f] : doc.at("frames").items()) {
            const Rect r(f.at("x").get<float>(), f.at("y").get<float>(), f.at("w").get<float>(),
                         f.at("h").get<float>());
            // An edge may touch the image's border: in an image 256 wide, x = 192 with w = 64 ends
            // at 256 and passes, while w = 65 throws and the whole list is refused.
            if (r.getMinX() < 0 || r.getMinY() < 0 || r.size.width <= 0 || r.size.height <= 0 ||
                r.getMaxX() > tw || r.getMaxY() > th)
                throw std::runtime_error("frame " + name + " lies outside the image");
            std::optional<CapInsets> insets;
            // The insets are optional, but once present they need all four sides, as a missing one
            // makes at() throw.
            if (auto it = f.find("insets"); it != f.end())
                insets = CapInsets{it->at("l").get<float>(), it->at("t").get<float>(), it->at("r").get<float>(),
                                   it->at("b").get<float>()};
            loaded.emplace_back(name, SpriteFrame::create(texture, r, insets));
        }
    } catch (const std::exception& e) {
        logf("atlas frame list %s is broken: %s", listPath.c_str(), e.what());
        return false;
    }
    for (auto& [name, frame] : loaded) addSpriteFrame(std::move(frame), name);
    return true;
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    // Sprite compares this name with the one asked for, so it has to equal the map's key.
    frame->setName(name);
    // A replaced frame lives on while a sprite still holds it.
    frames_[name] = std::move(frame);
    ++version_;
}

// The cache keeps ownership: without a RefPtr of the caller's own, the pointer lasts only until
// the frame is replaced or removed.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        logf("sprite frame not found: %s", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Sprites keep the frames they show, but the new version makes their next set by name look it
    // up again.
    ++version_;
}

}  // namespace engine
