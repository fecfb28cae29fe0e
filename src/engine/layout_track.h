#pragma once
// A keyframe track made ready to run. Tracks of the core number properties
// (position, anchor, size, scale, rotation, opacity, colour, visibility)
// whose keyframes all take the property's form are read into numbers once,
// so a frame finds and applies its value without building JSON; any other
// track applies its JSON keyframes as they are. Both give the same values.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/layout_animation_manager.h"

namespace engine {

class SpriteFrame;

class TrackPlan {
public:
    // `frames` by time, at least one.
    static std::shared_ptr<const TrackPlan> make(const std::string& property,
                                                 const std::vector<LayoutAnimationManager::Keyframe>& frames);

    // The time of the last keyframe.
    float duration() const { return duration_; }
    std::size_t keyframeCount() const { return kind_ == Kind::Json ? json_.size() : keys_.size(); }
    // Applies the track's value at `time` seconds from its start.
    void applyAt(Node& node, float time) const { apply_(*this, node, time); }
    void applyFirst(Node& node) const { applyAt(node, -1); }

private:
    enum class Kind { Json, Position, Anchor, Size, Scale, ScaleXY, ScaleX, ScaleY, Rotation, Opacity, Color, Visible };
    struct Key {
        float time = 0;
        float v[3] = {0, 0, 0};
        int easing = 0;
        float rate = 2;
    };
    // The keyframe index held at `time`, or the segment to blend with its weight.
    struct Moment {
        std::size_t key = 0;
        bool blend = false;
        float weight = 0;
    };
    template <typename Keys>
    static Moment momentAt(const Keys& keys, float time);
    // One of these per kind, chosen as the plan is made: a frame of a
    // running track goes straight to its property's setter.
    using Apply = void (*)(const TrackPlan& plan, Node& node, float time);
    template <Kind K>
    static void applyNumbersAt(const TrackPlan& plan, Node& node, float time);
    template <Kind K>
    static void applyNumbers(Node& node, const float* v);
    static void applyJsonAt(const TrackPlan& plan, Node& node, float time);
    static void applyFrameNamesAt(const TrackPlan& plan, Node& node, float time);
    static Apply applierFor(Kind kind);
    void applyJson(Node& node, float time) const;
    void applyValue(Node& node, const nlohmann::json& value) const;

    Kind kind_ = Kind::Json;
    Apply apply_ = &applyJsonAt;
    float duration_ = 0;
    std::vector<Key> keys_;                                // the number kinds
    std::string property_;                                 // Json
    bool coreName_ = false;                                // Json: a core property with values of another form
    const AnimatedPropertySetter* setter_ = nullptr;       // Json: its setter, when known as the plan was made
    std::vector<LayoutAnimationManager::Keyframe> json_;   // Json
    // "spriteFrame" by names: what the frame cache gave each keyframe's name
    // while it stays at that version (null: not looked up yet, or missing).
    mutable std::vector<SpriteFrame*> frames_;
    mutable std::uint64_t framesAt_ = 0;
};

// Setters for animated properties the core does not know, by property name.
std::unordered_map<std::string, AnimatedPropertySetter>& animatedPropertySetters();

}  // namespace engine
