#include "engine/scheduler.h"

#include <algorithm>

#include "engine/errors.h"

namespace engine {

namespace {
constexpr double kDueSlack = 1e-6;  // frame times do not add up exactly
}

int Scheduler::schedule(SchedulerCallback callback, float interval, bool paused, const void* owner) {
    double iv = interval > 0 ? interval : 0;
    int id = nextId_++;
    auto room = callback ? std::make_unique<SchedulerCallback>(std::move(callback)) : nullptr;
    entries_.push_back({id, nextSeq_++, std::move(room), {}, iv, now_ + iv, now_, owner, paused, false});
    return id;
}

int Scheduler::scheduleOnce(std::function<void()> callback, float delay, const void* owner) {
    double d = delay > 0 ? delay : 0;
    int id = nextId_++;
    entries_.push_back({id, nextSeq_++, {}, std::move(callback), d, now_ + d, now_, owner, false, false});
    return id;
}

Scheduler::Entry* Scheduler::find(int handle) {
    for (auto& e : entries_) {
        if (e.id == handle && !e.removed) return &e;
    }
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(int handle) const {
    return const_cast<Scheduler*>(this)->find(handle);
}

void Scheduler::unschedule(int handle) {
    if (Entry* e = find(handle)) markRemoved(*e);
    compact();
}

void Scheduler::unscheduleAllForOwner(const void* owner) {
    if (!owner) return;
    for (auto& e : entries_) {
        if (e.owner == owner) markRemoved(e);
    }
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& e : entries_) markRemoved(e);
    compact();
}

bool Scheduler::isScheduled(int handle) const { return find(handle) != nullptr; }

void Scheduler::pause(int handle) {
    if (Entry* e = find(handle)) e->paused = true;
}

void Scheduler::resume(int handle) {
    Entry* e = find(handle);
    if (!e || !e->paused) return;
    e->paused = false;
    e->due = now_ + e->interval;
    e->lastFired = now_;
}

std::size_t Scheduler::getEntryCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void Scheduler::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    ++removedSinceCompact_;
}

void Scheduler::compact() {
    // Every update and every node's end come here: most find nothing to drop.
    if (updating_ || removedSinceCompact_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    removedSinceCompact_ = 0;
}

void Scheduler::update(float dt) {
    now_ += static_cast<double>(dt > 0 ? dt : 0) * timeScale_;
    ++updating_;
    const std::uint64_t madeBefore = nextSeq_;
    // An update from inside a call-back lists its own.
    std::vector<Due> nested;
    std::vector<Due>& due = updating_ == 1 ? due_ : nested;
    due.clear();
    // No call-back runs while the due are gathered: the list and the time stay.
    const std::size_t count = entries_.size();
    const double dueBy = now_ + kDueSlack;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (!e.removed && !e.paused && e.seq < madeBefore && e.due <= dueBy) {
            due.push_back({e.due, e.seq, i});
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // Entries only grow during the update, so indexes stay valid; pointers may not.
    for (const Due& d : due) {
        const Entry& current = entries_[d.index];
        // Removed, paused, or resumed (and so due later) by an earlier call-back.
        if (current.removed || current.paused || current.due > now_ + kDueSlack) continue;
        if (entries_[d.index].once) {
            markRemoved(entries_[d.index]);
            auto fn = std::move(entries_[d.index].once);
            guard("timer", fn);
            continue;
        }
        Entry& e = entries_[d.index];
        float elapsed = static_cast<float>(now_ - e.lastFired);
        e.lastFired = now_;
        if (e.interval > 0) {
            while (e.due <= now_ + kDueSlack) e.due += e.interval;
        }
        // The entry stays in the list until the update is over, removed or not.
        if (SchedulerCallback* fn = e.repeating.get()) guard("timer", [&] { (*fn)(elapsed); });
    }
    --updating_;
    compact();
}

}  // namespace engine
