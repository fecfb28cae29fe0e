#pragma once
// What a layout binds to. C++ has no reflection, so each owner class lists
// its outlets and operations by name in a LayoutBindings table; "the owner
// has an operation of that name" means "its table has it".
//
//   const LayoutBindingTable& bindings() const override {
//       static const auto table = LayoutBindings<PauseLayer>()
//           .outlet("lb_title", &PauseLayer::lb_title)      // RefPtr<engine::Label>
//           .on("onQuitClick", &PauseLayer::onQuitClick)     // void() or void(Node*, int)
//           .on("playEnd", &PauseLayer::playEnd);            // keyframe call-backs too
//       return table;
//   }

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/layout.h"
#include "engine/node.h"
#include "frame/OwnerLife.h"

class LayoutOwner;

// A layout that does not fit the code that loads it: an outlet of the wrong
// node type, a call-back on a node that is not a control.
class LayoutBindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LayoutBindingTable {
public:
    using Operation = std::function<void(LayoutOwner&, engine::Node* sender, int controlEvent)>;
    // Sets the field; returns false when the node is not of the field's type.
    using OutletSetter = std::function<bool(LayoutOwner&, engine::Node*)>;
    struct Outlet {
        OutletSetter set;
    };

    const Operation* findOperation(std::string_view name) const;
    const Outlet* findOutlet(std::string_view field) const;
    bool hasOperation(std::string_view name) const { return findOperation(name) != nullptr; }

protected:
    std::map<std::string, Operation, std::less<>> operations_;
    std::map<std::string, Outlet, std::less<>> outlets_;
};

template <class T>
class LayoutBindings : public LayoutBindingTable {
public:
    LayoutBindings() = default;
    // Starts from a base class's table (entries added later win).
    explicit LayoutBindings(const LayoutBindingTable& base) : LayoutBindingTable(base) {}

    LayoutBindings& on(std::string name, void (T::*fn)()) {
        operations_[std::move(name)] = [fn](LayoutOwner& o, engine::Node*, int) { (static_cast<T&>(o).*fn)(); };
        return *this;
    }
    LayoutBindings& on(std::string name, void (T::*fn)(engine::Node* sender, int controlEvent)) {
        operations_[std::move(name)] = [fn](LayoutOwner& o, engine::Node* sender, int event) {
            (static_cast<T&>(o).*fn)(sender, event);
        };
        return *this;
    }
    template <class N>
    LayoutBindings& outlet(std::string field, engine::RefPtr<N> T::*member) {
        static_assert(std::is_base_of_v<engine::Node, N>);
        outlets_[std::move(field)] = Outlet{[member](LayoutOwner& o, engine::Node* node) {
            N* typed = dynamic_cast<N*>(node);
            if (!typed) return false;
            static_cast<T&>(o).*member = typed;
            return true;
        }};
        return *this;
    }
};

// Base of everything a layout binds to: screens (LayoutLayer) and the
// effect nodes that load a layout with themselves as owner.
class LayoutOwner {
public:
    LayoutOwner() = default;
    LayoutOwner(const LayoutOwner&) = delete;
    LayoutOwner& operator=(const LayoutOwner&) = delete;
    virtual ~LayoutOwner() = default;

    // The owner class's outlets and operations.
    virtual const LayoutBindingTable& bindings() const;

    // Calls an operation of the table by name; false when there is none.
    bool callOperation(std::string_view name, engine::Node* sender = nullptr, int controlEvent = 0);

    // Every outlet the last loads set, by field name (also those that the
    // table does not list).
    engine::Node* outletNode(std::string_view field) const;
    template <class N>
    N* outlet(std::string_view field) const {
        return dynamic_cast<N*>(outletNode(field));
    }
    const std::map<std::string, engine::RefPtr<engine::Node>, std::less<>>& outletNodes() const { return outletNodes_; }

    // Goes out of date when the owner is destroyed; bound call-backs hold it
    // so that they never reach a destroyed owner.
    OwnerLife::Token lifeToken() const { return life_.token(); }

    // The layout's animation manager (the last document's, with nested ones).
    engine::RefPtr<engine::LayoutAnimationManager> mAnimationManager;

    // Sets the outlet field `field` (through the table when it lists it) and
    // records the node. Throws LayoutBindError when the node is not of the
    // field's type.
    void setOutlet(const std::string& field, engine::Node* node);

private:
    std::map<std::string, engine::RefPtr<engine::Node>, std::less<>> outletNodes_;
    OwnerLife life_;
};
