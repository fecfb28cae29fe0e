// The props bar: locks, counts, cool-down timers, arming a prop and the
// purchase pop-up of a used-up one.

#include "data/ItemsManager.h"
#include "data/StageDataPlayer.h"
#include "engine/actions.h"
#include "engine/control.h"
#include "engine/log.h"
#include "frame/CommonUtils.h"
#include "frame/Constants.h"
#include "frame/UI.h"
#include "stage/StageScreens.h"
#include "stage/StageStores.h"
#include "stage/TeachDataPlayer.h"
#include "stage/TestStage.h"

namespace {
// Marks the open purchase pop-up on the parent node, so onClickSlot can find it there and not add
// a second one.
constexpr int kPurchaseTag = 9124;
// Index of the last entry in propSlots(). The loops below search the fixed slots 0 to 3, and this
// slot takes the prop held in LastPropsType.
constexpr int kFifthSlot = 4;
}  // namespace

// An entry's position is its slot number, so the order must agree with kFifthSlot. A prop of 0
// marks the slot whose prop changes with the stage; slotProp and isSlotLocked both branch on it.
const std::vector<TestStage::PropSlot>& TestStage::propSlots() {
    static const std::vector<PropSlot> slots = {
        {Constants::PropsNameEradicate, "btn_eradicate", "sp_eradicate", "sp_eradicateCool", "lb_eradicate",
         Constants::ChessStageEradicatePropertyMode, 3},
        {Constants::PropsNameClearRow, "btn_carts", "sp_clearow", "sp_clearowCool", "lb_clearow",
         Constants::ChessStageCartPropertyMode, 4},
        {Constants::PropsNameFruitAddition, "btn_fruitbuff", "sp_fruitAddition", "sp_fruitAdditionCool", "lb_fruitAddition",
         Constants::ChessStagePropertyMode, 5},
        {Constants::PropsNameClearMagic, "btn_magicwand", "sp_clearMagic", "sp_clearMagicCool", "lb_clearMagic",
         Constants::ChessStageMagicPropertyMode, 6},
        {0, "btn_other", "sp_propsOther", "sp_propsOtherCool", "lb_propsOther", Constants::ChessStagePropertyMode, 0},
    };
    return slots;
}

// LastPropsType is read on each call, so JudgeLastPropsType has to run before the fifth slot is
// set up or tapped.
int TestStage::slotProp(int slot) const {
    const auto& s = propSlots()[static_cast<std::size_t>(slot)];
    return s.prop ? s.prop : LastPropsType;
}

// The fifth slot has no unlock stage of its own: it is locked exactly while LastPropsType is -1.
// The others compare their unlock stage with the player's current stage and the one being played.
bool TestStage::isSlotLocked(int slot) const {
    const auto& s = propSlots()[static_cast<std::size_t>(slot)];
    if (!s.prop) return LastPropsType == -1;
    return StageRules::isSlotLocked(s.unlockStage, StageStores::stages().getCurentStageId(), stageId);
}

engine::Node* TestStage::slotNode(int slot, const char* which) const {
    (void)slot;
    return outletNode(which);
}

// Reads the board's clean-fruit flag and the level's spawnable items, so both must be filled in
// beforehand.
void TestStage::JudgeLastPropsType() {
    LastPropsType = StageRules::chooseLastPropsType(fruitChessBox->cb_isCleanFruitProps, stageInfoData.level.spawnableItems);
}

void TestStage::showSlotCount(int slot, int count) {
    const auto& s = propSlots()[static_cast<std::size_t>(slot)];
    UI::setLabelText(outletNode(s.label), count > 0 ? std::to_string(count) : "+");
}

// Puts each slot in its starting state: locked, counted, or resuming a cool-down that was still
// running.
void TestStage::initPropsCoolDowns() {
    auto& items = StageStores::items();
    for (int slot = 0; slot < static_cast<int>(propSlots().size()); ++slot) {
        const auto& s = propSlots()[static_cast<std::size_t>(slot)];
        auto* button = outlet<engine::Control>(s.button);
        auto* icon = outlet<engine::Sprite>(s.icon);
        auto* dark = outletNode(s.dark);
        auto* label = outletNode(s.label);
        // Checked before the lock test, so locked slots are covered too. Later methods such as
        // startCoolDown use the icon without testing it and rely on this having passed.
        if (!button || !icon || !dark || !label) throw std::runtime_error(std::string("MainScene lacks prop slot ") + s.button);
        if (isSlotLocked(slot)) {
            button->setEnabled(false);
            dark->setVisible(false);
            UI::setSpriteWithFileFormPlist(icon, "dj_suo.png");
            label->setVisible(false);
            if (auto* parent = label->getParent())
                if (auto* badge = parent->getChildByName(std::string("badge_") + s.label)) badge->setVisible(false);
            continue;
        }
        const int prop = slotProp(slot);
        auto& item = items.getItemByType(prop);
        const auto held = item.getCount();
        showSlotCount(slot, held.count);
        // Must come before startCoolDown, because the timer copies whatever sprite frame the icon
        // has at that moment.
        if (slot == kFifthSlot) {
            const bool clean = prop == Constants::PropsNameCleanFruit;
            UI::setSpriteWithFileFormPlist(icon, clean ? "dj_jinghua.png" : "dj_jian.png");
            if (auto* d = dynamic_cast<engine::Sprite*>(dark))
                UI::setSpriteWithFileFormPlist(d, clean ? "dj_jinghua_hei.png" : "dj_jian_hei.png");
        }
        // Replaces the count just shown with "+" and hides the icon behind a timer for the
        // remaining seconds.
        if (held.secondsLeft > 0) startCoolDown(slot, static_cast<double>(held.secondsLeft), item.getRecoverTime());
    }
}

// Builds a radial timer that looks like the icon and sits exactly over its place. It starts at the
// share given by coolDownPercent and fills to 100 in the seconds left, then calls onCoolDownEnd.
engine::RefPtr<engine::ProgressTimer> TestStage::createCoolDownTimer(engine::Sprite* icon, double left, double full, int prop) {
    auto image = engine::Sprite::createWithSpriteFrame(icon->getSpriteFrame());
    auto timer = engine::ProgressTimer::create(image.get());
    timer->setType(engine::ProgressTimerType::Radial);
    timer->setAnchorPoint(icon->getAnchorPoint());
    timer->setPosition(icon->getPosition());
    timer->setScale(icon->getScale());
    timer->setPercentage(StageRules::coolDownPercent(left, full));
    // Turns the prop back into a slot. A prop that matches none of the four fixed slots belongs to
    // the fifth.
    int slot = kFifthSlot;
    for (int i = 0; i < kFifthSlot; ++i)
        if (propSlots()[static_cast<std::size_t>(i)].prop == prop) slot = i;
    // The action can outlive the screen, so the callback tests this token before it touches the
    // captured this pointer.
    auto life = lifeToken();
    timer->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(static_cast<float>(left > 0 ? left : 0), 100),
         engine::CallFunc::create([this, life, slot] {
             if (!life.expired()) onCoolDownEnd(slot);
         })}));
    return timer;
}

// Swaps the icon for a running timer under the same parent. The tag is PropsBaseTag plus the prop,
// which is how onCoolDownEnd and UpdatePropsItemStatus find the timer to remove it.
void TestStage::startCoolDown(int slot, double left, double full) {
    const auto& s = propSlots()[static_cast<std::size_t>(slot)];
    const int prop = slotProp(slot);
    auto* icon = outlet<engine::Sprite>(s.icon);
    engine::Node* parent = icon->getParent();
    // Never two timers under one tag.
    parent->removeChildByTag(Constants::PropsBaseTag + prop, true);
    icon->setVisible(false);
    UI::setLabelText(outletNode(s.label), "+");
    auto timer = createCoolDownTimer(icon, left, full, prop);
    parent->addChild(timer.get(), 0, Constants::PropsBaseTag + prop);
}

// Called when a timer has filled. With count 0 and no seconds left, one prop is added and the icon
// returns; with count 0 and 12 seconds left, a new 12-second timer starts and the icon stays
// hidden.
void TestStage::onCoolDownEnd(int slot) {
    const auto& s = propSlots()[static_cast<std::size_t>(slot)];
    const int prop = slotProp(slot);
    auto& item = StageStores::items().getItemByType(prop);
    // The inventory's wall clock decides: a refill it already applied is not
    // added again, and one still running gets a timer for what is left.
    auto held = item.getCount();
    if (held.count == 0 && held.secondsLeft <= 0) {
        item.addCount(1);
        held = item.getCount();
    }
    auto* icon = outlet<engine::Sprite>(s.icon);
    if (held.count == 0 && held.secondsLeft > 0) {
        startCoolDown(slot, static_cast<double>(held.secondsLeft), item.getRecoverTime());
        return;
    }
    icon->getParent()->removeChildByTag(Constants::PropsBaseTag + prop, true);
    icon->setVisible(true);
    showSlotCount(slot, held.count);
}

// Filled on the first call and kept, so that call must come after the layout is loaded. A button
// that was not found is stored as null, hence the test in SetPropsController.
const std::vector<engine::Control*>& TestStage::slotButtons() {
    if (slotButtons_.empty())
        for (const auto& s : propSlots()) slotButtons_.push_back(outlet<engine::Control>(s.button));
    return slotButtons_;
}

// Switches locked slots as well, so enabling the bar does not by itself keep a locked prop from
// being tapped.
void TestStage::SetPropsController(bool enabled) {
    for (auto* b : slotButtons())
        if (b) b->setEnabled(enabled);
}

bool TestStage::propTapAllowed() const {
    const auto& b = *fruitChessBox;
    return !b.getLockScreen() && b.cb_turnOnceRound && b.isNormalMode() && b.cb_remainNumberOfTurns > 0 && !heroBannerUp;
}

void TestStage::onClickSlot(int slot) {
    // Needed even though initPropsCoolDowns disables locked buttons, since
    // SetPropsController(true) enables them again.
    if (isSlotLocked(slot)) return;
    if (!propTapAllowed()) return;
    CommonUtils::playEffect(CommonUtils::ef_button);
    const int prop = slotProp(slot);
    const auto held = StageStores::items().getItemByType(prop).getCount();
    // Runs for each accepted tap, before the tutorial lookup, whether the tap arms the prop or
    // leads to the pop-up.
    TeachDataPlayer::instance().addCurTeachStep();
    // A tutorial's prop is applied without being spent, so it arms whatever
    // is held; the purchase pop-up never opens under the overlay.
    const bool tutorial = TeachDataPlayer::instance().getNewPlayerByStageId(stageId) != nullptr;
    // Outside a tutorial, 2 held with no seconds left arms the prop, while 0 held, or any seconds
    // still running, goes on to the purchase pop-up.
    if (tutorial || (held.secondsLeft <= 0 && held.count >= 1)) {
        fruitChessBox->setChessModeStatus(std::string(propSlots()[static_cast<std::size_t>(slot)].mode));
        // Keeps a second prop from being chosen through the bar while this one is armed.
        SetPropsController(false);
        // Records the count and seconds as they were at the tap; nothing is taken from the
        // inventory here.
        tcount = held.count;
        tleavetime = static_cast<double>(held.secondsLeft);
        usePropType = prop;
        aimBeforeConfirmation_ = -1;
        if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed("goumai_zou");
        return;
    }
    engine::Node* parent = baseLayer->getParent();
    if (!parent || parent->getChildByTag(kPurchaseTag)) return;
    if (auto popup = stageScreens().createPurchasePropsItemLayer(*this, prop)) parent->addChild(popup.get(), 0, kPurchaseTag);
}

// Here count is the number held before spending. With 3, the label becomes "2" and one is
// subtracted; with 1, one is subtracted and a full cool-down starts.
void TestStage::spendProp(int prop, int count) {
    int slot = kFifthSlot;
    for (int i = 0; i < kFifthSlot; ++i)
        if (propSlots()[static_cast<std::size_t>(i)].prop == prop) slot = i;
    auto& item = StageStores::items().getItemByType(prop);
    if (count <= 1) {
        item.subCount(1);
        // Passing the recovery time as both arguments starts the timer from the beginning.
        // startCoolDown also writes the "+" label.
        startCoolDown(slot, item.getRecoverTime(), item.getRecoverTime());
    } else {
        UI::setLabelText(outletNode(propSlots()[static_cast<std::size_t>(slot)].label), std::to_string(count - 1));
        item.subCount(1);
    }
}

// Ends any timer shown for the prop and puts the icon back with the given count. Unlike spendProp,
// an unknown prop is ignored, not sent to the fifth slot.
void TestStage::UpdatePropsItemStatus(int prop, int count) {
    int slot = -1;
    for (int i = 0; i < kFifthSlot; ++i)
        if (propSlots()[static_cast<std::size_t>(i)].prop == prop) slot = i;
    // Either of these two props can occupy the fifth slot, so they are matched here and not
    // through the table, where that slot's prop is 0.
    if (prop == Constants::PropsNameCleanFruit || prop == Constants::PropsNameEvoluation) slot = kFifthSlot;
    if (slot < 0) return;
    auto* icon = outlet<engine::Sprite>(propSlots()[static_cast<std::size_t>(slot)].icon);
    icon->getParent()->removeChildByTag(Constants::PropsBaseTag + prop, true);
    icon->setVisible(true);
    UI::setLabelText(outletNode(propSlots()[static_cast<std::size_t>(slot)].label), std::to_string(count));
}
