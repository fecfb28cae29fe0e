#pragma once
// A stage button of the level map: a push button whose title is drawn in
// the bitmap font instead of the system font. The titles per state stay
// the button's own (a locked button's disabled title is empty).

#include <string>

#include "engine/bitmap_label.h"
#include "engine/control_button.h"

class MapStageButton : public engine::ControlButton {
public:
    static engine::RefPtr<MapStageButton> create(const std::string& normalFrame, const std::string& disabledFrame,
                                                 const std::string& number);
    const char* getTypeName() const override { return "MapStageButton"; }

    // The number as drawn (empty on a locked button).
    const std::string& shownNumber() const;

private:
    MapStageButton() = default;
    void onRefreshed() override;
    engine::RefPtr<engine::BitmapLabel> number_;
};
