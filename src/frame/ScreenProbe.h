#pragma once
// What stands on screen, by class name, so that tests can check navigation
// as (screen, tap, screen after) without knowing how each screen is built.
// A screen is a LayoutLayer whose layer stands directly on `mainLayer`; a
// dialog is any LayoutLayer with a touch shield, wherever it was added.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "frame/LayoutLayer.h"

namespace ScreenProbe {

// The screens on `parent` (mainLayer when null), bottom first.
std::vector<std::string> screens(const engine::Node* parent = nullptr);
// Every visible LayoutLayer under `root` (the running scene when null), in
// drawing order: the last one is drawn on top.
std::vector<std::shared_ptr<LayoutLayer>> layoutLayers(const engine::Node* root = nullptr);
// The topmost visible dialog under `root`, or null / "" when none is open.
std::shared_ptr<LayoutLayer> topDialogLayer(const engine::Node* root = nullptr);
std::string topDialog(const engine::Node* root = nullptr);
// The world point at the centre of a node, where a tap on it lands.
engine::Vec2 centreOf(const engine::Node& node);
// The same for an outlet of `owner`.
std::optional<engine::Vec2> outletCentre(const LayoutOwner& owner, std::string_view field);

}  // namespace ScreenProbe
