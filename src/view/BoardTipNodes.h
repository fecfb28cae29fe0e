#pragma once
// Hint copies, the focus frame, the praise text, the reshuffle banner, the
// prop effects and the thief.

#include <functional>

#include "view/EffectNode.h"

class ChessBoxAnimLayer;

class GoodsSpriteTipsNode : public EffectNode {
public:
    GoodsSpriteTipsNode();
    void DefaultPlay(const std::string& animName) { play(animName); }
    void play(int index, ChessBoxAnimLayer* callbackObj, const std::string& animName);
    using EffectNode::play;

    int index = 0;
    ChessBoxAnimLayer* callbackObj = nullptr;

protected:
    void timelineMissing(const std::string&) override { ShakeGoodsSpriteCallback(); }

private:
    void ShakeGoodsSpriteCallback();
};

class FruitFocusTips : public EffectNode {
public:
    FruitFocusTips() : EffectNode("tishi") {}
    void PlayFocusTipsAnim(const std::string& animName) { play(animName); }

protected:
    void timelineMissing(const std::string&) override {}  // the frame stays where it was put
};

class FarmFontEffectTipsNode : public EffectNode {
public:
    FarmFontEffectTipsNode() : EffectNode("zi") {
        on("fonteffectCallback", [this] { removeLayer(); });
    }
    // Writes the praise of the timeline in the player's language, then plays it.
    void PlayFontEffectAnim(const std::string& animName);
};

class RefreshChessBoxLayer : public EffectNode {
public:
    RefreshChessBoxLayer() : EffectNode("shuaxin") {
        on("refreshChessCallback", [this] { removeLayer(); });
    }
};

// The prop effects strike once (a call into the play screen) and then end.
class PropStrikeNode : public EffectNode {
public:
    PropStrikeNode(std::string layout, const char* strike, const char* finish, std::function<void()> onStrike);
    // Strikes now unless it has already (a node replaced before its keyframe).
    void strikeNow();

private:
    std::function<void()> onStrike_;
};

class FarmEradicateLayer : public PropStrikeNode {
public:
    explicit FarmEradicateLayer(std::function<void()> shovelAnimCallback)
        : PropStrikeNode("chanzi", "EradicateCallback", "EradicateFinishCallback", std::move(shovelAnimCallback)) {}
};

class FarmCartsLayer : public PropStrikeNode {
public:
    FarmCartsLayer() : PropStrikeNode("car", nullptr, "CartsFinishCallback", {}) {}
};

class FarmMagicLayer : public PropStrikeNode {
public:
    explicit FarmMagicLayer(std::function<void()> MagicFruitCallback)
        : PropStrikeNode("magic", "MagicLauncherCallback", "MagicFinishCallback", std::move(MagicFruitCallback)) {}
};

// A bonus-game mole, and the base of the board's thief.
class PigNode : public EffectNode {
public:
    explicit PigNode(std::function<void()> onFled) : PigNode("pig", std::move(onFled)) {}
    void PlayPigAnim(const std::string& animName) { play(animName); }

protected:
    PigNode(std::string layout, std::function<void()> onFled);
    void timelineMissing(const std::string& name) override;

private:
    void pigfleecallback();
    std::function<void()> onFled_;
};

// The board's thief: a look of its own, and a stun that holds (its stars
// circling) until the board ends it, however long the player takes.
class ThiefNode : public PigNode {
public:
    explicit ThiefNode(std::function<void()> onFled);
    void steal();
    void stun();
    void wake();
    void run();

private:
    bool stunned_ = false;
};
