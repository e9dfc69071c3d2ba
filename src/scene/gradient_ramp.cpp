#include "scene/gradient_ramp.h"

#include <algorithm>
#include <bit>
#include <memory>

#if SORVEL_X86_SIMD
#include <immintrin.h>
#endif

#include "util/numeric.h"

namespace scene {
namespace {

constexpr size_t kSize = GradientRamp::kSize;

// The stop position t of every entry, i / 4095 (a division each, paid once).
const std::array<double, kSize>& entry_positions() {
    static const std::array<double, kSize> t = [] {
        std::array<double, kSize> out{};
        for (size_t i = 0; i < kSize; ++i) out[i] = static_cast<double>(i) / (kSize - 1);
        return out;
    }();
    return t;
}

// round(clamp(v, 0, 1) × 255) in single precision, halves away from zero. A
// float below 256 plus a half is exact in double, so truncating that is the
// rounding, without a call per channel (the table has thousands of entries).
uint32_t channel_byte(float v) {
    const float x = num::clamp(v, 0.0f, 1.0f) * 255.0f;
    if (!(x > 0)) return 0;  // NaN too
    return static_cast<uint32_t>(static_cast<double>(x) + 0.5);  // 0.5 .. 255.5: in range
}

uint32_t premultiplied(const Color& c) {
    const float a = num::clamp(c.a, 0.0f, 1.0f);
    return channel_byte(a) << 24 | channel_byte(c.r * a) << 16 | channel_byte(c.g * a) << 8 | channel_byte(c.b * a);
}

// A colour already premultiplied as a pixel, each channel kept within its
// alpha (rounding must not make an invalid pixel).
uint32_t packed(const Color& c) {
    const uint32_t a = channel_byte(c.a);
    return a << 24 | std::min(channel_byte(c.r), a) << 16 | std::min(channel_byte(c.g), a) << 8 |
           std::min(channel_byte(c.b), a);
}

// The stop as a premultiplied pixel in float, its opacity clamped to 0..1.
ColorStop premultiplied_stop(const ColorStop& s) {
    const float a = num::clamp(s.color.a, 0.0f, 1.0f);
    return {s.offset, {s.color.r * a, s.color.g * a, s.color.b * a, a}};
}

// Between stops of different opacity and colour the colour is interpolated
// premultiplied, as web canvases do: a faint tint fading into an opaque
// colour stays a faint tint instead of mixing its full colour in half way.
// Where the opacities or the colours are equal both ways agree, and the
// straight blend keeps those ramps' bytes as they always were.
bool blends_premultiplied(const Color& a, const Color& b) {
    return num::clamp(a.a, 0.0f, 1.0f) != num::clamp(b.a, 0.0f, 1.0f) && (a.r != b.r || a.g != b.g || a.b != b.b);
}

// Entries [i0, i1) between stops a and b, b.offset > t >= a.offset: their
// colours mixed as given, then premultiplied, or (kPremultiplied) already
// premultiplied stops mixed.
template <bool kPremultiplied>
void mix_run(const ColorStop& a, const ColorStop& b, size_t i0, size_t i1, uint32_t* out) {
    const double* t = entry_positions().data();
    for (size_t i = i0; i < i1; ++i) {
        const double f = (t[i] - a.offset) / (b.offset - a.offset);
        auto mix = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
        const Color c{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                      mix(a.color.a, b.color.a)};
        out[i] = kPremultiplied ? packed(c) : premultiplied(c);
    }
}

#if SORVEL_X86_SIMD
// num::clamp(v, 0, 1): max and min keep a NaN `v`, their second operand.
SORVEL_TARGET_AVX2 __m256 clamp01(__m256 v) {
    return _mm256_min_ps(_mm256_set1_ps(1.0f), _mm256_max_ps(_mm256_setzero_ps(), v));
}

// channel_byte of eight floats. Rounding x + 0.5 down is floor(x) plus one
// where x's fraction (exact in float) is at least a half.
SORVEL_TARGET_AVX2 __m256i channel_bytes(__m256 v) {
    const __m256 x = _mm256_mul_ps(clamp01(v), _mm256_set1_ps(255.0f));
    const __m256 whole = _mm256_round_ps(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m256 up = _mm256_cmp_ps(_mm256_sub_ps(x, whole), _mm256_set1_ps(0.5f), _CMP_GE_OQ);
    const __m256i rounded = _mm256_sub_epi32(_mm256_cvttps_epi32(whole), _mm256_castps_si256(up));  // up is -1
    return _mm256_and_si256(rounded, _mm256_castps_si256(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GT_OQ)));
}

// One channel of mix_run's blend, x + (y - x) f with the difference in
// float, for two sets of four positions.
struct Blend {
    __m256d from, step;
    SORVEL_TARGET_AVX2 Blend(float x, float y) : from(_mm256_set1_pd(x)), step(_mm256_set1_pd(y - x)) {}
    SORVEL_TARGET_AVX2 __m256 at(__m256d f0, __m256d f1) const {
        return _mm256_set_m128(_mm256_cvtpd_ps(_mm256_add_pd(from, _mm256_mul_pd(step, f1))),
                               _mm256_cvtpd_ps(_mm256_add_pd(from, _mm256_mul_pd(step, f0))));
    }
};

// A channel's bytes from its mixed values: premultiplied by the alpha, or
// (kPremultiplied) mixed premultiplied and kept within the alpha's byte.
template <bool kPremultiplied>
SORVEL_TARGET_AVX2 __m256i channel(__m256 mixed, __m256 alpha, __m256i alpha_byte) {
    if constexpr (kPremultiplied)
        return _mm256_min_epu32(channel_bytes(mixed), alpha_byte);
    else
        return channel_bytes(_mm256_mul_ps(mixed, alpha));
}

// mix_run eight entries at a time, the same operations lane by lane; the
// last few go through mix_run.
template <bool kPremultiplied>
SORVEL_TARGET_AVX2 void mix_run_avx2(const ColorStop& a, const ColorStop& b, size_t i0, size_t i1, uint32_t* out) {
    const double* t = entry_positions().data();
    const __m256d from = _mm256_set1_pd(a.offset), span = _mm256_set1_pd(b.offset - a.offset);
    const Blend red(a.color.r, b.color.r), green(a.color.g, b.color.g), blue(a.color.b, b.color.b),
        alpha(a.color.a, b.color.a);
    size_t i = i0;
    for (; i + 8 <= i1; i += 8) {
        const __m256d f0 = _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(t + i), from), span);
        const __m256d f1 = _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(t + i + 4), from), span);
        const __m256 al = clamp01(alpha.at(f0, f1));
        const __m256i alpha_byte = channel_bytes(al);
        __m256i px = _mm256_slli_epi32(alpha_byte, 24);
        px = _mm256_or_si256(px, _mm256_slli_epi32(channel<kPremultiplied>(red.at(f0, f1), al, alpha_byte), 16));
        px = _mm256_or_si256(px, _mm256_slli_epi32(channel<kPremultiplied>(green.at(f0, f1), al, alpha_byte), 8));
        px = _mm256_or_si256(px, channel<kPremultiplied>(blue.at(f0, f1), al, alpha_byte));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), px);
    }
    mix_run<kPremultiplied>(a, b, i, i1, out);
}
#endif

template <bool kPremultiplied>
void mix_stops(const ColorStop& a, const ColorStop& b, size_t i0, size_t i1, uint32_t* out, detail::Simd simd) {
#if SORVEL_X86_SIMD
    if (simd >= detail::Simd::Avx2) return mix_run_avx2<kPremultiplied>(a, b, i0, i1, out);
#endif
    (void)simd;
    mix_run<kPremultiplied>(a, b, i0, i1, out);
}

}  // namespace

void GradientRamp::build(const ColorStops& input, double alpha, detail::Simd simd) {
    empty_ = input.empty();
    if (empty_) return;
    ColorStops stops = input;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
    for (ColorStop& s : stops) {
        s.offset = num::clamp(s.offset, 0.0f, 1.0f);
        s.color.a = static_cast<float>(s.color.a * alpha);
    }
    // Runs of entries between the same two stops: `next` is the first stop
    // beyond t, and a run lasts while that stop stays beyond.
    const std::array<double, kSize>& t = entry_positions();
    size_t next = 0;
    for (size_t i = 0; i < kSize;) {
        while (next < stops.size() && stops[next].offset <= t[i]) ++next;
        size_t end = kSize;
        if (next < stops.size()) {
            const float beyond = stops[next].offset;
            end = static_cast<size_t>(
                std::partition_point(t.begin() + i, t.end(), [beyond](double x) { return !(beyond <= x); }) -
                t.begin());
        }
        if (next == 0 || next == stops.size()) {
            // Padding: one colour.
            std::fill(table_.begin() + i, table_.begin() + end,
                      premultiplied(next == 0 ? stops.front().color : stops.back().color));
        } else if (blends_premultiplied(stops[next - 1].color, stops[next].color)) {
            mix_stops<true>(premultiplied_stop(stops[next - 1]), premultiplied_stop(stops[next]), i, end,
                            table_.data(), simd);
        } else {
            mix_stops<false>(stops[next - 1], stops[next], i, end, table_.data(), simd);
        }
        i = end;
    }
    table_[kSize] = 0;
}

namespace {

// The per-thread set: 16 ways of 4 ramps (16 KB each), the least recently
// used way of a set replaced. Many glows fading on their own make a frame
// ask for dozens of ramps; one slot per hash would keep evicting its pairs.
constexpr size_t kSets = 16, kWays = 4;

struct Slot {
    ColorStops stops;
    double alpha = 0;
    uint64_t used = 0;
    std::unique_ptr<GradientRamp> ramp;
};

size_t set_of(const ColorStops& stops, double alpha) {
    // +0.0 folds -0.0 into 0.0, which compare equal.
    uint64_t h = std::bit_cast<uint64_t>(alpha + 0.0);
    for (const ColorStop& s : stops)
        for (float v : {s.offset, s.color.r, s.color.g, s.color.b, s.color.a})
            h = (h ^ std::bit_cast<uint32_t>(v + 0.0f)) * 0x100000001b3ull;
    return static_cast<size_t>((h ^ (h >> 29)) % kSets);
}

}  // namespace

const GradientRamp& ramp_for(const ColorStops& stops, double alpha) {
    thread_local std::array<std::array<Slot, kWays>, kSets> sets;
    thread_local uint64_t clock = 0;
    std::array<Slot, kWays>& set = sets[set_of(stops, alpha)];
    ++clock;
    Slot* oldest = &set[0];
    for (Slot& slot : set) {
        if (slot.ramp && slot.alpha == alpha && slot.stops == stops) {
            slot.used = clock;
            return *slot.ramp;
        }
        if (slot.used < oldest->used) oldest = &slot;
    }
    Slot& slot = *oldest;
    if (slot.ramp)
        slot.ramp->build(stops, alpha);
    else
        slot.ramp = std::make_unique<GradientRamp>(stops, alpha);
    slot.stops = stops;
    slot.alpha = alpha;
    slot.used = clock;
    return *slot.ramp;
}

}  // namespace scene
