/*
 * Maps a piece type to a timeline name, which starts the idle animation as it stands and the shake
 * animation with a suffix.
 */
#include "stage/TargetFruitNode.h"

#include "frame/Constants.h"

std::string TargetFruitNode::idleTimeline(int type) {
    switch (type) {
        case 1: return "apple";
        case 2: return "orange";
        case 3: return "grapes";
        case 4: return "strawberry";
        case 5: return "lemon";
        case 6: return "blueberry";
        case Constants::chicken: return "hudie";
        case Constants::dinosaur: return "caidie";
        case Constants::GOODSTYPE_FLOWERS: return "hua";
        default: return "";
    }
}

void TargetFruitNode::initUI() {
    // initData has to set the type before this runs; the default 0 has no timeline.
    const std::string idle = idleTimeline(fruittype);
    if (!idle.empty() && mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed(idle);
}

void TargetFruitNode::playShakeAnim(int type) {
    const std::string idle = idleTimeline(type);
    // Type 1 plays "apple_move"; a type outside the table plays nothing.
    if (!idle.empty() && mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed(idle + "_move");
}
