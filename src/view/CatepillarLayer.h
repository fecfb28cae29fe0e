#pragma once
// Egg-line step nodes: the chicken line (702..704) and the dinosaur line
// (712..715). On the time line a node advances it at its end; in prop use
// it writes the step into the board itself.

#include <functional>
#include <memory>
#include <optional>

#include "board/GoodsSprite.h"
#include "view/AnimationManager.h"
#include "view/EffectNode.h"

class ChessBoxAnimLayer;

struct CatepillarArgs {
    AnimationManager* aManager = nullptr;  // time-line use
    std::optional<bool> flag;              // present: prop use
    int value = 0;                         // prop use: the egg's value before the step
    bool isjudge = false;                  // prop use: a match check follows a non-hatching step
};

class CatepillarBase : public EffectNode {
public:
    CatepillarBase(const char* layout, const CatepillarArgs& args);
    void play(const std::string& animName, int index, ChessBoxAnimLayer* callbackObj,
              std::function<void()> onEnd = {});
    using EffectNode::play;

    CatepillarArgs args;
    int index = 0;
    std::shared_ptr<GoodsSprite> piece;  // prop use: the egg the step is written on
    ChessBoxAnimLayer* callbackObj = nullptr;

protected:
    void timelineMissing(const std::string&) override;
    void callBack();
    void callBackButterfly();
    void callBack1();

private:
    void advanceLine();
    std::function<void()> advance_;
    std::function<void()> onEnd_;
    bool ended_ = false;
};

class CatepillarLayer : public CatepillarBase {
public:
    explicit CatepillarLayer(const CatepillarArgs& a) : CatepillarBase("catepillar", a) {}
};

class CatepillarLayer2 : public CatepillarBase {
public:
    explicit CatepillarLayer2(const CatepillarArgs& a) : CatepillarBase("catepillar_2", a) {
        on("callBack1", [this] { callBack1(); });
    }
};

bool isHatchingStep(const std::string& animName);
