#pragma once
// Base of touchable controls (buttons): control-event handlers and the
// enabled flag. Layout files bind call-backs to controls by event mask.
// The touch handling itself belongs to the concrete control.

#include <functional>
#include <vector>

#include "engine/node.h"

namespace engine {

namespace ControlEvent {
constexpr int TOUCH_DOWN = 1 << 0;
constexpr int DRAG_INSIDE = 1 << 1;
constexpr int DRAG_OUTSIDE = 1 << 2;
constexpr int DRAG_ENTER = 1 << 3;
constexpr int DRAG_EXIT = 1 << 4;
constexpr int TOUCH_UP_INSIDE = 1 << 5;
constexpr int TOUCH_UP_OUTSIDE = 1 << 6;
constexpr int TOUCH_CANCEL = 1 << 7;
constexpr int VALUE_CHANGED = 1 << 8;
}  // namespace ControlEvent

class Control : public Node {
public:
    using Handler = std::function<void(Node* sender, int controlEvent)>;

    Control() = default;
    const char* getTypeName() const override { return "Control"; }

    // `events` is a mask of ControlEvent bits. Returns a handle.
    int addHandlerForControlEvents(int events, Handler handler);
    void removeHandler(int handle);
    void removeAllHandlers();
    // Calls, in order of registration, every handler whose mask meets
    // `events`, each through the error hook. Handlers may remove the control.
    void sendActionsForControlEvents(int events);
    std::size_t getHandlerCount() const { return handlers_.size(); }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) { selected_ = s; }

    // Priority of the control's own touch handler (default 0).
    int getTouchPriority() const { return touchPriority_; }
    virtual void setTouchPriority(int priority) { touchPriority_ = priority; }

private:
    struct Entry { int id; int events; Handler fn; };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
    bool enabled_ = true, highlighted_ = false, selected_ = false;
    int touchPriority_ = 0;
};

}  // namespace engine
