#pragma once
// One stack of idle piece copies per clean kind, for the whole run. Grows on
// demand; last returned is first handed out.

#include <utility>
#include <vector>

#include "view/FriutBase.h"

class FruitFactoryPlayer {
public:
    static FruitFactoryPlayer& instance();

    // (node, copy) of a kind 1..6; (null, null) for any other kind.
    std::pair<engine::Node*, FriutBase*> getNewBoxFruit(int kind);
    // Keeps nothing for a kind outside 1..6, or a copy already on its stack.
    bool freeBoxFruit(engine::Node* node, int kind, FriutBase* copy);

    std::size_t idleCount(int kind) const;
    std::size_t madeCount() const { return made_; }

private:
    struct Stack {
        std::vector<engine::RefPtr<engine::Node>> nodes;
        std::vector<engine::RefPtr<FriutBase>> objs;
    };
    Stack stacks_[6];
    std::vector<engine::RefPtr<FriutBase>> everMade_;  // the pool's own hold: copies live for the run
    std::size_t made_ = 0;
};
