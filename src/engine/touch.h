#pragma once
// Single-touch dispatch by priority.
//
// A touch that begins goes to the handlers from the most negative priority
// up; among equal priorities the handler registered last comes first. A
// handler takes part only while its node is in the running scene. One that
// returns true from onBegan claims the touch; if it swallows, no later
// handler sees it. Moved, ended and cancelled go to the claimers only.
// While one touch is tracked every other finger is ignored; a new start of
// the tracked finger (its end was lost) cancels the old touch first.
// Handlers may be added and removed during a dispatch: removals take
// effect at once, additions from the next touch on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    Vec2 location;          // design units
    Vec2 previousLocation;  // design units
    Vec2 startLocation;     // design units
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

struct TouchCallbacks {
    std::function<bool(const Touch&)> onBegan;  // absent: never claims
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
};

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // The node is not held; its destructor removes its handlers.
    int addHandler(Node* node, int priority, bool swallows, TouchCallbacks callbacks);
    void removeHandler(int handle);
    void removeHandlersForNode(const Node* node);
    void removeAllHandlers();
    void setPriority(int handle, int priority);
    int getPriority(int handle) const;
    void setSwallows(int handle, bool swallows);
    // A disabled handler is skipped, as if its node were off scene.
    void setEnabled(int handle, bool enabled);
    bool hasHandler(int handle) const;
    std::size_t getHandlerCount() const;

    // `location` in design units. Call-backs run through the error hook.
    void dispatch(TouchPhase phase, int touchId, const Vec2& location);
    bool isTracking() const { return tracking_; }

    // The dispatcher of the current Director, or null.
    static TouchDispatcher* current();

private:
    struct Handler {
        int id;
        std::uint64_t seq;
        Node* node;
        int priority;
        bool swallows;
        bool enabled;
        bool removed;
        TouchCallbacks callbacks;
    };
    Handler* find(int handle);
    const Handler* find(int handle) const;
    void compact();

    std::vector<Handler> handlers_;
    std::vector<int> claimers_;
    Touch touch_;
    bool tracking_ = false;
    int dispatching_ = 0;
    int nextId_ = 1;
    std::uint64_t nextSeq_ = 1;
};

}  // namespace engine
