/*
 * Creates the animation layer on first request and hands stage targets to it in the layer's own
 * type.
 */
#include "stage/ViewPresentation.h"

engine::Node* ViewPresentation::createLayer() {
    // Made once: a second call would reset the layer's records.
    if (!layer_) layer_ = anim.createLayer();
    return layer_;
}

void ViewPresentation::initData(const std::vector<StageTargetPos>& targets, const std::string& gameMode) {
    // Copies type and position one by one, keeping the order of the targets.
    std::vector<TargetItemPos> list;
    for (const auto& t : targets) list.push_back({t.type, t.pos});
    anim.initData(std::move(list), gameMode);
}

std::unique_ptr<StagePresentation> createStagePresentation() { return std::make_unique<ViewPresentation>(); }
