/*
 * Steps through one tutorial's inf list with curStep, a position counted from 1. Touches are let
 * through inside the current step's box, and addCurTeachStep moves on, playing the next timeline,
 * until the last step hands the finish to the registry in parObj. A step without a box ends the
 * whole tutorial at the next touch.
 */
#include "stage/TeachBase.h"

#include "frame/Constants.h"
#include "frame/UI.h"
#include "stage/TeachDataPlayer.h"

TeachBase::TeachBase(Record r)
    : LayoutLayer(std::move(r.layout)), parObj(r.parObj), inf(std::move(r.inf)), stageId(r.stageId) {}

const LayoutBindingTable& TeachBase::bindings() const {
    static const auto t = LayoutBindings<TeachBase>().on("callBack", &TeachBase::callBack);
    return t;
}

void TeachBase::initBase() {
    registTouch(Constants::TutorialTouchPriority);
    curStep = 1;
    // Stage 3, step 1 gets the key TeachStage_3_1; its label is looked up as lb_teach1, then as
    // lb_1, and a step with neither is skipped.
    const std::string prefix = "TeachStage_" + std::to_string(stageId) + "_";
    for (std::size_t i = 1; i <= inf.size(); ++i) {
        engine::Node* label = outletNode("lb_teach" + std::to_string(i));
        if (!label) label = outletNode("lb_" + std::to_string(i));
        if (label) UI::setLabelKey(label, prefix + std::to_string(i));
    }
}

const TeachStep* TeachBase::step() const {
    if (curStep < 1 || curStep > static_cast<int>(inf.size())) return nullptr;
    return &inf[static_cast<std::size_t>(curStep - 1)];
}

bool TeachBase::onScreen() const { return layer && layer->getParent(); }

bool TeachBase::onTouchBegan(float x, float y) {
    const TeachStep* s = step();
    engine::Node* box = s && s->boundBox ? outletNode(*s->boundBox) : nullptr;
    if (!box) {
        endTeach();
        return true;
    }
    // Inside the cut-out the touch goes on to the button or board below.
    return !isTouchingInNode(box, x, y);
}

void TeachBase::addCurTeachStep() {
    if (!onScreen()) return;
    // With two steps, the first call goes from 1 to 2 and the second finds 2 >= 2 and finishes.
    if (curStep >= static_cast<int>(inf.size())) {
        auto self = shared_from_this();  // the registry lets go of it below
        removeOwnLayer();
        if (parObj) parObj->endCurStage();
        return;
    }
    ++curStep;
    playAniByName(inf[static_cast<std::size_t>(curStep - 1)].aniName);
}

void TeachBase::endTeach() {
    if (!onScreen()) return;
    // Jumping to the last step makes the call below take its finishing branch, even for an empty
    // list.
    curStep = static_cast<int>(inf.size());
    addCurTeachStep();
}

void TeachBase::playAniByName(const std::string& name) {
    if (layer && mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed(name);
}

void TeachBase::playKong() { playAniByName("kong"); }

bool TeachBase::isMove() const {
    const TeachStep* s = step();
    return s && s->isMove.value_or(false);
}

std::optional<std::pair<int, int>> TeachBase::getSDIndex() const {
    const TeachStep* s = step();
    return s ? s->sdIndex : std::nullopt;
}
