#pragma once
// Pictures of the running scene through the software renderer, for the
// headless harness and tests. Images are decoded only here, when drawn.

#include <memory>
#include <string>

#include "engine/renderer.h"

namespace engine {

// Draws the running scene (black when there is none) into a fresh software
// target of the given size; null when no target can be made.
std::unique_ptr<Renderer> renderRunningScene(int widthPx = static_cast<int>(kDesignWidth),
                                             int heightPx = static_cast<int>(kDesignHeight));

// Writes the running scene as a PNG; false (logged) on failure.
bool saveScreenshot(const std::string& path, int widthPx = static_cast<int>(kDesignWidth),
                    int heightPx = static_cast<int>(kDesignHeight));

}  // namespace engine
