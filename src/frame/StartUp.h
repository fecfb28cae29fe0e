#pragma once
// The entry (scene, mainLayer, splash) and the start-up sequence that runs
// 0.1 s later: atlases, the common module, the stores in registry order,
// music, the product request, the map.
//
// Steps that belong to higher layers (piece pools, effects, tutorial, map)
// are handed in by the game's entry through StartUpSteps; a step left
// empty is skipped.

#include <functional>
#include <memory>

#include "engine/node.h"

class FruitFactoryPlayer;
class ParticleAnimationPlayer;
class TopEffectPool;
class Map;
namespace engine {
class Sprite;
}

struct StartUpSteps {
    // While the splash stands: decodes ahead the images the first screen draws.
    std::function<void()> prepareFirstScreen;
    std::function<FruitFactoryPlayer*()> createPiecePool;
    std::function<ParticleAnimationPlayer*()> createParticlePlayer;
    // The flash-effect pool, filled with 30 objects.
    std::function<TopEffectPool*()> createTopEffectPool;
    std::function<void()> initTutorial;
    // Loads the combo-effect layout once without showing it.
    std::function<void()> createComboLayout;
    std::function<void()> loadBoardDefinitions;
    // Makes the map screen and adds its layer to `mainLayer`.
    std::function<std::shared_ptr<Map>(engine::Node* mainLayer)> createMap;
    // Opens the login-reward screen through the map (GV_Instance.Map).
    std::function<void()> openLoginRewards;
    // After a gem purchase was added: refresh the map, show the gems message.
    std::function<void(int gems)> onGemsAdded;
};

void GF_setStartUpSteps(StartUpSteps steps);

// The atlases, in the order they are loaded.
inline constexpr const char* kStartUpAtlases[] = {"fruit", "effect", "ui", "other1"};

// The splash picture "gamestart.jpg" with its tagline in the language in
// force (a text of the table, so drawn over the picture), anchored at its centre.
engine::RefPtr<engine::Sprite> GF_createSplash();

// Builds the scene with `mainLayer` and the centred splash "gamestart.jpg",
// runs it, schedules GF_startUpCallback 0.1 s later on the splash, and
// starts preparing the first screen in that time.
void GF_main();

// The start-up sequence (once per process).
void GF_startUpCallback();

// The common module: language table, sound preload, GV_docPath and its
// lock (SaveFolderInUse when another copy holds it), an empty registry, the
// random seed; then the stores in registry order.
void GF_loadCommonModule();
