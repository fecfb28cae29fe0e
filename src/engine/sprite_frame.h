#pragma once
// Named parts of atlas images, and the cache that atlases fill.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

// Fixed borders of a nine-slice frame, in pixels.
struct CapInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CapInsets&) const = default;
};

class SpriteFrame : public Ref {
public:
    // `rect` in texture pixels, top-left origin.
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture, const Rect& rect,
                                      std::optional<CapInsets> insets = std::nullopt);
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }
    const std::optional<CapInsets>& getCapInsets() const { return insets_; }
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
    std::optional<CapInsets> insets_;
    std::string name_;
};

class SpriteFrameCache {
public:
    // Inline: a keyframe track asks for it at every frame.
    static SpriteFrameCache& getInstance() {
        static SpriteFrameCache cache;
        return cache;
    }

    // Adds the frames of an atlas (our JSON frame list; its image is named
    // relative to the list's folder). A frame name already present is
    // replaced. False, with a log line naming the file, when the list or its
    // image is missing or broken; nothing is added then.
    bool addSpriteFramesWithFile(const std::string& listName);
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    // Null and a log line when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    std::size_t size() const { return frames_.size(); }
    void removeSpriteFrames();
    // Goes up with every frame added or removed: a frame looked up by name
    // is still what that name gives while it stays the same.
    std::uint64_t version() const { return version_; }
    // Decodes every atlas image and makes it ready in every renderer, so no
    // frame of play does it at first use.
    void prepareTextures();
    // Starts decoding the image of an atlas on a background thread (see
    // Texture::decodeAhead), whether its list is loaded yet or not.
    void decodeAhead(const std::string& listName);
    // The same for the images of every atlas loaded.
    void decodeTexturesAhead();

private:
    void forEachTexture(const std::function<void(Texture&)>& fn) const;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
