#pragma once
// Where each row of a rotated or scaled copy begins and ends and which texel
// it starts on. The row's bounds come from doubles, so the same picture
// needs the same doubles: the four-row form does the very operations of the
// one-row form, in the same order, lane by lane, and so gives the same
// results (no fused multiply-add: each product is rounded as in the one-row
// form).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/geometry.h"
#include "engine/soft_raster.h"

// The wide loops of the rasteriser and of these rows (the processor is asked at run time).
#if defined(__GNUC__) && defined(__x86_64__)
#define MEADRUN_AVX2 1
#include <immintrin.h>
#endif

namespace engine::detail {

// Texel index range [first, last] that a source rectangle covers.
struct TexelRange {
    int first, last;
};
inline TexelRange texelRange(float min, float max, int size) {
    return {std::max(0, static_cast<int>(std::floor(min))), std::min(size, static_cast<int>(std::ceil(max))) - 1};
}

inline std::int64_t floorToInt(double x) {
    const auto t = static_cast<std::int64_t>(x);
    return t > x ? t - 1 : t;
}

// Clamped: near-degenerate maps give huge coordinates, and converting an
// out-of-range double is undefined.
inline std::int64_t toFixed(double x) { return floorToInt(std::clamp(x, -1e12, 1e12) * 65536.0 + 0.5); }

inline bool finite(const AffineTransform& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// The range of t where lo <= coef * t + k < hi, intersected into [from, to),
// for one copy's coefficient and bounds and each row's k: which bound gives
// which end is known once per copy.
class Narrowing {
public:
    Narrowing(double coef, double invCoef, double lo, double hi)
        : invCoef_(invCoef), lo_(lo), hi_(hi), low_(coef < 0 ? hi : lo), high_(coef < 0 ? lo : hi) {}
    void apply(double k, double& from, double& to) const {
        if (invCoef_ == 0) {
            if (k < lo_ || k >= hi_) to = from;  // empty
            return;
        }
        from = std::max(from, (low_ - k) * invCoef_);
        to = std::min(to, (high_ - k) * invCoef_);
    }
#if defined(MEADRUN_AVX2)
    // `apply` on four rows; a row left empty by an axis the copy does not
    // move along is marked in `empty` instead of by its bounds.
    __attribute__((target("avx2"))) void apply4(__m256d k, __m256d& from, __m256d& to, __m256d& empty) const {
        if (invCoef_ == 0) {
            const __m256d outside = _mm256_or_pd(_mm256_cmp_pd(k, _mm256_set1_pd(lo_), _CMP_LT_OQ),
                                                 _mm256_cmp_pd(k, _mm256_set1_pd(hi_), _CMP_GE_OQ));
            empty = _mm256_or_pd(empty, outside);
            return;
        }
        // max_pd(x, from) is std::max(from, x) and min_pd(x, to) std::min(to, x),
        // a not-a-number x included.
        const __m256d inv = _mm256_set1_pd(invCoef_);
        from = _mm256_max_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(low_), k), inv), from);
        to = _mm256_min_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(high_), k), inv), to);
    }
#endif

private:
    double invCoef_, lo_, hi_, low_, high_;
};

// The texel under the centre of each pixel of an axis-aligned copy, along
// one axis: pixel c of `size` (counted from the far end when flipped) takes
// floor(min + (c + 0.5) * step), clamped into [lo, hi].
struct TexelSteps {
    double min, step;
    int size, lo, hi;
    bool flip;

    int at(int c) const {
        if (flip) c = size - 1 - c;
        return std::clamp(static_cast<int>(floorToInt(min + (c + 0.5) * step)), lo, hi);
    }
    // The texels of pixels start .. start + count - 1 into `out`; true when
    // each is one past the one before.
    bool indices(int* out, int start, int count) const {
        bool runsOn = true;
        for (int i = 0; i < count; ++i) {
            out[i] = at(start + i);
            runsOn = runsOn && out[i] == out[0] + i;
        }
        return runsOn;
    }
#if defined(MEADRUN_AVX2)
    // Whether indices4 may be used: every texel before clamping fits an int,
    // so clamping it as a double and then converting it gives what
    // converting and then clamping does.
    bool fitLanes() const {
        constexpr double limit = 1 << 30;
        return std::abs(min) < limit && std::abs(step) * size < limit;
    }
    // `indices` four pixels at a time, the same operations lane by lane.
    __attribute__((target("avx2"))) bool indices4(int* out, int start, int count) const {
        const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
        const __m256d half = _mm256_set1_pd(0.5), steps = _mm256_set1_pd(step), from = _mm256_set1_pd(min);
        const __m256d low = _mm256_set1_pd(lo), high = _mm256_set1_pd(hi);
        __m128i runsOn = _mm_set1_epi32(-1), expected = _mm_setzero_si128();
        for (int i = 0; i < count; i += 4) {
            __m128i c = _mm_add_epi32(_mm_set1_epi32(start + i), lane);
            if (flip) c = _mm_sub_epi32(_mm_set1_epi32(size - 1), c);
            const __m256d x = _mm256_add_pd(from, _mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(c), half), steps));
            const __m128i texel = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(_mm256_floor_pd(x), low), high));
            if (i == 0) expected = _mm_add_epi32(_mm_set1_epi32(_mm_cvtsi128_si32(texel)), lane);
            const __m128i inRow = _mm_cmpgt_epi32(_mm_set1_epi32(count - i), lane);
            _mm_maskstore_epi32(out + i, inRow, texel);
            runsOn = _mm_and_si128(runsOn, _mm_or_si128(_mm_cmpeq_epi32(texel, expected), _mm_andnot_si128(inRow, _mm_set1_epi32(-1))));
            expected = _mm_add_epi32(expected, _mm_set1_epi32(4));
        }
        return _mm_movemask_epi8(runsOn) == 0xFFFF;
    }
#endif
};

// One row's pixels [first, last] (none when first > last) and the 16.16
// texel coordinates at its first pixel; every pixel between takes a texel
// inside the source part.
struct AffineRow {
    int first = 0, last = -1;
    std::int64_t u = 0, v = 0;
    bool operator==(const AffineRow&) const = default;
};

// Four rows side by side: row i is {first[i], last[i], u[i], v[i]}.
struct AffineRows4 {
    alignas(16) int first[4], last[4];
    alignas(32) std::int64_t u[4], v[4];
    AffineRow operator[](int i) const { return {first[i], last[i], u[i], v[i]}; }
    void set(int i, const AffineRow& row) {
        first[i] = row.first;
        last[i] = row.last;
        u[i] = row.u;
        v[i] = row.v;
    }
};

// The rows of one rotated or scaled copy: `srcRect` filling the local
// rectangle `dstLocal` (y up) under `localToPixel`, a pixel drawn when its
// centre is inside, only pixels inside `clip` and the target.
class AffineRows {
public:
    // Nothing when no pixel can be drawn or the map is degenerate.
    static std::optional<AffineRows> plan(const PixelTarget& target, const PixelRect& clip,
                                          const PremultipliedImage& image, const Rect& srcRect, const Rect& dstLocal,
                                          const AffineTransform& localToPixel);

    int firstRow() const { return y0_; }
    int endRow() const { return y1_; }  // past the last
    // Texel steps from one pixel of a row to the next, 16.16.
    std::int64_t du() const { return du_; }
    std::int64_t dv() const { return dv_; }

    AffineRow row(int py) const {
        const double cy = py + 0.5;
        const double ku = uc_ * cy + u0_, kv = vc_ * cy + v0_;
        // The row's texels are found from the target's left edge, not the
        // clip's: a picture redrawn in parts must give the bytes of the
        // same picture drawn whole, wherever a part begins.
        double from = 0.5, to = rowEnd_;  // pixel centres
        acrossU_.apply(ku, from, to);
        acrossV_.apply(kv, from, to);
        if (from >= to) return {};
        const std::int64_t rowStart = std::max<std::int64_t>(0, -floorToInt(-(from - 0.5)));
        return finish(rowStart, floorToInt(to - 0.5), toFixed(ua_ * (rowStart + 0.5) + ku),
                      toFixed(va_ * (rowStart + 0.5) + kv));
    }

#if defined(MEADRUN_AVX2)
    // Rows py .. py + 3, each as `row` gives it.
    // Inlined into the copy's loop: a call would lose the loop's lanes to the
    // calling convention every four rows.
    [[gnu::always_inline]] __attribute__((target("avx2"))) inline void rows4(int py, AffineRows4& out) const {
        const __m256d half = _mm256_set1_pd(0.5);
        const __m256d cy = _mm256_add_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(py), _mm_setr_epi32(0, 1, 2, 3))), half);
        const __m256d ku = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(uc_), cy), _mm256_set1_pd(u0_));
        const __m256d kv = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(vc_), cy), _mm256_set1_pd(v0_));
        __m256d from = half, to = _mm256_set1_pd(rowEnd_), empty = _mm256_setzero_pd();
        acrossU_.apply4(ku, from, to, empty);
        acrossV_.apply4(kv, from, to, empty);
        empty = _mm256_or_pd(empty, _mm256_cmp_pd(from, to, _CMP_GE_OQ));
        const int emptyRows = _mm256_movemask_pd(empty);
        if (emptyRows == 0xF) {
            for (int i = 0; i < 4; ++i) out.set(i, {});
            return;
        }
        // -floor(-x) is ceil(x); from is at least 0.5, so the start is at least 0.
        const __m256d rowStart = _mm256_max_pd(_mm256_ceil_pd(_mm256_sub_pd(from, half)), _mm256_setzero_pd());
        const __m256d rowLast = _mm256_floor_pd(_mm256_sub_pd(to, half));
        const __m256d centre = _mm256_add_pd(rowStart, half);
        const __m256d u = fixed4(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(ua_), centre), ku));
        const __m256d v = fixed4(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(va_), centre), kv));
        // `finish` in the lanes, in doubles that hold its whole numbers exactly:
        // a row whose ends both take texels inside the source part is cut by
        // the clip alone; the others go through `finish` itself.
        const __m256d first = _mm256_max_pd(rowStart, _mm256_set1_pd(x0_));
        const __m256d last = _mm256_min_pd(rowLast, _mm256_set1_pd(x1_ - 1));
        const __m256d du = _mm256_set1_pd(double(du_)), dv = _mm256_set1_pd(double(dv_));
        const __m256d offset = _mm256_sub_pd(first, rowStart), span = _mm256_sub_pd(last, first);
        const __m256d uFirst = _mm256_add_pd(u, _mm256_mul_pd(offset, du));
        const __m256d vFirst = _mm256_add_pd(v, _mm256_mul_pd(offset, dv));
        const __m256d ends = _mm256_and_pd(inside4(uFirst, vFirst), inside4(_mm256_add_pd(uFirst, _mm256_mul_pd(span, du)),
                                                                              _mm256_add_pd(vFirst, _mm256_mul_pd(span, dv))));
        const __m256d limit = _mm256_set1_pd(kExactLimit), sign = _mm256_set1_pd(-0.0);
        const __m256d exact = _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, u), limit, _CMP_LT_OQ),
                                            _mm256_cmp_pd(_mm256_andnot_pd(sign, v), limit, _CMP_LT_OQ));
        const __m256d cut = _mm256_cmp_pd(first, last, _CMP_GT_OQ), none = _mm256_or_pd(empty, cut);
        const int noneRows = _mm256_movemask_pd(none);
        const int plainRows = exactSteps_ ? _mm256_movemask_pd(_mm256_and_pd(ends, exact)) : 0;
        // Every lane as a plain row, a row with nothing set to AffineRow{};
        // the rows `finish` must trim are written over after.
        const __m256i none64 = _mm256_castpd_si256(none);
        const __m128i none32 =
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(none64, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
        _mm_store_si128(reinterpret_cast<__m128i*>(out.first), _mm_andnot_si128(none32, _mm256_cvttpd_epi32(first)));
        _mm_store_si128(reinterpret_cast<__m128i*>(out.last), _mm_or_si128(none32, _mm256_cvttpd_epi32(last)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(out.u),
                           _mm256_andnot_si256(none64, _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(uFirst))));
        _mm256_store_si256(reinterpret_cast<__m256i*>(out.v),
                           _mm256_andnot_si256(none64, _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(vFirst))));
        const int trimmed = ~(noneRows | plainRows) & 0xF;
        if (trimmed == 0) return;
        // Whole numbers in range on a row that is not empty: converted exactly.
        alignas(32) double starts[4], rowLasts[4], us[4], vs[4];
        _mm256_store_pd(starts, rowStart);
        _mm256_store_pd(rowLasts, rowLast);
        _mm256_store_pd(us, u);
        _mm256_store_pd(vs, v);
        for (int i = 0; i < 4; ++i)
            if ((trimmed >> i) & 1)
                out.set(i, finish(static_cast<std::int64_t>(starts[i]), static_cast<std::int64_t>(rowLasts[i]),
                                  static_cast<std::int64_t>(us[i]), static_cast<std::int64_t>(vs[i])));
    }
#endif

private:
    AffineRows(const PixelRect& box, int targetWidth, int y0, int y1, TexelRange us, TexelRange vs, double ua, double uc,
               double u0, double va, double vc, double v0, const Rect& src);

#if defined(MEADRUN_AVX2)
    // toFixed without its conversion; x is never not-a-number here, where
    // std::clamp and max-then-min agree.
    __attribute__((target("avx2"))) static __m256d fixed4(__m256d x) {
        x = _mm256_min_pd(_mm256_max_pd(x, _mm256_set1_pd(-1e12)), _mm256_set1_pd(1e12));
        return _mm256_floor_pd(_mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(65536.0)), _mm256_set1_pd(0.5)));
    }
#endif

#if defined(MEADRUN_AVX2)
    // Below this, a texel coordinate plus a row's steps (under 2^48 within
    // the limits of exactSteps_) stays a whole number a double holds exactly.
    static constexpr double kExactLimit = 4503599627370496.0;  // 2^52
    // `inside` on whole numbers: u >> 16 is at least `first` and at most
    // `last` just when u is in [first * 65536, (last + 1) * 65536).
    __attribute__((target("avx2"))) __m256d inside4(__m256d u, __m256d v) const {
        const __m256d inU = _mm256_and_pd(_mm256_cmp_pd(u, _mm256_set1_pd(uLow_), _CMP_GE_OQ),
                                          _mm256_cmp_pd(u, _mm256_set1_pd(uHigh_), _CMP_LT_OQ));
        const __m256d inV = _mm256_and_pd(_mm256_cmp_pd(v, _mm256_set1_pd(vLow_), _CMP_GE_OQ),
                                          _mm256_cmp_pd(v, _mm256_set1_pd(vHigh_), _CMP_LT_OQ));
        return _mm256_and_pd(inU, inV);
    }
#endif

    bool inside(std::int64_t u, std::int64_t v) const {
        const std::int64_t iu = u >> 16, iv = v >> 16;
        return iu >= us_.first && iu <= us_.last && iv >= vs_.first && iv <= vs_.last;
    }
    // The row from its start at `rowStart` (u, v there) to `rowLast` as the
    // clip and the source part cut it.
    AffineRow finish(std::int64_t rowStart, std::int64_t rowLast, std::int64_t u, std::int64_t v) const {
        int first = static_cast<int>(std::max<std::int64_t>(x0_, rowStart));
        int last = static_cast<int>(std::min<std::int64_t>(x1_ - 1, rowLast));
        if (first > last) return {};
        u += (first - rowStart) * du_;
        v += (first - rowStart) * dv_;
        // Texels are linear along the row: once both ends are inside
        // the source part, all between are, and the loop needs no clamp.
        while (first <= last && !inside(u, v)) {
            ++first;
            u += du_;
            v += dv_;
        }
        while (last >= first && !inside(u + (last - first) * du_, v + (last - first) * dv_)) --last;
        if (first > last) return {};
        return {first, last, u, v};
    }

    int x0_, x1_, y0_, y1_;
    TexelRange us_, vs_;
    double rowEnd_;
    // Texel coordinates as linear functions of the pixel: u = ua x + uc y + u0.
    double ua_, uc_, u0_, va_, vc_, v0_;
    std::int64_t du_, dv_;
    Narrowing acrossU_, acrossV_;
    // The source part's bounds in 16.16, and whether the copy's steps and
    // the clip are small enough for rows4 to step its rows in doubles.
    double uLow_, uHigh_, vLow_, vHigh_;
    bool exactSteps_;
};

}  // namespace engine::detail
