#include "view/BoardTipNodes.h"

#include "view/ChessBoxAnimLayer.h"

GoodsSpriteTipsNode::GoodsSpriteTipsNode() : EffectNode("duodongtishi") {
    on("ShakeGoodsSpriteCallback", [this] { ShakeGoodsSpriteCallback(); });
}

void GoodsSpriteTipsNode::play(int cell, ChessBoxAnimLayer* obj, const std::string& animName) {
    index = cell;
    callbackObj = obj;
    play(animName);
}

void GoodsSpriteTipsNode::ShakeGoodsSpriteCallback() {
    engine::RefPtr<GoodsSpriteTipsNode> keep(this);
    if (callbackObj) callbackObj->hintEnded(this);
}

PropStrikeNode::PropStrikeNode(std::string layout, const char* strike, const char* finish,
                               std::function<void()> onStrike)
    : EffectNode(std::move(layout)), onStrike_(std::move(onStrike)) {
    if (strike) on(strike, [this] { strikeNow(); });
    on(finish, [this] { removeLayer(); });
}

PigNode::PigNode(std::function<void()> onFled) : EffectNode("pig"), onFled_(std::move(onFled)) {
    on("pigeatcallback", [] {});
    on("pigfleecallback", [this] { pigfleecallback(); });
}

void PigNode::pigfleecallback() {
    engine::RefPtr<PigNode> keep(this);
    removeLayer();
    if (onFled_) onFled_();
}

void PigNode::timelineMissing(const std::string& name) {
    if (name == "pigrun") pigfleecallback();
}

void PropStrikeNode::strikeNow() {
    auto f = std::move(onStrike_);
    onStrike_ = nullptr;
    if (f) f();
}
