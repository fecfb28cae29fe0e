/*
 * Draws a source rectangle through an affine map by walking target pixels, not source texels, so
 * an enlarged or rotated picture has no holes. Each row's pixel centres go back through the
 * inverse map into local space, and from there to a texel. narrow() cuts the row to the span
 * inside the local rectangle, and fixed-point steps then walk that span. Both surfaces stay locked
 * from before their pixel pointers are read until the end, so a return added in between would have
 * to unlock them.
 */
#include "engine/affine_blit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::detail {
namespace {

// The range of t where lo <= coef * t + k < hi, intersected into [from, to).
void narrow(float coef, float k, float lo, float hi, float& from, float& to) {
    // A near-zero coefficient means the value hardly moves along the row, so k alone decides for
    // the whole row and the division is avoided.
    if (std::abs(coef) < 1e-9f) {
        if (k < lo || k >= hi) to = from;  // empty
        return;
    }
    float a = (lo - k) / coef, b = (hi - k) / coef;
    // A negative coefficient turns the bounds round: coef -2, k 10 and the range 0..4 give 5 and
    // 3, swapped to 3..5.
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

// Rounds to the nearest value and keeps 255 neutral: 255 with x gives x, and 128 with 128 gives
// 16511 / 255 = 64.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; }

}  // namespace

void affineBlit(SDL_Surface* target, const SDL_Rect& clip, SDL_Surface* source, const Rect& srcRect,
                const Rect& dstLocal, const AffineTransform& m, Color4B color, bool additive) {
    if (!target || !source || srcRect.size.width <= 0 || srcRect.size.height <= 0) return;
    const AffineTransform inv = m.inverted();
    if (m.a * m.d - m.b * m.c == 0) return;
    // Pixel bounds of the quad, inside the clip and the target.
    const Vec2 corners[4] = {m.apply(dstLocal.origin), m.apply({dstLocal.getMaxX(), dstLocal.getMinY()}),
                             m.apply({dstLocal.getMaxX(), dstLocal.getMaxY()}),
                             m.apply({dstLocal.getMinX(), dstLocal.getMaxY()})};
    float minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const int x0 = std::max(0, clip.x), x1 = std::min(target->w, clip.x + clip.w);
    const int y0 = std::max({0, clip.y, static_cast<int>(std::floor(minY))});
    // y1 is exclusive. A row in these bounds that still misses the quad ends up with an empty span
    // and is skipped.
    const int y1 = std::min({target->h, clip.y + clip.h, static_cast<int>(std::ceil(maxY)) + 1});
    if (x0 >= x1 || y0 >= y1) return;

    const float texPerLocalX = srcRect.size.width / dstLocal.size.width;
    const float texPerLocalY = srcRect.size.height / dstLocal.size.height;
    const int sx0 = static_cast<int>(srcRect.getMinX()), sy0 = static_cast<int>(srcRect.getMinY());
    // The last texel column, inclusive; ceil keeps a partly covered one. A part from 10 to 30.5
    // gives 31 - 1 = 30.
    const int sx1 = std::min(source->w, static_cast<int>(std::ceil(srcRect.getMaxX()))) - 1;
    const int sy1 = std::min(source->h, static_cast<int>(std::ceil(srcRect.getMaxY()))) - 1;
    const std::uint32_t cr = color.r, cg = color.g, cb = color.b, ca = color.a;
    const bool plain = cr == 255 && cg == 255 && cb == 255 && ca == 255;

    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
    // Locals, so the pixel stores cannot make the compiler reload them.
    const auto* srcPixels = static_cast<const std::uint8_t*>(source->pixels);
    const int srcPitch = source->pitch;
    auto* dstPixels = static_cast<std::uint8_t*>(target->pixels);
    const int dstPitch = target->pitch;
    const float minX = dstLocal.getMinX(), topY = dstLocal.getMaxY();
    // Texel steps per target pixel along a row.
    const std::int64_t stepU = std::llround(inv.a * texPerLocalX * 65536.0);
    // Negative because texture rows run down while local y runs up.
    const std::int64_t stepV = std::llround(-inv.b * texPerLocalY * 65536.0);
    for (int py = y0; py < y1; ++py) {
        const float cy = py + 0.5f;
        // Along the row, local x and y are linear in the pixel centre's x.
        const float kx = inv.c * cy + inv.tx, ky = inv.d * cy + inv.ty;
        // These limits are pixel centres. The small addition keeps a clip one column wide from
        // looking empty: column 5 gives 5.5 to 5.501.
        float from = x0 + 0.5f, to = x1 - 0.5f + 1e-3f;
        narrow(inv.a, kx, dstLocal.getMinX(), dstLocal.getMaxX(), from, to);
        narrow(inv.b, ky, dstLocal.getMinY(), dstLocal.getMaxY(), from, to);
        if (from >= to) continue;
        // Back from centres to pixel indices: from 3.2 gives pixel 3 (centre 3.5), and to 7.4
        // gives pixel 6 (centre 6.5).
        const int xs = std::max(x0, static_cast<int>(std::ceil(from - 0.5f)));
        const int xe = std::min(x1 - 1, static_cast<int>(std::floor(to - 0.5f)));
        auto* row = reinterpret_cast<std::uint32_t*>(dstPixels + py * dstPitch);
        const float cx0 = xs + 0.5f;
        // Texel coordinates in 16.16 fixed point.
        std::int64_t fu = std::llround((sx0 + (inv.a * cx0 + kx - minX) * texPerLocalX) * 65536.0);
        std::int64_t fv = std::llround((sy0 + (topY - (inv.b * cx0 + ky)) * texPerLocalY) * 65536.0);
        // Texels are linear along the span: once both ends lie inside the
        // source part, every texel between does, and the loop needs no clamp.
        auto inside = [&](std::int64_t u, std::int64_t v) {
            // The shift rounds down, so a coordinate of -0.25 becomes texel -1 and counts as
            // outside column 0; a truncating division would let it in.
            return (u >> 16) >= sx0 && (u >> 16) <= sx1 && (v >> 16) >= sy0 && (v >> 16) <= sy1;
        };
        int first = xs, last = xe;
        // Rounding can put an end of the span just past the source part, so both ends are trimmed.
        // If no texel is inside, first passes last and nothing is drawn.
        while (first <= last && !inside(fu, fv)) {
            ++first;
            fu += stepU;
            fv += stepV;
        }
        while (last >= first && !inside(fu + (last - first) * stepU, fv + (last - first) * stepV)) --last;
        for (int px = first; px <= last; ++px, fu += stepU, fv += stepV) {
            const int u = static_cast<int>(fu >> 16);
            const int v = static_cast<int>(fv >> 16);
            // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
            const std::uint32_t s = reinterpret_cast<const std::uint32_t*>(srcPixels + v * srcPitch)[u];
            if (plain && !additive && (s >> 24) == 0xFF) {
                row[px] = s;  // most texels: opaque and untinted
                continue;
            }
            const std::uint32_t sa = plain ? s >> 24 : mul255(s >> 24, ca);
            if (sa == 0) continue;
            const std::uint32_t r = mul255((s >> 16) & 0xFF, cr), g = mul255((s >> 8) & 0xFF, cg),
                                b = mul255(s & 0xFF, cb);
            const std::uint32_t d = row[px];
            const std::uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
            std::uint32_t orr, og, ob;
            if (additive) {
                // Light is added and capped, so 200 + 100 stays at 255 instead of spilling into
                // the next channel.
                orr = std::min(255u, dr + mul255(r, sa));
                og = std::min(255u, dg + mul255(g, sa));
                ob = std::min(255u, db + mul255(b, sa));
            } else {
                // The two weights add up to 255, so the result needs no cap: 255 over 0 at alpha
                // 128 gives 32767 / 255 = 128.
                orr = (r * sa + dr * (255 - sa) + 127) / 255;
                og = (g * sa + dg * (255 - sa) + 127) / 255;
                ob = (b * sa + db * (255 - sa) + 127) / 255;
            }
            row[px] = 0xFF000000u | (orr << 16) | (og << 8) | ob;
        }
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

}  // namespace engine::detail
