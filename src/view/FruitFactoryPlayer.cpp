/*
 * Lends piece copies from one stack per kind and makes a new one when the stack is empty. Nodes
 * and copies sit in parallel lists that are pushed and popped together, so equal positions belong
 * together.
 */
#include "view/FruitFactoryPlayer.h"

#include <algorithm>

FruitFactoryPlayer& FruitFactoryPlayer::instance() {
    static FruitFactoryPlayer pool;
    return pool;
}

std::pair<engine::Node*, FriutBase*> FruitFactoryPlayer::getNewBoxFruit(int kind) {
    if (kind < 1 || kind > 6) return {nullptr, nullptr};
    Stack& s = stacks_[kind - 1];
    if (!s.nodes.empty()) {
        engine::RefPtr<FriutBase> obj = s.objs.back();
        engine::Node* node = s.nodes.back().get();
        s.nodes.pop_back();
        s.objs.pop_back();
        return {node, obj.get()};
    }
    auto copy = makeFriutCopy(kind);
    engine::Node* node = copy->createLayer();
    // This lasting reference keeps the raw pointers handed out valid while a copy is off its
    // stack.
    everMade_.push_back(copy);
    ++made_;
    return {node, copy.get()};
}

bool FruitFactoryPlayer::freeBoxFruit(engine::Node* node, int kind, FriutBase* copy) {
    if (kind < 1 || kind > 6 || !node || !copy) return false;
    Stack& s = stacks_[kind - 1];
    // A copy returned twice would otherwise be lent to two users at once.
    if (std::find(s.objs.begin(), s.objs.end(), engine::RefPtr<FriutBase>(copy)) != s.objs.end()) return false;
    s.nodes.emplace_back(node);
    s.objs.emplace_back(copy);
    return true;
}

std::size_t FruitFactoryPlayer::idleCount(int kind) const {
    return kind < 1 || kind > 6 ? 0 : stacks_[kind - 1].nodes.size();
}
