#pragma once
// Overlay nodes of ice, flowers and pails, and the two terrain tiles.

#include "view/EffectNode.h"

class FarmFlower : public EffectNode {
public:
    FarmFlower() : EffectNode("flower") {}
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
