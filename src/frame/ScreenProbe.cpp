/*
 * Reads the live node tree to tell which LayoutLayers stand on it and where their nodes lie,
 * changing nothing. A depth-first walk gathers visible layers in drawing order, and the dialog
 * lookups search that list from its end. The list of screens does not use the walk: it looks at
 * direct children alone, hidden ones included.
 */
#include "frame/ScreenProbe.h"

#include "engine/director.h"
#include "engine/node.h"
#include "frame/Common.h"

namespace ScreenProbe {
namespace {

const engine::Node* rootOrScene(const engine::Node* root) {
    if (root) return root;
    if (engine::Node* scene = engine::Director::getInstance().getRunningScene()) return scene;
    return mainLayer;
}

// Children below z 0 are drawn before their parent, the rest after it.
void collect(const engine::Node* node, std::vector<std::shared_ptr<LayoutLayer>>& out) {
    // A hidden node ends the walk for its whole subtree, even where a child is itself marked
    // visible.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    auto it = children.begin();
    // Counts on children sorted by z: with -1, 0 and 2, the first goes before the node's own
    // layer, the others after it.
    for (; it != children.end() && (*it)->getLocalZOrder() < 0; ++it) collect(it->get(), out);
    if (auto owner = LayoutLayer::ownerOf(node)) out.push_back(std::move(owner));
    for (; it != children.end(); ++it) collect(it->get(), out);
}

}  // namespace

std::vector<std::string> screens(const engine::Node* parent) {
    if (!parent) parent = mainLayer;
    std::vector<std::string> names;
    if (!parent) return names;
    for (const auto& child : parent->getChildren())
        if (auto owner = LayoutLayer::ownerOf(child.get())) names.push_back(owner->className());
    return names;
}

std::vector<std::shared_ptr<LayoutLayer>> layoutLayers(const engine::Node* root) {
    std::vector<std::shared_ptr<LayoutLayer>> out;
    if (const engine::Node* start = rootOrScene(root)) collect(start, out);
    return out;
}

std::shared_ptr<LayoutLayer> topDialogLayer(const engine::Node* root) {
    auto all = layoutLayers(root);
    // Layers without a touch shield are passed over, even when drawn above the dialog.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->touchLayer) return *it;
    return nullptr;
}

std::string topDialog(const engine::Node* root) {
    auto top = topDialogLayer(root);
    return top ? top->className() : std::string();
}

engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

std::optional<engine::Vec2> outletCentre(const LayoutOwner& owner, std::string_view field) {
    const engine::Node* node = owner.outletNode(field);
    if (!node) return std::nullopt;
    return centreOf(*node);
}

}  // namespace ScreenProbe
