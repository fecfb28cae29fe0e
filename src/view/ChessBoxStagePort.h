#pragma once
// What the board's animation layer asks of the play screen: goal and boss
// updates, the prop strikes, and the top layer the pass's effect nodes use.

namespace engine {
class Node;
}

class ChessBoxStagePort {
public:
    virtual ~ChessBoxStagePort() = default;
    virtual void UpdateItemTargetCount(int type, int count) = 0;
    // Returns the boss health taken.
    virtual int updateItemTargetForBoss(int type, int count) = 0;
    virtual void WildBoarHittedAnim() = 0;
    virtual void WildBoarSubBloodAnim(int total) = 0;
    virtual void shovelAnimCallback() = 0;
    virtual void MagicFruitCallback() = 0;
    // The play screen's top layer (board-layer coordinates); null: the
    // animation layer itself.
    virtual engine::Node* topLayer() = 0;
};
