#pragma once
// Short-lived nodes of a clearing pass, a bomb blast and a hero boost.

#include <functional>
#include <string>

#include "engine/action.h"
#include "engine/label_protocol.h"
#include "engine/sprite.h"
#include "view/AnimationManager.h"
#include "view/EffectNode.h"
#include "view/LoadedLook.h"

// The count label over a matched group ("disappear" removes it).
class AddCountAni : public EffectNode {
public:
    explicit AddCountAni(int count);
    int count;
    // A loaded label done with (or taken off during) its time line, set back
    // to the look it had when loaded and showing `count`.
    void wearAgain(int count);

protected:
    void afterLoad() override;

private:
    LoadedLook loaded_;
};

// The "+n" badge a piece wears while it is worth more than one goal unit.
// Shows nothing at all unless fruitType is a clean kind 1..6.
class AddNumberLayer : public EffectNode {
public:
    explicit AddNumberLayer(int fruitType);
    int fruitType;
    // "+" and count - 1.
    void setCount(int count);
    // The badge made already, shown for another kind and count as a fresh
    // one would be.
    void show(int fruitType, int count);
    static const char* iconFor(int kind);  // "qiu04.png"...; null outside 1..6

protected:
    void afterLoad() override;

private:
    // The layout is loaded once: its icon and count are found once, when loaded.
    void findParts();
    engine::Sprite* icon_ = nullptr;
    engine::LabelProtocol* countLabel_ = nullptr;
    bool partsFound_ = false;
};

// A new badge for a piece value and count, tagged `tag`; null when count is
// 1 or less (CountBadgePool hands out kept ones).
engine::RefPtr<AddNumberLayer> makeCountBadgeLayer(int fruitType, int count, int tag);
// Where a badge sits on a piece or copy, from the piece's centre: low right,
// close enough in that "+nn" stays inside the cell (the next piece would hide it).
inline constexpr float kBadgeOffsetX = 0.14f, kBadgeOffsetY = -0.26f;  // times the cell size

// The combo burst of a four, a five or a cross; its keyframe advances the
// time line once.
class TestComboAnimation : public EffectNode {
public:
    explicit TestComboAnimation(AnimationManager* aManager);
    AnimationManager* aManager;

protected:
    void timelineMissing(const std::string&) override;

private:
    void advanceOnce();
    std::function<void()> advance_;
};

// Burst on a piece the bomb destroys; plays on its own and removes itself.
class NineBoom : public EffectNode {
public:
    NineBoom();
};

// A hero-mode flyer: flies to its target cell, calls func on arrival and is
// removed 0.03 s later.
class HeroFly : public EffectNode {
public:
    HeroFly(std::function<void()> func, double roration);
    std::function<void()> func;
    double roration;

    struct Made {
        engine::RefPtr<HeroFly> fly;
        engine::RefPtr<engine::Action> action;
    };
    // Heading in degrees, clockwise with 0 straight up (atan2: a start equal
    // to the target gives 0).
    static double heading(double sx, double sy, double dx, double dy);
    static Made create(double sx, double sy, double dx, double dy, std::function<void()> func,
                       BoardTimerGroup* timers);
};

// The "+1" burst of a boosted cell; callBack1 calls func.
class HeroModeBoom : public EffectNode {
public:
    explicit HeroModeBoom(std::function<void()> func);
    std::function<void()> func;
};
