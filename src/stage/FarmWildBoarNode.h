#pragma once
// The boss stage's wild boar: idle poses as its health falls, a hit
// timeline per pose that returns to the pose it was given.

#include <optional>
#include <string>

#include "engine/sprite.h"
#include "frame/LayoutLayer.h"

class FarmWildBoarNode : public LayoutLayer {
public:
    FarmWildBoarNode() : LayoutLayer("boss") {}
    const LayoutBindingTable& bindings() const override;
    void PlayWildBoarAnim(const std::string& name, std::optional<std::string> status = std::nullopt);
    void hitcallback();

    engine::RefPtr<engine::Sprite> node_boss;
    engine::RefPtr<engine::Node> ly_boss;
    std::optional<std::string> currentStatus;
};
