/*
 * Builds a stage button from two sprite frames and a number, and keeps a bitmap label in step with
 * the button's title. create() sets the number as the Normal title, and onRefreshed() copies the
 * current state's title into the label.
 */
#include "screens/MapStageButton.h"

#include "frame/UI.h"

namespace {
constexpr const char* kNumberFont = "Fruit_shu_Font";
constexpr float kNumberScale = 0.4f;
const engine::Vec2 kTitleAnchor{0.5f, 1.11f};
}  // namespace

engine::RefPtr<MapStageButton> MapStageButton::create(const std::string& normalFrame, const std::string& disabledFrame,
                                                     const std::string& number) {
    engine::RefPtr<MapStageButton> b(new MapStageButton());
    engine::SpriteFrame* normal = UI::getUISpriteFrame(normalFrame);
    b->setBackgroundSpriteFrameForState(normal, engine::ControlState::Normal);
    b->setBackgroundSpriteFrameForState(UI::getUISpriteFrame(disabledFrame), engine::ControlState::Disabled);
    // The button takes the size of the normal frame; without that frame it keeps the size it had.
    if (normal) b->setPreferredSize(normal->getOriginalSize());
    b->setTitleAnchorPoint(kTitleAnchor);
    b->number_ = engine::BitmapLabel::create("", kNumberFont);
    b->number_->setScale(kNumberScale);
    b->number_->setAnchorPoint(kTitleAnchor);
    b->addChild(b->number_.get(), 2);
    b->setTitleForState(number, engine::ControlState::Normal);
    return b;
}

const std::string& MapStageButton::shownNumber() const { return number_->getString(); }

void MapStageButton::onRefreshed() {
    // The system-font title only carries the text; the bitmap label shows it.
    if (getTitleLabel()) getTitleLabel()->setVisible(false);
    // number_ is still null while create() sets the backgrounds, so a refresh that early has to
    // stop here.
    if (!number_) return;
    number_->setString(getTitleForState(getState()));
    const engine::Size size = getContentSize();
    // On a button 100 high the label's anchor lands at y 111.
    number_->setPosition(kTitleAnchor.x * size.width, kTitleAnchor.y * size.height);
}
