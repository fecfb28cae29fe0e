#pragma once
// Steps every running action once per frame, targets in the order they got
// their first action, actions in the order they were run. It holds each
// target while the target has actions, and the target holds the way to its
// record here (no look-up by address: every node's entry to and exit from
// the scene asks). A throwing action is reported through the error hook and
// removed; the others go on.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/action.h"

namespace engine {

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry;
    Entry* find(const Node* target) const;
    // Called after every update and removal: most find nothing to drop and
    // cost no more than the test.
    void compact() {
        if (!updating_ && !emptied_.empty()) compactEmptied();
    }
    void compactEmptied();

    // Notes that a slot of `e` was emptied, for the next compaction.
    void emptied(Entry& e);

    std::vector<std::unique_ptr<Entry>> entries_;
    // What targets that lost their last action leave, for the next ones:
    // most targets (a piece's move, an effect) have actions for a moment.
    static constexpr std::size_t kMostSpare = 256;
    std::vector<std::unique_ptr<Entry>> spareEntries_;
    std::vector<Entry*> emptied_;  // entries with a slot emptied since the last compaction
    std::vector<RefPtr<Action>> stoppedRoom_;  // the room of a target's list of actions stopped at once
    int updating_ = 0;
};

}  // namespace engine
