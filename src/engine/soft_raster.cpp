#include "engine/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/soft_raster_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {
namespace {

using u32 = std::uint32_t;

// round(x * k / 255) for x, k in 0..255, exact.
inline u32 mul8(u32 x, u32 k) {
    const u32 t = x * k + 128;
    return (t + (t >> 8)) >> 8;
}

// mul8 on the two bytes at 0x00FF00FF at once.
inline u32 mulPair(u32 x, u32 k) {
    const u32 t = x * k + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// mul8 on all four bytes.
inline u32 mulAll(u32 p, u32 k) { return mulPair(p & 0x00FF00FFu, k) | (mulPair((p >> 8) & 0x00FF00FFu, k) << 8); }

// Per-channel saturating sum of the colour bytes; alpha stays opaque.
inline u32 addSaturated(u32 d, u32 s) {
    u32 rb = (d & 0x00FF00FFu) + (s & 0x00FF00FFu);
    u32 g = (d & 0x0000FF00u) + (s & 0x0000FF00u);
    rb |= ((rb & 0x01000100u) >> 8) * 0xFFu;
    g |= ((g & 0x00010000u) >> 16) * 0xFF00u;
    return 0xFF000000u | (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
}

// How a quad's colour changes its texels: not at all, by one factor on
// every channel (white tint, any opacity), or per channel.
enum class Tint { None, Uniform, PerChannel };

struct QuadColor {
    Tint tint = Tint::None;
    u32 kr = 255, kg = 255, kb = 255, ka = 255;  // colour times opacity, and opacity

    explicit QuadColor(Color4B c) {
        ka = c.a;
        kr = mul8(c.r, c.a);
        kg = mul8(c.g, c.a);
        kb = mul8(c.b, c.a);
        if (c.r == 255 && c.g == 255 && c.b == 255) tint = c.a == 255 ? Tint::None : Tint::Uniform;
        else tint = Tint::PerChannel;
    }
};

template <Tint T>
inline u32 tinted(u32 s, const QuadColor& k) {
    if constexpr (T == Tint::Uniform) return mulAll(s, k.ka);
    else if constexpr (T == Tint::PerChannel)
        return (mul8(s >> 24, k.ka) << 24) | (mul8((s >> 16) & 0xFF, k.kr) << 16) | (mul8((s >> 8) & 0xFF, k.kg) << 8) |
               mul8(s & 0xFF, k.kb);
    else return s;
}

// One premultiplied texel onto one target pixel.
template <Tint T, bool Additive>
inline void put(u32& d, u32 texel, const QuadColor& k) {
    const u32 s = tinted<T>(texel, k);
    if constexpr (Additive) {
        if (s & 0x00FFFFFFu) d = addSaturated(d, s);
    } else {
        const u32 a = s >> 24;
        if (a == 255) d = s;  // the common opaque texel
        else if (a != 0) d = s + mulAll(d | 0xFF000000u, 255 - a);
    }
}

#if defined(__SSE2__)
// Four pixels at once, in 16-bit lanes; the same results as `put`.
struct Lanes {
    __m128i k;  // per-channel factors, b g r a, for two pixels

    explicit Lanes(const QuadColor& c)
        : k(_mm_set_epi16(short(c.ka), short(c.kr), short(c.kg), short(c.kb), short(c.ka), short(c.kr),
                          short(c.kg), short(c.kb))) {}

    // mul8's rounding of a product x: with t = x + 128, (t + (t >> 8)) >> 8
    // is (t * 257) >> 16 for every t below 65536, the high half of one multiply.
    static __m128i div255(__m128i x) {
        return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
    }
    static __m128i alphaOf(__m128i x) {  // each pixel's alpha lane on its four lanes
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
};

template <Tint T, bool Additive>
inline void put4(u32* d, __m128i s, const Lanes& lanes) {
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(int(0xFF000000u));
    if constexpr (T == Tint::None && !Additive) {
        const __m128i a = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) {
        return;  // transparent texels are all zero once premultiplied
    }
    __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    if constexpr (T != Tint::None) {
        lo = Lanes::div255(_mm_mullo_epi16(lo, lanes.k));
        hi = Lanes::div255(_mm_mullo_epi16(hi, lanes.k));
    }
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i out;
    if constexpr (Additive) {
        const __m128i colour = _mm_andnot_si128(alphaMask, _mm_packus_epi16(lo, hi));
        out = _mm_or_si128(_mm_adds_epu8(dst, colour), alphaMask);
    } else {
        const __m128i full = _mm_set1_epi16(255), opaque = _mm_or_si128(dst, alphaMask);
        const __m128i keepLo = _mm_sub_epi16(full, Lanes::alphaOf(lo)), keepHi = _mm_sub_epi16(full, Lanes::alphaOf(hi));
        lo = _mm_add_epi16(lo, Lanes::div255(_mm_mullo_epi16(_mm_unpacklo_epi8(opaque, zero), keepLo)));
        hi = _mm_add_epi16(hi, Lanes::div255(_mm_mullo_epi16(_mm_unpackhi_epi8(opaque, zero), keepHi)));
        out = _mm_packus_epi16(lo, hi);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}
#endif

// A stretch of target columns that show the same source column.
struct SpreadRun {
    int column, length;
};
constexpr int kSpreadSlack = 8;

#if defined(MEADRUN_AVX2)
// Eight pixels at once where the processor has AVX2; the same lane
// arithmetic as put4, so the same results.
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Lanes::div255 on sixteen lanes.
__attribute__((target("avx2"))) inline __m256i div255x8(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i alphaOf8(__m256i x) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Eight texels `s`, tinted by `k`, made ready to go over target pixels: one
// texel's copies (a copy of one colour) are made ready once for all its steps.
template <Tint T, bool Additive>
struct Source8 {
    __m256i lo, hi, keepLo, keepHi, colour;

    __attribute__((target("avx2"))) Source8(__m256i s, __m256i k) {
        const __m256i zero = _mm256_setzero_si256();
        lo = _mm256_unpacklo_epi8(s, zero);
        hi = _mm256_unpackhi_epi8(s, zero);
        if constexpr (T != Tint::None) {
            lo = div255x8(_mm256_mullo_epi16(lo, k));
            hi = div255x8(_mm256_mullo_epi16(hi, k));
        }
        if constexpr (Additive) {
            colour = _mm256_andnot_si256(_mm256_set1_epi32(int(0xFF000000u)), _mm256_packus_epi16(lo, hi));
        } else {
            const __m256i full = _mm256_set1_epi16(255);
            keepLo = _mm256_sub_epi16(full, alphaOf8(lo));
            keepHi = _mm256_sub_epi16(full, alphaOf8(hi));
        }
    }
    // The eight target pixels `dst` with these texels over them.
    __attribute__((target("avx2"))) __m256i over(__m256i dst) const {
        const __m256i zero = _mm256_setzero_si256(), alphaMask = _mm256_set1_epi32(int(0xFF000000u));
        if constexpr (Additive) {
            return _mm256_or_si256(_mm256_adds_epu8(dst, colour), alphaMask);
        } else {
            const __m256i opaque = _mm256_or_si256(dst, alphaMask);
            const __m256i l = _mm256_add_epi16(lo, div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(opaque, zero), keepLo)));
            const __m256i h = _mm256_add_epi16(hi, div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(opaque, zero), keepHi)));
            return _mm256_packus_epi16(l, h);
        }
    }
};

// Eight texels `s` over the target pixels `dst`, tinted by `k`.
template <Tint T, bool Additive>
__attribute__((target("avx2"))) inline __m256i blend8(__m256i dst, __m256i s, __m256i k) {
    return Source8<T, Additive>(s, k).over(dst);
}

template <Tint T, bool Additive>
__attribute__((target("avx2"))) inline void put8(u32* d, __m256i s, __m256i k) {
    // One test each: every alpha byte set (testc), none set or no bit at all (testz).
    if constexpr (T == Tint::None && !Additive) {
        const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
        if (_mm256_testc_si256(s, alphaMask)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
            return;
        }
        if (_mm256_testz_si256(s, alphaMask)) return;
    } else if (_mm256_testz_si256(s, s)) {
        return;
    }
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), blend8<T, Additive>(dst, s, k));
}

__attribute__((target("avx2"))) inline __m256i factors8(const QuadColor& c) {
    const short a = short(c.ka), r = short(c.kr), g = short(c.kg), b = short(c.kb);
    return _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
}

// The last `count` (under eight) of a row's texels onto its pixels, under
// a mask: lanes past the row's end read and write nothing.
template <Tint T, bool Additive>
__attribute__((target("avx2"))) inline void putTail8(u32* d, const u32* t, int count, __m256i k) {
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(t), mask);
    if (_mm256_testz_si256(s, s)) return;
    auto* p = reinterpret_cast<int*>(d);
    _mm256_maskstore_epi32(p, mask, blend8<T, Additive>(_mm256_maskload_epi32(p, mask), s, k));
}

// A plain run of `n` texels onto a row.
template <Tint T, bool Additive>
__attribute__((target("avx2"))) void contiguous8(u32* row, int n, const u32* texels, const QuadColor& c) {
    const __m256i k = factors8(c);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        put8<T, Additive>(row + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i)), k);
    if (i < n) putTail8<T, Additive>(row + i, texels + i, n - i, k);
}

// The rows of one copy, each a plain run of `n` texels (`texels[r]` for
// target row r): one call per copy keeps the per-row cost down on small
// pieces, which are many.
template <Tint T, bool Additive>
__attribute__((target("avx2"))) void contiguousRows8(u32* first, std::ptrdiff_t pitch, int rows, int n,
                                                     const u32* const* texels, const QuadColor& c) {
    const __m256i k = factors8(c);
    for (int r = 0; r < rows; ++r) {
        u32* row = first + r * pitch;
        const u32* t = texels[r];
        int i = 0;
        for (; i + 8 <= n; i += 8)
            put8<T, Additive>(row + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i)), k);
        if (i < n) putTail8<T, Additive>(row + i, t + i, n - i, k);
    }
}

// The rows of a rotated or scaled copy: u, v in 16.16 fixed point stepped
// along each row, eight texels gathered at a time and the row's last few
// under a mask, so that a short row (a sparkle's) costs a step or two rather
// than one per pixel. The texels and the blend are those of one pixel at a
// time; the copy's lanes are made once for all its rows.
template <Tint T, bool Additive>
struct Stepped8 {
    __m256i k, lane, duLanes, dvLanes, du8, dv8, pitch;
    const int* texels;

    __attribute__((target("avx2"))) Stepped8(const u32* image, int imagePitch, std::int32_t du, std::int32_t dv,
                                             const QuadColor& c)
        : k(factors8(c)), lane(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
          duLanes(_mm256_mullo_epi32(lane, _mm256_set1_epi32(du))),
          dvLanes(_mm256_mullo_epi32(lane, _mm256_set1_epi32(dv))), du8(_mm256_set1_epi32(du * 8)),
          dv8(_mm256_set1_epi32(dv * 8)), pitch(_mm256_set1_epi32(imagePitch)),
          texels(reinterpret_cast<const int*>(image)) {}

    __attribute__((target("avx2"))) void row(u32* row, int n, std::int32_t u, std::int32_t v) const {
        __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), duLanes);
        __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), dvLanes);
        for (int i = 0; i < n; i += 8) {
            const __m256i at =
                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(vs, 16), pitch), _mm256_srli_epi32(us, 16));
            auto* d = reinterpret_cast<__m256i*>(row + i);
            if (i + 8 <= n) {
                const __m256i s = _mm256_i32gather_epi32(texels, at, 4);
                if (!_mm256_testz_si256(s, s))
                    _mm256_storeu_si256(d, blend8<T, Additive>(_mm256_loadu_si256(d), s, k));
            } else {
                // Lanes past the row's end read and write nothing.
                const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
                const __m256i s = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), texels, at, mask, 4);
                if (!_mm256_testz_si256(s, s)) {
                    auto* p = reinterpret_cast<int*>(row + i);
                    _mm256_maskstore_epi32(p, mask, blend8<T, Additive>(_mm256_maskload_epi32(p, mask), s, k));
                }
            }
            us = _mm256_add_epi32(us, du8);
            vs = _mm256_add_epi32(vs, dv8);
        }
    }
};

// A whole rotated or scaled copy: its rows found four at a time, each
// stepped as above.
template <Tint T, bool Additive>
__attribute__((target("avx2"))) void affineRows8(PixelTarget& target, const AffineRows& rows,
                                                 const PremultipliedImage& image, const QuadColor& c) {
    const Stepped8<T, Additive> steps(image.pixels.data(), image.width, static_cast<std::int32_t>(rows.du()),
                                      static_cast<std::int32_t>(rows.dv()), c);
    AffineRows4 four;
    for (int py = rows.firstRow(); py < rows.endRow(); py += 4) {
        rows.rows4(py, four);
        const int count = std::min(4, rows.endRow() - py);
        for (int i = 0; i < count; ++i) {
            if (four.first[i] > four.last[i]) continue;
            steps.row(target.pixels + static_cast<std::ptrdiff_t>(py + i) * target.pitch + four.first[i],
                      four.last[i] - four.first[i] + 1, static_cast<std::int32_t>(four.u[i]),
                      static_cast<std::int32_t>(four.v[i]));
        }
    }
}

// The rows of a copy whose every texel is `texel`, as put8 would blend eight
// of them: nothing, a store of the texel, or the blend, its source lanes
// the same for every step.
template <Tint T, bool Additive>
__attribute__((target("avx2"))) void uniformRows8(u32* first, std::ptrdiff_t pitch, int rows, int n, u32 texel,
                                                  const QuadColor& c) {
    const bool none = (T == Tint::None && !Additive) ? (texel >> 24) == 0 : texel == 0;
    if (none) return;
    const bool stored = T == Tint::None && !Additive && (texel >> 24) == 255;
    const Source8<T, Additive> source(_mm256_set1_epi32(static_cast<int>(texel)), factors8(c));
    // The last few pixels of a row under a mask: lanes past its end read and write nothing.
    const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(n % 8), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (int r = 0; r < rows; ++r) {
        u32* row = first + r * pitch;
        if (stored) {
            std::fill_n(row, n, texel);
            continue;
        }
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            auto* d = reinterpret_cast<__m256i*>(row + i);
            _mm256_storeu_si256(d, source.over(_mm256_loadu_si256(d)));
        }
        if (i < n) {
            auto* d = reinterpret_cast<int*>(row + i);
            _mm256_maskstore_epi32(d, tail, source.over(_mm256_maskload_epi32(d, tail)));
        }
    }
}

// Writes each run's texel `length` times, eight at a time; a store may run
// up to seven past the run's end (the next run or the slack overwrites it).
__attribute__((target("avx2"))) void spreadRuns8(u32* out, const u32* texelRow, const SpreadRun* runs,
                                                 std::size_t count) {
    for (std::size_t r = 0; r < count; ++r) {
        const __m256i texel = _mm256_set1_epi32(static_cast<int>(texelRow[runs[r].column]));
        for (int i = 0; i < runs[r].length; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), texel);
        out += runs[r].length;
    }
}
#endif

#if defined(MEADRUN_AVX2)
__attribute__((target("avx2"))) void gather8(u32* out, const u32* texelRow, const int* columns, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(texelRow), at, 4));
    }
    for (; i < n; ++i) out[i] = texelRow[columns[i]];
}
#endif

// The texel of each of `n` target columns, eight at a time where the processor can.
void gatherRow(u32* out, const u32* texelRow, const std::vector<int>& columns, int n) {
#if defined(MEADRUN_AVX2)
    if (hasAvx2()) return gather8(out, texelRow, columns.data(), n);
#endif
    for (int i = 0; i < n; ++i) out[i] = texelRow[columns[i]];
}

// `n` target columns from runs of equal source columns.
void spreadRow(u32* out, const u32* texelRow, const std::vector<SpreadRun>& runs) {
#if defined(MEADRUN_AVX2)
    if (hasAvx2()) return spreadRuns8(out, texelRow, runs.data(), runs.size());
#endif
    for (const SpreadRun& run : runs) out = std::fill_n(out, run.length, texelRow[run.column]);
}

bool plainLoops = false;

// The pixel loops, one instance per tint kind and blend. `next()` gives the
// texels in row order.
template <Tint T, bool Additive>
struct Spans {
    template <typename Next>
    static void run(u32* row, int n, Next&& next, const QuadColor& k) {
        int i = 0;
#if defined(__SSE2__)
        const Lanes lanes(k);
        for (; i + 4 <= n; i += 4) {
            const u32 t0 = next(), t1 = next(), t2 = next(), t3 = next();
            put4<T, Additive>(row + i, _mm_set_epi32(int(t3), int(t2), int(t1), int(t0)), lanes);
        }
#endif
        for (; i < n; ++i) put<T, Additive>(row[i], next(), k);
    }
    static void contiguous(u32* row, int n, const u32* texels, const QuadColor& k) {
#if defined(MEADRUN_AVX2)
        if (hasAvx2()) return contiguous8<T, Additive>(row, n, texels, k);
#endif
        int i = 0;
#if defined(__SSE2__)
        const Lanes lanes(k);
        for (; i + 4 <= n; i += 4)
            put4<T, Additive>(row + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i)), lanes);
#endif
        for (; i < n; ++i) put<T, Additive>(row[i], texels[i], k);
    }
    // False when the processor lacks the wide loops; the caller goes row by row.
    static bool contiguousRows(u32* first, std::ptrdiff_t pitch, int rows, int n, const u32* const* texels,
                               const QuadColor& k) {
#if defined(MEADRUN_AVX2)
        if (!hasAvx2()) return false;
        contiguousRows8<T, Additive>(first, pitch, rows, n, texels, k);
        return true;
#else
        return false;
#endif
    }
    // False when the processor lacks the wide loops; the caller draws it as any copy.
    static bool uniformRows(u32* first, std::ptrdiff_t pitch, int rows, int n, u32 texel, const QuadColor& k) {
#if defined(MEADRUN_AVX2)
        if (!hasAvx2()) return false;
        uniformRows8<T, Additive>(first, pitch, rows, n, texel, k);
        return true;
#else
        (void)first, (void)pitch, (void)rows, (void)n, (void)texel, (void)k;
        return false;
#endif
    }
#if defined(MEADRUN_AVX2)
    // A rotated or scaled copy eight texels at a time: see wideSteps.
    static void affine(PixelTarget& target, const AffineRows& rows, const PremultipliedImage& image,
                       const QuadColor& k) {
        affineRows8<T, Additive>(target, rows, image, k);
    }
#endif
    // One pixel at a time, no shortcuts: the reference for the loops above.
    static void plain(u32* row, int n, const u32* texelRow, const int* columns, const QuadColor& k) {
        for (int i = 0; i < n; ++i) put<T, Additive>(row[i], texelRow[columns[i]], k);
    }
    // u, v in 16.16 fixed point, stepped along the row; every step of the
    // row stays inside the image.
    static void stepped(u32* row, int n, const u32* image, int pitch, std::int64_t u, std::int64_t v, std::int64_t du,
                        std::int64_t dv, const QuadColor& k) {
        auto next = [&] {
            const u32 t = image[static_cast<std::ptrdiff_t>(v >> 16) * pitch + (u >> 16)];
            u += du;
            v += dv;
            return t;
        };
        if (!plainLoops) return run(row, n, next, k);
        for (int i = 0; i < n; ++i) put<T, Additive>(row[i], next(), k);
    }
};

// Whether the processor has the wide loops.
bool wideLoops() {
#if defined(MEADRUN_AVX2)
    return hasAvx2();
#else
    return false;
#endif
}

// Whether the rows of a rotated copy of `image` stepping `du`, `dv` go eight
// texels at a time: the processor has the wide loops and lanes of 32 bits
// hold every coordinate of a row and eight steps.
bool wideSteps(const PremultipliedImage& image, std::int64_t du, std::int64_t dv) {
#if defined(MEADRUN_AVX2)
    constexpr std::int64_t kLaneLimit = std::int64_t{1} << 31;
    return !plainLoops && hasAvx2() && image.width < (1 << 15) && image.height < (1 << 15) &&
           std::abs(du) * 8 < kLaneLimit && std::abs(dv) * 8 < kLaneLimit;
#else
    (void)image, (void)du, (void)dv;
    return false;
#endif
}

// Calls `f` with the Spans instance that fits the quad.
template <typename F>
void withSpans(const QuadColor& k, bool additive, F&& f) {
    switch (k.tint) {
    case Tint::None: return additive ? f(Spans<Tint::None, true>{}) : f(Spans<Tint::None, false>{});
    case Tint::Uniform: return additive ? f(Spans<Tint::Uniform, true>{}) : f(Spans<Tint::Uniform, false>{});
    case Tint::PerChannel: return additive ? f(Spans<Tint::PerChannel, true>{}) : f(Spans<Tint::PerChannel, false>{});
    }
}

PixelRect bounds(const PixelTarget& t) { return {0, 0, t.width, t.height}; }

}  // namespace

void setPlainPixelLoops(bool plain) { plainLoops = plain; }
bool plainPixelLoops() { return plainLoops; }

PremultipliedImage premultiply(const std::uint32_t* argb, int width, int height, int pitch) {
    PremultipliedImage out;
    if (!argb || width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const u32* in = argb + static_cast<std::ptrdiff_t>(y) * pitch;
        u32* row = out.pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const u32 p = in[x], a = p >> 24;
            row[x] = a == 255 ? p : a == 0 ? 0 : (a << 24) | (mulAll(p, a) & 0x00FFFFFFu);
        }
    }
    return out;
}

PixelRect texelBounds(const Rect& src, int width, int height) {
    const TexelRange us = texelRange(src.getMinX(), src.getMaxX(), width);
    const TexelRange vs = texelRange(src.getMinY(), src.getMaxY(), height);
    return {us.first, vs.first, us.last + 1, vs.last + 1};
}

PremultipliedImage cropImage(const PremultipliedImage& image, const PixelRect& area) {
    PremultipliedImage out;
    const PixelRect a = intersect(area, {0, 0, image.width, image.height});
    if (a.empty()) return out;
    out.width = a.x1 - a.x0;
    out.height = a.y1 - a.y0;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = a.y0; y < a.y1; ++y) {
        const std::uint32_t* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width + a.x0;
        std::copy(row, row + out.width, out.pixels.data() + static_cast<std::ptrdiff_t>(y - a.y0) * out.width);
    }
    return out;
}

namespace {

// The one value of every texel of `area` (inside the image), if it has one.
std::optional<u32> uniformTexel(const PremultipliedImage& image, const PixelRect& area) {
    const u32 first = image.pixels[static_cast<std::size_t>(area.y0) * image.width + area.x0];
    for (int y = area.y0; y < area.y1; ++y) {
        const u32* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
        if (std::any_of(row + area.x0, row + area.x1, [&](u32 t) { return t != first; })) return std::nullopt;
    }
    return first;
}

// True when every texel of `area` (inside the image) is fully opaque.
bool opaqueArea(const PremultipliedImage& image, const PixelRect& area) {
    const PixelRect a = intersect(area, {0, 0, image.width, image.height});
    if (a.empty()) return false;
    for (int y = a.y0; y < a.y1; ++y) {
        const u32* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
        for (int x = a.x0; x < a.x1; ++x)
            if (row[x] < 0xFF000000u) return false;
    }
    return true;
}

}  // namespace

PixelRect opaqueInside(const PremultipliedImage& image, const PixelRect& area) {
    PixelRect a = intersect(area, {0, 0, image.width, image.height});
    auto seeThrough = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            const u32* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
            for (int x = x0; x < x1; ++x) count += row[x] < 0xFF000000u;
        }
        return count;
    };
    while (!a.empty()) {
        // The edges' see-through texels: left, right, top, bottom.
        const int counts[4] = {seeThrough(a.x0, a.y0, a.x0 + 1, a.y1), seeThrough(a.x1 - 1, a.y0, a.x1, a.y1),
                               seeThrough(a.x0, a.y0, a.x1, a.y0 + 1), seeThrough(a.x0, a.y1 - 1, a.x1, a.y1)};
        const int worst = static_cast<int>(std::max_element(counts, counts + 4) - counts);
        if (counts[worst] == 0) break;
        if (worst == 0) ++a.x0;
        else if (worst == 1) --a.x1;
        else if (worst == 2) ++a.y0;
        else --a.y1;
    }
    if (a.empty() || !opaqueArea(image, a)) return {};
    return a;
}

void fillPixels(PixelTarget& target, PixelRect area, std::uint32_t rgb) {
    area = intersect(area, bounds(target));
    if (area.empty()) return;
    const u32 value = 0xFF000000u | rgb;
    for (int y = area.y0; y < area.y1; ++y) {
        u32* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        std::fill(row + area.x0, row + area.x1, value);
    }
}

void blitAxisAligned(PixelTarget& target, const PixelRect& clip, const PremultipliedImage& image, const Rect& src,
                     const PixelRect& dst, bool flipX, bool flipY, Color4B color, bool additive) {
    if (color.a == 0 || image.pixels.empty() || dst.empty() || src.size.width <= 0 || src.size.height <= 0) return;
    const PixelRect area = intersect(intersect(clip, bounds(target)), dst);
    if (area.empty()) return;
    const TexelRange us = texelRange(src.getMinX(), src.getMaxX(), image.width);
    const TexelRange vs = texelRange(src.getMinY(), src.getMaxY(), image.height);
    if (us.first > us.last || vs.first > vs.last) return;

    // A copy of one colour stretched wide (the dim behind a dialog) blends
    // that colour into every pixel; its few texels are looked over each time.
    const QuadColor k(color);
    const long long sourceTexels = static_cast<long long>(us.last - us.first + 1) * (vs.last - vs.first + 1);
    if (!plainLoops && sourceTexels * 4 <= static_cast<long long>(dst.x1 - dst.x0) * (dst.y1 - dst.y0))
        if (const std::optional<u32> texel = uniformTexel(image, {us.first, vs.first, us.last + 1, vs.last + 1})) {
            bool done = false;
            withSpans(k, additive, [&](auto spans) {
                done = spans.uniformRows(target.pixels + static_cast<std::ptrdiff_t>(area.y0) * target.pitch + area.x0,
                                         target.pitch, area.y1 - area.y0, area.x1 - area.x0, *texel, k);
            });
            if (done) return;
        }

    // Source column of every drawn target column; reused between calls.
    thread_local std::vector<int> columns;
    const int n = area.x1 - area.x0, dw = dst.x1 - dst.x0, dh = dst.y1 - dst.y0;
    columns.resize(static_cast<std::size_t>(n));
    const double du = src.size.width / dw, dv = src.size.height / dh;
    // A copy texel for pixel from whole texels inside the image (most pieces
    // of a board and a panel): pixel i of a row takes texel i from the
    // source's corner, as the general steps below give, without working each out.
    const bool unitScale = !plainLoops && !flipX && !flipY && du == 1.0 && dv == 1.0 &&
                           src.getMinX() == static_cast<float>(us.first) && src.getMinY() == static_cast<float>(vs.first) &&
                           src.getMaxX() <= static_cast<float>(image.width) && src.getMaxY() <= static_cast<float>(image.height);
    const TexelSteps across{src.getMinX(), du, dw, us.first, us.last, flipX};
    const TexelSteps down{src.getMinY(), dv, dh, vs.first, vs.last, flipY};
    auto texelsOf = [](const TexelSteps& steps, int* out, int start, int count) {
#if defined(MEADRUN_AVX2)
        if (!plainLoops && hasAvx2() && steps.fitLanes()) return steps.indices4(out, start, count);
#endif
        return steps.indices(out, start, count);
    };
    bool contiguous = true;
    if (unitScale) columns[0] = us.first + area.x0 - dst.x0;
    else contiguous = texelsOf(across, columns.data(), area.x0 - dst.x0, n);
    // A stretched source row is spread out once and blended as a plain run:
    // a stretched part repeats its rows, and gathering texels one by one in
    // the pixel loop costs more than the blend itself. Widened parts repeat
    // their columns too, so the spread writes runs rather than texels.
    thread_local std::vector<u32> spread;
    thread_local std::vector<SpreadRun> runs;
    int spreadFrom = -1;
    bool byRuns = false;
    if (!contiguous && !plainLoops) {
        spread.resize(static_cast<std::size_t>(n) + kSpreadSlack);
        runs.clear();
        for (int i = 0; i < n; ++i) {
            if (!runs.empty() && runs.back().column == columns[i]) ++runs.back().length;
            else runs.push_back({columns[i], 1});
        }
        byRuns = runs.size() * 3 <= static_cast<std::size_t>(n);
    }
    // Source row of every drawn target row: a copy of whole texels at its
    // own size needs none where the wide loops take its rows.
    thread_local std::vector<int> sourceRows;
    if (!unitScale || !wideLoops()) {
        sourceRows.resize(static_cast<std::size_t>(area.y1 - area.y0));
        texelsOf(down, sourceRows.data(), area.y0 - dst.y0, area.y1 - area.y0);
    }
    auto sourceRow = [&](int y) { return sourceRows[static_cast<std::size_t>(y - area.y0)]; };
    withSpans(k, additive, [&](auto spans) {
        if (contiguous && !plainLoops) {
            thread_local std::vector<const u32*> texels;
            texels.resize(static_cast<std::size_t>(area.y1 - area.y0));
            if (unitScale) {
                const u32* texel = image.pixels.data() +
                                   static_cast<std::ptrdiff_t>(vs.first + area.y0 - dst.y0) * image.width + columns[0];
                for (auto& row : texels) {
                    row = texel;
                    texel += image.width;
                }
            } else {
                for (int y = area.y0; y < area.y1; ++y)
                    texels[y - area.y0] = image.pixels.data() +
                                          static_cast<std::ptrdiff_t>(sourceRow(y)) * image.width + columns[0];
            }
            u32* first = target.pixels + static_cast<std::ptrdiff_t>(area.y0) * target.pitch + area.x0;
            if (spans.contiguousRows(first, target.pitch, area.y1 - area.y0, n, texels.data(), k)) return;
        }
        for (int y = area.y0; y < area.y1; ++y) {
            const int v = sourceRow(y);
            const u32* texelRow = image.pixels.data() + static_cast<std::ptrdiff_t>(v) * image.width;
            u32* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + area.x0;
            if (plainLoops) {
                spans.plain(row, n, texelRow, columns.data(), k);
                continue;
            }
            if (contiguous) {
                spans.contiguous(row, n, texelRow + columns[0], k);
                continue;
            }
            if (v != spreadFrom) {
                if (byRuns) spreadRow(spread.data(), texelRow, runs);
                else gatherRow(spread.data(), texelRow, columns, n);
                spreadFrom = v;
            }
            spans.contiguous(row, n, spread.data(), k);
        }
    });
}

void blitAffine(PixelTarget& target, const PixelRect& clip, const PremultipliedImage& image, const Rect& src,
                const Rect& dst, const AffineTransform& m, Color4B color, bool additive) {
    if (color.a == 0) return;
    const std::optional<AffineRows> rows = AffineRows::plan(target, clip, image, src, dst, m);
    if (!rows) return;
    const QuadColor k(color);
    const bool wide = wideSteps(image, rows->du(), rows->dv());
    withSpans(k, additive, [&](auto spans) {
#if defined(MEADRUN_AVX2)
        if (wide) return spans.affine(target, *rows, image, k);
#else
        (void)wide;
#endif
        for (int py = rows->firstRow(); py < rows->endRow(); ++py) {
            const AffineRow r = rows->row(py);
            if (r.first > r.last) continue;
            u32* row = target.pixels + static_cast<std::ptrdiff_t>(py) * target.pitch + r.first;
            spans.stepped(row, r.last - r.first + 1, image.pixels.data(), image.width, r.u, r.v, rows->du(), rows->dv(),
                          k);
        }
    });
}

}  // namespace engine::detail
