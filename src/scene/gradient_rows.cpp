/*
 * Fills columns x0 up to x1 of one pixel row with the ramp colours of a linear, concentric or
 * conical gradient. The row functions at the end choose by Simd level between vector loops and
 * portable ones. Both kinds turn pixel centres X = x + 0.5 into scaled table positions u and then
 * look those up in the ramp. NaN stands for "no colour here" along the whole path and comes out as
 * a transparent pixel. Pixels are overwritten, not blended, and `row` is indexed by column number,
 * so it stands for column 0 rather than x0.
 */
#include "scene/gradient_rows.h"

#include <cmath>
#include <cstring>
#include <limits>

#if SORVEL_X86_SIMD
#include <immintrin.h>
#endif

#include "util/numeric.h"

namespace scene::detail {
namespace {

// Pixels per chunk: a whole number of vectors, so the loops need no tail.
constexpr int kChunk = 64;

// The added half makes truncation pick the nearest entry: t = 0.25 gives 1023.75 + 0.5 = 1024.25,
// entry 1024, and t = 1 gives 4095.5, entry 4095.
double scaled(double t) { return t * GradientRamp::kScale + 0.5; }

#if SORVEL_X86_SIMD
// Four pixel centres of a row at a time, X = x + 0.5 onwards.
struct Avx2Row {
    // The RowLine coefficients, each repeated in four lanes. Centre X maps to the point (ax X +
    // sx, ay X + sy), as in the portable loops.
    __m256d ax, ay, sx, sy;
    SORVEL_TARGET_AVX2 explicit Avx2Row(const RowLine& line)
        : ax(_mm256_set1_pd(line.ax)), ay(_mm256_set1_pd(line.ay)), sx(_mm256_set1_pd(line.sx)),
          sy(_mm256_set1_pd(line.sy)) {}
    // _mm256_set_pd takes the highest lane first, so x + 0.5 ends up in lane 0 and lanes run in
    // column order.
    SORVEL_TARGET_AVX2 static __m256d centres(int x) { return _mm256_set_pd(x + 3.5, x + 2.5, x + 1.5, x + 0.5); }
    SORVEL_TARGET_AVX2 __m256d px(__m256d X) const { return _mm256_add_pd(_mm256_mul_pd(ax, X), sx); }
    SORVEL_TARGET_AVX2 __m256d py(__m256d X) const { return _mm256_add_pd(_mm256_mul_pd(ay, X), sy); }
};

// GradientRamp::at without branches: u clamped to the table (NaN kept, as
// max and min return their second operand then), truncated (NaN gives
// INT_MIN), and whatever is past the table sent to its transparent entry.
SORVEL_TARGET_AVX2 __m128i ramp_indices(__m256d u) {
    const __m256d last = _mm256_set1_pd(GradientRamp::kScale);
    const __m128i i = _mm256_cvttpd_epi32(_mm256_min_pd(last, _mm256_max_pd(_mm256_setzero_pd(), u)));
    // Read as unsigned, INT_MIN is 2147483648, so the minimum moves just the NaN lanes, to index
    // 4096. Clamped lanes are at most 4095 and pass unchanged.
    return _mm_min_epu32(i, _mm_set1_epi32(static_cast<int>(GradientRamp::kSize)));
}

// The ramp at eight positions into row[x], n <= 8 of them kept.
SORVEL_TARGET_AVX2 void store_looked_up(const GradientRamp& ramp, __m256d lo, __m256d hi, uint32_t* row, int n) {
    // `lo` fills the low half, which keeps lanes in column order. The gather may read index kSize,
    // which is why the table holds one entry more than kSize.
    const __m256i idx = _mm256_set_m128i(ramp_indices(hi), ramp_indices(lo));
    const __m256i px = _mm256_i32gather_epi32(reinterpret_cast<const int*>(ramp.entries()), idx, 4);
    if (n == 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), px);
        return;
    }
    // A short last group goes through a buffer so that nothing at or beyond x1 is written. The
    // aligned store below needs the 32-byte alignment.
    alignas(32) uint32_t part[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(part), px);
    std::memcpy(row, part, sizeof(uint32_t) * static_cast<size_t>(n));
}

SORVEL_TARGET_AVX2 void linear_row_avx2(double ux, double ru, const GradientRamp& ramp, int x0, int x1,
                                        uint32_t* row) {
    const __m256d k = _mm256_set1_pd(ux), k0 = _mm256_set1_pd(ru);
    // The lambda is a function of its own, so it carries the target attribute itself in order to
    // use AVX2 intrinsics.
    const auto u = [&](int x) SORVEL_TARGET_AVX2 { return _mm256_add_pd(_mm256_mul_pd(k, Avx2Row::centres(x)), k0); };
    for (int x = x0; x < x1; x += 8) store_looked_up(ramp, u(x), u(x + 4), row + x, num::min(8, x1 - x));
}

// Distance from the origin of the row's coordinates, turned into a table position by k and k0.
// Both already include the ramp's scale and half step, as nothing later applies them.
SORVEL_TARGET_AVX2 __m256d concentric_u(const Avx2Row& r, __m256d X, __m256d k, __m256d k0) {
    const __m256d px = r.px(X), py = r.py(X);
    const __m256d len = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(px, px), _mm256_mul_pd(py, py)));
    return _mm256_add_pd(_mm256_mul_pd(len, k), k0);
}

SORVEL_TARGET_AVX2 void concentric_row_avx2(const RowLine& line, double k, double k0, const GradientRamp& ramp,
                                            int x0, int x1, uint32_t* row) {
    const Avx2Row r(line);
    const __m256d kk = _mm256_set1_pd(k), kk0 = _mm256_set1_pd(k0);
    for (int x = x0; x < x1; x += 8) {
        const __m256d lo = concentric_u(r, Avx2Row::centres(x), kk, kk0);
        const __m256d hi = concentric_u(r, Avx2Row::centres(x + 4), kk, kk0);
        store_looked_up(ramp, lo, hi, row + x, num::min(8, x1 - x));
    }
}

// concentric_row eight pixel centres per vector: the same operations lane by
// lane, and the square root (the bulk of the work) at twice AVX2's rate.
SORVEL_TARGET_AVX512 __m256i concentric_indices_avx512(__m512d X, __m512d ax, __m512d ay, __m512d sx, __m512d sy,
                                                        __m512d k, __m512d k0) {
    const __m512d px = _mm512_add_pd(_mm512_mul_pd(ax, X), sx), py = _mm512_add_pd(_mm512_mul_pd(ay, X), sy);
    const __m512d len = _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(px, px), _mm512_mul_pd(py, py)));
    const __m512d u = _mm512_add_pd(_mm512_mul_pd(len, k), k0);
    // As ramp_indices: clamped (NaN kept), truncated, past the table to its
    // transparent entry.
    const __m256i i = _mm512_cvttpd_epi32(
        _mm512_min_pd(_mm512_set1_pd(GradientRamp::kScale), _mm512_max_pd(_mm512_setzero_pd(), u)));
    return _mm256_min_epu32(i, _mm256_set1_epi32(static_cast<int>(GradientRamp::kSize)));
}

SORVEL_TARGET_AVX512 void concentric_row_avx512(const RowLine& line, double k, double k0, const GradientRamp& ramp,
                                                int x0, int x1, uint32_t* row) {
    const __m512d ax = _mm512_set1_pd(line.ax), ay = _mm512_set1_pd(line.ay), sx = _mm512_set1_pd(line.sx),
                  sy = _mm512_set1_pd(line.sy), kk = _mm512_set1_pd(k), kk0 = _mm512_set1_pd(k0);
    const __m512d offsets = _mm512_set_pd(7.5, 6.5, 5.5, 4.5, 3.5, 2.5, 1.5, 0.5);
    const auto* table = reinterpret_cast<const int*>(ramp.entries());
    for (int x = x0; x < x1; x += 16) {
        // x + 0.5 .. x + 15.5, each exact as in the portable code.
        const __m512d lo = _mm512_add_pd(_mm512_set1_pd(x), offsets);
        const __m512d hi = _mm512_add_pd(_mm512_set1_pd(x + 8), offsets);
        // The first eight columns take the low half and the next eight the high half, so lane i of
        // the gather belongs to column x + i.
        const __m512i idx =
            _mm512_inserti64x4(_mm512_castsi256_si512(concentric_indices_avx512(lo, ax, ay, sx, sy, kk, kk0)),
                               concentric_indices_avx512(hi, ax, ay, sx, sy, kk, kk0), 1);
        const __m512i px = _mm512_i32gather_epi32(idx, table, 4);
        const int n = num::min(16, x1 - x);
        // The mask has one bit per column to keep: n = 5 gives 31, the low five lanes, and n = 16
        // gives 65535. Lanes past x1 are computed but leave memory untouched.
        _mm512_mask_storeu_epi32(row + x, static_cast<__mmask16>((1u << n) - 1), px);
    }
}

// std::fmax and std::fmin: a NaN operand gives the other one. (Of two
// zeros either may come back; both scale to the same position.)
SORVEL_TARGET_AVX2 __m256d nan_max(__m256d x, __m256d y) {
    // _mm256_max_pd returns its second operand when either is NaN. That is already right for a NaN
    // x, so the blend needs to put x back only where y is NaN.
    return _mm256_blendv_pd(_mm256_max_pd(x, y), x, _mm256_cmp_pd(y, y, _CMP_UNORD_Q));
}
SORVEL_TARGET_AVX2 __m256d nan_min(__m256d x, __m256d y) {
    return _mm256_blendv_pd(_mm256_min_pd(x, y), x, _mm256_cmp_pd(y, y, _CMP_UNORD_Q));
}

// r0 + t dr >= 0: the circle at t exists.
SORVEL_TARGET_AVX2 __m256d reaches(__m256d t, __m256d r0, __m256d dr) {
    // The ordered comparison is false for a NaN t, so an undefined root is rejected here without a
    // test of its own.
    return _mm256_cmp_pd(_mm256_add_pd(r0, _mm256_mul_pd(t, dr)), _mm256_setzero_pd(), _CMP_GE_OQ);
}

// Has to match scaled(), or the vector and portable paths would pick different entries for the
// same t.
SORVEL_TARGET_AVX2 __m256d scaled4(__m256d t) {
    return _mm256_add_pd(_mm256_mul_pd(t, _mm256_set1_pd(GradientRamp::kScale)), _mm256_set1_pd(0.5));
}

// conical_row's position for four pixel centres, NaN where no circle holds
// the point.
SORVEL_TARGET_AVX2 __m256d conical_u(const Avx2Row& r, const Conical& g, __m256d X) {
    // Solves a t² - 2 b t + c = 0 for the circle t through the point. For example r0 = 0, dr = 1,
    // no centre shift and a = -1, at distance 0.5: b = 0, c = 0.25, d = 0.25, so the roots are
    // -0.5 and 0.5. The radius at 0.5 is not negative, so u = 0.5 × 4095 + 0.5 = 2048.
    const __m256d zero = _mm256_setzero_pd(), nan = _mm256_set1_pd(std::numeric_limits<double>::quiet_NaN());
    const __m256d r0 = _mm256_set1_pd(g.r0), dr = _mm256_set1_pd(g.dr);
    const __m256d px = r.px(X), py = r.py(X);
    const __m256d b = _mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(px, _mm256_set1_pd(g.cdx)), _mm256_mul_pd(py, _mm256_set1_pd(g.cdy))),
        _mm256_set1_pd(g.r0 * g.dr));
    const __m256d c = _mm256_sub_pd(_mm256_add_pd(_mm256_mul_pd(px, px), _mm256_mul_pd(py, py)),
                                    _mm256_set1_pd(g.r0 * g.r0));
    // Without the square term the equation has the single root c / 2b. Lanes with b = 0 still
    // divide, but `ok` discards their result.
    if (g.flat) {
        const __m256d t = _mm256_div_pd(c, _mm256_mul_pd(_mm256_set1_pd(2.0), b));
        const __m256d ok = _mm256_and_pd(_mm256_cmp_pd(b, zero, _CMP_NEQ_UQ), reaches(t, r0, dr));
        return _mm256_blendv_pd(nan, scaled4(t), ok);
    }
    const __m256d a = _mm256_set1_pd(g.a);
    const __m256d d = _mm256_sub_pd(_mm256_mul_pd(b, b), _mm256_mul_pd(a, c));
    const __m256d s = _mm256_sqrt_pd(d);
    // A negative a makes (b + s) / a the smaller root, so the two are sorted before the larger is
    // preferred.
    const __m256d t1 = _mm256_div_pd(_mm256_add_pd(b, s), a), t2 = _mm256_div_pd(_mm256_sub_pd(b, s), a);
    const __m256d hi = nan_max(t1, t2), lo = nan_min(t1, t2);
    // The smaller root goes in first and the larger overwrites it where its radius is not
    // negative, which gives the larger t priority, as the if/else chain in conical_row does.
    __m256d u = _mm256_blendv_pd(nan, scaled4(lo), reaches(lo, r0, dr));
    u = _mm256_blendv_pd(u, scaled4(hi), reaches(hi, r0, dr));
    // "Not less than" also lets a NaN d through, matching !(d < 0). Both roots are NaN then, so u
    // is already NaN.
    return _mm256_blendv_pd(nan, u, _mm256_cmp_pd(d, zero, _CMP_NLT_UQ));
}

SORVEL_TARGET_AVX2 void conical_row_avx2(const RowLine& line, const Conical& g, const GradientRamp& ramp, int x0,
                                         int x1, uint32_t* row) {
    const Avx2Row r(line);
    for (int x = x0; x < x1; x += 8)
        store_looked_up(ramp, conical_u(r, g, Avx2Row::centres(x)), conical_u(r, g, Avx2Row::centres(x + 4)), row + x,
                        num::min(8, x1 - x));
}
#endif

}  // namespace

// `ux` is the step in table position per pixel and `ru` the position at X = 0, both already
// scaled. With ux = 40.95 and ru = 0.5, column 0 has u = 40.95 × 0.5 + 0.5 = 20.975 and takes
// entry 20. An empty range writes nothing.
void linear_row(double ux, double ru, const GradientRamp& ramp, int x0, int x1, uint32_t* row, Simd simd) {
#if SORVEL_X86_SIMD
    if (simd >= Simd::Avx2) return linear_row_avx2(ux, ru, ramp, x0, x1, row);
#endif
    (void)simd;
    for (int x = x0; x < x1; ++x) row[x] = ramp.at(ux * (x + 0.5) + ru);
}

void concentric_row(const RowLine& line, double k, double k0, const GradientRamp& ramp, int x0, int x1,
                    uint32_t* row, Simd simd) {
#if SORVEL_X86_SIMD
    // Tested for equality because this shape has a version for each of the two levels. The other
    // shapes use >= and run their AVX2 loop at the Avx512 level too.
    if (simd == Simd::Avx512) return concentric_row_avx512(line, k, k0, ramp, x0, x1, row);
    if (simd == Simd::Avx2) return concentric_row_avx2(line, k, k0, ramp, x0, x1, row);
#endif
    (void)simd;
    double u[kChunk];
    for (int x = x0; x < x1; x += kChunk) {
        // Runs the full chunk even when fewer columns remain. With x0 = 0 and x1 = 100 the second
        // pass computes 64 positions, of which n = 36 are looked up and stored.
        for (int i = 0; i < kChunk; ++i) {
            const double X = (x + i) + 0.5;
            const double px = line.ax * X + line.sx, py = line.ay * X + line.sy;
            u[i] = std::sqrt(px * px + py * py) * k + k0;
        }
        const int n = num::min(kChunk, x1 - x);
        for (int i = 0; i < n; ++i) row[x + i] = ramp.at(u[i]);
    }
}

void conical_row(const RowLine& line, const Conical& g, const GradientRamp& ramp, int x0, int x1, uint32_t* row,
                 Simd simd) {
#if SORVEL_X86_SIMD
    if (simd >= Simd::Avx2) return conical_row_avx2(line, g, ramp, x0, x1, row);
#endif
    (void)simd;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double b[kChunk], c[kChunk], d[kChunk], t1[kChunk], t2[kChunk];
    for (int x = x0; x < x1; x += kChunk) {
        for (int i = 0; i < kChunk; ++i) {
            const double X = (x + i) + 0.5;
            const double px = line.ax * X + line.sx, py = line.ay * X + line.sy;
            b[i] = px * g.cdx + py * g.cdy + g.r0 * g.dr;
            c[i] = px * px + py * py - g.r0 * g.r0;
        }
        const int n = num::min(kChunk, x1 - x);
        if (g.flat) {
            // Stops at n, unlike the loops that fill the chunk arrays, because it writes straight
            // into `row`.
            for (int i = 0; i < n; ++i) {
                double u = nan;
                // With b = 0 the equation no longer contains t, so u stays NaN and the pixel
                // becomes transparent.
                if (b[i] != 0) {
                    const double t = c[i] / (2 * b[i]);
                    if (g.r0 + t * g.dr >= 0) u = scaled(t);
                }
                row[x + i] = ramp.at(u);
            }
            continue;
        }
        for (int i = 0; i < kChunk; ++i) {
            d[i] = b[i] * b[i] - g.a * c[i];
            const double s = std::sqrt(d[i]);  // NaN where d < 0, which is skipped below
            t1[i] = (b[i] + s) / g.a;
            t2[i] = (b[i] - s) / g.a;
        }
        for (int i = 0; i < n; ++i) {
            double u = nan;
            if (!(d[i] < 0)) {
                // The larger t wins when both circles exist. If neither radius reaches zero, u
                // keeps its NaN.
                const double hi = num::max(t1[i], t2[i]), lo = num::min(t1[i], t2[i]);
                if (g.r0 + hi * g.dr >= 0)
                    u = scaled(hi);
                else if (g.r0 + lo * g.dr >= 0)
                    u = scaled(lo);
            }
            row[x + i] = ramp.at(u);
        }
    }
}

}  // namespace scene::detail
