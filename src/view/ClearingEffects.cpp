/*
 * Builds the display nodes of a clearing pass and ties the call-backs named in their layouts to an
 * outcome: taking the node off, advancing the pass or calling a stored function. Constructors
 * register those call-backs, because createLayer binds them by name while loading the layout and
 * then runs afterLoad to fill in text or icon. Count labels and badges can be dressed again for
 * another use, which repeats afterLoad on the same node.
 */
#include "view/ClearingEffects.h"

#include <cmath>
#include <numbers>

#include "engine/actions.h"
#include "engine/label_protocol.h"
#include "engine/sprite.h"
#include "frame/ATC.h"

namespace {

engine::LabelProtocol* labelOutlet(const LayoutOwner& owner, const char* name) {
    return dynamic_cast<engine::LabelProtocol*>(owner.outletNode(name));
}

}  // namespace

AddCountAni::AddCountAni(int n) : EffectNode("AddCountAni"), count(n) {
    on("callBack", [this] { removeLayer(); });
}

void AddCountAni::afterLoad() {
    // Noted once, before the text is written; wearAgain runs this method again and must not
    // replace the loaded look with a used one.
    if (!loaded_.noted()) loaded_.note(*layer, false);
    if (auto* l = labelOutlet(*this, "lb_showNum")) l->setString(std::to_string(count));
}

void AddCountAni::wearAgain(int n) {
    createLayer();
    // Taken off without clean-up, its time line may still hold actions.
    if (mAnimationManager) mAnimationManager->stopAnimations();
    // Restoring comes after the stop, or a leftover action could change the look again. The new
    // count must be set before afterLoad writes it.
    loaded_.restore();
    count = n;
    afterLoad();
}

AddNumberLayer::AddNumberLayer(int type) : EffectNode("addNumberLayer"), fruitType(type) {}

// The table is indexed by kind - 1 and does not follow the file numbers: kind 1 gives qiu04.png,
// kind 6 gives qiu02.png.
const char* AddNumberLayer::iconFor(int kind) {
    static const char* icons[] = {"qiu04.png", "qiu01.png", "qiu03.png", "qiu06.png", "qiu05.png", "qiu02.png"};
    return kind >= 1 && kind <= 6 ? icons[kind - 1] : nullptr;
}

void AddNumberLayer::findParts() {
    if (partsFound_ || !layer) return;
    icon_ = dynamic_cast<engine::Sprite*>(outletNode("sp_qiu"));
    countLabel_ = labelOutlet(*this, "lb_count");
    // Set even if an outlet was not found, so the search is not repeated and users of both
    // pointers test for null.
    partsFound_ = true;
}

void AddNumberLayer::afterLoad() {
    const char* icon = iconFor(fruitType);
    if (!icon) {
        layer->setVisible(false);
        return;
    }
    findParts();
    if (icon_) icon_->setSpriteFrame(std::string(icon));
}

void AddNumberLayer::setCount(int n) {
    findParts();
    if (countLabel_) countLabel_->setString("+" + std::to_string(n - 1));
}

void AddNumberLayer::show(int type, int count) {
    fruitType = type;
    // Made visible first, since an earlier use with a kind outside 1..6 may have hidden the node;
    // afterLoad hides it again if the new kind has no icon.
    createLayer()->setVisible(true);
    afterLoad();
    setCount(count);
}

engine::RefPtr<AddNumberLayer> makeCountBadgeLayer(int fruitType, int count, int tag) {
    if (count <= 1) return nullptr;
    auto badge = engine::makeRef<AddNumberLayer>(fruitType);
    badge->createLayer()->setTag(tag);
    badge->setCount(count);
    return badge;
}

TestComboAnimation::TestComboAnimation(AnimationManager* m) : EffectNode("combo_animoation_2"), aManager(m) {
    if (aManager) advance_ = aManager->advancer();
    on("playeNextShizi4", [this] { advanceOnce(); });
    on("callBack", [this] { removeLayer(); });
    on("callBack1", [this] { removeLayer(); });
}

// The function is moved out before the call, so a repeated keyframe, or one arriving during the
// call, finds nothing to run.
void TestComboAnimation::advanceOnce() {
    auto advance = std::move(advance_);
    advance_ = nullptr;
    if (advance) advance();
}

void TestComboAnimation::timelineMissing(const std::string&) {
    removeLayer();
    // The stored advance is dropped because the manager is asked directly to go on, so the missing
    // burst moves the pass on once.
    advance_ = nullptr;
    if (aManager) aManager->advanceNextFrame();
}

NineBoom::NineBoom() : EffectNode("9Boom") {
    on("callBack", [this] { removeLayer(); });
}

HeroFly::HeroFly(std::function<void()> f, double r) : EffectNode("herofly"), func(std::move(f)), roration(r) {
    // Does nothing on purpose: the arrival step built in create takes the node off.
    on("callBack", [] {});
}

// The result lies in -90 to below 270. A target straight left gives -90 and stays; one down-left
// at (-1, -1) gives -135, which becomes 225.
double HeroFly::heading(double sx, double sy, double dx, double dy) {
    const double ddx = dx - sx, ddy = dy - sy;
    if (ddx == 0 && ddy == 0) return 0;
    double deg = std::atan2(ddx, ddy) * 180.0 / std::numbers::pi;  // clockwise from straight up
    if (deg < -90.0 - 1e-9) deg += 360.0;           // keep the left turn at -90, the rest in (-90, 270)
    return deg;
}

// Neither hangs the node nor runs the action: the caller does both with the returned pair. The
// object holds itself until its node is cleaned up.
HeroFly::Made HeroFly::create(double sx, double sy, double dx, double dy, std::function<void()> func,
                              BoardTimerGroup* timers) {
    auto fly = engine::makeRef<HeroFly>(std::move(func), heading(sx, sy, dx, dy));
    engine::Node* node = fly->createLayer();
    fly->keepUntilRemoved();
    node->setRotation(static_cast<float>(fly->roration));
    node->setPosition({static_cast<float>(sx), static_cast<float>(sy)});
    engine::RefPtr<engine::Node> keepNode(node);
    auto arrive = engine::CallFunc::create([fly, keepNode, timers] {
        auto remove = [keepNode] {
            // The parent is tested because the node may have been taken off during the delay.
            if (keepNode->getParent()) keepNode->removeFromParent();
        };
        // With a running clock func is called while the flyer is still shown; without one the
        // flyer goes first.
        if (timers && timers->clock())
            timers->performWithDelay(0.03, remove);
        else
            remove();
        if (fly->func) fly->func();
    });
    // A relative move, so it ends on the target only from the start position set above.
    auto move = engine::EaseIn::create(
        engine::MoveBy::create(static_cast<float>(ATC::HERO_FLAY_TIME),
                               {static_cast<float>(dx - sx), static_cast<float>(dy - sy)}),
        static_cast<float>(ATC::EASE_RATE));
    return {fly, engine::Sequence::create({move, arrive})};
}

HeroModeBoom::HeroModeBoom(std::function<void()> f) : EffectNode("jia"), func(std::move(f)) {
    on("callBack1", [this] {
        if (func) func();
    });
    on("callBack", [this] { removeLayer(); });
}
