#pragma once
// The first layout of a kind on screen, in the order the scene tree meets
// them, dialogs included; none when no such layout stands.

#include <memory>

#include "frame/ScreenProbe.h"

template <class T>
std::shared_ptr<T> onScreen() {
    for (const auto& l : ScreenProbe::layoutLayers())
        if (auto t = std::dynamic_pointer_cast<T>(l)) return t;
    return nullptr;
}
