/*
 * Turns the keyframes of one property into a TrackPlan and applies it to a node at a given time.
 * make() picks a Kind from the property's name and the shape of its values: known properties of a
 * fitting shape are kept as plain floats, everything else stays JSON. It also picks the function
 * that applies the track, which asks momentAt for the key and the weight and then sets the node.
 * Setters for other animated properties come from a registry shared by all tracks.
 */
#include "engine/layout_track.h"

#include <algorithm>
#include <cmath>

#include "engine/easing.h"
#include "engine/layout_values.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace engine {

using nlohmann::json;
using namespace layout_values;

std::unordered_map<std::string, AnimatedPropertySetter>& animatedPropertySetters() {
    static std::unordered_map<std::string, AnimatedPropertySetter> setters;
    return setters;
}

namespace {

// The registry's entries stay where they are: a setter set again is assigned in place.
const AnimatedPropertySetter* setterFor(const std::string& property) {
    auto it = animatedPropertySetters().find(property);
    return it == animatedPropertySetters().end() ? nullptr : &it->second;
}

// Takes the codes easingFrom gives. Code 1 never gets here, as momentAt holds the value before
// calling, so the default is the straight run of 0.
float eased(int easing, float rate, float t) {
    switch (easing) {
        case 2: return easeInAtRate(t, rate);
        case 3: return easeOutAtRate(t, rate);
        case 4: return easeInOutAtRate(t, rate);
        default: return t;
    }
}

float blend(float a, float b, float t) { return a + (b - a) * t; }

// What std::lround gives (halves away from zero), without the library call
// for the values a track reaches; the same for every float (checked for
// each), as anything past 2^23 or not a number still goes to the call.
[[gnu::always_inline]] inline int rounded(float v) {
    if (!(std::fabs(v) < 0x1p23f)) return static_cast<int>(std::lround(v));
    const float whole = static_cast<float>(static_cast<int>(v));  // toward zero
    const float rest = v - whole;  // exact: the two lie within one of each other
    // For 2.5, whole is 2 and rest 0.5, so the result is 3; for -2.5 they are -2 and -0.5, which
    // gives -3.
    if (rest >= 0.5f) return static_cast<int>(whole) + 1;
    if (rest <= -0.5f) return static_cast<int>(whole) - 1;
    return static_cast<int>(whole);
}

json interpolate(const json& a, const json& b, float t) {
    if (a.is_number() && b.is_number()) return blend(toFloat(a), toFloat(b), t);
    // Lists blend item by item: [0, 10] to [10, 30] at 0.5 gives [5, 20]. Lists of unequal length,
    // or with an item that is not a number, hold the first value whole.
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        json out = json::array();
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_number() || !b[i].is_number()) return a;
            out.push_back(blend(toFloat(a[i]), toFloat(b[i]), t));
        }
        return out;
    }
    return a;  // booleans, names: held until the next keyframe
}

// What a number goes through on its way from a JSON value to a property.
// 1e7 is a float: the bounds give the same as in double.
float bounded(float v) { return std::clamp(v, -1e7f, 1e7f); }

bool isNumbers(const json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    return std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
}

}  // namespace

// Inline: every frame of every running track comes here.
template <typename Keys>
[[gnu::always_inline]] inline TrackPlan::Moment TrackPlan::momentAt(const Keys& k, float time) {
    // The first key holds before and at its own time. The list must not be empty and must be
    // sorted by time.
    if (time <= k.front().time) return {0};
    for (std::size_t i = 0; i + 1 < k.size(); ++i) {
        // The first key later than time ends the span. With keys at 0, 1 and 3, time 2 gives key 1
        // and a weight of 0.5 before easing. Of two keys at one time the later in the list counts
        // from then on.
        if (time < k[i + 1].time) {
            if (k[i].easing == 1) return {i};
            const float span = k[i + 1].time - k[i].time;
            const float t = span > 0 ? (time - k[i].time) / span : 1;
            return {i, true, eased(k[i].easing, k[i].rate, t)};
        }
    }
    return {k.size() - 1};
}

// Expects the frames sorted by time, as the compiler hands them over. A numeric Kind is taken only
// if all values have its shape; one odd value sends the whole track down the JSON way, where each
// step looks at its own types.
std::shared_ptr<const TrackPlan> TrackPlan::make(const std::string& p,
                                                 const std::vector<LayoutAnimationManager::Keyframe>& frames) {
    auto plan = std::make_shared<TrackPlan>();
    plan->duration_ = frames.empty() ? 0 : frames.back().time;
    auto all = [&](auto&& test) {
        return std::all_of(frames.begin(), frames.end(), [&](const auto& f) { return test(f.value); });
    };
    auto number = [](const json& v) { return v.is_number(); };
    auto pair = [](const json& v) { return isNumbers(v, 2); };
    Kind kind = Kind::Json;
    int n = 0;
    if (frames.empty()) {
    } else if ((p == "position" || p == "anchor" || p == "size" || p == "scale") && all(pair)) {
        kind = p == "position" ? Kind::Position : p == "anchor" ? Kind::Anchor : p == "size" ? Kind::Size : Kind::ScaleXY;
        n = 2;
    } else if ((p == "scale" || p == "scaleX" || p == "scaleY" || p == "rotation" || p == "opacity") && all(number)) {
        kind = p == "scale" ? Kind::Scale : p == "scaleX" ? Kind::ScaleX : p == "scaleY" ? Kind::ScaleY
             : p == "rotation" ? Kind::Rotation : Kind::Opacity;
        n = 1;
    } else if (p == "color" && all([](const json& v) { return isNumbers(v, 3); })) {
        kind = Kind::Color;
        n = 3;
    } else if (p == "visible" && all([](const json& v) { return v.is_boolean(); })) {
        kind = Kind::Visible;
    }
    plan->kind_ = kind;
    plan->apply_ = applierFor(kind);
    if (kind == Kind::Json) {
        plan->property_ = p;
        plan->coreName_ = isCoreKey(p);
        // May be null now and registered later; applyValue then looks again.
        plan->setter_ = setterFor(p);
        plan->json_ = frames;
        // A sprite's frame by name, set at every frame of the track: each
        // name is looked up once, as the registered setter would look it up.
        if (p == "spriteFrame" && plan->setter_ && !frames.empty() && all([](const json& v) { return v.is_string(); })) {
            plan->apply_ = &applyFrameNamesAt;
            // One empty slot for each keyframe; applyFrameNamesAt fills it when that keyframe is
            // first reached.
            plan->frames_.assign(frames.size(), nullptr);
        }
        return plan;
    }
    for (const auto& f : frames) {
        Key k{f.time, {0, 0, 0}, f.easing, f.rate};
        if (kind == Kind::Visible) {
            // Kept as 1 or 0 in the same float array; applyNumbersAt never blends it.
            k.v[0] = f.value.get<bool>() ? 1.0f : 0.0f;
        } else if (n == 1) {
            k.v[0] = toFloat(f.value);
        } else {
            for (int c = 0; c < n; ++c) k.v[c] = toFloat(f.value[static_cast<std::size_t>(c)]);
        }
        plan->keys_.push_back(k);
    }
    return plan;
}

template <TrackPlan::Kind K>
void TrackPlan::applyNumbersAt(const TrackPlan& plan, Node& node, float time) {
    const Moment m = momentAt(plan.keys_, time);
    const Key& a = plan.keys_[m.key];
    if (K == Kind::Visible || !m.blend) {
        applyNumbers<K>(node, a.v);
        return;
    }
    constexpr int n = K == Kind::Color ? 3
                    : K == Kind::Position || K == Kind::Anchor || K == Kind::Size || K == Kind::ScaleXY ? 2 : 1;
    // momentAt sets blend only between two keys, so key + 1 exists here. On the last key it would
    // be past the end, which is why the return above comes first.
    const Key& b = plan.keys_[m.key + 1];
    float v[3];
    for (int c = 0; c < n; ++c) v[c] = bounded(blend(a.v[c], b.v[c], m.weight));
    applyNumbers<K>(node, v);
}

template <TrackPlan::Kind K>
[[gnu::always_inline]] inline void TrackPlan::applyNumbers(Node& node, const float* v) {
    if constexpr (K == Kind::Position) node.setPosition({v[0], v[1]});
    else if constexpr (K == Kind::Anchor) node.setAnchorPoint({v[0], v[1]});
    else if constexpr (K == Kind::Size) node.setContentSize({v[0], v[1]});
    else if constexpr (K == Kind::Scale) node.setScale(v[0]);
    else if constexpr (K == Kind::ScaleXY) node.setScale(v[0], v[1]);
    else if constexpr (K == Kind::ScaleX) node.setScaleX(v[0]);
    else if constexpr (K == Kind::ScaleY) node.setScaleY(v[0]);
    else if constexpr (K == Kind::Rotation) node.setRotation(v[0]);
    else if constexpr (K == Kind::Opacity) node.setOpacity(rounded(v[0]));
    else if constexpr (K == Kind::Color) {
        // Rounds first, then clamps, so 300 becomes 255 and -4 becomes 0 instead of wrapping round
        // in eight bits.
        auto channel = [](float x) { return static_cast<std::uint8_t>(std::clamp(rounded(x), 0, 255)); };
        node.setColor({channel(v[0]), channel(v[1]), channel(v[2])});
    } else if constexpr (K == Kind::Visible) node.setVisible(v[0] != 0);
}

void TrackPlan::applyJsonAt(const TrackPlan& plan, Node& node, float time) { plan.applyJson(node, time); }

// Asked once by make(), so a frame costs one call through a pointer and no switch on the kind. A
// new Kind needs a case here, or it would go to applyJsonAt with an empty list and do nothing.
TrackPlan::Apply TrackPlan::applierFor(Kind kind) {
    switch (kind) {
        case Kind::Position: return &applyNumbersAt<Kind::Position>;
        case Kind::Anchor: return &applyNumbersAt<Kind::Anchor>;
        case Kind::Size: return &applyNumbersAt<Kind::Size>;
        case Kind::Scale: return &applyNumbersAt<Kind::Scale>;
        case Kind::ScaleXY: return &applyNumbersAt<Kind::ScaleXY>;
        case Kind::ScaleX: return &applyNumbersAt<Kind::ScaleX>;
        case Kind::ScaleY: return &applyNumbersAt<Kind::ScaleY>;
        case Kind::Rotation: return &applyNumbersAt<Kind::Rotation>;
        case Kind::Opacity: return &applyNumbersAt<Kind::Opacity>;
        case Kind::Color: return &applyNumbersAt<Kind::Color>;
        case Kind::Visible: return &applyNumbersAt<Kind::Visible>;
        case Kind::Json: break;
    }
    return &applyJsonAt;
}

void TrackPlan::applyFrameNamesAt(const TrackPlan& plan, Node& node, float time) {
    // Names hold until the next keyframe: no blend.
    const auto& k = plan.json_;
    const std::size_t key = momentAt(k, time).key;
    Sprite* sprite = asSprite(node);
    if (!sprite) return;
    const SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // The kept pointers count only for the cache version they were looked up in, so a change of
    // version empties all slots. The slots belong to the plan and serve each node that runs it.
    if (plan.framesAt_ != cache.version()) {
        std::fill(plan.frames_.begin(), plan.frames_.end(), nullptr);
        plan.framesAt_ = cache.version();
    }
    const std::string& name = k[key].value.get_ref<const std::string&>();
    SpriteFrame*& known = plan.frames_[key];
    if (!known) known = cache.getSpriteFrameByName(name);  // a missing name says so each time
    if (known) sprite->setSpriteFrame(name, known);
}

void TrackPlan::applyJson(Node& node, float time) const {
    if (json_.empty()) return;
    const Moment m = momentAt(json_, time);
    const auto& a = json_[m.key].value;
    // Booleans and names hold until the next keyframe, as interpolate gives them.
    if (!m.blend || !(a.is_number() || a.is_array())) {
        applyValue(node, a);
        return;
    }
    applyValue(node, interpolate(a, json_[m.key + 1].value, m.weight));
}

void TrackPlan::applyValue(Node& node, const json& value) const {
    // A core property that refuses the value falls through to a registered setter, if there is
    // one.
    if (coreName_ && applyCoreProperty(node, property_, value)) return;
    // One registered after the plan was made is looked up.
    if (const AnimatedPropertySetter* setter = setter_ ? setter_ : setterFor(property_)) {
        (*setter)(node, value);
        return;
    }
    log("layout: no setter for animated property '" + property_ + "'");
}

}  // namespace engine
