/*
 * Runs one use of an animated piece copy from play to finishUse. Layout call-backs decide at each
 * timeline's end whether to chain into "dirty" or "clear" or to end the use. Pooled copies end in
 * finishUse, which returns them to the animation layer; one-shot copies end in dirtycallback1,
 * which calls their function.
 */
#include "view/FriutBase.h"

#include "frame/Constants.h"
#include "view/ChessBoxAnimLayer.h"

// friutType is the dirty value of the kind: clean kind 2 gives 8.
FriutBase::FriutBase(std::string layout, int cleanKind, std::function<void()> func)
    : EffectNode(std::move(layout)), recycleFriutType(cleanKind), friutType(cleanKind + 6),
      callBackFunc(std::move(func)) {
    on("dropcleancallback", [this] { dropcleancallback(); });
    on("dropdirtycallback", [this] { dropdirtycallback(); });
    on("cleancallback", [this] { cleancallback(); });
    on("dirtycallback", [this] { dirtycallback(); });
    on("dirtycallback1", [this] { dirtycallback1(); });
    if (cleanKind == 6) {
        on("ExtrusionCallback", [this] { ExtrusionCallback(); });
        on("ExtrusionForDirtyCallback", [this] { ExtrusionForDirtyCallback(); });
    }
}

void FriutBase::play(const std::string& animName, int cell, std::optional<landerChange> c, ChessBoxAnimLayer* obj,
                     bool lastdrop, std::function<void()> onEnd, bool extrusion) {
    index = cell;
    change = c;
    callbackObj = obj;
    islastdrop = lastdrop;
    isExtrusion = extrusion;
    onEnd_ = std::move(onEnd);
    // All state of the use is set before the timeline starts, because a missing timeline ends the
    // use inside the play call.
    inUse_ = true;
    play(animName);
}

void FriutBase::removeOwnBadges() {
    if (!layer) return;
    layer->removeChildByTag(kCountBadgeTag);
    layer->removeChildByTag(kJetBadgeTag);
}

// Clearing inUse_ first makes a second or late call-back do nothing, so the copy is handed back
// once per use.
void FriutBase::finishUse() {
    if (!inUse_) return;
    inUse_ = false;
    engine::RefPtr<FriutBase> keep(this);
    removeOwnBadges();
    // Moved out before the copy is recycled, since its next use overwrites onEnd_.
    auto onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    if (callbackObj) callbackObj->recycleFruit(layer.get(), this, recycleFriutType);
    if (onEnd) onEnd();
}

void FriutBase::timelineMissing(const std::string&) {
    // A one-shot copy still owes its function a call, so it ends as its "dirty" timeline would.
    if (callBackFunc) {
        dirtycallback1();
        return;
    }
    // The use ends as if its timeline had run: the piece is handed back.
    finishUse();
}

void FriutBase::dropcleancallback() {
    if (!inUse_ || isExtrusion) return;
    layer->removeChildByTag(kCountBadgeTag);
    if (change && change->islandchange && change->changeMode == Constants::NormalToDirt) {
        // The one-argument play keeps the state of this use, which goes on until dirtycallback
        // ends it.
        play("dirty");
        return;
    }
    finishUse();
}

void FriutBase::dropdirtycallback() {
    if (!inUse_) return;
    // Unlike a clean landing, any change counts here, whatever its mode; cleancallback then ends
    // the use.
    if (change && change->islandchange) {
        play("clear");
        return;
    }
    finishUse();
}

void FriutBase::cleancallback() {
    if (!inUse_) return;
    finishUse();
}

void FriutBase::dirtycallback() {
    // One-shot copies are left to dirtycallback1 and jets to ExtrusionForDirtyCallback.
    if (!inUse_ || callBackFunc || isExtrusion) return;
    finishUse();
}

void FriutBase::dirtycallback1() {
    if (!callBackFunc) return;
    // Taking the node off may release the last other reference while this method still needs
    // callBackFunc.
    engine::RefPtr<FriutBase> keep(this);
    removeLayer();
    auto f = std::move(callBackFunc);
    callBackFunc = nullptr;
    f();
}

// The jet's counterpart of dropcleancallback: it drops the jet badge and may go on to "dirty".
void FriutBase::ExtrusionCallback() {
    if (!inUse_ || !isExtrusion) return;
    layer->removeChildByTag(kJetBadgeTag);
    if (change && change->islandchange && change->changeMode == Constants::NormalToDirt) {
        play("dirty");
        return;
    }
    finishUse();
}

void FriutBase::ExtrusionForDirtyCallback() {
    if (!inUse_ || !isExtrusion) return;
    finishUse();
}

engine::RefPtr<FriutBase> makeFriutCopy(int value, std::function<void()> func) {
    if (value < 1 || value > 12) return nullptr;
    // Clean and dirty values share a class: 2 and 8 both give kind 2, while 12 gives remainder 0,
    // read as 6.
    switch (pieceKind(value)) {
    case 1: return engine::makeRef<FriuteApple>(std::move(func));
    case 2: return engine::makeRef<FriuteOrange>(std::move(func));
    case 3: return engine::makeRef<FriuteGrape>(std::move(func));
    case 4: return engine::makeRef<FriuteStrawberry>(std::move(func));
    case 5: return engine::makeRef<FriuteLemon>(std::move(func));
    default: return engine::makeRef<FriuteBlueberry>(std::move(func));
    }
}
