/*
 * Draws the running scene off screen into a new software renderer over opaque black, and can write
 * that same picture to a PNG file.
 */
#include "engine/screenshot.h"

#include "engine/director.h"

namespace engine {

std::unique_ptr<Renderer> renderRunningScene(int widthPx, int heightPx) {
    auto r = Renderer::createSoftware(widthPx, heightPx);
    if (!r) return nullptr;
    r->clear({0, 0, 0, 255});
    Director::getInstance().drawScene(*r);
    return r;
}

bool saveScreenshot(const std::string& path, int widthPx, int heightPx) {
    auto r = renderRunningScene(widthPx, heightPx);
    return r && r->savePng(path);
}

}  // namespace engine
