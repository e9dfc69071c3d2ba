// Waveform data for the editor's timing strip: peak amplitudes of an audio
// file in buckets, for the whole file or a time range. Decoding is done by the
// external `ffmpeg` program, which writes raw mono s16le samples to a pipe.
// Every call blocks its thread until the program has exited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "util/result.h"

namespace audio {

struct WavePcm {
    // Mono samples: each signed 16-bit value divided by 32768.
    std::vector<float> samples;
    std::uint32_t rate = 0;
};

// max(buckets, 1) peaks in 0..1 over the whole file, decoded at 8000 Hz.
util::Result<std::vector<float>> waveform_peaks(const std::filesystem::path& path, std::size_t buckets);

// The whole file as mono samples at `rate`.
util::Result<WavePcm> decode_mono_pcm(const std::filesystem::path& path, std::uint32_t rate);

// max(buckets, 1) peaks of the samples between `start` and `end` seconds;
// zeros where the range holds no samples. NaN samples are passed over.
std::vector<float> peaks_range(std::span<const float> samples, std::uint32_t rate, std::size_t buckets,
                               double start, double end);

// The bucketing of waveform_peaks over raw little-endian s16 bytes (a final
// odd byte ignored): `per` = samples ÷ buckets (at least 1); the samples past
// buckets × per are not looked at.
std::vector<float> s16_peaks(std::span<const std::uint8_t> bytes, std::size_t buckets);

}  // namespace audio
