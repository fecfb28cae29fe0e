/*
 * Shows a short gems message and makes sure that it ends. show stores the gems before it builds
 * the layer, because initUI prints them. Two things can then end the message, the layout's own
 * call-back and a delayed call started in initUI, and both go through animationDoneCallBack.
 * Leaving the screen cancels the delayed call.
 */
#include "screens/FarmMessageTipsLayer.h"

#include <algorithm>

#include "engine/layout.h"
#include "frame/Common.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "screens/MapCounters.h"
#include "screens/ScreenText.h"

namespace {
// Past the end of the longest timeline, in case none reaches its end
// call-back (a broken layout, a stopped manager): the shield must go.
constexpr double kSafetyMargin = 0.5;
constexpr double kNoTimelineLength = 2.0;
}  // namespace

const LayoutBindingTable& FarmMessageTipsLayer::bindings() const {
    using L = FarmMessageTipsLayer;
    static const auto t = LayoutBindings<L>()
                              .outlet("lb_gemtitle", &L::lb_gemtitle)
                              .outlet("lb_gemscount", &L::lb_gemscount)
                              .on("animationDoneCallBack", &L::animationDoneCallBack);
    return t;
}

void FarmMessageTipsLayer::initUI() {
    registTouch(Constants::DialogTouch.shield);
    UI::setLabelKey(lb_gemtitle.get(), "LableTipsMessage");
    UI::setLabelText(lb_gemscount.get(), std::to_string(GemsCount));
    ScreenText::fit(lb_gemtitle.get(), 400, 56);
    ScreenText::fit(lb_gemscount.get(), 220, 64);

    double length = 0;
    if (mAnimationManager)
        for (const auto& sequence : mAnimationManager->getSequences())
            length = std::max(length, static_cast<double>(sequence.duration));
    // With no animation manager, or only zero-length sequences, the fallback applies: 2.0 plus the
    // margin gives 2.5. A longest sequence of 1.5 gives 2.0.
    if (length <= 0) length = kNoTimelineLength;
    // Held weakly so that the pending timer does not keep a removed message alive.
    std::weak_ptr<LayoutLayer> weak = weak_from_this();
    safetyEnd_ = schedulers::performWithDelay(length + kSafetyMargin, [weak] {
        if (auto self = std::static_pointer_cast<FarmMessageTipsLayer>(weak.lock())) {
            // This timer is already firing, so its handle is cleared and the call below does not
            // unschedule it.
            self->safetyEnd_ = 0;
            self->animationDoneCallBack();
        }
    });
}

void FarmMessageTipsLayer::animationDoneCallBack() {
    if (safetyEnd_) schedulers::unschedule(std::exchange(safetyEnd_, 0));
    // A second call finds no parent and does nothing.
    if (layer && layer->getParent()) removeOwnLayer();
}

void FarmMessageTipsLayer::onExit() {
    if (safetyEnd_) schedulers::unschedule(std::exchange(safetyEnd_, 0));
}

void FarmMessageTipsLayer::show(engine::Node* parent, int gems) {
    if (!parent) return;
    auto message = LayoutLayer::create<FarmMessageTipsLayer>();
    message->initData(gems);
    parent->addChild(message->createLayer().get(), kDepth);
}

void FarmMessageTipsLayer::onGemsAdded(int gems) {
    refreshMapCounters();
    show(mainLayer, gems);
}
