/*
 * Connects names from a layout to an owner's members through the table that bindings() returns.
 * Operations are looked up in it and called; outlets pass through its setters and are also
 * recorded by field name.
 */
#include "frame/LayoutOwner.h"

const LayoutBindingTable::Operation* LayoutBindingTable::findOperation(std::string_view name) const {
    auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
}

const LayoutBindingTable::Outlet* LayoutBindingTable::findOutlet(std::string_view field) const {
    auto it = outlets_.find(field);
    return it == outlets_.end() ? nullptr : &it->second;
}

const LayoutBindingTable& LayoutOwner::bindings() const {
    // Serves owners that do not override bindings(): no operation is found, and outlets are only
    // recorded.
    static const LayoutBindingTable empty;
    return empty;
}

bool LayoutOwner::callOperation(std::string_view name, engine::Node* sender, int controlEvent) {
    const auto* op = bindings().findOperation(name);
    if (!op) return false;
    (*op)(*this, sender, controlEvent);
    return true;
}

engine::Node* LayoutOwner::outletNode(std::string_view field) const {
    auto it = outletNodes_.find(field);
    return it == outletNodes_.end() ? nullptr : it->second.get();
}

void LayoutOwner::setOutlet(const std::string& field, engine::Node* node) {
    if (const auto* outlet = bindings().findOutlet(field)) {
        // A refused node throws before the record below changes. Null is refused for a listed
        // field, but recorded for an unlisted one.
        if (!outlet->set(*this, node)) {
            throw LayoutBindError("outlet '" + field + "' is a " + (node ? node->getTypeName() : "null") +
                                  " node, which the field's type does not accept");
        }
    }
    outletNodes_.insert_or_assign(field, engine::RefPtr<engine::Node>(node));
}
