#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/picture_damage.h"
#include "engine/ref.h"
#include "engine/signed_copy.h"
#include "engine/soft_raster.h"
#include "engine/texture.h"
#include "engine/under_picture.h"

namespace engine {
namespace {

// Never destroyed: textures held by static caches die after every other
// static and still look here.
std::vector<Renderer*>& liveRenderers() {
    static auto* all = new std::vector<Renderer*>();
    return *all;
}

#ifdef NDEBUG
Renderer::KeptCopies keptUse = Renderer::KeptCopies::Taken;
#else
Renderer::KeptCopies keptUse = Renderer::KeptCopies::Checked;
#endif

// Each renderer's letterbox and target get a stamp no other has had: a kept
// copy is taken again only by the renderer and view it was worked out for.
std::uint64_t newViewStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

SDL_BlendMode toSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

// std::round, inline: every copy rounds four edges, twice a frame. Below
// 2^23 a float minus its truncation is exact; above, it is whole already.
float roundHalfAway(float v) {
    if (!(std::abs(v) < 8388608.f)) return v;
    const float whole = static_cast<float>(static_cast<int>(v)), rest = v - whole;
    return std::copysign(rest >= 0.5f ? whole + 1 : rest <= -0.5f ? whole - 1 : whole, v);
}

// An axis-aligned rectangle under `m` in pixels with its edges rounded, so
// pieces that share an edge (nine-slice parts, tiles) leave no gap between them.
SDL_FRect snapped(const AffineTransform& m, const Rect& r) {
    const Vec2 a = m.apply(r.origin), b = m.apply({r.getMaxX(), r.getMaxY()});
    const float x0 = roundHalfAway(std::min(a.x, b.x)), x1 = roundHalfAway(std::max(a.x, b.x));
    const float y0 = roundHalfAway(std::min(a.y, b.y)), y1 = roundHalfAway(std::max(a.y, b.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The same as whole pixels, where they fit an int (none beyond).
std::optional<detail::PixelRect> snappedPixels(const AffineTransform& m, const Rect& r) {
    const SDL_FRect out = snapped(m, r);
    if (!(std::abs(out.x) < 1e7f && std::abs(out.y) < 1e7f && out.w < 1e7f && out.h < 1e7f)) return std::nullopt;
    const int x = static_cast<int>(out.x), y = static_cast<int>(out.y);
    return detail::PixelRect{x, y, x + static_cast<int>(out.w), y + static_cast<int>(out.h)};
}

// floor and ceil of a finite value clamped to +-`far` (a whole number), as
// ints; inline, where the processor's baseline has no rounding instruction.
int floorWithin(float v, float far) {
    v = std::clamp(v, -far, far);
    const int t = static_cast<int>(v);
    return t - (v < static_cast<float>(t));
}
int ceilWithin(float v, float far) {
    v = std::clamp(v, -far, far);
    const int t = static_cast<int>(v);
    return t + (v > static_cast<float>(t));
}

// A cover is read from a texture's pixels only when taking them neither
// decodes nor waits; a kept cover holds only while this does.
bool pixelsAtHand(const Texture& texture) { return texture.isDecoded() && texture.aheadFinished(); }

}  // namespace

struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // what a software target draws into: `own`, or a surface lent to it
    SDL_Surface* own = nullptr;
    void* lentPixels = nullptr;     // the lent surface's pixels when it was lent
    std::unordered_map<std::uint64_t, SDL_Texture*> textures;
    std::vector<Rect> clips;  // design space
    AffineTransform view;     // design units -> target pixels
    int width = 0, height = 0;
    // Memory targets: texture copies go through our own rasteriser; SDL
    // draws only fills and triangles, and its queue is flushed before we
    // write pixels ourselves, so the drawing order holds.
    detail::PixelTarget pixels;
    detail::PixelRect clipPx;
    // Rotated copies sample a compact copy of their frame; dropped as a
    // whole when it grows too large (a changing part, e.g. of a bar).
    struct RegionKey {
        std::uint64_t texture;
        int x0, y0, x1, y1;
        bool operator==(const RegionKey&) const = default;
    };
    struct RegionHash {
        std::size_t operator()(const RegionKey& k) const {
            std::uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
            for (int v : {k.x0, k.y0, k.x1, k.y1}) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
            return static_cast<std::size_t>(h ^ (h >> 32));
        }
    };
    std::unordered_map<RegionKey, detail::PremultipliedImage, RegionHash> regions;
    std::size_t regionPixels = 0;
    // The region found last, and the frame it was found for: the particles
    // of a system share one frame.
    RegionKey lastRegionKey{};
    Rect lastRegionSrc;
    const detail::PremultipliedImage* lastRegion = nullptr;
    static constexpr std::size_t kMaxRegionPixels = 4u << 20;
    // The design screen's fill of the last clear, held back until something
    // shows through it: a frame that starts with an opaque picture over the
    // whole screen never needs it.
    bool clearPending = false;
    detail::PixelRect clearArea;
    std::uint32_t clearRgb = 0;
    std::unordered_map<RegionKey, detail::PixelRect, RegionHash> opaqueParts;  // an opaque rectangle of each
    bool sdlQueued = false;
    bool signing = false;
    std::uint64_t signature = 0;

    // Partial redraws. A signature pass records its draws; a picture drawn
    // right after it keeps them as what the target shows, and the next
    // picture redraws only where its draws differ. A window draws into
    // `retained` so its last picture outlives the present.
    std::vector<detail::DrawRecord> records, shownRecords;
    std::uint64_t outerSignature = 0;
    bool recordsFresh = false;  // records are of the latest pass, not yet drawn
    bool shownKnown = false;    // the target holds the picture of shownRecords
    bool inPicture = false;
    bool partial = false;
    detail::PixelRect damage;                 // the bounds of the parts
    std::vector<detail::PixelRect> parts;     // where a partial picture changes, none overlapping
    std::vector<Rect> partRects;              // the same, for callers
    // What a partial picture redraws: the parts, cut where a later opaque
    // draw hides what lies under it; each piece from its first draw that shows.
    std::vector<detail::PartFrom> pieces;
    bool byPieces = false;                    // draws are clipped to each live piece
    detail::PixelRect baseClipPx;             // the clip before a partial picture's parts
    std::vector<detail::PartFrom> clippedPieces;  // each piece within baseClipPx, while by pieces
    // The pieces that meet each band of target rows, one bit each (none
    // kept when there are more pieces than bits): a draw looks only at
    // those of its own rows.
    static constexpr int kBandShift = 5;
    std::vector<std::uint64_t> piecesInBand;
    void notePiecesInBands() {
        piecesInBand.clear();
        if (pieces.size() > 64) return;
        piecesInBand.assign(static_cast<std::size_t>(((height - 1) >> kBandShift) + 1), 0);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const detail::PixelRect& a = pieces[i].area;
            if (a.empty()) continue;
            const auto [first, last] = bandsOf(a);
            for (int band = first; band <= last; ++band) piecesInBand[band] |= std::uint64_t{1} << i;
        }
    }
    // The bands of the target's rows that `r` reaches (first > last: none).
    std::pair<int, int> bandsOf(const detail::PixelRect& r) const {
        const int y0 = std::max(r.y0, 0), y1 = std::min(r.y1, height);
        if (y0 >= y1 || r.x0 >= r.x1) return {1, 0};
        return {y0 >> kBandShift, (y1 - 1) >> kBandShift};
    }
    // The pieces that meet the bands `r` reaches, one bit each, while kept by bands.
    std::uint64_t piecesInBandsOf(const detail::PixelRect& r) const {
        const auto [first, last] = bandsOf(r);
        std::uint64_t mask = 0;
        for (int band = first; band <= last; ++band) mask |= piecesInBand[band];
        return mask;
    }
    // Calls `f` with each piece the draw counted last may show in and that `bounds` meets, in order.
    template <typename F>
    void forPiecesMeeting(const detail::PixelRect& bounds, F&& f) const {
        auto visit = [&](const detail::PartFrom& clip) {
            return live(clip, drawNumber) && detail::meet(clip.area, bounds) && f(clip.area);
        };
        if (piecesInBand.empty()) {
            for (const detail::PartFrom& clip : clippedPieces)
                if (visit(clip)) return;
            return;
        }
        for (std::uint64_t mask = piecesInBandsOf(bounds); mask; mask &= mask - 1)
            if (visit(clippedPieces[static_cast<std::size_t>(std::countr_zero(mask))])) return;
    }
    std::size_t clearDrawn = 0;               // drawNumber when the pending clear was made
    SDL_Texture* retained = nullptr;
    bool retainedFailed = false;
    // Memory targets: the picture of a frame's first draws while they stay the same.
    detail::UnderPicture under;
    std::size_t drawNumber = 0;  // draws so far in the picture being drawn
    std::size_t skipDraws = 0;   // first draws the under picture stands for in it
    std::size_t keepAt = 0;      // the draw before which the under picture is kept (0: none)

    // The calls of the latest signature pass as they were made, so that the
    // picture after it draws them again without a second walk of the scene.
    struct SignedCall {
        enum class Kind : std::uint8_t { Copy, Fill, Triangles, Clear, PushClip, PopClip };
        Kind kind = Kind::Copy;
        BlendMode blend = BlendMode::Alpha;
        Color4B color{};
        RefPtr<Texture> texture{};
        Rect src{}, dst{};            // a copy's; a fill's or a clip's rectangle in dst
        AffineTransform transform{};  // a copy's to target pixels; a fill's or triangles' as given
        detail::PixelRect reach{};    // a copy's pixels
        std::size_t firstVertex = 0, vertexCount = 0;
    };
    std::vector<SignedCall> signedCalls;
    std::vector<Vertex> signedVertices;
    // A flag for each draw of the latest pass that a later opaque draw paints
    // over whole: drawn again, it would change no pixel.
    std::vector<std::uint8_t> hiddenDraws;
    bool signedFresh = false;  // signedCalls are of the latest pass, whose picture is not yet ended
    void forgetSignedCalls() {
        signedCalls.clear();
        signedVertices.clear();
        signedFresh = false;
    }

    std::uint64_t viewStamp = newViewStamp();
    // Works out a copy's signing: its hash, pixels and cover.
    [[gnu::always_inline]] detail::CopyWork copyWork(Texture& texture, const detail::CopyInputs& in, BlendMode blend) {
        detail::CopyWork work;
        work.toPixels = view * in.transform;
        work.reach = quadBounds(work.toPixels, in.dst);
        beginDraw();
        signBytes(&in, sizeof(in));
        work.hash = drawHash();
        work.cover = opaqueCover(texture, in.src, work.toPixels, in.dst, work.reach, in.color, blend,
                                 work.coverFromPixels);
        return work;
    }

    // Records a signed copy and the call that makes it again.
    [[gnu::always_inline]] void recordCopy(Texture& texture, const detail::CopyInputs& in, BlendMode blend,
                                           const detail::CopyWork& work) {
        recordSigned(work.hash, work.reach, work.cover, in.clip);
        // Made in place: most of a frame's calls are copies.
        SignedCall& call = signedCalls.emplace_back();
        call.kind = SignedCall::Kind::Copy;
        call.blend = blend;
        call.color = in.color;
        call.texture = &texture;
        call.src = in.src;
        call.dst = in.dst;
        call.transform = work.toPixels;
        call.reach = work.reach;
    }

    // Each draw signs on its own; its hash then folds into the picture's.
    void beginDraw() {
        outerSignature = signature;
        signature = 0xCBF29CE484222325ull;
    }
    void endDraw(const detail::PixelRect& bounds, const detail::PixelRect& cover = {}) {
        sign(clipPx);
        recordDraw(bounds, cover);
    }
    // Ends a draw whose signing took in the clip already.
    void recordDraw(const detail::PixelRect& bounds, const detail::PixelRect& cover) {
        recordSigned(drawHash(), bounds, cover, clipPx);
    }
    // A draw's own hash, the picture's signature back as before the draw.
    std::uint64_t drawHash() {
        const std::uint64_t hash = signature;
        signature = outerSignature;
        return hash;
    }
    // Records a draw signed as `hash` under `clip` (the clip now) and folds
    // it into the picture's signature.
    void recordSigned(std::uint64_t hash, const detail::PixelRect& bounds, const detail::PixelRect& cover,
                      const detail::PixelRect& clip) {
        records.push_back({hash, detail::intersect(bounds, clip), detail::intersect(cover, clip), records.size()});
        sign(hash);
    }
    // The pixels a shape with these corners (in target pixels) may touch,
    // a pixel wider for edge rounding.
    static detail::PixelRect pixelBounds(std::span<const Vec2> points) {
        static constexpr float kFar = 1e7f;
        float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
        float spread = 0;  // not a number once any coordinate is infinite or not a number
        for (const Vec2& p : points) {
            spread += (p.x - p.x) + (p.y - p.y);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        if (spread != 0) return {-1 << 30, -1 << 30, 1 << 30, 1 << 30};
        return {floorWithin(x0, kFar) - 1, floorWithin(y0, kFar) - 1, ceilWithin(x1, kFar) + 1,
                ceilWithin(y1, kFar) + 1};
    }
    static detail::PixelRect quadBounds(const AffineTransform& m, const Rect& r) {
        const Vec2 corners[4] = {m.apply(r.origin), m.apply({r.getMaxX(), r.getMinY()}),
                                 m.apply({r.getMaxX(), r.getMaxY()}), m.apply({r.getMinX(), r.getMaxY()})};
        return pixelBounds(corners);
    }
    // A partial picture of more than one piece, or of one redrawn from a
    // later draw than the first: draws are clipped to each piece they show in.
    bool inSeveralParts() const { return byPieces; }
    // Whether the draw counted last (`drawn` = drawNumber then) shows in the piece.
    static bool live(const detail::PartFrom& piece, std::size_t drawn) { return drawn > piece.firstDraw; }
    // A draw outside the clip (in a partial redraw, outside every part being
    // redrawn, such as a piece between the sparkles of a border, or under the
    // opaque draw a piece starts from) changes no pixel and is not made at
    // all, before any of its set-up.
    bool culled(const detail::PixelRect& bounds) const {
        if (!inSeveralParts()) return !detail::meet(bounds, clipPx);
        bool any = false;
        forPiecesMeeting(bounds, [&](const detail::PixelRect&) { return any = true; });
        return !any;
    }
    // Makes a draw within each part of a partial picture that it touches,
    // clipped to that part (once, clipped to clipPx, otherwise). Each pixel
    // is drawn at most once: the parts do not overlap.
    template <typename Draw>
    void inEachPart(const detail::PixelRect& bounds, Draw&& draw) {
        if (!inSeveralParts()) {
            draw(clipPx);
            return;
        }
        forPiecesMeeting(bounds, [&](const detail::PixelRect& clip) {
            draw(clip);
            return false;
        });
    }
    // Where a draw with `bounds` shows, found once for its test and its copy:
    // while the pieces are kept by bands, the live ones it meets, one bit each
    // by their place among clippedPieces.
    struct Reached {
        bool any = false;
        std::uint64_t pieces = 0;
    };
    Reached reached(const detail::PixelRect& bounds) const {
        if (!inSeveralParts() || piecesInBand.empty()) return {!culled(bounds), 0};
        std::uint64_t met = 0;
        for (std::uint64_t mask = piecesInBandsOf(bounds); mask; mask &= mask - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(mask));
            if (live(clippedPieces[i], drawNumber) && detail::meet(clippedPieces[i].area, bounds))
                met |= std::uint64_t{1} << i;
        }
        return {met != 0, met};
    }
    // inEachPart for `within`, which lies inside the bounds `at` was found for.
    template <typename Draw>
    void inEachPart(const Reached& at, const detail::PixelRect& within, Draw&& draw) {
        if (!inSeveralParts() || piecesInBand.empty()) {
            inEachPart(within, draw);
            return;
        }
        for (std::uint64_t left = at.pieces; left; left &= left - 1) {
            const detail::PixelRect& area = clippedPieces[static_cast<std::size_t>(std::countr_zero(left))].area;
            if (detail::meet(area, within)) draw(area);
        }
    }
    // The same for what SDL draws: its clip follows each part, then comes back.
    template <typename Draw>
    void inEachPartOfSdl(const detail::PixelRect& bounds, Draw&& draw) {
        if (!inSeveralParts()) {
            draw();
            return;
        }
        inEachPart(bounds, [&](const detail::PixelRect& clip) {
            const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
            SDL_RenderSetClipRect(renderer, &r);
            draw();
        });
        const SDL_Rect back{clipPx.x0, clipPx.y0, clipPx.x1 - clipPx.x0, clipPx.y1 - clipPx.y0};
        SDL_RenderSetClipRect(renderer, &back);
    }
    // Drawing outside a picture leaves the target unknown.
    void touched() {
        if (!inPicture) shownKnown = false;
    }
    // Counts a draw of a picture; true when the under picture copied into
    // the parts already holds what it draws.
    bool drawnUnder() {
        if (!inPicture) return false;
        if (keepAt && drawNumber == keepAt) keepUnder();
        return ++drawNumber <= skipDraws;
    }
    void keepUnder() {
        flushSdl();
        fillPendingClear();
        under.keep(pixels, keepAt);
        keepAt = 0;
    }
    void dropRetained() {
        if (retained) SDL_DestroyTexture(retained);
        retained = nullptr;
        shownKnown = false;
    }
    bool makeRetained() {
        if (retained) return true;
        if (retainedFailed || !SDL_RenderTargetSupported(renderer)) return false;
        retained = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!retained) {
            logf("no kept picture for partial redraws: %s", SDL_GetError());
            retainedFailed = true;
            return false;
        }
        // Copied pixel for pixel: no blending, no filtering.
        SDL_SetTextureBlendMode(retained, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(retained, SDL_ScaleModeNearest);
        return true;
    }

    // The bytes of each value, folded in eight at a time: every draw of
    // every frame is signed, so this runs even on a still screen.
    template <typename... T>
    void sign(const T&... values) {
        (signBytes(&values, sizeof(values)), ...);
    }
    void signBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; bytes += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            mix(word);
        }
        if (size == 0) return;
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, size);
        mix(word ^ (static_cast<std::uint64_t>(size) << 59));  // a short tail differs from zeros
    }
    void mix(std::uint64_t word) {
        signature = (signature ^ word) * 0x9E3779B97F4A7C15ull;
        signature ^= signature >> 29;
    }
    // Rectangles, transforms and colours are signed whole: none has padding between its fields.
    static_assert(sizeof(Rect) == 4 * sizeof(float) && sizeof(AffineTransform) == 6 * sizeof(float) &&
                  sizeof(Color4B) == 4 && sizeof(detail::PixelRect) == 4 * sizeof(int));

    // The frame `src` of `whole` as its own image; `src` moves into it.
    const detail::PremultipliedImage& region(std::uint64_t id, const detail::PremultipliedImage& whole, Rect& src) {
        if (lastRegion && id == lastRegionKey.texture && src == lastRegionSrc) {
            src.origin.x -= static_cast<float>(lastRegionKey.x0);
            src.origin.y -= static_cast<float>(lastRegionKey.y0);
            return *lastRegion;
        }
        const Rect frame = src;
        const detail::PixelRect area = detail::texelBounds(src, whole.width, whole.height);
        if (area.empty()) return whole;
        src.origin.x -= static_cast<float>(area.x0);
        src.origin.y -= static_cast<float>(area.y0);
        const RegionKey key{id, area.x0, area.y0, area.x1, area.y1};
        if (lastRegion && key == lastRegionKey) return *lastRegion;
        auto it = regions.find(key);
        if (it == regions.end()) {
            const std::size_t size = static_cast<std::size_t>(area.x1 - area.x0) * (area.y1 - area.y0);
            if (regionPixels + size > kMaxRegionPixels) forgetRegions();
            regionPixels += size;
            it = regions.emplace(key, detail::cropImage(whole, area)).first;
        }
        lastRegionKey = key;
        lastRegionSrc = frame;
        lastRegion = &it->second;
        return it->second;
    }
    void forgetRegions() {
        regions.clear();
        regionPixels = 0;
        lastRegion = nullptr;
    }

    void fillPendingClear() {
        if (!clearPending) return;
        clearPending = false;
        fillInParts(clearArea, clearRgb, clearDrawn);
    }
    // Fills `area` of a memory target, only within the pieces of a partial
    // picture the fill counted as draw `drawn` shows in.
    void fillInParts(const detail::PixelRect& area, std::uint32_t rgb, std::size_t drawn) {
        if (!inSeveralParts()) {
            detail::fillPixels(pixels, area, rgb);
            return;
        }
        for (const detail::PartFrom& piece : pieces)
            if (live(piece, drawn)) detail::fillPixels(pixels, detail::intersect(area, piece.area), rgb);
    }

    // The texels of `src` in `image` (texture `id`) and an opaque rectangle among them.
    struct OpaqueTexels {
        detail::PixelRect area, opaque;
        bool whole() const { return !area.empty() && opaque.x0 == area.x0 && opaque.y0 == area.y0 &&
                                    opaque.x1 == area.x1 && opaque.y1 == area.y1; }
    };
    OpaqueTexels opaqueTexels(std::uint64_t id, const detail::PremultipliedImage& image, const Rect& src) {
        const detail::PixelRect area = detail::texelBounds(src, image.width, image.height);
        const RegionKey key{id, area.x0, area.y0, area.x1, area.y1};
        auto it = opaqueParts.find(key);
        if (it == opaqueParts.end()) it = opaqueParts.emplace(key, detail::opaqueInside(image, area)).first;
        return {area, it->second};
    }

    // The pixels an axis-aligned copy paints opaque, on our rasteriser and
    // with the pixels at hand: those whose centres take an opaque texel, a
    // pixel in from each edge of them (the middle of a panel's soft-rimmed
    // side). Nothing drawn before it inside them is seen.
    // `reach` is the copy's pixel bounds, a pixel wider on each side than its snapped pixels.
    // `fromPixels` is set when the answer came from the texture's pixels,
    // so it holds only while they do. Inline up to the look at the pixels:
    // nearly every copy is told too small or see-through before it.
    [[gnu::always_inline]] detail::PixelRect opaqueCover(Texture& texture, const Rect& src, const AffineTransform& m,
                                                         const Rect& dst, const detail::PixelRect& reach,
                                                         Color4B color, BlendMode blend, bool& fromPixels) {
        if (!target || blend != BlendMode::Alpha || color.a != 255 || m.b != 0 || m.c != 0) return {};
        // Most copies are told small by their bounds, before their pixels are snapped.
        const long long wide = static_cast<long long>(reach.x1) - reach.x0 - 2;
        const long long high = static_cast<long long>(reach.y1) - reach.y0 - 2;
        if (tooSmallACover(wide, high, kSmallestLookedAt)) return {};
        fromPixels = true;
        return opaqueCoverInPixels(texture, src, m, dst);
    }
    // A small picture hides little; the look-up would cost each piece
    // every frame, and each cover cuts the parts it meets into more.
    static constexpr int kNarrowest = 16, kSmallest = 64 * 64, kSmallestLookedAt = 2 * kSmallest;  // not a board piece
    static bool tooSmallACover(long long w, long long h, long long least) {
        return w < kNarrowest || h < kNarrowest || w * h < least;
    }
    [[gnu::noinline]] detail::PixelRect opaqueCoverInPixels(Texture& texture, const Rect& src,
                                                            const AffineTransform& m, const Rect& dst) {
        if (!pixelsAtHand(texture) || src.size.width <= 0 || src.size.height <= 0)
            return {};
        const std::optional<detail::PixelRect> out = snappedPixels(m, dst);
        if (!out) return {};
        const int w = out->x1 - out->x0, h = out->y1 - out->y0;
        if (tooSmallACover(w, h, kSmallestLookedAt)) return {};
        const detail::PremultipliedImage* image = texture.getPremultiplied();
        if (!image) return {};
        const OpaqueTexels texels = opaqueTexels(texture.getId(), *image, src);
        if (texels.opaque.empty()) return {};
        // A pixel's centre takes the texel at its share of the way across (mirrored when flipped).
        auto span = [](float from, float to, float first, float last, float size, bool flipped, int& lo, int& hi) {
            float a = (first - from) / (to - from), b = (last - from) / (to - from);
            if (flipped) std::tie(a, b) = std::pair(1 - b, 1 - a);
            lo = std::max(0, static_cast<int>(std::ceil(a * size))) + 1;
            hi = std::min(static_cast<int>(size), static_cast<int>(std::floor(b * size))) - 1;
        };
        int x0, x1, y0, y1;
        span(src.getMinX(), src.getMaxX(), static_cast<float>(texels.opaque.x0), static_cast<float>(texels.opaque.x1),
             static_cast<float>(w), m.a < 0, x0, x1);
        span(src.getMinY(), src.getMaxY(), static_cast<float>(texels.opaque.y0), static_cast<float>(texels.opaque.y1),
             static_cast<float>(h), m.d > 0, y0, y1);
        if (tooSmallACover(x1 - x0, y1 - y0, kSmallest)) return {};
        return {out->x0 + x0, out->y0 + y0, out->x0 + x1, out->y0 + y1};
    }

    // Whether a copy of `src` over `dst` hides everything the pending clear
    // would fill: opaque texels over the whole design screen, nothing clipped.
    bool hidesPendingClear(std::uint64_t id, const detail::PremultipliedImage& whole, const Rect& src,
                           const detail::PixelRect& dst, Color4B color, bool additive) {
        if (additive || color.a != 255 || src.size.width <= 0 || src.size.height <= 0 ||
            !detail::contains(dst, clearArea) || !detail::contains(clipPx, clearArea))
            return false;
        return opaqueTexels(id, whole, src).whole();
    }

    void flushSdl() {
        if (!sdlQueued) return;
        SDL_RenderFlush(renderer);
        sdlQueued = false;
    }

    ~Impl() {
        for (auto& [id, t] : textures) SDL_DestroyTexture(t);
        if (retained) SDL_DestroyTexture(retained);
        if (own) {
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(own);
        }
    }

    // Draws from now on into `surface` (null: the own one). SDL's renderer is
    // bound to its surface, so it is made anew, with its textures.
    bool retarget(SDL_Surface* surface) {
        SDL_Renderer* made = SDL_CreateSoftwareRenderer(surface);
        if (!made) {
            logf("cannot draw into the surface: %s", SDL_GetError());
            return false;
        }
        for (auto& [id, t] : textures) SDL_DestroyTexture(t);
        textures.clear();
        SDL_DestroyRenderer(renderer);
        renderer = made;
        sdlQueued = false;
        target = surface;
        lentPixels = surface == own ? nullptr : surface->pixels;
        viewStamp = newViewStamp();
        pixels = {static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
        // The new target does not hold the last picture.
        clearPending = false;
        dropRetained();
        under.drop();
        return true;
    }

    SDL_Texture* deviceTexture(Texture& texture) {
        if (auto it = textures.find(texture.getId()); it != textures.end()) return it->second;
        SDL_Surface* pixels = texture.getSurface();
        if (!pixels) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels);
        if (!t) {
            logf("texture upload failed: %s (%s)", texture.getPath().c_str(), SDL_GetError());
            return nullptr;
        }
        textures.emplace(texture.getId(), t);
        return t;
    }
};

void detail::forgetTextureInAllRenderers(std::uint64_t id) {
    for (Renderer* r : liveRenderers()) r->forgetTexture(id);
}

void detail::prepareTextureInAllRenderers(Texture& texture) {
    for (Renderer* r : liveRenderers()) r->prepare(texture);
}

PixelForms detail::pixelFormsOfLiveRenderers() {
    PixelForms forms;
    for (const Renderer* r : liveRenderers()) (r->impl_->target ? forms.premultiplied : forms.straight) = true;
    return forms;
}

void Renderer::prepare(Texture& texture) {
    if (impl_->target) texture.getPremultiplied();
    else impl_->deviceTexture(texture);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    liveRenderers().push_back(this);
}

Renderer::~Renderer() {
    auto& all = liveRenderers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::unique_ptr<Renderer> Renderer::createSoftware(int widthPx, int heightPx) {
    auto impl = std::make_unique<Impl>();
    // An opaque target: blending into it skips the alpha sums.
    impl->own = impl->target = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_RGB888);
    if (!impl->target) {
        logf("cannot make a %dx%d drawing surface: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    impl->pixels = {static_cast<std::uint32_t*>(impl->target->pixels), impl->target->pitch / 4, widthPx, heightPx};
    impl->renderer = SDL_CreateSoftwareRenderer(impl->target);
    if (!impl->renderer) {
        logf("cannot make the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(impl->target);
        impl->own = impl->target = nullptr;
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    r->setOutputSize(widthPx, heightPx);
    return r;
}

bool Renderer::drawInto(SDL_Surface* surface) {
    Impl& d = *impl_;
    if (!d.own) return false;
    if (surface && (surface->w != d.own->w || surface->h != d.own->h || SDL_MUSTLOCK(surface) ||
                    surface->format->format != d.own->format->format))
        surface = nullptr;
    if (!surface) surface = d.own;
    // The same surface only when its pixels stayed: a surface made anew may take a freed one's place.
    if (surface == d.target && (surface == d.own || surface->pixels == d.lentPixels)) return false;
    // A lent surface may be gone by now: only the own one is still drawn into.
    if (d.target == d.own) {
        d.flushSdl();
        d.fillPendingClear();
    }
    return d.retarget(surface);
}

std::unique_ptr<Renderer> Renderer::wrap(SDL_Renderer* native, int widthPx, int heightPx) {
    auto impl = std::make_unique<Impl>();
    impl->renderer = native;
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    r->setOutputSize(widthPx, heightPx);
    return r;
}

void Renderer::setOutputSize(int widthPx, int heightPx) {
    if (impl_->width != widthPx || impl_->height != heightPx) impl_->dropRetained();
    impl_->under.drop();
    impl_->width = widthPx;
    impl_->height = heightPx;
    letterbox_ = computeLetterbox(static_cast<float>(widthPx), static_cast<float>(heightPx));
    const float s = letterbox_.scale;
    impl_->view = {s, 0, 0, -s, letterbox_.offsetX, letterbox_.offsetY + kDesignHeight * s};
    impl_->viewStamp = newViewStamp();
    applyClip();
}

void Renderer::forgetTexture(std::uint64_t id) {
    std::erase_if(impl_->opaqueParts, [&](const auto& entry) { return entry.first.texture == id; });
    impl_->lastRegion = nullptr;
    std::erase_if(impl_->regions, [&](const auto& entry) {
        if (entry.first.texture != id) return false;
        impl_->regionPixels -= entry.second.pixels.size();
        return true;
    });
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end()) return;
    SDL_DestroyTexture(it->second);
    impl_->textures.erase(it);
}

void Renderer::clear(Color4B color) {
    if (impl_->signing) {
        impl_->beginDraw();
        impl_->sign('C', color);
        impl_->endDraw({0, 0, impl_->width, impl_->height});
        impl_->signedCalls.push_back({.kind = Impl::SignedCall::Kind::Clear, .color = color});
        return;
    }
    impl_->touched();
    if (!impl_->drawnUnder()) fillScreen(color);
    // A clear begins a picture: no clip of the last one stays.
    impl_->clips.clear();
    applyClip();
}

void Renderer::fillScreen(Color4B color) {
    const Rect vp = letterbox_.viewport();
    const detail::PixelRect whole{0, 0, impl_->width, impl_->height};
    const detail::PixelRect area = impl_->partial ? detail::intersect(whole, impl_->damage) : whole;
    if (area.empty()) return;  // nothing changed where it shows
    if (impl_->target) {
        impl_->flushSdl();
        // Like SDL's fill: the design screen's rectangle truncated to pixels.
        const detail::PixelRect screen{static_cast<int>(vp.origin.x), static_cast<int>(vp.origin.y),
                                       static_cast<int>(vp.origin.x) + std::max(1, static_cast<int>(vp.size.width)),
                                       static_cast<int>(vp.origin.y) + std::max(1, static_cast<int>(vp.size.height))};
        if (screen.x0 > 0 || screen.y0 > 0 || screen.x1 < impl_->width || screen.y1 < impl_->height)
            impl_->fillInParts(area, 0, impl_->drawNumber);
        impl_->clearArea = detail::intersect(screen, area);
        impl_->clearRgb = (std::uint32_t(color.r) << 16) | (color.g << 8) | color.b;
        impl_->clearPending = true;
        impl_->clearDrawn = impl_->drawNumber;
        if (detail::plainPixelLoops()) impl_->fillPendingClear();
        return;
    }
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
    // Bars only when the design screen does not cover the whole target.
    const bool bars = vp.getMinX() > 0.5f || vp.getMinY() > 0.5f || vp.getMaxX() < impl_->width - 0.5f ||
                      vp.getMaxY() < impl_->height - 0.5f;
    const SDL_FRect screen{vp.origin.x, vp.origin.y, vp.size.width, vp.size.height};
    auto fill = [&](const detail::PixelRect* part) {
        const SDL_Rect clip = part ? SDL_Rect{part->x0, part->y0, part->x1 - part->x0, part->y1 - part->y0} : SDL_Rect{};
        SDL_RenderSetClipRect(impl_->renderer, part ? &clip : nullptr);
        if (bars) {
            SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
            if (part) SDL_RenderFillRect(impl_->renderer, nullptr);  // a clear ignores the clip
            else SDL_RenderClear(impl_->renderer);
        }
        SDL_SetRenderDrawColor(impl_->renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(impl_->renderer, &screen);
    };
    if (!impl_->partial) fill(nullptr);
    else if (impl_->parts.size() <= 1) fill(&area);
    else
        for (const detail::PixelRect& part : impl_->parts) fill(&part);
}

void Renderer::setKeptCopies(KeptCopies use) { keptUse = use; }
Renderer::KeptCopies Renderer::keptCopies() { return keptUse; }

namespace {

[[noreturn]] void keptCopyDiffers(const Texture& texture, const detail::CopyInputs& in, const detail::CopyWork& kept,
                                  const detail::CopyWork& fresh) {
    auto rect = [](const detail::PixelRect& r) {
        return std::to_string(r.x0) + "," + std::to_string(r.y0) + " " + std::to_string(r.x1) + "," +
               std::to_string(r.y1);
    };
    logf("a kept copy of %s (frame %g,%g %gx%g) differs from its signing worked out anew: hash %016llx / %016llx, "
         "pixels %s / %s, cover %s / %s",
         texture.getPath().c_str(), in.src.origin.x, in.src.origin.y, in.src.size.width, in.src.size.height,
         static_cast<unsigned long long>(kept.hash), static_cast<unsigned long long>(fresh.hash),
         rect(kept.reach).c_str(), rect(fresh.reach).c_str(), rect(kept.cover).c_str(), rect(fresh.cover).c_str());
    std::abort();
}

}  // namespace

void Renderer::drawTexture(Texture& texture, const Rect& src, const Rect& dst, const AffineTransform& transform,
                           Color4B color, BlendMode blend, SignedCopy* kept) {
    if (color.a == 0 || dst.size.width == 0 || dst.size.height == 0) return;
    if (!impl_->signing) {
        const AffineTransform m = impl_->view * transform;
        copyTexture(texture, src, dst, m, Impl::quadBounds(m, dst), color, blend);
        return;
    }
    // The values and the clip in one block, folded in one pass: most draws of a frame are copies.
    const detail::CopyInputs in{texture.getId(), src, dst, transform, color,
                                ('T' << 8) | static_cast<std::uint32_t>(blend), impl_->clipPx};
    if (keptUse == KeptCopies::Ignored) kept = nullptr;
    if (!kept) {
        // A copy no node keeps: a particle's, new at every frame.
        impl_->recordCopy(texture, in, blend, impl_->copyWork(texture, in, blend));
        return;
    }
    // A kept cover read from the pixels holds while the texture still has them at hand.
    if (kept->stamp == impl_->viewStamp && kept->inputs.sameAs(in) &&
        (!kept->work.coverFromPixels || pixelsAtHand(texture))) {
        if (keptUse == KeptCopies::Checked) {
            const detail::CopyWork fresh = impl_->copyWork(texture, in, blend);
            if (!kept->work.sameAs(fresh)) keptCopyDiffers(texture, in, kept->work, fresh);
        }
        impl_->recordCopy(texture, in, blend, kept->work);
        return;
    }
    kept->work = impl_->copyWork(texture, in, blend);
    kept->inputs = in;
    // A cover from pixels not yet at hand would change once they are.
    kept->stamp = !kept->work.coverFromPixels || pixelsAtHand(texture) ? impl_->viewStamp : 0;
    impl_->recordCopy(texture, in, blend, kept->work);
}

void Renderer::copyTexture(Texture& texture, const Rect& src, const Rect& dst, const AffineTransform& m,
                           const detail::PixelRect& reach, Color4B color, BlendMode blend) {
    impl_->touched();
    if (impl_->drawnUnder()) return;
    // Off the target or clipped away, it changes no pixel: its image need
    // not be decoded (a picture just beyond the screen is not).
    const Impl::Reached at = impl_->target ? impl_->reached(reach) : Impl::Reached{!impl_->culled(reach)};
    if (!at.any) return;
    const bool axisAligned = m.b == 0 && m.c == 0;
    if (impl_->target) {
        const detail::PremultipliedImage* image = texture.getPremultiplied();
        if (!image) return;
        ++draws_;
        impl_->flushSdl();
        const bool additive = blend == BlendMode::Additive;
        // Whole pixels only where they fit an int; beyond, the general path.
        if (const std::optional<detail::PixelRect> snappedPx = axisAligned ? snappedPixels(m, dst) : std::nullopt) {
            const detail::PixelRect& px = *snappedPx;
            if (px.empty()) return;
            if (impl_->clearPending && !impl_->hidesPendingClear(texture.getId(), *image, src, px, color, additive))
                impl_->fillPendingClear();
            impl_->clearPending = false;
            impl_->inEachPart(at, px, [&](const detail::PixelRect& clip) {
                detail::blitAxisAligned(impl_->pixels, clip, *image, src, px, m.a < 0, m.d > 0, color, additive);
            });
        } else {
            impl_->fillPendingClear();
            Rect inRegion = src;
            const detail::PremultipliedImage& part = impl_->region(texture.getId(), *image, inRegion);
            impl_->inEachPart(at, reach, [&](const detail::PixelRect& clip) {
                detail::blitAffine(impl_->pixels, clip, part, inRegion, dst, m, color, additive);
            });
        }
        return;
    }
    SDL_Texture* t = impl_->deviceTexture(texture);
    if (!t) return;
    ++draws_;
    SDL_SetTextureBlendMode(t, toSdl(blend));
    if (axisAligned) {
        // Axis-aligned: a plain (much faster) copy.
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t, color.a);
        const SDL_FRect out = snapped(m, dst);
        if (out.w <= 0 || out.h <= 0) return;
        SDL_Rect in{static_cast<int>(src.origin.x), static_cast<int>(src.origin.y),
                    static_cast<int>(src.size.width), static_cast<int>(src.size.height)};
        const int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d > 0 ? SDL_FLIP_VERTICAL : 0);
        impl_->inEachPartOfSdl(reach, [&] {
            if (flip)
                SDL_RenderCopyExF(impl_->renderer, t, &in, &out, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            else
                SDL_RenderCopyF(impl_->renderer, t, &in, &out);
        });
        return;
    }
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (std::abs(m.a * m.c + m.b * m.d) <= 1e-4f * sx * sy) {
        // Rotated (and scaled) without skew: a rotated copy, much faster
        // than textured triangles on the software renderer.
        SDL_SetTextureColorMod(t, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t, color.a);
        const float degrees = std::atan2(m.b, m.a) * 180.f / 3.14159265358979f;
        const bool mirrored = m.a * m.d - m.b * m.c > 0;
        const Vec2 c = m.apply({dst.getMidX(), dst.getMidY()});
        const float w = sx * dst.size.width, h = sy * dst.size.height;
        SDL_FRect out{c.x - w / 2, c.y - h / 2, w, h};
        SDL_Rect in{static_cast<int>(src.origin.x), static_cast<int>(src.origin.y),
                    static_cast<int>(src.size.width), static_cast<int>(src.size.height)};
        impl_->inEachPartOfSdl(reach, [&] {
            SDL_RenderCopyExF(impl_->renderer, t, &in, &out, degrees, nullptr,
                              mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        });
        return;
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    const float tw = static_cast<float>(texture.getPixelsWide()), th = static_cast<float>(texture.getPixelsHigh());
    const float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
    const float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;
    const Vec2 corners[4] = {dst.origin, {dst.getMaxX(), dst.getMinY()}, {dst.getMaxX(), dst.getMaxY()},
                             {dst.getMinX(), dst.getMaxY()}};
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i] = {{p.x, p.y}, toSdl(color), uv[i]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    impl_->inEachPartOfSdl(reach, [&] { SDL_RenderGeometry(impl_->renderer, t, v, 4, indices, 6); });
}

void Renderer::fillRect(const Rect& local, const AffineTransform& transform, Color4B color) {
    if (color.a == 0) return;
    const AffineTransform m = impl_->view * transform;
    if (impl_->signing) {
        impl_->beginDraw();
        impl_->sign('F', local, transform, color);
        impl_->endDraw(Impl::quadBounds(m, local));
        impl_->signedCalls.push_back(
            {.kind = Impl::SignedCall::Kind::Fill, .color = color, .dst = local, .transform = transform});
        return;
    }
    impl_->touched();
    if (impl_->drawnUnder()) return;
    const detail::PixelRect bounds = Impl::quadBounds(m, local);
    if (impl_->partial && impl_->culled(bounds)) return;
    ++draws_;
    impl_->fillPendingClear();
    impl_->sdlQueued = true;
    if (m.b == 0 && m.c == 0) {
        const SDL_FRect out = snapped(m, local);
        SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(impl_->renderer, color.r, color.g, color.b, color.a);
        impl_->inEachPartOfSdl(bounds, [&] { SDL_RenderFillRectF(impl_->renderer, &out); });
        return;
    }
    const Vec2 corners[4] = {local.origin, {local.getMaxX(), local.getMinY()}, {local.getMaxX(), local.getMaxY()},
                             {local.getMinX(), local.getMaxY()}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i] = {{p.x, p.y}, toSdl(color), {0, 0}};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    impl_->inEachPartOfSdl(bounds, [&] { SDL_RenderGeometry(impl_->renderer, nullptr, v, 4, indices, 6); });
}

void Renderer::drawTriangles(Texture* texture, std::span<const Vertex> vertices, const AffineTransform& transform,
                             BlendMode blend) {
    if (vertices.size() < 3) return;
    const AffineTransform m = impl_->view * transform;
    auto bounds = [&] {
        std::vector<Vec2> points;
        points.reserve(vertices.size());
        for (const Vertex& v : vertices) points.push_back(m.apply(v.position));
        return Impl::pixelBounds(points);
    };
    if (impl_->signing) {
        impl_->beginDraw();
        impl_->sign('V', texture ? texture->getId() : 0, blend, vertices.size());
        for (const Vertex& v : vertices) {
            impl_->sign(v.position.x, v.position.y, v.texCoord.x, v.texCoord.y, v.color);
        }
        impl_->sign(transform);
        impl_->endDraw(bounds());
        impl_->signedCalls.push_back({.kind = Impl::SignedCall::Kind::Triangles, .blend = blend, .texture = texture,
                                      .transform = transform, .firstVertex = impl_->signedVertices.size(),
                                      .vertexCount = vertices.size()});
        impl_->signedVertices.insert(impl_->signedVertices.end(), vertices.begin(), vertices.end());
        return;
    }
    impl_->touched();
    if (impl_->drawnUnder()) return;
    const detail::PixelRect reach = impl_->partial ? bounds() : detail::PixelRect{};
    if (impl_->partial && impl_->culled(reach)) return;
    SDL_Texture* t = nullptr;
    if (texture) {
        t = impl_->deviceTexture(*texture);
        if (!t) return;
        SDL_SetTextureBlendMode(t, toSdl(blend));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetRenderDrawBlendMode(impl_->renderer, toSdl(blend));
    }
    ++draws_;
    impl_->fillPendingClear();
    impl_->sdlQueued = true;
    std::vector<SDL_Vertex> v;
    v.reserve(vertices.size());
    for (const Vertex& in : vertices) {
        const Vec2 p = m.apply(in.position);
        v.push_back({{p.x, p.y}, toSdl(in.color), {in.texCoord.x, in.texCoord.y}});
    }
    impl_->inEachPartOfSdl(reach, [&] { SDL_RenderGeometry(impl_->renderer, t, v.data(), static_cast<int>(v.size()), nullptr, 0); });
}

void Renderer::pushClip(const Rect& designRect) {
    // While signing the clip is followed too: it bounds the draws it holds.
    if (impl_->signing) {
        impl_->sign('P', designRect);
        impl_->signedCalls.push_back({.kind = Impl::SignedCall::Kind::PushClip, .dst = designRect});
    }
    Rect r = designRect;
    if (!impl_->clips.empty()) {
        const Rect& outer = impl_->clips.back();
        const float x0 = std::max(r.getMinX(), outer.getMinX()), y0 = std::max(r.getMinY(), outer.getMinY());
        const float x1 = std::min(r.getMaxX(), outer.getMaxX()), y1 = std::min(r.getMaxY(), outer.getMaxY());
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    impl_->clips.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    if (impl_->signing) {
        impl_->sign('p');
        impl_->signedCalls.push_back({.kind = Impl::SignedCall::Kind::PopClip});
    }
    if (!impl_->clips.empty()) impl_->clips.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    // Always clip to the design screen, so nothing spills into the bars.
    Rect vp = letterbox_.viewport();
    float x0 = vp.getMinX(), y0 = vp.getMinY(), x1 = vp.getMaxX(), y1 = vp.getMaxY();
    if (!impl_->clips.empty()) {
        const Rect& c = impl_->clips.back();
        const Vec2 a = impl_->view.apply(c.origin);
        const Vec2 b = impl_->view.apply({c.getMaxX(), c.getMaxY()});
        x0 = std::max(x0, std::min(a.x, b.x));
        x1 = std::min(x1, std::max(a.x, b.x));
        y0 = std::max(y0, std::min(a.y, b.y));
        y1 = std::min(y1, std::max(a.y, b.y));
    }
    SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                  std::max(0, static_cast<int>(std::ceil(x1) - std::floor(x0))),
                  std::max(0, static_cast<int>(std::ceil(y1) - std::floor(y0)))};
    impl_->clipPx = {clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
    impl_->baseClipPx = impl_->clipPx;
    if (impl_->signing) return;
    impl_->clippedPieces.clear();
    if (impl_->inSeveralParts())
        for (const detail::PartFrom& piece : impl_->pieces)
            impl_->clippedPieces.push_back({detail::intersect(impl_->baseClipPx, piece.area), piece.firstDraw});
    if (impl_->partial) {
        impl_->clipPx = detail::intersect(impl_->clipPx, impl_->damage);
        clip = {impl_->clipPx.x0, impl_->clipPx.y0, impl_->clipPx.x1 - impl_->clipPx.x0,
                impl_->clipPx.y1 - impl_->clipPx.y0};
    }
    SDL_RenderSetClipRect(impl_->renderer, &clip);
}

Rect Renderer::beginPicture(bool whole) {
    Impl& d = *impl_;
    const bool kept = d.target || d.makeRetained();
    if (!d.target && kept) SDL_SetRenderTarget(d.renderer, d.retained);
    d.drawNumber = d.skipDraws = d.keepAt = 0;
    d.partial = !whole && kept && d.shownKnown && d.recordsFresh;
    const detail::PixelRect screen{0, 0, d.width, d.height};
    d.damage = screen;
    d.parts.clear();
    if (d.partial) {
        d.damage = {};
        for (const detail::PixelRect& part : detail::changedParts(d.shownRecords, d.records)) {
            const detail::PixelRect in = detail::intersect(part, screen);
            if (in.empty()) continue;
            d.parts.push_back(in);
            d.damage = detail::unite(d.damage, in);
        }
    } else {
        d.parts.push_back(screen);
    }
    d.partRects.clear();
    for (const detail::PixelRect& p : d.parts)
        d.partRects.emplace_back(static_cast<float>(p.x0), static_cast<float>(p.y0), static_cast<float>(p.x1 - p.x0),
                                 static_cast<float>(p.y1 - p.y0));
    const Rect changed(static_cast<float>(d.damage.x0), static_cast<float>(d.damage.y0),
                       static_cast<float>(d.damage.x1 - d.damage.x0), static_cast<float>(d.damage.y1 - d.damage.y0));
    if (d.target && d.recordsFresh) d.keepAt = d.under.worthKeeping();
    if (d.keepAt && d.partial) {
        // Keeping the under picture takes its draws over the whole target,
        // once; what changed is still only the parts.
        d.partial = false;
        d.damage = screen;
        d.parts.assign(1, screen);
    }
    // On our rasteriser a piece under an opaque draw is redrawn from that
    // draw on. The draws of the picture are those of the signature pass,
    // after a clear of its own at most: a draw comes as late as its record
    // says, or one later.
    d.pieces.clear();
    if (d.partial && d.target) {
        d.pieces = detail::firstDrawsInParts(d.parts, d.records);
    } else {
        for (const detail::PixelRect& p : d.parts) d.pieces.push_back({p, 0});
    }
    d.byPieces = d.partial && (d.pieces.size() > 1 || (d.pieces.size() == 1 && d.pieces[0].firstDraw > 0));
    if (d.byPieces) d.notePiecesInBands();
    if (d.partial && d.target && (d.skipDraws = d.under.heldDraws()) > 0) {
        d.flushSdl();
        // Where a piece starts past what the kept picture holds, its first draw paints it whole.
        for (const detail::PartFrom& p : d.pieces)
            if (p.firstDraw < d.skipDraws) d.under.copyInto(d.pixels, p.area);
    }
    d.inPicture = true;
    applyClip();
    return changed;
}

const std::vector<Rect>& Renderer::pictureParts() const { return impl_->partRects; }

void Renderer::present() {
    Impl& d = *impl_;
    d.fillPendingClear();
    d.forgetSignedCalls();  // the textures they hold may go
    if (d.inPicture) {
        d.inPicture = false;
        d.partial = d.byPieces = false;
        d.keepAt = d.skipDraws = 0;
        d.shownKnown = d.recordsFresh && (d.target || d.retained);
        if (d.shownKnown) d.shownRecords.swap(d.records);
        d.recordsFresh = false;
        if (!d.target && d.retained) {
            SDL_SetRenderTarget(d.renderer, nullptr);
            SDL_RenderSetClipRect(d.renderer, nullptr);
            SDL_RenderCopy(d.renderer, d.retained, nullptr, nullptr);
        }
        applyClip();
    }
    SDL_RenderPresent(d.renderer);
}

Rect Renderer::drawSignedPicture(bool whole) {
    const Rect area = beginPicture(whole);
    clear({0, 0, 0, 255});
    drawSigned();
    present();
    return area;
}

void Renderer::drawSigned() {
    Impl& d = *impl_;
    if (!d.signedFresh) return;
    using Kind = Impl::SignedCall::Kind;
    std::size_t drawn = 0;  // draws of the pass so far, clears included
    for (const Impl::SignedCall& call : d.signedCalls) {
        const bool draw = call.kind != Kind::PushClip && call.kind != Kind::PopClip;
        // A draw that a later opaque one paints over whole is counted and not
        // made; but a picture being kept to copy under the parts holds its
        // draws as made, since the cover may go in a later frame.
        if (draw && ++drawn <= d.hiddenDraws.size() && d.hiddenDraws[drawn - 1] && call.kind != Kind::Clear &&
            d.keepAt < drawn) {
            d.touched();
            d.drawnUnder();
            continue;
        }
        switch (call.kind) {
            case Kind::Copy:
                // With what the signature pass worked out.
                copyTexture(*call.texture, call.src, call.dst, call.transform, call.reach, call.color, call.blend);
                break;
            case Kind::Fill: fillRect(call.dst, call.transform, call.color); break;
            case Kind::Triangles:
                drawTriangles(call.texture.get(),
                              std::span<const Vertex>(d.signedVertices).subspan(call.firstVertex, call.vertexCount),
                              call.transform, call.blend);
                break;
            case Kind::Clear: clear(call.color); break;
            case Kind::PushClip: pushClip(call.dst); break;
            case Kind::PopClip: popClip(); break;
        }
    }
}

void Renderer::beginSignature() {
    impl_->forgetSignedCalls();
    impl_->signing = true;
    impl_->signature = 0xCBF29CE484222325ull;
    impl_->records.clear();
    impl_->recordsFresh = false;
}

std::uint64_t Renderer::endSignature() {
    Impl& d = *impl_;
    if (d.target) d.under.noteSignature(d.records);
    // What is painted over whole is not part of the picture.
    const std::size_t drawn = d.records.size();
    detail::dropHidden(d.records, d.hiddenDraws);
    if (d.records.size() != drawn) {
        d.signature = 0xCBF29CE484222325ull;
        for (const detail::DrawRecord& r : d.records) d.sign(r.hash);
    }
    impl_->signing = false;
    impl_->recordsFresh = true;
    impl_->signedFresh = true;
    applyClip();
    return impl_->signature;
}

Color4B Renderer::readPixel(int x, int y) const {
    SDL_Surface* s = impl_->target;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    impl_->fillPendingClear();
    SDL_RenderFlush(impl_->renderer);
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 pixel;
    std::memcpy(&pixel, row + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

std::uint64_t Renderer::pictureHash() const {
    const SDL_Surface* s = softwareSurface();
    if (!s) return 0;
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a over the colour bytes
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) h = (h ^ (row[x] & 0xFFFFFFu)) * 0x100000001B3ull;
    }
    return h;
}

const SDL_Surface* Renderer::softwareSurface() const {
    if (!impl_->target) return nullptr;
    impl_->fillPendingClear();
    SDL_RenderFlush(impl_->renderer);
    return impl_->target;
}

bool Renderer::savePng(const std::string& path) const {
    if (!impl_->target) return false;
    impl_->fillPendingClear();
    SDL_RenderFlush(impl_->renderer);
    if (IMG_SavePNG(impl_->target, path.c_str()) != 0) {
        logf("cannot write the screenshot %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
