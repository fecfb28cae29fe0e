#include "engine/action_manager.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/node.h"

namespace engine {

struct ActionManager::Entry {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;  // null = removed, dropped at compaction
    std::size_t at = 0;  // its place in the list of entries
    bool paused = false;
    bool emptied = false;  // on the list of entries to compact
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    return target ? static_cast<Entry*>(target->actionEntry_) : nullptr;
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        if (spareEntries_.empty()) {
            entries_.push_back(std::make_unique<Entry>());
        } else {
            entries_.push_back(std::move(spareEntries_.back()));
            spareEntries_.pop_back();
        }
        e = entries_.back().get();
        e->at = entries_.size() - 1;
        e->target = target;
        e->paused = paused;
        target->actionEntry_ = e;
    }
    Action* started = action.get();
    e->actions.push_back(std::move(action));
    started->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getTarget());
    if (!e) return;
    for (auto& slot : e->actions) {
        if (slot.get() == action) {
            RefPtr<Action> keep = std::move(slot);
            slot = nullptr;
            emptied(*e);
            keep->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& slot : e->actions) {
        if (slot && slot->getTag() == tag) {
            RefPtr<Action> keep = std::move(slot);
            slot = nullptr;
            emptied(*e);
            keep->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    if (e->actions.size() == 1) {  // most targets run one action: no list to take them out into
        {
            RefPtr<Action> only = std::move(e->actions.front());
            emptied(*e);
            if (only) only->stop();
        }
        compact();
        return;
    }
    // Stopping one action cannot add to this list, but it may run code
    // that removes others: take them out first. A removal from inside a
    // stop finds the room taken and makes its own.
    std::vector<RefPtr<Action>> stopped = std::move(stoppedRoom_);
    for (auto& slot : e->actions) {
        if (slot) stopped.push_back(std::move(slot));
        slot = nullptr;
    }
    emptied(*e);
    for (auto& a : stopped) a->stop();
    stopped.clear();
    if (stopped.capacity() > stoppedRoom_.capacity()) stoppedRoom_ = std::move(stopped);
    compact();
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : entries_) targets.push_back(e->target.get());
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                                  [](const RefPtr<Action>& a) { return bool(a); }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += getNumberOfRunningActionsInTarget(e->target.get());
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    ++updating_;
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->paused) continue;
        // The entry and its hold on the target stay until the compaction
        // after this loop, whatever the actions' call-backs remove.
        std::size_t m = e->actions.size();
        for (std::size_t j = 0; j < m; ++j) {
            RefPtr<Action> a = e->actions[j];
            if (!a) continue;
            bool ok = guard("action", [&] { a->step(dt); });
            if (e->actions[j] != a) continue;  // removed during its own step
            if (!ok || a->isDone()) {
                e->actions[j] = nullptr;
                emptied(*e);
                a->stop();
            }
            if (e->paused) break;  // the target left the scene
        }
    }
    --updating_;
    compact();
}

void ActionManager::emptied(Entry& e) {
    if (e.emptied) return;
    e.emptied = true;
    emptied_.push_back(&e);
}

namespace {
// Drops the removed slots, keeping the others in their order. The slots are
// swapped, not copied, so no count is touched.
void dropRemoved(std::vector<RefPtr<Action>>& actions) {
    auto kept = std::find(actions.begin(), actions.end(), nullptr);
    for (auto it = kept; it != actions.end(); ++it) {
        if (*it) (kept++)->swap(*it);
    }
    actions.erase(kept, actions.end());
}
}  // namespace

void ActionManager::compactEmptied() {
    // Only the entries with an emptied slot have something to drop. Nothing
    // here runs game code, so the lists are worked on in place.
    std::size_t firstLetGo = entries_.size();
    for (Entry* e : emptied_) {
        e->emptied = false;
        dropRemoved(e->actions);
        if (e->actions.empty()) {
            e->target->actionEntry_ = nullptr;
            // A target held only by its actions may be inside one of its own
            // member functions right now; let it go after the dispatch.
            e->target->autorelease();
            e->target = nullptr;
            firstLetGo = std::min(firstLetGo, e->at);
        }
    }
    emptied_.clear();
    if (firstLetGo == entries_.size()) return;
    // The entries let go keep their room for the next targets. Those before
    // the first let go stay where they are: most targets that come and go
    // got their actions last.
    std::size_t kept = firstLetGo;
    for (std::size_t i = firstLetGo; i < entries_.size(); ++i) {
        if (entries_[i]->target) {
            if (kept != i) {
                entries_[kept].swap(entries_[i]);
                entries_[kept]->at = kept;
            }
            ++kept;
        }
    }
    // What is past `kept` now is the entries let go.
    for (std::size_t i = kept; i < entries_.size() && spareEntries_.size() < kMostSpare; ++i) {
        spareEntries_.push_back(std::move(entries_[i]));
    }
    entries_.resize(kept);
}

}  // namespace engine
