/*
 * Hands out references to the run's stores: the stage store falls back to its own singleton, while
 * the props inventory has no fallback and throws.
 */
#include "stage/StageStores.h"

#include <stdexcept>

#include "data/ItemsManager.h"
#include "data/StageDataPlayer.h"
#include "frame/GameInstance.h"

namespace StageStores {

StageDataPlayer& stages() {
    return GV_Instance.stageDataPlayer ? *GV_Instance.stageDataPlayer : StageDataPlayer::instance();
}

ItemsManager& items() {
    if (!GV_Instance.itemsManager) throw std::logic_error("the props inventory is not registered");
    return *GV_Instance.itemsManager;
}

}  // namespace StageStores
