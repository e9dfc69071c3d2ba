// A song whose own timeline starts its sound late (an M4A edit list), or cuts
// into it, must sound at the same time everywhere: in the length the import
// reports, in the editor's waveform, decoded whole as a background sound, and
// in the exported video.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/wave_pcm.h"
#include "mux/decode_planar.h"
#include "mux/mux_audio.h"
#include "store/probe.h"
#include "util/sound_start.h"
#include "test_media.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

using testmedia::ffmpeg;
using testmedia::quote;
namespace fs = std::filesystem;

// The time of the first sample louder than a quiet hiss, in seconds; -1 when none is.
double first_sound(const std::vector<float>& samples, double rate) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > 0.1f) return static_cast<double>(i) / rate;
    return -1.0;
}

struct SongCase {
    const char* name;
    const char* file;
    // ffmpeg arguments making `file` from "click.wav" (the one tone at 1.0 s
    // of a 3.0 s song) or from "click.m4a"; empty keeps the WAV.
    const char* make;
    double range_start;  // where the exported range begins in the song
    double sound_at;     // where the song's timeline puts the tone
    double length;       // the song's length as the import reports it
};

class SongTimeline : public ::testing::TestWithParam<SongCase> {};

TEST_P(SongTimeline, TheToneSoundsWhereTheSongsTimelinePutsIt) {
    const SongCase& c = GetParam();
    av_log_set_level(AV_LOG_ERROR);
    testmedia::TempDir dir;
    auto samples = testmedia::sine(48000, 3.0, 1000, 0.0);
    const auto tone = testmedia::sine(48000, 0.2, 1000, 0.8);
    std::copy(tone.begin(), tone.end(), samples.begin() + 48000);
    testmedia::write_wav(dir / "click.wav", 48000, 1, samples);
    ASSERT_TRUE(ffmpeg("-i " + quote(dir / "click.wav") + " -c:a aac " + quote(dir / "click.m4a")));
    const fs::path song = dir / c.file;
    if (*c.make) {
        const testmedia::ScopedCwd here(dir.path());
        ASSERT_TRUE(ffmpeg(std::string(c.make) + " " + quote(song)));
    }

    // The length the import stores, which the export's video lasts.
    const auto length = store::probe_duration(song);
    ASSERT_TRUE(length) << length.error().full();
    EXPECT_NEAR(*length, c.length, 0.03);

    // The editor's waveform, on the song's clock.
    const auto wave = audio::decode_mono_pcm(song, 8000);
    ASSERT_TRUE(wave) << wave.error().full();
    EXPECT_NEAR(first_sound(wave->samples, 8000), c.sound_at, 0.005);

    // Decoded whole, as a background sound is.
    const auto whole = mux::decode_planar(song, 48000, mux::Layout::default_for(1), std::nullopt);
    ASSERT_TRUE(whole) << whole.error().full();
    EXPECT_NEAR(first_sound((*whole)[0], 48000), c.sound_at, 0.005);
    EXPECT_NEAR(static_cast<double>((*whole)[0].size()) / 48000, c.length, 0.03);

    // The export, on the video's clock, with the range starting into the song.
    const fs::path video = dir / "song.video.mp4";
    ASSERT_TRUE(ffmpeg("-f lavfi -i color=size=16x16:rate=10:duration=6 -c:v libx264 -pix_fmt yuv420p " +
                       quote(video)));
    const fs::path out = dir / "song.mp4";
    const auto muxed = mux::mux_audio(video, song, std::nullopt, out, c.range_start);
    ASSERT_TRUE(muxed) << muxed.error().full();
    const auto track = mux::decode_planar(out, 48000, mux::Layout::default_for(1), std::nullopt);
    ASSERT_TRUE(track) << track.error().full();
    EXPECT_NEAR(first_sound((*track)[0], 48000), c.sound_at - c.range_start, 0.005);
}

// A late start is read from the timeline, up to an hour; one later than that
// is a damaged timeline, whose silence would fill memory: counted as 0.
TEST(SoundStart, LateStartsUpToAnHour) {
    av_log_set_level(AV_LOG_ERROR);
    testmedia::TempDir dir;
    testmedia::write_wav(dir / "tone.wav", 48000, 1, testmedia::sine(48000, 0.5, 1000, 0.8));
    ASSERT_TRUE(ffmpeg("-i " + quote(dir / "tone.wav") + " -c:a aac " + quote(dir / "tone.m4a")));
    const testmedia::ScopedCwd here(dir.path());
    for (const auto& [offset, want] : {std::pair{"2.5", 2.5}, {"3000", 3000.0}, {"7200", 0.0}, {"100000000", 0.0}}) {
        SCOPED_TRACE(offset);
        const fs::path late = dir / (std::string("late-") + offset + ".m4a");
        ASSERT_TRUE(ffmpeg(std::string("-itsoffset ") + offset + " -i tone.m4a -c copy " + quote(late)));
        EXPECT_NEAR(ff::sound_start_seconds(late), want, 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, SongTimeline,
    ::testing::Values(
        SongCase{"wav", "click.wav", "", 0.0, 1.0, 3.0},
        SongCase{"m4a_priming_only", "click.m4a", "", 0.0, 1.0, 3.0},
        SongCase{"m4a_without_edit_list", "plain.m4a", "-i click.wav -c:a aac -use_editlist 0", 0.0,
                 1.0 + 1024.0 / 48000, 3.0 + 1024.0 / 48000},
        SongCase{"m4a_2_5s_late", "late.m4a", "-itsoffset 2.5 -i click.m4a -c copy", 0.0, 3.5, 5.5},
        SongCase{"m4a_late_range_into_the_silence", "late.m4a", "-itsoffset 2.5 -i click.m4a -c copy", 1.0, 3.5,
                 5.5},
        SongCase{"m4a_late_range_past_the_silence", "late.m4a", "-itsoffset 2.5 -i click.m4a -c copy", 3.0, 3.5,
                 5.5},
        SongCase{"m4a_edit_into_the_media", "cut.m4a", "-ss 0.5 -i click.m4a -c copy", 0.0, 0.5, 2.5},
        SongCase{"mp3", "click.mp3", "-i click.wav -c:a libmp3lame", 0.0, 1.0, 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
