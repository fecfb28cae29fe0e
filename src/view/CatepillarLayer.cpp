/*
 * Plays one growth step of an egg and passes its end on. On the time line the end calls the
 * advancer taken from the manager; in prop use it goes to the board layer, and onEnd_ runs last.
 * Several keyframes can end a step, so ended_ lets only the first of them through.
 */
#include "view/CatepillarLayer.h"

#include <algorithm>
#include <iterator>

#include "view/ChessBoxAnimLayer.h"

bool isHatchingStep(const std::string& animName) {
    return animName == "catepillar_1_2" || animName == "catepillar_2_2";
}

CatepillarBase::CatepillarBase(const char* layout, const CatepillarArgs& a) : EffectNode(layout), args(a) {
    // This asks whether flag is present, not what it holds: a flag of false is still prop use.
    if (args.aManager && !args.flag) advance_ = args.aManager->advancer();
    on("callBack", [this] { callBack(); });
    on("callBackButterfly", [this] { callBackButterfly(); });
}

void CatepillarBase::play(const std::string& animName, int cell, ChessBoxAnimLayer* obj, std::function<void()> onEnd) {
    index = cell;
    callbackObj = obj;
    onEnd_ = std::move(onEnd);
    play(animName);
}

void CatepillarBase::advanceLine() {
    auto advance = std::move(advance_);
    advance_ = nullptr;
    if (advance) advance();
}

void CatepillarBase::callBack() {
    if (ended_) return;
    ended_ = true;
    engine::RefPtr<CatepillarBase> keep(this);
    removeLayer();
    if (!args.flag) {
        advanceLine();
        return;
    }
    // The step is written as the next code, so an egg of 702 becomes 703.
    if (callbackObj) callbackObj->eggStepWritten(piece, args.value + 1, args.isjudge);
    if (onEnd_) onEnd_();
}

void CatepillarBase::callBackButterfly() {
    if (ended_) return;
    ended_ = true;
    engine::RefPtr<CatepillarBase> keep(this);
    // Read before the layer goes, because the hatched animal appears at this spot.
    const auto at = layer->getPosition();
    removeLayer();
    if (!args.flag) {
        advanceLine();
        return;
    }
    if (callbackObj) callbackObj->eggHatched(args.value + 1, at.x, at.y);
    if (onEnd_) onEnd_();
}

void CatepillarBase::callBack1() {
    // Prop use passes over this keyframe and ends at callBack() or callBackButterfly() instead.
    if (ended_ || args.flag) return;
    ended_ = true;
    engine::RefPtr<CatepillarBase> keep(this);
    removeLayer();
    advanceLine();
}

void CatepillarBase::timelineMissing(const std::string& name) {
    static const char* steps[] = {"catepillar_1_1", "catepillar_1_2", "catepillar_2_1", "catepillar_2_2", "catepillar_2_3"};
    if (std::find(std::begin(steps), std::end(steps), name) == std::end(steps)) return;  // a still pose
    // Ends the step as its timeline would have, a frame later on the line.
    if (!args.flag) {
        ended_ = true;
        removeLayer();
        // Dropped because advanceNextFrame() moves the line on; running both would advance it
        // twice.
        advance_ = nullptr;
        if (args.aManager) args.aManager->advanceNextFrame();
        return;
    }
    if (isHatchingStep(name))
        callBackButterfly();
    else
        callBack();
}
