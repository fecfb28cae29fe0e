#pragma once
// A goal icon over a goal slot: idles and shakes by its piece type.

#include <string>

#include "frame/LayoutLayer.h"

class TargetFruitNode : public LayoutLayer {
public:
    TargetFruitNode() : LayoutLayer("doudong") {}
    void initData(int type) { fruittype = type; }
    void playShakeAnim(int type);
    // The idle and shake timelines of a type; "" when it has none.
    static std::string idleTimeline(int type);
    int fruittype = 0;

protected:
    void initUI() override;
};
