#pragma once
// A push button: a nine-slice background and a title per control state,
// sized to its preferred size. It claims touches that begin inside it
// (and inside the viewport of any scroll view holding it), swallows them,
// and reports the control events; a disabled or hidden button takes none.

#include <map>
#include <string>

#include "engine/control.h"
#include "engine/label.h"
#include "engine/scale9_sprite.h"

namespace engine {

enum class ControlState { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };

class ControlButton : public Control {
public:
    static RefPtr<ControlButton> create();
    static RefPtr<ControlButton> create(const std::string& title, const std::string& fontName, float fontSize);
    static RefPtr<ControlButton> create(Label* title, Scale9Sprite* background);
    const char* getTypeName() const override { return "ControlButton"; }
    ~ControlButton() override;

    // A state without its own title, colour or background uses the normal one.
    void setTitleForState(const std::string& title, ControlState state);
    const std::string& getTitleForState(ControlState state) const;
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state);
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    void setTitleFontSize(float size);
    Label* getTitleLabel() const { return title_.get(); }

    // Zero means: fit the background and the title.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferred_; }
    // The title's anchor point, placed at the same share of the button's size.
    void setTitleAnchorPoint(const Vec2& anchor);
    const Vec2& getTitleAnchorPoint() const { return titleAnchor_; }
    void setLabelAnchorPoint(const Vec2& anchor) { setTitleAnchorPoint(anchor); }

    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void setTouchPriority(int priority) override;
    ControlState getState() const;
    // Whether a world point lies on the button (and is not clipped away).
    bool hitTest(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;

protected:
    ControlButton();
    // After every change of state, title or background: a subclass that
    // draws part of the button itself follows here.
    virtual void onRefreshed() {}

private:
    void registerTouch();
    void refresh();
    Label* ensureTitle();

    RefPtr<Label> title_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color3B> titleColors_;
    std::map<ControlState, RefPtr<Scale9Sprite>> backgrounds_;
    Scale9Sprite* shownBackground_ = nullptr;
    Size preferred_;
    Vec2 titleAnchor_{0.5f, 0.5f};
    int touchHandle_ = 0;
    bool inside_ = false, tracking_ = false;
};

}  // namespace engine
