/*
 * Builds a screen's node tree from its layout and ties the lifetime of the controlling object to
 * that tree. createLayer runs the hooks around loading, then attaches a listener that forwards
 * enter and exit notifications and owns a link back to the object. That link also feeds a lookup
 * from node to object and clears the object's raw pointers when the node goes. Touch shields and
 * control priorities work on the finished layer, so they come after loading.
 */
#include "frame/LayoutLayer.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "engine/control.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "frame/Console.h"
#include "frame/LayoutLoader.h"

// Lives inside the layer's lifecycle listener. While the layer is in use it
// keeps the object alive; clean-up lets go of it (the object holds the
// layout's animation manager, which holds the layer: without this the two
// would keep each other forever), and entering again takes it back while
// the object still lives. `layer` turns null when the layer goes.
namespace {
// Owns neither side: the key is just an address and the value is weak. LayerLink adds and erases
// entries, so an address reused by a later node cannot find an old owner.
std::unordered_map<const engine::Node*, std::weak_ptr<LayoutLayer>>& ownersByLayer() {
    static std::unordered_map<const engine::Node*, std::weak_ptr<LayoutLayer>> owners;
    return owners;
}

// Holds an object in the release pool, so it outlives the dispatch that removed its layer.
struct OwnerKeep : engine::Ref {
    explicit OwnerKeep(std::shared_ptr<LayoutLayer> o) : owner(std::move(o)) {}
    std::shared_ptr<LayoutLayer> owner;
};
}  // namespace

struct LayoutLayer::LayerLink {
    LayerLink(const std::shared_ptr<LayoutLayer>& o, engine::Node* n) : strong(o), weak(o), node(n) {
        ownersByLayer()[n] = o;
    }
    LayerLink(const LayerLink&) = delete;
    LayerLink& operator=(const LayerLink&) = delete;
    ~LayerLink() {
        ownersByLayer().erase(node);
        // The lock fails when the object itself is being destroyed, for instance while it releases
        // a held layer, so its fields are left alone. The comparison protects a newer layer if
        // createLayer has run again since.
        if (auto owner = weak.lock(); owner && owner->layer == node) {
            owner->layer = nullptr;
            owner->touchLayer = nullptr;
        }
    }
    std::shared_ptr<LayoutLayer> strong;
    std::weak_ptr<LayoutLayer> weak;
    engine::Node* node;
};

LayoutLayer::~LayoutLayer() = default;

engine::RefPtr<engine::Node> LayoutLayer::createLayer() {
    // Empty for an object not held by a shared_ptr, and also inside its constructor; the throw
    // then comes before any hook has run.
    std::shared_ptr<LayoutLayer> self = weak_from_this().lock();
    if (!self) throw std::logic_error("LayoutLayer '" + layoutName + "' must be made with LayoutLayer::create");

    initVarsPre();
    preloadResources();
    initBeforeCreateLayer();
    engine::LayoutReader reader;
    engine::RefPtr<engine::Node> root = loadLayout(layoutName, &reader, this);
    // A raw pointer, kept valid during the hooks by `root`; afterwards the caller must keep the
    // returned reference or add it to a parent. It is set before initUI so that hook can already
    // call registTouch.
    layer = root.get();
    touchLayer = nullptr;
    initUI();
    initAfterCreateLayer();

    // Copies of the lambda share this one link, so there is a single strong reference to let go
    // of, and the destructor runs once, with the last copy.
    auto link = std::make_shared<LayerLink>(self, root.get());
    root->addLifecycleListener([link](engine::NodeEvent e) {
        if (e == engine::NodeEvent::Enter && !link->strong) link->strong = link->weak.lock();
        // Keeps the object alive through the hook, even if the hook drops its other holders. Null
        // means the node has outlived its object.
        std::shared_ptr<LayoutLayer> owner = link->weak.lock();
        if (!owner) return;
        if (e == engine::NodeEvent::Enter) {
            owner->onPreEnter();
        } else {
            owner->onPreExit();
            // Let go only once the dispatch has returned: the handler that
            // removed the layer (its own, or one clearing mainLayer) may be
            // running on this object.
            if (e == engine::NodeEvent::Cleanup && link->strong)
                (new OwnerKeep(std::move(link->strong)))->autorelease();
        }
    });
    return root;
}

void LayoutLayer::holdLayer() { heldLayer_ = layer; }

void LayoutLayer::removeOwnLayer() {
    if (layer) layer->removeFromParent(true);
}

std::shared_ptr<LayoutLayer> LayoutLayer::ownerOf(const engine::Node* layer) {
    auto it = ownersByLayer().find(layer);
    return it == ownersByLayer().end() ? nullptr : it->second.lock();
}

std::string LayoutLayer::className() const {
    std::string name = typeid(*this).name();
#if defined(__GNUG__)
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free. If demangling fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
    if (status == 0 && plain) name = plain.get();
#endif
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    // Covers names that carry a keyword but no namespace; otherwise the step above has already cut
    // it off.
    for (std::string_view prefix : {"class ", "struct "})
        if (name.starts_with(prefix)) name.erase(0, prefix.size());
    return name;
}

void LayoutLayer::registTouch(int priority) {
    if (!layer) throw std::logic_error("registTouch before createLayer on '" + layoutName + "'");
    engine::RefPtr<engine::Layer> shield = engine::Layer::create();
    shield->setContentSize(layer->getContentSize());
    layer->addChild(shield.get());
    touchLayer = shield.get();

    engine::TouchCallbacks callbacks;
    // The handlers capture a bare `this`, so each tests the token before using it. An expired
    // token makes onBegan return false, leaving the touch unclaimed.
    auto alive = lifeToken();
    callbacks.onBegan = [this, alive](const engine::Touch& t) {
        return !alive.expired() && onTouchBegan(t.location.x, t.location.y);
    };
    callbacks.onMoved = [this, alive](const engine::Touch& t) {
        if (!alive.expired()) onTouchMoved(t.location.x, t.location.y);
    };
    callbacks.onEnded = [this, alive](const engine::Touch& t) {
        if (!alive.expired()) onTouchEnded(t.location.x, t.location.y);
    };
    // Cancelling runs onTouchEnded as well, so a subclass can reset its drag state in one place.
    callbacks.onCancelled = callbacks.onEnded;
    engine::Director::getInstance().getTouchDispatcher().addHandler(shield.get(), priority, true, std::move(callbacks));
}

bool LayoutLayer::onTouchBegan(float, float) { return true; }
void LayoutLayer::onTouchMoved(float, float) {}
void LayoutLayer::onTouchEnded(float, float) {}

bool LayoutLayer::isTouchingInNode(const engine::Node* node, float x, float y) const {
    // The comparison is made in the node's own space, with its origin at 0, 0. Edges count as
    // inside: for a 100 x 50 node, 100, 50 is a hit and 100.1, 50 is not. The node must not be
    // null.
    engine::Vec2 p = node->convertToNodeSpace({x, y});
    const engine::Size& size = node->getContentSize();
    char line[160];
    std::snprintf(line, sizeof line, "isTouchingInNode size %.1f x %.1f, point %.1f, %.1f", size.width, size.height,
                  p.x, p.y);
    GF_consoleLine(line);
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

void LayoutLayer::raiseControl(engine::Node* node, int priority) {
    // Null and nodes that are not controls are skipped, which lets raiseOutletsNamed pass on
    // whatever outlet matches.
    if (auto* control = dynamic_cast<engine::Control*>(node)) control->setTouchPriority(priority);
}

void LayoutLayer::raiseOutletsNamed(std::string_view part, int priority) {
    for (const auto& [field, node] : outletNodes()) {
        // Matches anywhere in the field name, not just at its start; an empty `part` matches every
        // outlet.
        if (field.find(part) != std::string::npos) raiseControl(node.get(), priority);
    }
}
