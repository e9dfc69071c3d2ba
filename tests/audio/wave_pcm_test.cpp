/*
 * Checks how audio becomes waveform peaks, from raw bytes up to whole files. The first tests need
 * no external program: they feed s16_peaks bytes built by s16_bytes and compare the argument list
 * of pcm_arguments. The Waveform tests write WAV files into a temporary folder and read them back
 * through ffmpeg, with waveform_peaks for bucketed peaks and decode_mono_pcm for samples at a
 * chosen rate. The last test gives peaks_range samples made in memory, to pin down how a span of
 * seconds maps to buckets.
 */
#include "audio/wave_pcm.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "../mux/test_media.h"
#include "audio/pcm_program.h"

namespace {

namespace fs = std::filesystem;

// Splits each sample low byte first, so -2000 (0xF830) becomes 30 F8. Going through uint16_t makes
// the shift yield the plain high byte of a negative sample.
std::vector<std::uint8_t> s16_bytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples) {
        const auto u = static_cast<std::uint16_t>(s);
        out.push_back(static_cast<std::uint8_t>(u & 0xff));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return out;
}

// Takes int rather than int16_t because a peak is a magnitude: that of -32768 is 32768, which
// int16_t cannot hold.
std::vector<float> over_32768(const std::vector<int>& v) {
    std::vector<float> out;
    for (int x : v) out.push_back(static_cast<float>(x) / 32768.0f);
    return out;
}

// Signs alternate while magnitudes rise, so a bucket's peak is its last sample, and a peak that
// ignored negative values would show.
const std::vector<std::int16_t> kTen{1000, -2000, 3000, -4000, 5000, -6000, 7000, -8000, 9000, -10000};

// Bucket size is the sample count divided by the bucket count, rounded down but at least one. Ten
// samples in four buckets give runs of two, and the last two samples, 9000 and -10000, are
// dropped. With more buckets than samples the spare ones are zero.
TEST(S16Peaks, BucketsCoverWholeRunsAndIgnoreTheRemainder) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t buckets;
        std::vector<float> expected;
    } cases[] = {
        {"ten samples, four buckets", s16_bytes(kTen), 4, over_32768({2000, 4000, 6000, 8000})},
        {"three samples, five buckets", s16_bytes({100, -200, 300}), 5, over_32768({100, 200, 300, 0, 0})},
        {"no buckets is one", s16_bytes(kTen), 0, over_32768({10000})},
        {"full scale", s16_bytes({-32768, 16384}), 2, {1.0f, 0.5f}},
        {"odd byte ignored", {0x00, 0x40, 0xff}, 2, {0.5f, 0.0f}},
        {"no whole sample", {0x7f}, 3, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) EXPECT_EQ(audio::s16_peaks(c.bytes, c.buckets), c.expected) << c.name;
}

// The path holds a leading dash and a space: the file: prefix keeps it from being read as an
// option, and it stays one list element without quoting.
TEST(PcmProgram, ArgumentsPassThePathAsOneLocalFile) {
    EXPECT_EQ(audio::pcm_arguments("-a b.wav", 8000),
              (std::vector<std::string>{"-v", "error", "-i", "file:-a b.wav", "-ac", "1", "-ar", "8000", "-f",
                                        "s16le", "-"}));
}

class Waveform : public ::testing::Test {
protected:
    testmedia::TempDir dir;
};

// The WAV is mono at 8000 and is decoded at 8000, so nothing is mixed or resampled and exact
// equality can be asked.
TEST_F(Waveform, ExactSamplesComeBackThroughTheProgram) {
    const fs::path wav = dir / "ten.wav";
    testmedia::write_wav(wav, 8000, 1, kTen);
    auto peaks = audio::waveform_peaks(wav, 4);
    ASSERT_TRUE(peaks) << peaks.error().full();
    EXPECT_EQ(*peaks, over_32768({2000, 4000, 6000, 8000}));

    auto pcm = audio::decode_mono_pcm(wav, 8000);
    ASSERT_TRUE(pcm) << pcm.error().full();
    EXPECT_EQ(pcm->rate, 8000u);
    // Must stop the test on a mismatch, since the next line indexes sample 9. That sample is one
    // the four-bucket peaks leave out.
    ASSERT_EQ(pcm->samples.size(), kTen.size());
    EXPECT_EQ(pcm->samples[9], -10000 / 32768.0f);
}

// Each of the 20 buckets spans 0.1 s, or 44 cycles of 440 Hz, so each reaches the amplitude of
// 0.5.
TEST_F(Waveform, PeaksOfAKnownSine) {
    const fs::path wav = dir / "sine.wav";
    testmedia::write_wav(wav, 44100, 1, testmedia::sine(44100, 2.0, 440, 0.5));
    auto peaks = audio::waveform_peaks(wav, 20);
    ASSERT_TRUE(peaks) << peaks.error().full();
    ASSERT_EQ(peaks->size(), 20u);
    for (float p : *peaks) EXPECT_NEAR(p, 0.5f, 0.02f);

    auto pcm = audio::decode_mono_pcm(wav, 16000);
    ASSERT_TRUE(pcm) << pcm.error().full();
    EXPECT_EQ(pcm->rate, 16000u);
    // Two seconds at 16000 make 32000 samples; the 32 allowed either way is 2 ms, room for the
    // resampler's edges.
    EXPECT_NEAR(static_cast<double>(pcm->samples.size()), 32000.0, 32.0);
    const auto range = audio::peaks_range(pcm->samples, pcm->rate, 5, 0.5, 1.5);
    for (float p : range) EXPECT_NEAR(p, 0.5f, 0.02f);
}

// Silence of no length is a success, not an error. Zero buckets still yield one value, and the
// rate reported is the one asked for, not the file's 8000.
TEST_F(Waveform, EmptyAudioGivesZerosAndNoSamples) {
    const fs::path wav = dir / "empty.wav";
    testmedia::write_wav(wav, 8000, 1, {});
    auto peaks = audio::waveform_peaks(wav, 0);
    ASSERT_TRUE(peaks) << peaks.error().full();
    EXPECT_EQ(*peaks, std::vector<float>{0.0f});
    auto pcm = audio::decode_mono_pcm(wav, 22050);
    ASSERT_TRUE(pcm) << pcm.error().full();
    EXPECT_TRUE(pcm->samples.empty());
    EXPECT_EQ(pcm->rate, 22050u);
}

TEST_F(Waveform, UnreadableFilesFailWithTheCallersText) {
    const fs::path damaged = dir / "damaged.mp3";
    testmedia::write_bytes(damaged, std::string(4096, '\x5a'));
    for (const fs::path& p : {dir / "missing.wav", damaged}) {
        auto peaks = audio::waveform_peaks(p, 10);
        ASSERT_FALSE(peaks);
        // Comparing full() shows that the text carries no further cause, unlike the spawn failure
        // tested below.
        EXPECT_EQ(peaks.error().full(), "ffmpeg waveform extraction failed");
        auto pcm = audio::decode_mono_pcm(p, 8000);
        ASSERT_FALSE(pcm);
        EXPECT_EQ(pcm.error().full(), "ffmpeg PCM decode failed");
    }
}

TEST_F(Waveform, NamesThatLookLikeOptionsOrProtocolsAreReadAsFiles) {
    for (const char* name : {"-i.wav", "http:song.wav", "-"}) {
        testmedia::write_wav(dir / name, 8000, 1, kTen);
    }
    // The names are passed bare, without a folder in front, because a full path would hide the
    // leading dash or the protocol prefix. The working folder must therefore be the one holding
    // the files.
    testmedia::ScopedCwd cwd(dir.path());
    for (const char* name : {"-i.wav", "http:song.wav", "-"}) {
        auto peaks = audio::waveform_peaks(name, 4);
        ASSERT_TRUE(peaks) << name << ": " << peaks.error().full();
        EXPECT_EQ(*peaks, over_32768({2000, 4000, 6000, 8000})) << name;
    }
}

TEST_F(Waveform, AMissingProgramIsASpawnFailure) {
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir.path().c_str(), 1);  // an empty folder: no ffmpeg
    // Both calls run while PATH is replaced, and their results are checked only after it is put
    // back: a failing ASSERT returns at once and would leave later tests without ffmpeg.
    auto peaks = audio::waveform_peaks(dir / "x.wav", 4);
    auto pcm = audio::decode_mono_pcm(dir / "x.wav", 8000);
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_FALSE(peaks);
    EXPECT_EQ(peaks.error().message(), "spawning ffmpeg for waveform");
    EXPECT_EQ(peaks.error().full(), "spawning ffmpeg for waveform: No such file or directory");
    ASSERT_FALSE(pcm);
    EXPECT_EQ(pcm.error().message(), "spawning ffmpeg for PCM decode");
}

// The 80000 samples last ten seconds at 8000 a second.
TEST(PeaksRange, BucketsSplitTheRangeEvenly) {
    // Rising samples: each bucket's peak is its last sample, which shows its end.
    std::vector<float> rising(80000);
    for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<float>(i) / 100000.0f;
    auto last = [&](std::vector<std::size_t> ends) {
        std::vector<float> out;
        for (auto e : ends) out.push_back(rising[e]);
        return out;
    };
    const std::vector<float> three{0.1f, 0.2f, 0.3f};
    const float nan = std::nanf("");

    // Seconds 1 to 2 are samples 8000 to 15999, so each bucket holds 2000 and the first ends at
    // 9999.
    EXPECT_EQ(audio::peaks_range(rising, 8000, 4, 1.0, 2.0), last({9999, 11999, 13999, 15999}));
    // Buckets half a sample wide each take the sample they fall in, so every value appears twice.
    EXPECT_EQ(audio::peaks_range(three, 1, 6, 0.0, 3.0), (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}));
    EXPECT_EQ(audio::peaks_range(rising, 8000, 2, 9.0, 20.0), last({75999, 79999}));  // end cut to the samples
    EXPECT_EQ(audio::peaks_range(rising, 8000, 0, -1.0, 0.5), last({3999}));           // negative start is 0
    EXPECT_EQ(audio::peaks_range(rising, 8000, 1, nan, 0.25), last({1999}));           // NaN start is 0
    // NaN samples are skipped wherever they stand; a bucket with nothing else, as in the next
    // check, gives zero.
    EXPECT_EQ(audio::peaks_range(std::vector<float>{nan, 0.5f, nan}, 1, 1, 0.0, 3.0), std::vector<float>{0.5f});
    EXPECT_EQ(audio::peaks_range(std::vector<float>{-0.75f, nan}, 1, 2, 0.0, 2.0),
              (std::vector<float>{0.75f, 0.0f}));
    // Reversed, beyond the samples, zero length and NaN at both ends: each still returns the
    // requested number of buckets, all zero.
    for (auto [start, end] : {std::pair{2.0, 1.0}, {10.0, 12.0}, {1.0, 1.0}, {nan, nan}})
        EXPECT_EQ(audio::peaks_range(rising, 8000, 3, start, end), std::vector<float>(3, 0.0f)) << start << ' ' << end;
    EXPECT_EQ(audio::peaks_range({}, 8000, 2, 0.0, 1.0), std::vector<float>(2, 0.0f));
}

}  // namespace
