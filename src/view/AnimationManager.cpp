/*
 * Plays a queue of nodes, each a list of entries. A caller starts a line, adds nodes, fills them
 * with entries and then plays it. curLen_ is the 1-based number of the current node: 0 while the
 * line has no nodes, above len() once it is finished. Steps forward go through callBacFunc(),
 * called by an advance entry or from outside. generation_ changes whenever a line is discarded, so
 * late callbacks and a running startNode() can tell that theirs is gone.
 */
#include "view/AnimationManager.h"

#include "engine/actions.h"

AnimationManager& AnimationManager::getInstance() {
    static AnimationManager instance;
    return instance;
}

void AnimationManager::init(TimeLineOwner* owner) {
    owner_ = owner;
    hasLine_ = false;
    nodes_.clear();
    curLen_ = 0;
    ++generation_;
}

void AnimationManager::initTimeLine() {
    hasLine_ = true;
    nodes_.clear();
    curLen_ = 0;
    ++generation_;
}

// The advance entry comes first, so on playing, the next node starts before the entries added to
// this one later. The position returns to 1, the first node.
TimeNode AnimationManager::addTimeNodeToTimeLine() {
    if (!hasLine_) initTimeLine();
    auto node = std::make_shared<std::vector<TimeEntry>>();
    TimeEntry advance;
    advance.aType = 2;
    node->push_back(std::move(advance));
    nodes_.push_back(node);
    curLen_ = 1;
    return node;
}

// With the leading advance entry erased, the line stays at this node until callBacFunc() is called
// from elsewhere.
TimeNode AnimationManager::addTimeNodeToTimeLineWithNoCallBack() {
    auto node = addTimeNodeToTimeLine();
    node->erase(node->begin());
    return node;
}

TimeEntry AnimationManager::getTimeNode(engine::Node* node, engine::RefPtr<engine::FiniteTimeAction> action,
                                        std::optional<double> delay) {
    TimeEntry e;
    e.aType = 0;
    e.node = node;
    e.action = std::move(action);
    e.delay = delay;
    return e;
}

TimeEntry AnimationManager::getTimeNode(engine::RefPtr<EffectNode> effect, std::string timeline,
                                        std::optional<double> delay) {
    TimeEntry e;
    e.aType = 1;
    e.effect = std::move(effect);
    e.timeline = std::move(timeline);
    e.delay = delay;
    return e;
}

TimeEntry AnimationManager::getTimeNode(std::function<void(std::optional<int>)> call, std::optional<double> delay,
                                        std::optional<int> count) {
    TimeEntry e;
    e.aType = 3;
    e.call = std::move(call);
    e.delay = delay;
    e.count = count;
    return e;
}

// Without a node the entry joins the one added last; if there is none, it is dropped.
void AnimationManager::addActionToTimeNode(TimeEntry entry, TimeNode node) {
    if (!node) {
        if (nodes_.empty()) return;
        node = nodes_.back();
    }
    node->push_back(std::move(entry));
}

void AnimationManager::handOver() {
    if (owner_) owner_->GainFruitAnimation();
}

void AnimationManager::playTimeLine() {
    // A finished line (or none) hands over at once: the bomb, cart and wand
    // passes build no line of their own.
    if (finished()) {
        curLen_ = len() + 1;
        handOver();
        return;
    }
    // A line begun but still without nodes starts nothing and does not hand over.
    if (curLen_ == 0) return;
    startNode(nodes_[curLen_ - 1]);
}

void AnimationManager::callBacFunc() {
    if (finished()) return;  // a second hand-over would fly the same pieces again
    // With two nodes, the first call goes from 1 to 2 and starts the second node, the next goes to
    // 3 and hands over, and a further one returns above.
    ++curLen_;
    if (curLen_ <= len())
        playTimeLine();
    else
        handOver();
}

std::function<void()> AnimationManager::advancer() {
    // Shared, because copies of the returned function must see the same flag. It is set before the
    // advance, so a nested call does nothing.
    auto used = std::make_shared<bool>(false);
    return [this, used, gen = generation_] {
        if (*used || gen != generation_) return;
        *used = true;
        callBacFunc();
    };
}

void AnimationManager::advanceNextFrame() {
    // Bound now, not when the timer fires, so a line begun in between is not advanced.
    auto advance = advancer();
    if (owner_)
        owner_->timeLineTimers().performWithDelay(0, advance);
    else
        advance();
}

void AnimationManager::startNode(const TimeNode& node) {
    // The parameter may refer into nodes_, which a new line clears; this copy keeps the entries
    // alive while the loop runs.
    const TimeNode keep = node;
    const unsigned gen = generation_;
    BoardTimerGroup* timers = owner_ ? &owner_->timeLineTimers() : nullptr;
    // Without an owner there are no timers, and the function runs at once whatever its delay.
    auto later = [&](double seconds, std::function<void()> fn) {
        if (timers)
            timers->performWithDelay(seconds, std::move(fn));
        else
            fn();
    };
    for (auto& e : *keep) {
        switch (e.aType) {
        case 0: {
            if (!e.node || !e.action) break;
            e.node->setVisible(true);
            engine::RefPtr<engine::FiniteTimeAction> run = e.action;
            // The wait is part of the action here, so it runs on the node and not in the timer
            // group.
            if (e.delay && *e.delay > 0)
                run = engine::Sequence::create({engine::DelayTime::create(static_cast<float>(*e.delay)), run});
            e.node->runAction(run);
            // If the node is started again, the check above skips this entry.
            e.action.reset();
            break;
        }
        case 1:
            if (!e.effect) break;
            // Even a delay of 0 goes through the timers when there is an owner; the captured
            // reference keeps the effect alive until then.
            if (e.delay)
                later(*e.delay, [effect = e.effect, name = e.timeline] { effect->play(name); });
            else
                e.effect->play(e.timeline);
            break;
        case 2:
            if (gen == generation_) callBacFunc();
            break;
        case 3:
            if (!e.call) break;
            if (e.delay)
                later(*e.delay, [call = e.call, count = e.count] { call(count); });
            else
                e.call(e.count);
            break;
        default:
            break;
        }
        if (gen != generation_) return;  // the hand-over began a new line
    }
}
