#pragma once
// The effect time line of one clearing pass: time nodes played one after
// another; an advancing node moves on as soon as it starts, a waiting node
// when one of its effects calls callBacFunc(). Passing the last node hands
// over to the owner (the flights to the goals and the refill).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardTimerGroup.h"
#include "engine/action.h"
#include "engine/node.h"
#include "view/EffectNode.h"

class TimeLineOwner {
public:
    virtual ~TimeLineOwner() = default;
    virtual void GainFruitAnimation() = 0;
    // The running stage's timer group: every delayed start belongs to it.
    virtual BoardTimerGroup& timeLineTimers() = 0;
};

struct TimeEntry {
    int aType = 3;  // 0 engine action, 1 layout timeline, 2 advance, 3 call action
    engine::RefPtr<engine::Node> node;                 // aType 0
    engine::RefPtr<engine::FiniteTimeAction> action;   // aType 0, dropped once started
    engine::RefPtr<EffectNode> effect;                 // aType 1
    std::string timeline;                              // aType 1
    std::function<void(std::optional<int> count)> call;  // aType 3
    std::optional<double> delay;
    std::optional<int> count;
};

using TimeNode = std::shared_ptr<std::vector<TimeEntry>>;

class AnimationManager {
public:
    static AnimationManager& getInstance();
    AnimationManager() = default;

    // Sets the owner of a new stage and discards whatever line the last one left.
    void init(TimeLineOwner* owner);
    void initTimeLine();
    TimeNode addTimeNodeToTimeLine();
    TimeNode addTimeNodeToTimeLineWithNoCallBack();

    static TimeEntry getTimeNode(engine::Node* node, engine::RefPtr<engine::FiniteTimeAction> action,
                                 std::optional<double> delay = {});
    static TimeEntry getTimeNode(engine::RefPtr<EffectNode> effect, std::string timeline,
                                 std::optional<double> delay = {});
    static TimeEntry getTimeNode(std::function<void(std::optional<int>)> call, std::optional<double> delay = {},
                                 std::optional<int> count = {});

    void addActionToTimeNode(TimeEntry entry, TimeNode node = nullptr);
    void playTimeLine();
    void callBacFunc();

    // An advance bound to the line as it is now: it acts at most once and
    // not at all once another line has started. Effects keep this one.
    std::function<void()> advancer();
    // Advances on the next frame (an effect that could not start).
    void advanceNextFrame();

    bool hasTimeLine() const { return hasLine_; }
    int len() const { return static_cast<int>(nodes_.size()); }
    int curLen() const { return curLen_; }
    bool finished() const { return !hasLine_ || curLen_ > len(); }
    TimeLineOwner* owner() const { return owner_; }

private:
    void startNode(const TimeNode& node);
    void handOver();

    TimeLineOwner* owner_ = nullptr;
    bool hasLine_ = false;
    std::vector<TimeNode> nodes_;
    int curLen_ = 0;
    unsigned generation_ = 0;
};
