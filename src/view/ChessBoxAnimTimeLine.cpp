// The effect time line of a clearing pass: one builder per kind of entry.
#include "view/ChessBoxAnimLayer.h"

#include "board/FruitChessBox.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "frame/ATC.h"
#include "view/CatepillarLayer.h"
#include "view/ChessBoxAnimShared.h"
#include "view/ClearingEffects.h"
#include "view/CountLabelPool.h"

using engine::RefPtr;
using namespace chessbox_anim;

// Turns the effect time line of a pass into nodes and actions of the shared AnimationManager and
// hands control back when the line has ended. playTimeLine builds all steps first, with one
// builder per kind of entry, and then starts the manager. A waiting step holds the line until one
// of its reporting effects advances it, while the other steps move on by themselves. At the end
// the manager calls GainFruitAnimation, which runs the stored onEnd.
void ChessBoxAnimLayer::playTimeLine(EffectTimeLine line, std::function<void()> onEnd) {
    auto& am = AnimationManager::getInstance();
    // Another layer may have bound the manager since; without this the end of the line would be
    // reported to that layer.
    if (am.owner() != this) am.init(this);
    // Must be stored before the manager starts, because an empty line hands over within the call
    // below.
    pendingHandOver_ = std::move(onEnd);
    if (line.empty()) {
        am.playTimeLine();  // a finished line: hands over at once
        return;
    }
    am.initTimeLine();
    for (auto& step : line.steps) {
        TimeNode node = step.waiting ? am.addTimeNodeToTimeLineWithNoCallBack() : am.addTimeNodeToTimeLine();
        node->reserve(node->size() + step.entries.size() + 1);  // the entries, and a late advance
        bool released = false;
        for (auto& e : step.entries) {
            addTimeEntry(node, e, step.waiting);
            released = released || e.reports;
        }
        if (step.waiting && !released) {
            // Nothing of this step would ever report: move on a frame later.
            engine::log("animation layer: a waiting step without a reporting effect");
            am.addActionToTimeNode(AnimationManager::getTimeNode([&am](std::optional<int>) { am.advanceNextFrame(); }), node);
        }
    }
    am.playTimeLine();
}

void ChessBoxAnimLayer::GainFruitAnimation() {
    // Moved out and cleared before the call, so the hand-over may start a new line that stores its
    // own callback. A second call finds nothing and does nothing.
    auto handOver = std::move(pendingHandOver_);
    pendingHandOver_ = nullptr;
    if (handOver) handOver();
}

void ChessBoxAnimLayer::addTimeEntry(const TimeNode& node, EffectEntry& e, bool waiting) {
    // Only a waiting step is released by its effects; an advancing one has moved on already.
    const bool reports = e.reports && waiting;
    switch (e.kind) {
    case EffectEntry::Kind::Combo: return addComboEntry(node, e, reports);
    case EffectEntry::Kind::Flash: return addFlashEntry(node, e, reports);
    case EffectEntry::Kind::Leaf:
    case EffectEntry::Kind::EggSlide: return addSlidingSpriteEntry(node, e, reports);
    case EffectEntry::Kind::EggLineNode: return addEggLineEntry(node, e, reports);
    case EffectEntry::Kind::CountLabel: return addCountLabelEntry(node, e);
    case EffectEntry::Kind::Function: return addFunctionEntry(node, e, reports);
    }
}

void ChessBoxAnimLayer::addComboEntry(const TimeNode& node, const EffectEntry& e, bool reports) {
    auto& am = AnimationManager::getInstance();
    // The effect gets the manager only if it has to release the step; with a null manager it can't
    // advance the line.
    auto combo = engine::makeRef<TestComboAnimation>(reports ? &am : nullptr);
    combo->createLayer()->setPosition(pt(e.x, e.y));
    combo->keepUntilRemoved();
    addOnce(top(), combo->layer.get(), e.z);
    am.addActionToTimeNode(AnimationManager::getTimeNode(RefPtr<EffectNode>(combo.get()), e.timeline), node);
}

void ChessBoxAnimLayer::addFlashEntry(const TimeNode& node, const EffectEntry& e, bool reports) {
    auto& am = AnimationManager::getInstance();
    // The pool is limited and returns null when it has no flash left, which must not leave a
    // waiting step stuck.
    TopEffect* flash = TopEffectPool::getInstance().getTopEffect({&am, reports});
    if (!flash) {
        // Every flash is in use: skip it, and let the line move on.
        if (reports)
            am.addActionToTimeNode(AnimationManager::getTimeNode([&am](std::optional<int>) { am.advanceNextFrame(); }), node);
        return;
    }
    flash->createLayer()->setPosition(pt(e.x, e.y));
    addOnce(top(), flash->layer.get(), e.z);
    // A delay of zero or less is passed on as no delay at all.
    std::optional<double> delay;
    if (e.delay > 0) delay = e.delay;
    am.addActionToTimeNode(AnimationManager::getTimeNode(RefPtr<EffectNode>(flash), e.timeline, delay), node);
}

// A leaf flying to its cell, or an egg sliding into the kept egg's cell.
void ChessBoxAnimLayer::addSlidingSpriteEntry(const TimeNode& node, const EffectEntry& e, bool reports) {
    auto& am = AnimationManager::getInstance();
    const auto at = pt(e.x, e.y);
    // Stays empty for an entry that doesn't report; the end action tests for that.
    std::function<void()> advance = reports ? am.advancer() : std::function<void()>();
    const bool leaf = e.kind == EffectEntry::Kind::Leaf;
    // An egg takes the frame of its piece code: code 5 gives fruit_type_5.png.
    auto sprite = engine::Sprite::createWithSpriteFrameName(
        leaf ? std::string("dayezi.png") : "fruit_type_" + std::to_string(e.code) + ".png");
    sprite->setPosition(at);
    // A leaf waits hidden for its step; a sliding egg shows at once.
    sprite->setVisible(!leaf);
    addOnce(top(), sprite.get(), e.z);
    // Without a valid target cell the sprite moves to where it already is. The move still takes
    // its time and the end action still runs, so the sprite is removed and the step released.
    engine::Point to = at;
    if (callbackListener && CellArray::isCell(e.target)) to = callbackListener->getXYWithIndex(e.target);
    // Held by the end action, so taking the sprite off its parent doesn't destroy it while its own
    // action is running.
    RefPtr<engine::Node> keep(sprite.get());
    auto end = engine::CallFunc::create([keep, advance] {
        keep->removeFromParent();
        if (advance) advance();
    });
    RefPtr<engine::FiniteTimeAction> move;
    if (leaf) {
        // Turned towards the target before the flight, from the same two points the move uses.
        sprite->setRotation(static_cast<float>(HeroFly::heading(at.x, at.y, to.x, to.y)));
        move = engine::MoveTo::create(static_cast<float>(ATC::YEZI_ANI_TIME), to);
    } else {
        move = engine::EaseOut::create(engine::MoveTo::create(static_cast<float>(ATC::EGG_ANI_TIME), to),
                                       static_cast<float>(ATC::EASE_RATE));
    }
    // The end action comes after the move, so a reporting entry releases its step only once the
    // sprite has arrived and been removed.
    am.addActionToTimeNode(AnimationManager::getTimeNode(sprite.get(), engine::Sequence::create({move, end})), node);
}

void ChessBoxAnimLayer::addEggLineEntry(const TimeNode& node, const EffectEntry& e, bool reports) {
    auto& am = AnimationManager::getInstance();
    CatepillarArgs args;
    args.aManager = reports ? &am : nullptr;
    RefPtr<CatepillarBase> egg;
    // The entry can ask for this class by name whatever its code; otherwise the code decides, and
    // every code that is not a chicken line gets the second class.
    if (e.what == "CatepillarLayer" || isChickenLineCode(e.code))
        egg = engine::makeRef<CatepillarLayer>(args);
    else
        egg = engine::makeRef<CatepillarLayer2>(args);
    egg->createLayer()->setPosition(pt(e.x, e.y));
    egg->keepUntilRemoved();
    addOnce(top(), egg->layer.get(), e.z);
    // An optional pose shown from now until the step starts the entry's own timeline.
    if (!e.still.empty()) egg->play(e.still);
    egg->index = e.cell;
    egg->callbackObj = this;
    am.addActionToTimeNode(AnimationManager::getTimeNode(RefPtr<EffectNode>(egg.get()), e.timeline), node);
}

void ChessBoxAnimLayer::addCountLabelEntry(const TimeNode& node, const EffectEntry& e) {
    auto& am = AnimationManager::getInstance();
    auto label = CountLabelPool::instance().take(e.value);
    label->getLayer()->setPosition(pt(e.x, e.y));
    addOnce(top(), label->layer.get(), e.z);
    // An entry that names no timeline plays "disappear".
    am.addActionToTimeNode(AnimationManager::getTimeNode(RefPtr<EffectNode>(label.get()), e.timeline.empty() ? "disappear" : e.timeline), node);
}

void ChessBoxAnimLayer::addFunctionEntry(const TimeNode& node, EffectEntry& e, bool reports) {
    auto& am = AnimationManager::getInstance();
    std::function<void()> advance = reports ? am.advancer() : std::function<void()>();
    // Moves the function out of the entry, which is why e is not const here; the entry can't be
    // built a second time.
    std::function<void()> action = std::move(e.action);
    // Only an entry without a function of its own can get the built-in squash.
    if (!action && e.what == "squash") {
        // The board has planned the refill before the line plays, so the
        // cell may hold another piece in the model by now; shake the piece
        // still drawn there.
        const engine::Point at = callbackListener && CellArray::isCell(e.cell) ? callbackListener->getXYWithIndex(e.cell) : pt(e.x, e.y);
        // Looked up while the line is built, not when the step runs. The captured reference keeps
        // this sprite valid until then, even if the board has dropped it.
        RefPtr<engine::Sprite> target = sprites_.spriteAt(at);
        action = [this, target] { sprites_.squash(target.get()); };
    }
    std::optional<double> delay;
    if (e.delay > 0) delay = e.delay;
    am.addActionToTimeNode(AnimationManager::getTimeNode(
                               [action = std::move(action), advance = std::move(advance)](std::optional<int>) {
                                   // The action runs before the advance, so its work is done when
                                   // the next step begins.
                                   if (action) action();
                                   if (advance) advance();
                               },
                               delay),
                           node);
}
