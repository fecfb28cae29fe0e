#pragma once
// GV_Instance: the long-lived objects of the run, filled once at start-up
// in field order; only the map is let go, at the end of the run. The stores are owned by their own
// accessors; the registry points at them.

#include <memory>

class UserDataPlayer;
class StageDataPlayer;
class FruitFactoryPlayer;
class PlayerData;
class ItemsManager;
class ParticleAnimationPlayer;
class TopEffectPool;
class TaskDataPlayer;
class Map;

struct GameInstance {
    UserDataPlayer* userDataPlayer = nullptr;
    StageDataPlayer* stageDataPlayer = nullptr;
    FruitFactoryPlayer* fruitFactoryPlayer = nullptr;
    PlayerData* playerData = nullptr;
    ItemsManager* itemsManager = nullptr;
    ParticleAnimationPlayer* particleAnimationPlayer = nullptr;
    TopEffectPool* topEffectPool = nullptr;
    TaskDataPlayer* taskDataPlayer = nullptr;
    // Nothing sets it true; the elimination logic reads it.
    bool animation = false;
    // The map screen object, made once for the whole run.
    std::shared_ptr<::Map> Map;
};

extern GameInstance& GV_Instance;
