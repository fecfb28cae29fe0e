#pragma once
// Navigation of the result screens: the level start of the same stage over
// the finished one, or straight back to the map.

#include "engine/node.h"

namespace UIControl {

// `layer` is the root layer of the screen asking (the win screen or an
// out-of-moves offer), standing on the play screen's layer. Its content goes
// and the level start of `stageId` opens on the play screen at depth 2. With
// no hearts left the map comes back with the lives purchase over it.
void retry(engine::Node* layer, int stageId);

// Clears mainLayer and puts the map's layer back on it.
void giveup();

}  // namespace UIControl
