#pragma once
// Registers the drawable node kinds with the layout reader ("Sprite",
// "Label", "BitmapLabel", "Scale9Sprite", "ProgressTimer", "ControlButton",
// "ScrollView", "ParticleSystem", "ParticleBatchNode") and the keyframed
// properties "spriteFrame" and "percentage". Safe to call more than once;
// the app backends call it at start-up.

namespace engine {

void registerMediaNodeTypes();

}  // namespace engine
