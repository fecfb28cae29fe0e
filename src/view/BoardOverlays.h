#pragma once
// Overlay nodes of ice, flowers and pails, and the two terrain tiles.

#include "view/EffectNode.h"
#include "view/LoadedLook.h"

class FarmFlower : public EffectNode {
public:
    FarmFlower() : EffectNode("flower") {}
    // A loaded overlay done with (flown off, or taken off with its stage),
    // set back to the look it had when loaded.
    void wearAgain();
    // Whether it can be set back to exactly its look as loaded.
    bool wearableAgain() const { return loaded_.everySpriteFramed(); }

protected:
    void afterLoad() override;

private:
    LoadedLook loaded_;
};

class FarmPail : public EffectNode {
public:
    FarmPail() : EffectNode("box") {
        on("callbackAnim", [this] { play("box_2_3"); });
    }

protected:
    void timelineMissing(const std::string&) override {}  // the pail stays for the whole stage
};

class FarmIceLander : public EffectNode {
public:
    FarmIceLander() : EffectNode("ice_bang") {
        on("callBackBroken", [this] { removeLayer(); });
    }
};

class FarmDirtyLand : public EffectNode {
public:
    FarmDirtyLand() : EffectNode("earthfloor") {
        on("dirtylandcallback", [this] { play("earthfloor_1"); });
    }

protected:
    void timelineMissing(const std::string&) override {}
};

class FarmLawnLand : public EffectNode {
public:
    FarmLawnLand() : EffectNode("grass") {
        on("lawnlandcallback", [this] { play("grass_1"); });
    }

protected:
    void timelineMissing(const std::string&) override {}
};
