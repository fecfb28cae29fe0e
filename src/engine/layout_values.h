#pragma once
// Number and property forms shared by the layout reader and the sequences
// it builds (a keyframe value takes the same forms as the property).

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace engine::layout_values {

// Layout numbers are bounded so that no cast or sum can overflow; NaN
// cannot come out of JSON.
float toFloat(const nlohmann::json& v);
float number(const nlohmann::json& v, float fallback = 0);
bool isPair(const nlohmann::json& v);
Vec2 pair(const nlohmann::json& v);
std::uint8_t channel(const nlohmann::json& v);

// Applies a core property; false when the key is not one of them or the
// value has the wrong form.
bool applyCoreProperty(Node& node, const std::string& key, const nlohmann::json& v);
bool isCoreKey(const std::string& key);

}  // namespace engine::layout_values
