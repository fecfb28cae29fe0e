/*
 * Handlers sit in one flat list and are known outside by integer handles, so a dispatch looks each
 * one up by id again instead of trusting a pointer across a call-back. The start of a touch sorts
 * the handlers into an order and records the ids that claim it; its later phases go to those ids
 * alone. A removal marks the entry, and marked entries are erased at once or, during a dispatch,
 * when the outermost dispatch ends.
 */
#include "engine/touch.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/errors.h"
#include "engine/node.h"

namespace engine {

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

TouchDispatcher* TouchDispatcher::current() {
    Director* d = Director::peekInstance();
    return d ? &d->getTouchDispatcher() : nullptr;
}

int TouchDispatcher::addHandler(Node* node, int priority, bool swallows, TouchCallbacks callbacks) {
    int id = nextId_++;
    // The push may move the whole list, so a Handler pointer taken before an add must not be used
    // after it.
    handlers_.push_back({id, nextSeq_++, node, priority, swallows, true, false, std::move(callbacks)});
    return id;
}

TouchDispatcher::Handler* TouchDispatcher::find(int handle) {
    for (auto& h : handlers_) {
        if (h.id == handle && !h.removed) return &h;
    }
    return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(int handle) const {
    return const_cast<TouchDispatcher*>(this)->find(handle);
}

void TouchDispatcher::compact() {
    // While a dispatch runs the marked entries stay in place; find passes over them, so the
    // removal still counts at once.
    if (dispatching_) return;
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
}

void TouchDispatcher::removeHandler(int handle) {
    if (Handler* h = find(handle)) h->removed = true;
    compact();
}

void TouchDispatcher::removeHandlersForNode(const Node* node) {
    if (!node) return;
    for (auto& h : handlers_) {
        if (h.node == node) {
            h.removed = true;
            // The marked entry can outlive the node until the dispatch ends, so it must not keep a
            // pointer to it.
            h.node = nullptr;
        }
    }
    compact();
}

void TouchDispatcher::removeAllHandlers() {
    for (auto& h : handlers_) h.removed = true;
    claimers_.clear();
    // The next finger can then begin a new touch. The old claimers get no cancelled call.
    tracking_ = false;
    compact();
}

void TouchDispatcher::setPriority(int handle, int priority) {
    if (Handler* h = find(handle)) h->priority = priority;
}

int TouchDispatcher::getPriority(int handle) const {
    const Handler* h = find(handle);
    return h ? h->priority : 0;
}

void TouchDispatcher::setSwallows(int handle, bool swallows) {
    if (Handler* h = find(handle)) h->swallows = swallows;
}

void TouchDispatcher::setEnabled(int handle, bool enabled) {
    if (Handler* h = find(handle)) h->enabled = enabled;
}

bool TouchDispatcher::hasHandler(int handle) const { return find(handle) != nullptr; }

std::size_t TouchDispatcher::getHandlerCount() const {
    return static_cast<std::size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.removed; }));
}

void TouchDispatcher::dispatch(TouchPhase phase, int touchId, const Vec2& location) {
    // A counter and not a flag, because dispatch can run inside itself, as in the lost-end case
    // below; only the outermost call brings it back to 0 and lets compact erase.
    ++dispatching_;
    auto active = [](const Handler& h) { return h.enabled && (!h.node || h.node->isRunning()); };

    if (phase == TouchPhase::Began && tracking_ && touchId == touch_.id) {
        // The tracked finger begins again: its end was lost. Cancel it so
        // input can never stay stuck, then start afresh.
        dispatch(TouchPhase::Cancelled, touchId, touch_.location);
    }
    if (phase == TouchPhase::Began) {
        if (!tracking_) {
            tracking_ = true;
            touch_ = {touchId, location, location, location};
            claimers_.clear();
            std::vector<std::pair<std::pair<int, std::uint64_t>, int>> order;
            for (const auto& h : handlers_) {
                // Pairs sort upwards, so the inverted seq puts the later registration first: at
                // one priority, seqs 1 and 2 become 2^64-2 and 2^64-3, and the second handler
                // leads. Handlers added or given a new priority by a call-back do not change this
                // order.
                if (!h.removed) order.push_back({{h.priority, ~h.seq}, h.id});
            }
            std::sort(order.begin(), order.end());
            const Touch touch = touch_;
            for (const auto& entry : order) {
                Handler* h = find(entry.second);
                if (!h || !active(*h) || !h->callbacks.onBegan) continue;
                // Holds the node through its call-back, which may let go of the last other
                // reference.
                RefPtr<Node> keep(h->node);
                auto began = h->callbacks.onBegan;  // the handler list may grow inside
                bool claimed = false;
                guard("touch began", [&] { claimed = began(touch); });
                // Looked up again because the call-back may have moved the list or removed its own
                // handler; a removed one neither claims nor swallows.
                h = find(entry.second);
                if (claimed && h) {
                    claimers_.push_back(h->id);
                    if (h->swallows) break;
                }
            }
        }
    } else if (tracking_ && touchId == touch_.id) {
        // Steps forward at each phase, so getDelta is the move since the last event: x of 10, 14,
        // 15 gives 4, then 1.
        touch_.previousLocation = touch_.location;
        touch_.location = location;
        const Touch touch = touch_;
        auto claimers = claimers_;
        // Tracking ends before the claimers are told, so a call-back may begin a new touch; the
        // copied list still reaches the old claimers.
        if (phase != TouchPhase::Moved) {
            tracking_ = false;
            claimers_.clear();
        }
        for (int id : claimers) {
            Handler* h = find(id);
            // A claimer that is disabled or off scene at this moment misses the phase, even the
            // end, and is not told later.
            if (!h || !active(*h)) continue;
            RefPtr<Node> keep(h->node);
            std::function<void(const Touch&)> fn;
            const char* where = "touch moved";
            switch (phase) {
                case TouchPhase::Moved: fn = h->callbacks.onMoved; break;
                case TouchPhase::Ended: fn = h->callbacks.onEnded; where = "touch ended"; break;
                default:
                    fn = h->callbacks.onCancelled;
                    where = "touch cancelled";
                    break;
            }
            if (fn) guard(where, [&] { fn(touch); });
        }
    }
    --dispatching_;
    compact();
}

}  // namespace engine
