/*
 * Keeps a control's handlers in order of registration and runs those whose mask shares a bit with
 * the events sent.
 */
#include "engine/control.h"

#include <algorithm>

#include "engine/errors.h"

namespace engine {

int Control::addHandlerForControlEvents(int events, Handler handler) {
    int id = nextId_++;
    handlers_.push_back({id, events, std::move(handler)});
    return id;
}

void Control::removeHandler(int handle) {
    std::erase_if(handlers_, [handle](const Entry& e) { return e.id == handle; });
}

void Control::removeAllHandlers() { handlers_.clear(); }

void Control::sendActionsForControlEvents(int events) {
    RefPtr<Node> keep(this);
    // The loop walks a copy, since a handler may add or remove entries; one removed meanwhile
    // still runs in this round.
    auto snapshot = handlers_;
    for (auto& e : snapshot) {
        if ((e.events & events) && e.fn) {
            guard("control handler", [&] { e.fn(this, e.events & events); });
        }
    }
}

}  // namespace engine
