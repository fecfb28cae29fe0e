/*
 * Prepares an affine copy so that its rows can be worked out one by one. The planning step turns
 * away empty or degenerate input, bounds the rows, and inverts the map into texel coordinates
 * linear in the pixel. The private constructor then derives what stays fixed for the copy, and the
 * const row methods read it in any order.
 */
#include "engine/soft_raster_rows.h"

namespace engine::detail {

// The 1e-3 keeps the last pixel centre below the exclusive end: at width 1 a row runs from 0.5 to
// 0.501, not from 0.5 to 0.5, which counts as empty. A coefficient near zero gets inverse 0, which
// tells Narrowing to accept or reject the row whole.
AffineRows::AffineRows(const PixelRect& box, int targetWidth, int y0, int y1, TexelRange us, TexelRange vs, double ua,
                       double uc, double u0, double va, double vc, double v0, const Rect& src)
    : x0_(box.x0), x1_(box.x1), y0_(y0), y1_(y1), us_(us), vs_(vs), rowEnd_(targetWidth - 0.5 + 1e-3), ua_(ua),
      uc_(uc), u0_(u0), va_(va), vc_(vc), v0_(v0), du_(toFixed(ua)), dv_(toFixed(va)),
      acrossU_(ua, std::abs(ua) < 1e-12 ? 0 : 1 / ua, src.getMinX(), src.getMaxX()),
      acrossV_(va, std::abs(va) < 1e-12 ? 0 : 1 / va, src.getMinY(), src.getMaxY()),
      uLow_(double(std::int64_t{us.first} * 65536)), uHigh_(double((std::int64_t{us.last} + 1) * 65536)),
      vLow_(double(std::int64_t{vs.first} * 65536)), vHigh_(double((std::int64_t{vs.last} + 1) * 65536)),
      exactSteps_(std::abs(du_) < (std::int64_t{1} << 28) && std::abs(dv_) < (std::int64_t{1} << 28) &&
                  box.x1 < (1 << 20)) {}

std::optional<AffineRows> AffineRows::plan(const PixelTarget& target, const PixelRect& clip,
                                           const PremultipliedImage& image, const Rect& src, const Rect& dst,
                                           const AffineTransform& m) {
    if (image.pixels.empty() || src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 ||
        dst.size.height <= 0 || !finite(m))
        return std::nullopt;
    // Thinner than a millionth of a pixel: no pixel centre can fall inside.
    if (std::abs(double(m.a) * m.d - double(m.b) * m.c) < 1e-12) return std::nullopt;
    const PixelRect box = intersect(clip, {0, 0, target.width, target.height});
    float minY = 0, maxY = 0;
    {
        const Vec2 corners[4] = {m.apply(dst.origin), m.apply({dst.getMaxX(), dst.getMinY()}),
                                 m.apply({dst.getMaxX(), dst.getMaxY()}), m.apply({dst.getMinX(), dst.getMaxY()})};
        minY = maxY = corners[0].y;
        for (const Vec2& c : corners) {
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
    }
    if (!std::isfinite(minY) || !std::isfinite(maxY)) return std::nullopt;
    const int y0 = static_cast<int>(std::max<double>(box.y0, std::floor(minY)));
    // Loose on purpose: corners from 2.3 to 5.6 give rows 2 to 6, and row 6, centred at 6.5, comes
    // out empty later.
    const int y1 = static_cast<int>(std::min<double>(box.y1, std::ceil(maxY) + 1));
    if (box.x0 >= box.x1 || y0 >= y1) return std::nullopt;
    const TexelRange us = texelRange(src.getMinX(), src.getMaxX(), image.width);
    const TexelRange vs = texelRange(src.getMinY(), src.getMaxY(), image.height);
    // A source part beyond the image ends here: x 10 to 12 in a width of 8 gives first 10, last 7.
    if (us.first > us.last || vs.first > vs.last) return std::nullopt;

    const AffineTransform inv = m.inverted();
    if (!finite(inv)) return std::nullopt;
    const double tpx = double(src.size.width) / dst.size.width, tpy = double(src.size.height) / dst.size.height;
    const double ua = inv.a * tpx, uc = inv.c * tpx, u0 = src.getMinX() + (double(inv.tx) - dst.getMinX()) * tpx;
    // Negated because local y points up and texel rows run down: the top edge of dst takes the
    // first source row.
    const double va = -inv.b * tpy, vc = -inv.d * tpy, v0 = src.getMinY() + (dst.getMaxY() - double(inv.ty)) * tpy;
    return AffineRows(box, target.width, y0, y1, us, vs, ua, uc, u0, va, vc, v0, src);
}

}  // namespace engine::detail
