#include "export/export_video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../backdrop/media.h"
#include "../encode/media_probe.h"
#include "../mux/test_media.h"
#include "../render/default_project.h"
#include "../support/scoped_env.h"
#include "engine/composition.h"
#include "export/cancel.h"
#include "export/encoder_planes.h"
#include "export/ordered_render.h"
#include "render/frame_renderer.h"
#include "same_frame.h"

namespace {

namespace fs = std::filesystem;
using exporter::ExportSettings;

model::Project small_project(std::optional<double> audio_seconds = std::nullopt) {
    auto p = render_test::default_project(64, 36);
    if (audio_seconds) p.audio = model::AudioMeta{"song.wav", "song.wav", *audio_seconds};
    return p;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ExportVideoTest, FrameRangeOfTheSong) {
    struct Case {
        std::optional<double> audio;
        std::uint32_t start;
        std::optional<std::uint32_t> end;
        std::optional<std::uint32_t> frames;  // none: "nothing to export"
    };
    const Case cases[] = {
        {std::nullopt, 298, std::nullopt, 2},  // 10 s at 30 fps: 300 frames
        {std::nullopt, 300, std::nullopt, std::nullopt},
        {12.34, 369, std::nullopt, 1},  // 370.2 rounds to 370
        {12.34, 370, std::nullopt, std::nullopt},
        {0.01, 0, std::nullopt, 1},  // at least one frame
        {std::nullopt, 296, 1000, 4},  // an end beyond the song is cut
        {std::nullopt, 7, 7, std::nullopt},
        {std::nullopt, 9, 7, std::nullopt},
    };
    const test_support::ScopedEnv depth("BRUMEL_PIPELINE_DEPTH", "2");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.audio ? " with audio" : ""));
        testmedia::TempDir dir;
        ExportSettings s;
        s.out_path = dir / "out.mp4";
        s.start_frame = c.start;
        s.end_frame = c.end;
        const auto r = exporter::export_video(small_project(c.audio), s, {});
        if (!c.frames) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().full(), "nothing to export: composition has zero frames");
            EXPECT_TRUE(files_in(dir.path()).empty());
            continue;
        }
        ASSERT_TRUE(r) << r.error().full();
        EXPECT_EQ(r->path, s.out_path);
        EXPECT_EQ(r->frames, *c.frames);
        EXPECT_EQ(r->encoder, "libx264");
        EXPECT_FALSE(r->muxed_audio);
        EXPECT_EQ(files_in(dir.path()), std::vector<fs::path>{"out.mp4"});
        EXPECT_EQ(media_probe::probe(s.out_path, 30).frame_times.size(), *c.frames);
    }
}

TEST(ExportVideoTest, ProgressFollowsEveryEncodedFrameInBothModes) {
    for (const char* depth : {"0", "3"}) {
        SCOPED_TRACE(depth);
        const test_support::ScopedEnv scoped("BRUMEL_PIPELINE_DEPTH", depth);
        testmedia::TempDir dir;
        ExportSettings s;
        s.out_path = dir / "p.mp4";
        s.start_frame = 10;
        s.end_frame = 14;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
        const auto r = exporter::export_video(small_project(), s, [&](std::uint32_t done, std::uint32_t total) {
            seen.emplace_back(done, total);
            throw std::runtime_error("a failing progress report is ignored");
        });
        ASSERT_TRUE(r) << r.error().full();
        EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    }
}

// Ending the program ends its exports: told to stop at its second frame, an
// export renders no more than its window ahead, fails as cancelled and
// leaves neither its temporary nor a video at the output (an older one
// stays as it was). An export started after the cancel runs as usual.
TEST(ExportVideoTest, ACancelledExportStopsAndLeavesNothingBehind) {
    for (const char* depth : {"0", "3"}) {
        for (const bool older : {false, true}) {
            SCOPED_TRACE(std::string(depth) + (older ? " over an older video" : ""));
            const test_support::ScopedEnv scoped("BRUMEL_PIPELINE_DEPTH", depth);
            testmedia::TempDir dir;
            ExportSettings s;
            s.out_path = dir / "song.mp4";
            if (older) std::ofstream(s.out_path) << "an older video";
            std::uint32_t last = 0;
            const auto r = exporter::export_video(small_project(), s, [&](std::uint32_t done, std::uint32_t) {
                last = done;
                if (done == 2) exporter::cancel_running_exports();
            });
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().full(), exporter::kCancelledText);
            EXPECT_EQ(last, 2u) << "frames went on to the encoder after the cancel";
            EXPECT_EQ(files_in(dir.path()), older ? std::vector<fs::path>{"song.mp4"} : std::vector<fs::path>{});
            if (older) EXPECT_EQ(read_file(s.out_path), "an older video");

            s.start_frame = 296;
            const auto after = exporter::export_video(small_project(), s, {});
            ASSERT_TRUE(after) << after.error().full();
            EXPECT_EQ(after->frames, 4u);
        }
    }
}

// The workers convert RGBA frames themselves (the encoder does in the
// single-thread mode); 60 pixels is no multiple of 8, so the renderer's own
// conversion declines that size. Compared before encoding: the H.264
// encoder's frame threads do not give the same bytes on every run for moving
// pictures, even from identical frames, when the frames reach it at another
// pace (as parallel renderers on a busy machine hand them over).
TEST(ExportVideoTest, ParallelExportEqualsSingleThreadExport) {
    struct Case {
        bool gpu_yuv;
        std::uint32_t width;
    };
    const exporter::RenderRange range{25, 45};
    for (const Case c : {Case{false, 64}, Case{true, 64}, Case{false, 60}, Case{true, 60}}) {
        SCOPED_TRACE((c.gpu_yuv ? "yuv " : "rgba ") + std::to_string(c.width));
        auto project = small_project();
        project.width = c.width;
        // One renderer as the single-thread export draws, its RGBA frames
        // converted as the encoder converts them.
        auto renderer = render::FrameRenderer::create(c.width, 36, 1);
        ASSERT_TRUE(renderer);
        const auto comp = engine::Composition::from_project(project);
        std::optional<encode::RgbaScaler> scaler;
        std::vector<exporter::FrameData> reference;
        for (std::uint32_t f = range.start; f < range.end; ++f) {
            auto drawn = exporter::render_one(*renderer, comp, f, c.gpu_yuv);
            ASSERT_TRUE(drawn) << drawn.error().full();
            auto planes = exporter::to_encoder_planes(std::move(*drawn), scaler, c.width, 36, f);
            ASSERT_TRUE(planes) << planes.error().full();
            reference.push_back(std::move(*planes));
        }
        exporter::ExportSettings s;
        s.gpu_yuv = c.gpu_yuv;
        for (int run = 0; run < 3; ++run) {
            std::size_t n = 0;
            const auto r = exporter::render_ordered(
                project, s, range, 3, 4, [&](exporter::FrameData&& f, std::uint32_t index) {
                    EXPECT_EQ(index, n);
                    EXPECT_TRUE(index < reference.size() && export_test::same_frame(f, reference[index]))
                        << "frame " << range.start + index << ", run " << run;
                    ++n;
                    return util::Result<void>{};
                });
            ASSERT_TRUE(r) << r.error().full();
            EXPECT_EQ(n, reference.size());
        }
    }
}

TEST(ExportVideoTest, BackdropsDrawTheSameWithOneOrManyRenderers) {
    testmedia::TempDir dir;
    const auto clip = backdrop_test::make_counter_clip(dir / "clip.mp4", 30, 2.0);
    const auto still = backdrop_test::make_still(dir / "still.png", 80, 40, "0x3366cc");
    struct Case {
        fs::path path;
        bool image;
    };
    for (const Case& c : {Case{clip, false}, Case{still, true}}) {
        SCOPED_TRACE(c.path.filename().string());
        std::vector<std::vector<media_probe::Picture>> decoded;
        for (const char* depth : {"0", "3", "none"}) {
            const test_support::ScopedEnv scoped("BRUMEL_PIPELINE_DEPTH", depth[0] == 'n' ? "3" : depth);
            ExportSettings s;
            s.out_path = dir / (c.path.stem().string() + depth + ".mp4");
            if (depth[0] != 'n') s.backdrop_path = c.path;
            s.backdrop_is_image = c.image;
            s.start_frame = 20;
            s.end_frame = 36;
            const auto r = exporter::export_video(small_project(), s, {});
            ASSERT_TRUE(r) << r.error().full();
            decoded.push_back(media_probe::decode(s.out_path));
            ASSERT_EQ(decoded.back().size(), 16u);
        }
        for (std::size_t i = 0; i < 16; ++i) {
            // The H.264 encoder does not give the same bytes on every run for
            // moving pictures, even from identical frames (two depth-0 exports
            // of a clip differ as often as depth 0 and 3 do), so a clip is
            // compared before encoding and by the clip frame shown
            // (backdrop_export_test.cpp); a still compares exactly here.
            if (c.image) {
                EXPECT_EQ(decoded[0][i].y, decoded[1][i].y) << "frame " << i;
                EXPECT_EQ(decoded[0][i].u, decoded[1][i].u) << "frame " << i;
            }
            EXPECT_NE(decoded[0][i].u, decoded[2][i].u) << "the backdrop shows in frame " << i;
            EXPECT_NE(decoded[1][i].u, decoded[2][i].u) << "the backdrop shows in frame " << i;
        }
    }
}

TEST(ExportVideoTest, AudioIsMuxedThroughATemporarySibling) {
    testmedia::TempDir dir;
    const auto wav = dir / "song.wav";
    testmedia::write_wav(wav, 48000, 1, testmedia::sine(48000, 1.0, 440, 0.5));
    for (const char* depth : {"0", "4"}) {
        SCOPED_TRACE(depth);
        const test_support::ScopedEnv scoped("BRUMEL_PIPELINE_DEPTH", depth);
        ExportSettings s;
        s.out_path = dir / (std::string("clip") + depth + ".mp4");
        s.audio_path = wav;
        s.end_frame = 6;
        const auto r = exporter::export_video(small_project(1.0), s, {});
        ASSERT_TRUE(r) << r.error().full();
        EXPECT_TRUE(r->muxed_audio);
        EXPECT_EQ(r->frames, 6u);
        const auto streams = testmedia::probe(s.out_path);
        ASSERT_EQ(streams.size(), 2u);
    }
    // The temporary files are gone.
    EXPECT_EQ(files_in(dir.path()), (std::vector<fs::path>{"clip0.mp4", "clip4.mp4", "song.wav"}));
}

TEST(ExportVideoTest, VanishedAudioStillLeavesTheVideoAtTheOutput) {
    testmedia::TempDir dir;
    ExportSettings s;
    s.out_path = dir / "v.mp4";
    s.audio_path = dir / "gone.wav";
    s.background_sound = exporter::BackgroundSound{dir / "gone-too.wav", 0.5f, true, "gone-too.wav"};
    s.end_frame = 3;
    const auto r = exporter::export_video(small_project(), s, {});
    ASSERT_TRUE(r) << r.error().full();
    EXPECT_FALSE(r->muxed_audio);
    EXPECT_EQ(files_in(dir.path()), std::vector<fs::path>{"v.mp4"});
    EXPECT_EQ(media_probe::probe(s.out_path, 30).frame_times.size(), 3u);
}

TEST(ExportVideoTest, AFailedExportLeavesAnEarlierFileInPlace) {
    testmedia::TempDir dir;
    const auto out = dir / "keep.mp4";
    testmedia::write_bytes(out, "an earlier export");
    const auto not_audio = dir / "noise.wav";
    testmedia::write_bytes(not_audio, "this is not a WAV file at all");
    ExportSettings s;
    s.out_path = out;
    s.audio_path = not_audio;
    s.end_frame = 3;
    const auto r = exporter::export_video(small_project(), s, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message().rfind("the song " + not_audio.string() + " cannot be played: ", 0), 0u)
        << r.error().full();
    EXPECT_EQ(read_file(out), "an earlier export");
    EXPECT_EQ(files_in(dir.path()), (std::vector<fs::path>{"keep.mp4", "noise.wav"}));
}

TEST(ExportVideoTest, ErrorTexts) {
    testmedia::TempDir dir;
    const auto backdrop = dir / "backdrop.mp4";
    testmedia::write_bytes(backdrop, "x");
    {
        auto p = small_project();
        p.fps = 0;
        ExportSettings s;
        s.out_path = dir / "zero.mp4";
        const auto r = exporter::export_video(p, s, {});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message(), "cannot export at a frame rate of 0");
    }
    {
        ExportSettings s;
        s.out_path = dir / "no" / "such" / "dir.mp4";
        const auto r = exporter::export_video(small_project(), s, {});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message(), "cannot write in " + (dir / "no" / "such").string() + ": No such file or directory");
    }
    for (const char* depth : {"0", "3"}) {
        const test_support::ScopedEnv scoped("BRUMEL_PIPELINE_DEPTH", depth);
        ExportSettings s;
        s.out_path = dir / "b.mp4";
        s.backdrop_path = backdrop;
        s.end_frame = 2;
        const auto r = exporter::export_video(small_project(), s, {});
        ASSERT_FALSE(r);
        const std::string expected = depth[0] == '0' ? "opening backdrop video" : "render thread failed: opening backdrop video: ";
        EXPECT_EQ(r.error().message().rfind(expected, 0), 0u) << r.error().full();
        EXPECT_FALSE(fs::exists(s.out_path));
    }
    {
        // A backdrop path without a file is no backdrop.
        ExportSettings s;
        s.out_path = dir / "nb.mp4";
        s.backdrop_path = dir / "missing.mp4";
        s.end_frame = 2;
        const auto r = exporter::export_video(small_project(), s, {});
        EXPECT_TRUE(r) << r.error().full();
    }
}

TEST(ExportVideoTest, RenderOneFallsBackToRgbaWhenTheSizeRulesOutYuv) {
    struct Case {
        std::uint32_t w, h;
        bool gpu_yuv;
        std::size_t kind;  // 0 RGBA, 1 YUV
    };
    auto renderer = render::FrameRenderer::create(8, 8, 1);
    ASSERT_TRUE(renderer);
    for (const Case c : {Case{64, 36, true, 1}, Case{64, 36, false, 0}, Case{60, 36, true, 0}, Case{64, 35, true, 0}}) {
        const auto comp = engine::Composition::from_project(render_test::default_project(c.w, c.h));
        const auto data = exporter::render_one(*renderer, comp, 12, c.gpu_yuv);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->index(), c.kind) << c.w << "x" << c.h;
    }
}

// The demo's song: 12 s, its lines untimed and so spread over it, a verse and
// a chorus each under its heading.
model::Project demo_song(std::uint32_t width, std::uint32_t height) {
    auto p = render_test::default_project(width, height);
    p.audio = model::AudioMeta{"song.wav", "song.wav", 12.0};
    p.lines = {
        {"1", "Verse", model::LineKind::Section, std::nullopt, std::nullopt},
        {"2", "Turn the audio up", model::LineKind::Verse, std::nullopt, std::nullopt},
        {"3", "Let the letters dance", model::LineKind::Verse, std::nullopt, std::nullopt},
        {"4", "Chorus", model::LineKind::Section, std::nullopt, std::nullopt},
        {"5", "Every word on the beat", model::LineKind::Chorus, std::nullopt, std::nullopt},
        {"6", "Every line in the light", model::LineKind::Chorus, std::nullopt, std::nullopt},
    };
    return p;
}

// Each worker of an export draws frames one after another, keeping what it
// may from one to the next: every line of the song still shows in the video,
// the chorus after the verse (it once vanished from the export alone, the
// frames drawn one at a time being right).
TEST(ExportVideoTest, EveryLineOfTheSongShowsInTheVideo) {
    testmedia::TempDir dir;
    const test_support::ScopedEnv depth("BRUMEL_PIPELINE_DEPTH", "2");
    ExportSettings s;
    s.out_path = dir / "demo.mp4";
    const auto project = demo_song(960, 540);
    const auto r = exporter::export_video(project, s, {});
    ASSERT_TRUE(r) << r.error().full();
    const auto pictures = media_probe::decode(s.out_path);
    ASSERT_EQ(pictures.size(), 360u);
    // Each line's two seconds: its letters, light on the dark background,
    // stand out at its middle.
    for (std::size_t line = 0; line < project.lines.size(); ++line) {
        const auto& picture = pictures[line * 60 + 30];
        const auto brightest = *std::max_element(picture.y.begin(), picture.y.end());
        EXPECT_GT(brightest, 150) << "'" << project.lines[line].text << "' at frame " << line * 60 + 30;
    }
}

}  // namespace
