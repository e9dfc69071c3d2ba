// Whole exports of a short project in each codec, with and without sound,
// read back with libavformat: what a player will find in the file.
#include "export/export_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/avutil.h>
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
}

#include "../mux/test_media.h"
#include "../render/default_project.h"
#include "encode/pick_encoder.h"

namespace {

namespace fs = std::filesystem;
using encode::VideoCodec;

constexpr int kFps = 30;

// A sine WAV: `seconds` long at `rate` Hz, the same tone on every channel.
struct Tone {
    double seconds;
    int rate;
    int channels;
};

fs::path write_tone(const fs::path& path, const Tone& t) {
    const auto mono = testmedia::sine(t.rate, t.seconds, 440, 0.4);
    std::vector<std::int16_t> inter;
    for (const auto s : mono)
        for (int c = 0; c < t.channels; ++c) inter.push_back(s);
    testmedia::write_wav(path, t.rate, t.channels, inter);
    return path;
}

struct Case {
    const char* name;
    VideoCodec codec;
    AVCodecID codec_id;
    bool gpu_yuv;
    std::optional<Tone> song;  // also the project's audio length
    std::optional<Tone> background;
    bool looped;
    std::uint32_t start, end;
    // The audio track expected; rate 0: none.
    int rate, channels;
};

// Samples per channel the container declares for an audio track (its edit
// list hides the encoder's priming).
std::int64_t samples_in(const testmedia::StreamInfo& s) { return std::llround(s.duration * s.sample_rate); }

// An output name close to the 255-byte limit: the temporary video and mux
// files beside it must fit too, and none is left behind.
TEST(ExportFormatsTest, OutputNameNearTheFileNameLimit) {
    av_log_set_level(AV_LOG_ERROR);
    testmedia::TempDir dir;
    auto project = render_test::default_project(64, 64);
    exporter::ExportSettings s;
    const std::string name = std::string(250, 'a') + ".mp4";
    s.out_path = dir / name;
    s.audio_path = write_tone(dir / "song.wav", Tone{0.5, 44100, 1});
    project.audio = model::AudioMeta{"song", "song.wav", 0.5};
    s.end_frame = 3;
    const auto r = exporter::export_video(project, s, {});
    ASSERT_TRUE(r) << r.error().full();
    EXPECT_TRUE(r->muxed_audio);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{name, "song.wav"}));
}

TEST(ExportFormatsTest, EachCodecWithAndWithoutSound) {
    av_log_set_level(AV_LOG_ERROR);
    const Case cases[] = {
        {"h264 silent", VideoCodec::H264, AV_CODEC_ID_H264, true, {}, {}, false, 0, 12, 0, 0},
        {"h264 silent rgba", VideoCodec::H264, AV_CODEC_ID_H264, false, {}, {}, false, 40, 50, 0, 0},
        // A 3 s song, exported from second 1 to 2: the track is 1 s of it.
        {"h264 song clip", VideoCodec::H264, AV_CODEC_ID_H264, true, Tone{3.0, 44100, 2}, {}, false, 30, 60,
         44100, 2},
        {"hevc song and looped background", VideoCodec::Hevc, AV_CODEC_ID_HEVC, true, Tone{1.0, 48000, 1},
         Tone{0.2, 48000, 1}, true, 0, 30, 48000, 1},
        // Background alone, longer than the 20 frames: cut at the video's end.
        {"av1 background only", VideoCodec::Av1, AV_CODEC_ID_AV1, true, {}, Tone{2.0, 22050, 2}, false, 0, 20,
         22050, 2},
        {"av1 song", VideoCodec::Av1, AV_CODEC_ID_AV1, false, Tone{0.5, 32000, 1}, {}, false, 0, 15, 32000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (encode::encoder_candidates(c.codec, false).empty()) {
            std::cout << "skipped (no encoder in this build): " << c.name << "\n";
            continue;
        }
        testmedia::TempDir dir;
        auto project = render_test::default_project(64, 64);
        exporter::ExportSettings s;
        s.out_path = dir / "out.mp4";
        s.codec = c.codec;
        s.gpu_yuv = c.gpu_yuv;
        s.start_frame = c.start;
        s.end_frame = c.end;
        std::vector<fs::path> expected_files{"out.mp4"};
        if (c.song) {
            s.audio_path = write_tone(dir / "song.wav", *c.song);
            project.audio = model::AudioMeta{"song", "song.wav", c.song->seconds};
            expected_files.push_back("song.wav");
        }
        if (c.background) {
            s.background_sound =
                exporter::BackgroundSound{write_tone(dir / "bg.wav", *c.background), 0.5f, c.looped, "bg.wav"};
            expected_files.push_back("bg.wav");
        }

        const auto r = exporter::export_video(project, s, {});
        ASSERT_TRUE(r) << r.error().full();
        const std::uint32_t frames = c.end - c.start;
        EXPECT_EQ(r->frames, frames);
        EXPECT_EQ(r->muxed_audio, c.rate != 0);

        // Only the output and the sources are left: no temporary video.
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path().filename());
        std::sort(files.begin(), files.end());
        std::sort(expected_files.begin(), expected_files.end());
        EXPECT_EQ(files, expected_files);

        const auto streams = testmedia::probe(s.out_path);
        ASSERT_EQ(streams.size(), c.rate != 0 ? 2u : 1u);
        const auto& video = streams[0];
        EXPECT_EQ(video.type, AVMEDIA_TYPE_VIDEO);
        EXPECT_EQ(video.codec_id, c.codec_id);
        EXPECT_EQ(video.packets.size(), frames);
        EXPECT_NEAR(video.duration, double(frames) / kFps, 1e-3);
        // Both colour conversions give BT.601 at limited range, and the
        // stream says so.
        EXPECT_EQ(video.color_range, AVCOL_RANGE_MPEG);
        EXPECT_TRUE(video.color_space == AVCOL_SPC_SMPTE170M || video.color_space == AVCOL_SPC_BT470BG)
            << video.color_space;
        if (c.rate == 0) continue;

        const auto& audio = streams[1];
        EXPECT_EQ(audio.type, AVMEDIA_TYPE_AUDIO);
        EXPECT_EQ(audio.codec_id, AV_CODEC_ID_AAC);
        EXPECT_EQ(audio.sample_rate, c.rate);
        EXPECT_EQ(audio.channels, c.channels);
        // Trimmed to the video. The edit list states the track's length in
        // the movie's time scale of 1 ms, hence the tolerance.
        EXPECT_NEAR(double(samples_in(audio)), double(frames) / kFps * c.rate, c.rate / 1000.0 + 1);
        EXPECT_NEAR(audio.duration, video.duration, 1e-3);
        // The index comes first, so a player can start before the download ends.
        const auto boxes = testmedia::top_level_boxes(s.out_path);
        const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
        const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
        ASSERT_NE(moov, boxes.end());
        ASSERT_NE(mdat, boxes.end());
        EXPECT_LT(moov, mdat);
    }
}

}  // namespace
