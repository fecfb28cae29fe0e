// Stage 1 opened on its own, as playstage opens a stage: the start-up's
// atlases, texts and stores, a root layer, and the game's screens around
// the stage; no map is ever built. The frame report's run of it gives the
// memory the same stage takes without the map behind it.
#pragma once

#include <memory>
#include <string>

class ItemsManager;

class StageAlone {
public:
    // On the running scene; saves in `folder`.
    explicit StageAlone(const std::string& folder);
    ~StageAlone();

private:
    std::unique_ptr<ItemsManager> items_;
};
