#pragma once
// The pooled flash over cleared pieces (layout "shanguang"). Made once and
// reused, so a pass only positions and re-adds existing layers.

#include <functional>
#include <map>

#include "view/AnimationManager.h"
#include "view/EffectNode.h"

class TopEffectPool;

struct TopEffectArgs {
    AnimationManager* aManager = nullptr;
    bool flag = false;  // this flash's end advances the time line
};

class TopEffect : public EffectNode {
public:
    TopEffect(TopEffectPool* pool, int poolIndex);

    void setArgs(const TopEffectArgs& args);
    void back();

    AnimationManager* aManager = nullptr;
    bool flag = false;
    const int poolIndex;

protected:
    void timelineMissing(const std::string&) override { shizishanguangCallBack(); }

private:
    void endFlash();
    void shizishanguangCallBack();

    TopEffectPool* pool_;
    std::function<void()> advance_;
};

class TopEffectPool {
public:
    static TopEffectPool& getInstance();  // fills 30 flashes on the first call
    explicit TopEffectPool(int prefill = 30, int maxNum = 1024);

    // Null when every flash the pool may make is in use.
    TopEffect* getTopEffect(const TopEffectArgs& args);
    // Refuses a flash that is not in use (returned twice).
    bool giveBack(int poolIndex);

    int maxNum;
    int curNum = 0;
    std::size_t freeCount() const { return free_.size(); }
    std::size_t inUseCount() const { return inUse_.size(); }

private:
    engine::RefPtr<TopEffect> make();
    std::map<int, engine::RefPtr<TopEffect>> free_;
    std::map<int, engine::RefPtr<TopEffect>> inUse_;
};
