/*
 * Plays the boar's timelines and, when a timeline calls back, moves on to the pose named when it
 * was started.
 */
#include "stage/FarmWildBoarNode.h"

const LayoutBindingTable& FarmWildBoarNode::bindings() const {
    static const auto t = LayoutBindings<FarmWildBoarNode>()
                              .outlet("node_boss", &FarmWildBoarNode::node_boss)
                              .outlet("ly_boss", &FarmWildBoarNode::ly_boss)
                              .on("hitcallback", &FarmWildBoarNode::hitcallback);
    return t;
}

void FarmWildBoarNode::PlayWildBoarAnim(const std::string& name, std::optional<std::string> status) {
    // Set before the timeline starts. Leaving status out clears the earlier pose, so hitcallback
    // then starts nothing.
    currentStatus = std::move(status);
    if (mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed(name);
}

void FarmWildBoarNode::hitcallback() {
    if (currentStatus && mAnimationManager) mAnimationManager->runAnimationsForSequenceNamed(*currentStatus);
}
