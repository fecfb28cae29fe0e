/*
 * Plays the timelines of the level map's markers and fits the star badge to its star count.
 * Playing goes through one helper that does nothing while a marker has no animation manager, so
 * the play calls need no check of their own.
 */
#include "screens/MapMarkers.h"

#include "screens/TeaShouzhi.h"

namespace {
void run(LayoutLayer& node, const char* timeline) {
    if (node.mAnimationManager) node.mAnimationManager->runAnimationsForSequenceNamed(timeline);
}
}  // namespace

void BossWenhao::PlayDefaultAnim() { run(*this, "Default Timeline"); }
void HartUI::PlayDefaultAnim() { run(*this, "Default Timeline"); }
void ButtonFlash::playFlash() { run(*this, "flash"); }
void TeaShouzhi::PlayDefaultAnim() { run(*this, "500"); }

void TeaShouzhi::initUI() {
    if (!mAnimationManager) return;
    auto alive = lifeToken();
    // Replaying "500" whenever it ends makes the finger loop. The callback holds a bare `this`, so
    // the life token is tested first.
    mAnimationManager->setSequenceEndCallback([this, alive](const std::string& name) {
        if (!alive.expired() && name == "500") PlayDefaultAnim();
    });
}

ButtonStarLayer::ButtonStarLayer(int stars) : LayoutLayer(stars == 2 ? "ButtonStar2" : "ButtonStar3"), starNum(stars) {}

const LayoutBindingTable& ButtonStarLayer::bindings() const {
    static const auto t = LayoutBindings<ButtonStarLayer>()
                              .outlet("sp_star1", &ButtonStarLayer::sp_star1)
                              .outlet("sp_star3", &ButtonStarLayer::sp_star3);
    return t;
}

void ButtonStarLayer::initUI() {
    // One star uses the three-star layout, so 1 and 3 hide while the middle star stays.
    if (starNum != 1) return;
    if (sp_star1) sp_star1->setVisible(false);
    if (sp_star3) sp_star3->setVisible(false);
}
