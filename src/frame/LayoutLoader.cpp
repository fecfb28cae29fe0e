/*
 * Loads a layout document and ties the names in it to C++ objects. loadLayout reads the document,
 * binds the owner's call-backs and outlets, then takes each animation manager in turn: it
 * registers the owner under the manager's controller name, binds that controller's call-backs,
 * outlets and keyframes, and starts the auto-play sequence. The name registry outlives a load, so
 * handlers bound by controller name reach whoever holds the name when they fire, while the other
 * handlers stay with one owner, guarded by its life token.
 */
#include "frame/LayoutLoader.h"

#include "engine/control.h"
#include "frame/Console.h"

// A null owner still writes an entry, with no pointer and an expired token, so it displaces the
// earlier owner and find returns null for that name.
void LayoutControllers::set(const std::string& controllerName, LayoutOwner* owner) {
    Entry e;
    if (owner) {
        e.owner = owner;
        e.alive = owner->lifeToken();
    }
    entries_.insert_or_assign(controllerName, std::move(e));
}

LayoutOwner* LayoutControllers::find(const std::string& controllerName) const {
    auto it = entries_.find(controllerName);
    // An owner's death does not remove its entry, so the token has to be tested before the stored
    // pointer is handed out.
    if (it == entries_.end() || !it->second.owner || it->second.alive.expired()) return nullptr;
    return it->second.owner;
}

LayoutControllers& layoutControllers() {
    static LayoutControllers registry;
    return registry;
}

namespace {

bool& layoutLinesShown() {
    static bool shown = true;
    return shown;
}

void layoutLine(const std::string& line) {
    if (layoutLinesShown()) GF_consoleLine(line);
}


engine::Control* controlFor(const engine::LayoutCallback& cb, const std::string& where) {
    // A null node fails the cast too, so both cases throw here and callers use the result
    // unchecked.
    auto* control = dynamic_cast<engine::Control*>(cb.node.get());
    if (!control) {
        throw LayoutBindError("call-back '" + cb.name + "' of " + where + " is on a " +
                              (cb.node ? cb.node->getTypeName() : "null") + " node, not a control");
    }
    return control;
}

// Calls an operation of the owner, unless the owner is gone by then.
auto guardedCall(LayoutOwner* owner, std::string name) {
    // The token is taken at once, so owner must not be null here. Later the raw pointer is
    // followed only while the token is alive.
    return [owner, alive = owner->lifeToken(), name = std::move(name)](engine::Node* sender, int event) {
        if (!alive.expired()) owner->callOperation(name, sender, event);
    };
}

void bindOwnerCallbacks(const engine::LayoutDocument& doc, LayoutOwner& owner, const std::string& path) {
    for (const auto& cb : doc.ownerCallbacks) {
        if (!owner.bindings().hasOperation(cb.name)) {
            layoutLine("layout " + path + ": warning, the owner has no call-back '" + cb.name + "'");
            continue;
        }
        // With no events to listen for, nothing is attached, and the node need not be a control.
        if (cb.controlEvents == 0) continue;
        controlFor(cb, path)->addHandlerForControlEvents(cb.controlEvents, guardedCall(&owner, cb.name));
    }
}

void bindOutlets(const std::vector<engine::LayoutOutlet>& outlets, LayoutOwner& target, const std::string& path) {
    for (const auto& o : outlets) {
        layoutLine("layout outlet: " + o.name);
        engine::OutletName split = engine::splitOutletName(o.name);
        try {
            target.setOutlet(split.field, o.node.get());
        } catch (const LayoutBindError& e) {
            // setOutlet knows only the field, so the path and the full outlet name are added here.
            throw LayoutBindError("layout " + path + ": " + e.what() + " (" + o.name + ")");
        }
    }
}

void bindDocumentCallbacks(const engine::LayoutAnimationManager& manager, LayoutOwner& controller,
                           const std::string& path) {
    const std::string& name = manager.getDocumentControllerName();
    for (const auto& cb : manager.getDocumentCallbacks()) {
        if (!controller.bindings().hasOperation(cb.name)) {
            layoutLine("layout " + path + ": warning, controller '" + name + "' has no call-back '" + cb.name + "'");
            continue;
        }
        if (cb.controlEvents == 0) continue;
        // Looked up again when the event comes: the latest owner of the name gets it.
        controlFor(cb, path)->addHandlerForControlEvents(cb.controlEvents, [name, op = cb.name](engine::Node*, int) {
            if (LayoutOwner* current = layoutControllers().find(name)) current->callOperation(op);
        });
    }
}

void bindKeyframeCallbacks(engine::LayoutAnimationManager& manager, LayoutOwner* controller, LayoutOwner* owner) {
    const std::string& controllerName = manager.getDocumentControllerName();
    for (const std::string& text : manager.getKeyframeCallbackNames()) {
        engine::KeyframeCallbackName key = engine::splitKeyframeCallback(text);
        // Type 1 goes to the controller, type 2 to the owner, and other types are skipped. If a
        // second owner B loads the same controller name after A, a type 1 keyframe from A's load
        // calls B, while a type 2 one still calls A, or nothing once A is gone.
        LayoutOwner* target = key.type == 1 ? controller : key.type == 2 ? owner : nullptr;
        if (!target) continue;
        if (!target->bindings().hasOperation(key.name)) {
            layoutLine("layout: keyframe call-back '" + text + "' is not implemented");
            manager.setKeyframeCallback(text, nocallFunction);
            continue;
        }
        if (key.type == 1) {
            manager.setKeyframeCallback(text, [controllerName, op = key.name] {
                if (LayoutOwner* current = layoutControllers().find(controllerName)) current->callOperation(op);
            });
        } else {
            manager.setKeyframeCallback(text, [call = guardedCall(owner, key.name)] { call(nullptr, 0); });
        }
    }
}

}  // namespace

void setLayoutConsoleLines(bool shown) { layoutLinesShown() = shown; }

void nocallFunction() { layoutLine("layout: no call-back implemented for this keyframe"); }

engine::RefPtr<engine::Node> loadLayout(const std::string& layoutPath, engine::LayoutReader* readerProxy,
                                        LayoutOwner* owner) {
    if (!readerProxy) return nullptr;
    engine::LayoutDocument doc = readerProxy->readFile(layoutPath);

    if (owner) {
        bindOwnerCallbacks(doc, *owner, layoutPath);
        bindOutlets(doc.ownerOutlets, *owner, layoutPath);
    }

    for (const auto& entry : doc.animationManagers) {
        engine::LayoutAnimationManager& manager = *entry.manager;
        const std::string& name = manager.getDocumentControllerName();
        // Registering comes before find, so the controller is this load's owner, or null when the
        // load has none, even if another owner held the name before.
        layoutControllers().set(name, owner);
        LayoutOwner* controller = layoutControllers().find(name);
        if (controller) {
            controller->mAnimationManager = entry.manager;
            if (!name.empty()) bindDocumentCallbacks(manager, *controller, layoutPath);
            bindOutlets(manager.getDocumentOutlets(), *controller, layoutPath);
        }
        bindKeyframeCallbacks(manager, controller, owner);
        if (manager.getAutoPlaySequenceId() != -1) {
            // Playing starts last, so that keyframes reached by the sequence already have their
            // call-backs and outlets; an id of -1 means no auto-play.
            manager.runAnimationsForSequenceIdTweenDuration(manager.getAutoPlaySequenceId(), 0);
        }
    }
    return doc.root;
}
