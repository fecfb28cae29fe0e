/*
 * Turns touches into control events and keeps the button's look in step with its state. The
 * setters that alter the look store their value and end in refresh(), which picks title, colour
 * and background for the current state, works out the size and places the parts. Touch callbacks
 * are registered on entering the scene and dropped on leaving; between a claimed touch and its
 * end, tracking_ marks the touch as ours and inside_ remembers where the finger last was.
 * Highlighting goes through setHighlighted(), so a touch redraws the button by the same path.
 */
#include "engine/control_button.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/scroll_view.h"

namespace engine {
namespace {

constexpr float kMarginX = 12, kMarginY = 2;
// getTitleForState() returns a reference, so the empty title has to outlive the call.
const std::string kNoTitle;

// The scroll view holding `node` that turned the current touch into a drag.
bool heldByDraggedScrollView(const Node& node) {
    // Climbs all the way to the root, so with nested scroll views a drag of an outer one counts
    // too.
    for (const Node* n = node.getParent(); n; n = n->getParent())
        if (auto* sv = dynamic_cast<const ScrollView*>(n); sv && sv->isDragging()) return true;
    return false;
}

}  // namespace

ControlButton::ControlButton() { setAnchorPoint({0.5f, 0.5f}); }

// The node's own destructor drops its touch handler (by node, which stays
// right even after the Director was replaced and handles were reused).
ControlButton::~ControlButton() = default;

RefPtr<ControlButton> ControlButton::create() {
    RefPtr<ControlButton> b(new ControlButton());
    b->refresh();
    return b;
}

RefPtr<ControlButton> ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    RefPtr<ControlButton> b(new ControlButton());
    b->ensureTitle()->setFontName(fontName);
    b->title_->setFontSize(fontSize);
    // The text goes into the map, not straight to the label, because refresh() overwrites the
    // label's string from there.
    b->titles_[ControlState::Normal] = title;
    b->refresh();
    return b;
}

RefPtr<ControlButton> ControlButton::create(Label* title, Scale9Sprite* background) {
    RefPtr<ControlButton> b(new ControlButton());
    if (title) {
        b->title_ = title;
        if (title->getParent()) title->removeFromParent(false);
        b->addChild(title, 1);
        // The label's own text and colour become the normal ones; without these entries refresh()
        // would blank the text and paint it white.
        b->titles_[ControlState::Normal] = title->getString();
        b->titleColors_[ControlState::Normal] = title->getColor();
    }
    if (background) b->setBackgroundSpriteForState(background, ControlState::Normal);
    b->refresh();
    return b;
}

void ControlButton::registerTouch() {
    TouchCallbacks cb;
    cb.onBegan = [this](const Touch& t) {
        if (!isEnabled() || !isRunning() || !hitTest(t.location)) return false;
        // A handler may remove the button from its parent, so this reference keeps it alive until
        // the callback is done. The other callbacks do the same.
        RefPtr<Node> keep(this);
        tracking_ = true;
        inside_ = true;
        setHighlighted(true);
        sendActionsForControlEvents(ControlEvent::TOUCH_DOWN);
        return true;
    };
    cb.onMoved = [this](const Touch& t) {
        if (!tracking_ || !isEnabled()) return;
        RefPtr<Node> keep(this);
        const bool inside = hitTest(t.location);
        const bool was = inside_;
        inside_ = inside;
        setHighlighted(inside);
        // Crossing the edge is reported before the position: a finger sliding out gives DRAG_EXIT
        // and then DRAG_OUTSIDE, and further moves outside give DRAG_OUTSIDE alone.
        if (inside && !was) sendActionsForControlEvents(ControlEvent::DRAG_ENTER);
        if (!inside && was) sendActionsForControlEvents(ControlEvent::DRAG_EXIT);
        sendActionsForControlEvents(inside ? ControlEvent::DRAG_INSIDE : ControlEvent::DRAG_OUTSIDE);
    };
    cb.onEnded = [this](const Touch& t) {
        if (!tracking_) return;
        RefPtr<Node> keep(this);
        // Tracking and highlight are cleared before any event goes out, so handlers already see
        // the button released.
        tracking_ = false;
        setHighlighted(false);
        if (!isEnabled()) return;
        // A drag of the scroll view around the button is a scroll, not a tap.
        if (heldByDraggedScrollView(*this)) {
            sendActionsForControlEvents(ControlEvent::TOUCH_CANCEL);
            return;
        }
        sendActionsForControlEvents(hitTest(t.location) ? ControlEvent::TOUCH_UP_INSIDE
                                                        : ControlEvent::TOUCH_UP_OUTSIDE);
    };
    cb.onCancelled = [this](const Touch&) {
        if (!tracking_) return;
        RefPtr<Node> keep(this);
        tracking_ = false;
        setHighlighted(false);
        sendActionsForControlEvents(ControlEvent::TOUCH_CANCEL);
    };
    touchHandle_ = Director::getInstance().getTouchDispatcher().addHandler(this, getTouchPriority(), true, std::move(cb));
    // A button disabled before it entered the scene must start with its handler switched off as
    // well.
    Director::getInstance().getTouchDispatcher().setEnabled(touchHandle_, isEnabled());
}

// The touch handler exists while the button is under the running scene: it
// is made on entering (so the one entered last is served first among equal
// priorities) and dropped on leaving, by node, so a handle never outlives
// the dispatcher that gave it.
void ControlButton::onEnter() {
    Control::onEnter();
    auto& d = Director::getInstance().getTouchDispatcher();
    d.removeHandlersForNode(this);
    registerTouch();
}

void ControlButton::onExit() {
    // Asks for the current dispatcher, which may be null, and not for Director::getInstance(),
    // which would build a new Director if none is left.
    if (auto* d = TouchDispatcher::current()) d->removeHandlersForNode(this);
    touchHandle_ = 0;
    tracking_ = false;
    Control::onExit();
}

bool ControlButton::hitTest(const Vec2& worldPoint) const {
    // The point is tested in the button's own space, so the box starts at 0,0 whatever the
    // position or anchor; isTouchableAt() then has its say with the world point.
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p) && isTouchableAt(*this, worldPoint);
}

void ControlButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // Ends the touch in progress silently: its later moves and its end are ignored, and no
    // TOUCH_CANCEL is sent.
    if (!enabled) tracking_ = false;
    if (touchHandle_) Director::getInstance().getTouchDispatcher().setEnabled(touchHandle_, enabled);
    refresh();
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    refresh();
}

void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
    refresh();
}

void ControlButton::setTouchPriority(int priority) {
    Control::setTouchPriority(priority);
    if (touchHandle_) Director::getInstance().getTouchDispatcher().setPriority(touchHandle_, priority);
}

ControlState ControlButton::getState() const {
    // The order sets the precedence: a button both selected and pressed shows as Highlighted, and
    // a disabled one as Disabled whatever the other flags say.
    if (!isEnabled()) return ControlState::Disabled;
    if (isHighlighted()) return ControlState::Highlighted;
    if (isSelected()) return ControlState::Selected;
    return ControlState::Normal;
}

Label* ControlButton::ensureTitle() {
    if (!title_) {
        title_ = Label::create("", "", 24);
        addChild(title_.get(), 1);
    }
    return title_.get();
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    titles_[state] = title;
    ensureTitle();
    refresh();
}

const std::string& ControlButton::getTitleForState(ControlState state) const {
    if (auto it = titles_.find(state); it != titles_.end()) return it->second;
    if (auto it = titles_.find(ControlState::Normal); it != titles_.end()) return it->second;
    return kNoTitle;
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    titleColors_[state] = color;
    refresh();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    if (auto it = titleColors_.find(state); it != titleColors_.end()) return it->second;
    if (auto it = titleColors_.find(ControlState::Normal); it != titleColors_.end()) return it->second;
    return Color3B::white();
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    if (auto it = backgrounds_.find(state); it != backgrounds_.end() && it->second && it->second != sprite) {
        // shownBackground_ is a plain pointer that owns nothing, so it is cleared before the old
        // sprite goes; otherwise refresh() would call into a sprite that may be destroyed.
        if (shownBackground_ == it->second.get()) shownBackground_ = nullptr;
        it->second->removeFromParent(true);
    }
    if (sprite) {
        if (sprite->getParent()) sprite->removeFromParent(false);
        // Backgrounds of all states are children at once and start hidden; refresh() shows the one
        // in use.
        sprite->setVisible(false);
        addChild(sprite, 0);
        backgrounds_[state] = sprite;
    } else {
        backgrounds_.erase(state);
    }
    refresh();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state) {
    // A null frame leaves the present background alone, while a null sprite passed to
    // setBackgroundSpriteForState() removes it.
    if (frame) setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrame(frame).get(), state);
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    if (auto it = backgrounds_.find(state); it != backgrounds_.end()) return it->second.get();
    if (auto it = backgrounds_.find(ControlState::Normal); it != backgrounds_.end()) return it->second.get();
    return nullptr;
}

void ControlButton::setTitleFontSize(float size) {
    ensureTitle()->setFontSize(size);
    refresh();
}

void ControlButton::setPreferredSize(const Size& size) {
    preferred_ = size;
    refresh();
}

void ControlButton::setTitleAnchorPoint(const Vec2& anchor) {
    titleAnchor_ = anchor;
    refresh();
}

void ControlButton::refresh() {
    const ControlState state = getState();
    if (title_) {
        title_->setString(getTitleForState(state));
        title_->setColor(getTitleColorForState(state));
    }
    Scale9Sprite* bg = getBackgroundSpriteForState(state);
    // When two states fall back to the same normal sprite nothing is hidden, as the pointer is
    // unchanged.
    if (shownBackground_ && shownBackground_ != bg) shownBackground_->setVisible(false);
    shownBackground_ = bg;
    Size size = preferred_;
    // One side of zero or less is enough to fit both, so a preferred size of 200 x 0 ignores the
    // 200. With a title of 100 x 30 and a background of 80 x 40 the button becomes 124 x 40: 100 +
    // 2 * 12 beats 80, and 40 beats 30 + 2 * 2. Without title text the background's size is taken
    // as it is, with no margins. This must follow the title update above, since the text for the
    // state decides the measured size.
    if (size.width <= 0 || size.height <= 0) {
        const Size t = title_ ? title_->getContentSize() : Size{};
        const Size b = bg ? bg->getOriginalSize() : Size{};
        size = {std::max(b.width, t.width + 2 * kMarginX), std::max(b.height, t.height + 2 * kMarginY)};
        if (!title_ || title_->getString().empty()) size = b;
    }
    setContentSize(size);
    if (bg) {
        bg->setVisible(true);
        bg->setAnchorPoint({0.5f, 0.5f});
        bg->setPosition(size.width / 2, size.height / 2);
        bg->setPreferredSize(size);
    }
    if (title_) {
        // Anchor and position use the same share, so 0.5 centres the title and 0 on x puts its
        // left edge on the button's left edge.
        title_->setAnchorPoint(titleAnchor_);
        title_->setPosition(size.width * titleAnchor_.x, size.height * titleAnchor_.y);
    }
    // Comes last so that a subclass finds the final size and parts in place.
    onRefreshed();
}

}  // namespace engine
