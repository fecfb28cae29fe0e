/*
 * Runs short effects over the board and turns their keyframes and ends into calls on whoever
 * started them. Constructors tie handlers to timeline names through on() or onSequenceEnd(), and
 * play() then starts the timeline that sets them off. Hints report back to the board layer, props
 * strike through a stored call, and pigs report their flight. A strike is spent once it is made,
 * while the thief's stun flag decides whether its daze goes round again.
 */
#include "view/BoardTipNodes.h"

#include <array>
#include <string_view>

#include "engine/label.h"
#include "frame/UI.h"
#include "view/ChessBoxAnimLayer.h"

namespace {
// Each praise tier has a colour of its own; the dark ring keeps it readable
// over any pieces. The ring is tinted by the fill as well, so it is picked
// lighter than it shows.
struct PraiseLook {
    std::string_view timeline;
    std::string_view textKey;
    engine::Color3B fill;
    engine::Color3B ring;
};
constexpr std::array<PraiseLook, 4> kPraiseLooks = {{
    {"Good", "LabelPraiseGood", {170, 240, 110}, {40, 110, 20}},
    {"Excellent", "LabelPraiseExcellent", {255, 215, 90}, {140, 80, 10}},
    {"Prefect", "LabelPraisePerfect", {255, 150, 200}, {140, 30, 90}},
    {"Amazing", "LabelPraiseAmazing", {185, 160, 255}, {70, 40, 150}},
}};
constexpr float kPraiseFontSize = 60;
constexpr float kPraiseRoom = 540;
}  // namespace

void FarmFontEffectTipsNode::PlayFontEffectAnim(const std::string& animName) {
    createLayer();
    auto* praise = dynamic_cast<engine::Label*>(outletNode("lb_praise"));
    for (const PraiseLook& look : kPraiseLooks) {
        if (look.timeline != animName || !praise) continue;
        praise->setOutline(5, look.ring);
        // Back to full size before measuring, since an earlier long word may have left the label
        // smaller.
        praise->setFontSize(kPraiseFontSize);
        praise->setString(UI::localizedText(look.textKey));
        // A long word shrinks so that its pop (up to 1.15 times) stays on the board.
        const float width = praise->getContentSize().width;
        // The width is taken at size 60, so a word 720 wide gets 60 * 540 / 720 = 45.
        if (width > kPraiseRoom) praise->setFontSize(kPraiseFontSize * kPraiseRoom / width);
        praise->setColor(look.fill);
    }
    play(animName);
}

GoodsSpriteTipsNode::GoodsSpriteTipsNode() : EffectNode("duodongtishi") {
    on("ShakeGoodsSpriteCallback", [this] { ShakeGoodsSpriteCallback(); });
}

void GoodsSpriteTipsNode::play(int cell, ChessBoxAnimLayer* obj, const std::string& animName) {
    index = cell;
    callbackObj = obj;
    play(animName);
}

void GoodsSpriteTipsNode::ShakeGoodsSpriteCallback() {
    // hintEnded() drops the layer's map entry for this node, so a reference is held until it
    // returns.
    engine::RefPtr<GoodsSpriteTipsNode> keep(this);
    if (callbackObj) callbackObj->hintEnded(this);
}

PropStrikeNode::PropStrikeNode(std::string layout, const char* strike, const char* finish,
                               std::function<void()> onStrike)
    : EffectNode(std::move(layout)), onStrike_(std::move(onStrike)) {
    // A null strike name means the effect only has an end, as with the cart.
    if (strike) on(strike, [this] { strikeNow(); });
    on(finish, [this] { removeLayer(); });
}

PigNode::PigNode(std::string layout, std::function<void()> onFled)
    : EffectNode(std::move(layout)), onFled_(std::move(onFled)) {
    on("pigeatcallback", [] {});
    on("pigfleecallback", [this] { pigfleecallback(); });
}

void PigNode::pigfleecallback() {
    // onFled_ is read after the layer has gone, so the node must outlive removeLayer().
    engine::RefPtr<PigNode> keep(this);
    removeLayer();
    if (onFled_) onFled_();
}

void PigNode::timelineMissing(const std::string& name) {
    // A missing run still counts as a flight, or the owner would wait for it forever.
    if (name == "pigrun") pigfleecallback();
}

ThiefNode::ThiefNode(std::function<void()> onFled) : PigNode("thief", std::move(onFled)) {
    onSequenceEnd([this](const std::string& name) {
        // The end of pigyun starts pigdaze, and each pigdaze starts the next. wake() and run()
        // clear stunned_ before they play, which breaks the circle.
        if (stunned_ && (name == "pigyun" || name == "pigdaze")) play("pigdaze");
    });
}

void ThiefNode::steal() {
    stunned_ = false;
    play("pigeat");
}

void ThiefNode::stun() {
    stunned_ = true;
    play("pigyun");
}

void ThiefNode::wake() {
    if (!stunned_) return;
    stunned_ = false;
    play("pigwake");
}

void ThiefNode::run() {
    stunned_ = false;
    play("pigrun");
}

void PropStrikeNode::strikeNow() {
    // Emptied before the call, so a later keyframe or a second strikeNow() finds nothing left to
    // run.
    auto f = std::move(onStrike_);
    onStrike_ = nullptr;
    if (f) f();
}
