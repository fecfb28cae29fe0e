/*
 * Inverts affine maps and finds the bounds of mapped rectangles.
 */
#include "engine/geometry.h"

#include <algorithm>

namespace engine {

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A zero determinant means the map flattens the plane, so nothing can undo it.
    if (det == 0) return identity();
    float inv = 1 / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                             apply({r.getMaxX(), r.getMaxY()}), apply({r.getMinX(), r.getMaxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    // A rotation or mirroring can make any corner the extreme one, so all four are compared.
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
