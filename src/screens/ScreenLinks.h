#pragma once
// What the screens around a stage reach of the map, the finger and the
// shops, gathered in one place.

#include <memory>
#include <string_view>

#include "engine/geometry.h"
#include "engine/node.h"

class LayoutLayer;
class MissionStartLayer;
class TeaShouzhi;

namespace ScreenLinks {

// Clears mainLayer and adds the map's layer to it (entering refreshes it).
void showMap();
// The map's appear timeline "chuxian".
void playMapAppear();
// The beginner's finger at `at` on `parent`, depth 1500, while the furthest
// stage is 10 or lower; null when none is shown.
std::shared_ptr<TeaShouzhi> addFingerForBeginners(engine::Node* parent, engine::Point at);
// The purchase pop-up of a level start slot; the caller adds it.
engine::RefPtr<engine::Node> createSlotPurchase(int prop, std::string_view buyType,
                                                const std::shared_ptr<MissionStartLayer>& listener);
// Opens the lives purchase on mainLayer at depth 2, with the map as its
// listener: what a start with no heart left opens instead.
void openLivesPurchase();
// The gem shop opened by an out-of-moves offer whose gems are short; the
// shop puts `offer` back on the play screen when it closes.
engine::RefPtr<engine::Node> createGemShopFor(const std::shared_ptr<LayoutLayer>& offer);

}  // namespace ScreenLinks
