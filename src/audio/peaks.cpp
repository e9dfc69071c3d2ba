/*
 * Reduces 16-bit audio to peak amplitudes per bucket. waveform_peaks works straight on the bytes
 * from run_pcm_program and keeps no samples. decode_mono_pcm turns such bytes into floats, which a
 * caller can pass to peaks_range for one time range after another without decoding again.
 */
#include <algorithm>
#include <cstdlib>

#include "audio/pcm_program.h"
#include "audio/wave_pcm.h"
#include "util/numeric.h"

namespace audio {
namespace {

constexpr std::uint32_t kWaveformRate = 8000;

std::int16_t s16_at(std::span<const std::uint8_t> bytes, std::size_t i) {
    // Low byte first: 00 80 becomes 0x8000, read as -32768. The caller keeps `i` below half the
    // byte count.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
}

}  // namespace

std::vector<float> s16_peaks(std::span<const std::uint8_t> bytes, std::size_t buckets) {
    const std::size_t count = std::max<std::size_t>(buckets, 1);
    std::vector<float> peaks(count, 0.0f);
    const std::size_t n = bytes.size() / 2;
    if (n == 0) return peaks;
    // Ten samples in 4 buckets give 2 each; 3 samples in 8 buckets give 1 each and leave five
    // zeros.
    const std::size_t per = std::max<std::size_t>(n / count, 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t end = std::min((i + 1) * per, n);
        int largest = 0;
        // Widened to int because the magnitude of -32768 does not fit in 16 bits; it yields
        // exactly 1.0.
        for (std::size_t k = i * per; k < end; ++k) largest = std::max(largest, std::abs(int{s16_at(bytes, k)}));
        peaks[i] = static_cast<float>(largest) / 32768.0f;
        if ((i + 1) * per >= n) break;
    }
    return peaks;
}

util::Result<std::vector<float>> waveform_peaks(const std::filesystem::path& path, std::size_t buckets) {
    const auto bytes = TRY(run_pcm_program(path, kWaveformRate, kWaveformTexts));
    return s16_peaks(bytes, buckets);
}

util::Result<WavePcm> decode_mono_pcm(const std::filesystem::path& path, std::uint32_t rate) {
    const auto bytes = TRY(run_pcm_program(path, rate, kPcmTexts));
    WavePcm pcm;
    pcm.rate = rate;
    pcm.samples.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = s16_at(bytes, i) / 32768.0f;
    return pcm;
}

std::vector<float> peaks_range(std::span<const float> samples, std::uint32_t rate, std::size_t buckets,
                               double start, double end) {
    const std::size_t count = std::max<std::size_t>(buckets, 1);
    std::vector<float> peaks(count, 0.0f);
    const std::uint64_t len = samples.size();
    // fmax passes over NaN, so a NaN time counts as 0.
    const auto s = num::sat<std::uint64_t>(num::max(start, 0.0) * rate);
    const auto e = num::sat<std::uint64_t>(num::max(end, 0.0) * rate);
    const std::uint64_t lo = std::min(s, len);
    // An end before the start collapses to an empty range.
    const std::uint64_t hi = std::min(std::max(e, lo), len);
    if (hi == lo) return peaks;

    // Kept fractional so no sample is dropped: ten in 4 buckets give 2.5, hence 0-2, 2-5, 5-7 and
    // 7-10, ends excluded.
    const double d = static_cast<double>(hi - lo) / static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t from = lo + num::sat<std::uint64_t>(d * static_cast<double>(i));
        if (from >= hi) continue;
        std::uint64_t to = lo + num::sat<std::uint64_t>(d * static_cast<double>(i + 1));
        // With more buckets than samples, neighbours share one: 2 samples in 4 buckets are read as
        // 0, 0, 1, 1.
        if (to <= from) to = from + 1;
        to = std::min(to, hi);
        float peak = 0.0f;
        for (std::uint64_t k = from; k < to; ++k) peak = num::max(peak, std::fabs(samples[k]));
        peaks[i] = peak;
    }
    return peaks;
}

}  // namespace audio
