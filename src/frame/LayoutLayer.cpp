#include "frame/LayoutLayer.h"

#include <cstdio>
#include <stdexcept>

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
struct LayoutLayer::LayerLink {
    LayerLink(const std::shared_ptr<LayoutLayer>& o, engine::Node* n) : strong(o), weak(o), node(n) {}
    LayerLink(const LayerLink&) = delete;
    LayerLink& operator=(const LayerLink&) = delete;
    ~LayerLink() {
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
    std::shared_ptr<LayoutLayer> self = weak_from_this().lock();
    if (!self) throw std::logic_error("LayoutLayer '" + layoutName + "' must be made with LayoutLayer::create");

    initVarsPre();
    preloadResources();
    initBeforeCreateLayer();
    engine::LayoutReader reader;
    engine::RefPtr<engine::Node> root = loadLayout(layoutName, &reader, this);
    layer = root.get();
    touchLayer = nullptr;
    initUI();
    initAfterCreateLayer();

    auto link = std::make_shared<LayerLink>(self, root.get());
    root->addLifecycleListener([link](engine::NodeEvent e) {
        if (e == engine::NodeEvent::Enter && !link->strong) link->strong = link->weak.lock();
        std::shared_ptr<LayoutLayer> owner = link->weak.lock();
        if (!owner) return;
        if (e == engine::NodeEvent::Enter) {
            owner->onPreEnter();
        } else {
            owner->onPreExit();
            if (e == engine::NodeEvent::Cleanup) link->strong.reset();
        }
    });
    return root;
}

void LayoutLayer::holdLayer() { heldLayer_ = layer; }

void LayoutLayer::registTouch(int priority) {
    if (!layer) throw std::logic_error("registTouch before createLayer on '" + layoutName + "'");
    engine::RefPtr<engine::Layer> shield = engine::Layer::create();
    shield->setContentSize(layer->getContentSize());
    layer->addChild(shield.get());
    touchLayer = shield.get();

    engine::TouchCallbacks callbacks;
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
    callbacks.onCancelled = callbacks.onEnded;
    engine::Director::getInstance().getTouchDispatcher().addHandler(shield.get(), priority, true, std::move(callbacks));
}

bool LayoutLayer::onTouchBegan(float, float) { return true; }
void LayoutLayer::onTouchMoved(float, float) {}
void LayoutLayer::onTouchEnded(float, float) {}

bool LayoutLayer::isTouchingInNode(const engine::Node* node, float x, float y) const {
    engine::Vec2 p = node->convertToNodeSpace({x, y});
    const engine::Size& size = node->getContentSize();
    char line[160];
    std::snprintf(line, sizeof line, "isTouchingInNode size %.1f x %.1f, point %.1f, %.1f", size.width, size.height,
                  p.x, p.y);
    GF_consoleLine(line);
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

void LayoutLayer::raiseControl(engine::Node* node, int priority) {
    if (auto* control = dynamic_cast<engine::Control*>(node)) control->setTouchPriority(priority);
}

void LayoutLayer::raiseOutletsNamed(std::string_view part, int priority) {
    for (const auto& [field, node] : outletNodes()) {
        if (field.find(part) != std::string::npos) raiseControl(node.get(), priority);
    }
}
