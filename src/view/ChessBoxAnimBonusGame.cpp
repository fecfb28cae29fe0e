// The end-of-stage bonus game's bubbles and moles.
#include "view/ChessBoxAnimLayer.h"

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "view/ChessBoxAnimShared.h"

using engine::RefPtr;
using namespace chessbox_anim;

std::function<engine::Rect()> ChessBoxAnimLayer::addBubble(int id, bool gem) {
    // The caller still gets a function it can call, which reports an empty rectangle.
    if (!layer) return [] { return engine::Rect(); };
    auto bubble = engine::Sprite::createWithSpriteFrameName("PaopaoQipao.png");
    auto icon = engine::Sprite::createWithSpriteFrameName(gem ? "PaopaoGem.png" : "PaopaoJinbi.png");
    const auto size = bubble->getContentSize();
    icon->setPosition({size.width / 2, size.height / 2});
    icon->setScale(0.6f);
    bubble->addChild(icon.get(), 1);
    const float x = static_cast<float>(80 + engine::random().nextInt(0, 480)) - layer->getPosition().x;
    bubble->setPosition({x, -size.height});
    bubble->setScale(0.6f);
    engine::Node* parent = top();
    addOnce(parent, bubble.get(), 5);
    bubbles_[id] = bubble.get();
    // The bubble starts one height below the layer and ends one height above it. With a layer 960
    // high and a bubble 100 high, it rises 1160, from -100 to 1060.
    const float rise = layer->getContentSize().height + 2 * size.height;
    // One sway right and back takes 1.6 seconds, so the 4 second rise has room for two and a half.
    auto bob = engine::Sequence::create({engine::MoveBy::create(0.8f, {18, 0}), engine::MoveBy::create(0.8f, {-18, 0})});
    bubble->runAction(engine::Sequence::create(
        {engine::MoveBy::create(4.0f, {0, rise}), engine::CallFuncN::create([this, id](engine::Node* n) {
             n->removeFromParent();
             bubbles_.erase(id);
         })}));
    bubble->runAction(engine::RepeatForever::create(bob));
    // The returned function holds the bubble itself, so it can be called after the bubble has
    // burst or risen away and then gives an empty rectangle. While the bubble is up, the box is
    // worked out anew at each call and so follows its movement.
    RefPtr<engine::Node> keep(bubble.get());
    return [keep] {
        if (!keep->getParent()) return engine::Rect();
        auto box = keep->getBoundingBox();
        const auto origin = keep->getParent()->convertToWorldSpace(box.origin);
        return engine::Rect(origin.x, origin.y, box.size.width, box.size.height);
    };
}

void ChessBoxAnimLayer::burstBubble(int id, const std::string& won) {
    auto it = bubbles_.find(id);
    // A bubble that has already burst or left the top has no entry, so a late tap does nothing.
    if (it == bubbles_.end()) return;
    RefPtr<engine::Node> bubble = it->second;
    bubbles_.erase(it);
    // Stops the rise together with the removal queued behind it; from here the burst below takes
    // the bubble away.
    bubble->stopAllActions();
    if (!won.empty() && bubble->getParent()) {
        auto tip = engine::Label::create(won, "", 34);
        tip->setPosition(bubble->getPosition());
        // Hung on the bubble's parent, not on the bubble, so the text can float for 0.6 seconds
        // although the bubble is gone after 0.15.
        bubble->getParent()->addChild(tip.get(), 6);
        tip->runAction(engine::Sequence::create({engine::Spawn::create({engine::MoveBy::create(0.6f, {0, 60}), engine::FadeOut::create(0.6f)}),
                                                 engine::RemoveSelf::create()}));
    }
    bubble->runAction(engine::Sequence::create({engine::Spawn::create({engine::ScaleTo::create(0.15f, 1.0f), engine::FadeOut::create(0.15f)}),
                                                engine::RemoveSelf::create()}));
}

// The layer owns its moles; their call-backs find them by id, so that no
// call-back owns the mole it is stored in.
void ChessBoxAnimLayer::addMole(int id, int, double x, double y, int, std::function<void()> onEatEnd,
                                std::function<void()> onRunEnd) {
    if (!layer) return;
    // No flee call is passed: a mole's end is followed through onSequenceEnd below.
    auto mole = engine::makeRef<PigNode>(nullptr);
    mole->createLayer()->setPosition(pt(x, y));
    moleObjs_[id] = {mole, false};
    addOnce(layer.get(), mole->layer.get(), 4, kPigTag);
    mole->onSequenceEnd([this, id, onEatEnd, onRunEnd](const std::string& name) {
        if (name == "pigeat") {
            if (onEatEnd) onEatEnd();
            // Looked up again after onEatEnd, which may itself have hit or dropped this mole. A
            // stunned one must not start to run.
            if (auto it = moleObjs_.find(id); it != moleObjs_.end() && !it->second.stunned)
                it->second.node->PlayPigAnim("pigrun");
        } else if (name == "pigrun") {
            // The entry goes first, so onRunEnd finds moleObjs_ already without this id.
            endMole(id);
            if (onRunEnd) onRunEnd();
        }
    });
    mole->PlayPigAnim("pigeat");
}

void ChessBoxAnimLayer::hitMole(int id, const std::string& won, std::function<void()> onStunEnd) {
    auto it = moleObjs_.find(id);
    if (it == moleObjs_.end() || it->second.stunned) {
        // A mole that is gone or already stunned answers at once, so the caller is not left
        // waiting for a stun that will not play.
        if (onStunEnd) onStunEnd();
        return;
    }
    // Set before pigyun starts: when the hit comes from inside onEatEnd, the eating handler sees
    // the flag on its return and leaves the stun playing.
    it->second.stunned = true;
    PigNode& mole = *it->second.node;
    if (!won.empty() && mole.layer->getParent()) {
        auto tip = engine::Label::create(won, "", 34);
        tip->setPosition(mole.layer->getPosition() + engine::Vec2(0, 50));
        mole.layer->getParent()->addChild(tip.get(), 6);
        tip->runAction(engine::Sequence::create({engine::Spawn::create({engine::MoveBy::create(0.6f, {0, 60}), engine::FadeOut::create(0.6f)}),
                                                 engine::RemoveSelf::create()}));
    }
    mole.onSequenceEnd([this, id, onStunEnd](const std::string& name) {
        // Only the end of the stun finishes the mole here; ends of other timelines are passed
        // over.
        if (name != "pigyun") return;
        endMole(id);
        if (onStunEnd) onStunEnd();
    });
    mole.PlayPigAnim("pigyun");
}

void ChessBoxAnimLayer::endMole(int id) {
    auto it = moleObjs_.find(id);
    if (it == moleObjs_.end()) return;
    RefPtr<PigNode> mole = std::move(it->second.node);
    moleObjs_.erase(it);
    // Cleared so that no further timeline end reports a mole that has left the map.
    mole->onSequenceEnd({});
    mole->removeLayer();
    // Its own timeline may be the one ending: it goes once that dispatch has returned.
    mole->autorelease();
}

void ChessBoxAnimLayer::dropMoles() {
    while (!moleObjs_.empty()) endMole(moleObjs_.begin()->first);
}
