/*
 * Turns JSON layout values into numbers, pairs and colour channels, and applies the ten core
 * properties through the node's setters. The helpers convert without checking the outer form, so
 * applyCoreProperty tests it first. An unknown key and a wrong form both come back as false;
 * isCoreKey tells the two apart.
 */
#include "engine/layout_values.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/node.h"

namespace engine::layout_values {

using nlohmann::json;

float toFloat(const json& v) {
    // Clamped while still a double, because a value beyond float's range must not reach the cast:
    // 1e300 becomes 1e7. A value that is not a number makes get throw.
    double d = v.get<double>();
    return static_cast<float>(std::clamp(d, -1e7, 1e7));
}

float number(const json& v, float fallback) {
    return v.is_number() ? toFloat(v) : fallback;
}

bool isPair(const json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

// Call isPair first: the two elements are read without a check.
Vec2 pair(const json& v) { return {toFloat(v[0]), toFloat(v[1])}; }

std::uint8_t channel(const json& v) {
    // Rounds, then clamps: 127.6 gives 128 and 300 gives 255. An element that is not a number
    // counts as 0.
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(number(v))), 0, 255));
}

bool applyCoreProperty(Node& node, const std::string& key, const json& v) {
    if (key == "position" && isPair(v)) {
        node.setPosition(pair(v));
    } else if (key == "anchor" && isPair(v)) {
        node.setAnchorPoint(pair(v));
    } else if (key == "size" && isPair(v)) {
        Vec2 s = pair(v);
        node.setContentSize({s.x, s.y});
    } else if (key == "scale" && v.is_number()) {
        node.setScale(toFloat(v));
    } else if (key == "scale" && isPair(v)) {
        node.setScale(toFloat(v[0]), toFloat(v[1]));
    } else if (key == "scaleX" && v.is_number()) {
        node.setScaleX(toFloat(v));
    } else if (key == "scaleY" && v.is_number()) {
        node.setScaleY(toFloat(v));
    } else if (key == "rotation" && v.is_number()) {
        node.setRotation(toFloat(v));
    } else if (key == "opacity" && v.is_number()) {
        node.setOpacity(static_cast<int>(std::lround(toFloat(v))));
    } else if (key == "visible" && v.is_boolean()) {
        node.setVisible(v.get<bool>());
    } else if (key == "color" && v.is_array() && v.size() == 3) {
        node.setColor({channel(v[0]), channel(v[1]), channel(v[2])});
    } else {
        return false;
    }
    return true;
}

bool isCoreKey(const std::string& key) {
    static const std::set<std::string> keys = {"position", "anchor", "size",    "scale", "scaleX", "scaleY",
                                               "rotation", "opacity", "visible", "color"};
    return keys.count(key) != 0;
}

}  // namespace engine::layout_values
