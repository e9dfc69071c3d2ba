// A clip backdrop in an export: the frames the workers render through the
// shared feeder are those of one renderer drawing from its own decoder, and
// the encoded video shows the clip frame due at each frame's time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../backdrop/media.h"
#include "../encode/media_probe.h"
#include "../render/default_project.h"
#include "../support/scoped_env.h"
#include "export/encoder_planes.h"
#include "export/export_video.h"
#include "export/ordered_render.h"
#include "same_frame.h"

namespace {

namespace fs = std::filesystem;

// A 30 fps project whose backdrop shows plainly: no scrim, and the animated
// background's layer over it fully transparent.
model::Project plain_backdrop_project() {
    auto p = render_test::default_project(64, 36);
    p.background_video_config = nlohmann::json{{"scrim", 0.0}, {"overlayOpacity", 0.0}};
    return p;
}

// The counter clip frame whose colour lies nearest to the pixel (x, y) of a
// decoded picture (BT.601, limited range, as the encoder converts).
int shown_counter(const media_probe::Picture& pic, int x, int y, int clip_frames) {
    const double Y = 1.164 * (pic.y_at(x, y) - 16);
    const double U = pic.u_at(x / 2, y / 2) - 128, V = pic.v_at(x / 2, y / 2) - 128;
    const double r = Y + 1.596 * V, g = Y - 0.392 * U - 0.813 * V, b = Y + 2.017 * U;
    int best = -1;
    double best_distance = 1e9;
    for (int n = 0; n < clip_frames; ++n) {
        const double dr = r - (n % 16) * 16, dg = g - (n / 16) * 16, db = b - 128;
        const double d = dr * dr + dg * dg + db * db;
        if (d < best_distance) {
            best_distance = d;
            best = n;
        }
    }
    return best;
}

class BackdropExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new backdrop_test::TempDir();
        // 2 s each: exports longer than that loop them.
        clip24 = backdrop_test::make_counter_clip(*dir / "c24.mp4", 24, 2);
        clip30 = backdrop_test::make_counter_clip(*dir / "c30.mp4", 30, 2);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static inline backdrop_test::TempDir* dir = nullptr;
    static inline fs::path clip24, clip30;
};

// The render workers, whatever their number and however they finish, hand
// the encoder byte for byte the frames one renderer draws with the
// synchronous decoder; repeated, since a hand-out race would show only now
// and then. Compared before encoding: the H.264 encoder itself does not
// produce the same bytes on every run.
TEST_F(BackdropExportTest, WorkersRenderTheFramesOfOneRenderer) {
    const auto project = plain_backdrop_project();
    for (const fs::path* clip : {&clip24, &clip30}) {
        exporter::ExportSettings settings;
        settings.backdrop_path = *clip;
        const exporter::RenderRange range{41, 75};  // across the loop at 60
        auto renderer = render::FrameRenderer::create(64, 36, 1);
        ASSERT_TRUE(renderer);
        auto comp = engine::Composition::from_project(project);
        ASSERT_TRUE(exporter::attach_export_backdrop(comp, settings));
        // Converted to planes by the encoder's conversion, as the workers do.
        std::optional<encode::RgbaScaler> scaler;
        std::vector<exporter::FrameData> reference;
        for (std::uint32_t f = range.start; f < range.end; ++f)
            reference.push_back(*exporter::to_encoder_planes(*exporter::render_one(*renderer, comp, f, false), scaler,
                                                             64, 36, f));

        for (const auto& [depth, workers] : {std::pair{std::size_t{3}, 7u}, {1, 12}, {32, 4}}) {
            for (int run = 0; run < 4; ++run) {
                SCOPED_TRACE(testing::Message() << clip->filename() << ", depth " << depth << ", workers " << workers
                                                << ", run " << run);
                std::size_t n = 0;
                const auto r = exporter::render_ordered(
                    project, settings, range, depth, workers, [&](exporter::FrameData&& f, std::uint32_t index) {
                        EXPECT_EQ(index, n);
                        EXPECT_TRUE(index < reference.size() && export_test::same_frame(f, reference[index]))
                            << "frame " << range.start + index;
                        ++n;
                        return util::Result<void>{};
                    });
                ASSERT_TRUE(r) << r.error().full();
                EXPECT_EQ(n, reference.size());
            }
        }
    }
}

// The encoded export shows, at each frame, the clip frame on screen at that
// frame's time: the last one starting at or before it, the clip starting over
// after its 2 s. Read from a corner the lyrics never reach.
TEST_F(BackdropExportTest, EncodedExportShowsTheClipFrameDueAtEachFrame) {
    struct Case {
        const fs::path* clip;
        int clip_fps;
        const char* depth;
    };
    for (const Case c : {Case{&clip24, 24, "0"}, Case{&clip24, 24, "3"}, Case{&clip30, 30, "3"}}) {
        SCOPED_TRACE(testing::Message() << c.clip->filename() << " at depth " << c.depth);
        const test_support::ScopedEnv scoped("BRUMEL_PIPELINE_DEPTH", c.depth);
        exporter::ExportSettings s;
        s.out_path = *dir / (c.clip->stem().string() + "-" + c.depth + ".mp4");
        s.backdrop_path = *c.clip;
        s.start_frame = 50;
        s.end_frame = 70;
        const auto r = exporter::export_video(plain_backdrop_project(), s, {});
        ASSERT_TRUE(r) << r.error().full();
        const auto pictures = media_probe::decode(s.out_path);
        ASSERT_EQ(pictures.size(), 20u);
        const int clip_frames = 2 * c.clip_fps;
        for (int i = 0; i < 20; ++i) {
            const int frame = 50 + i;
            const int expected = frame * c.clip_fps / 30 % clip_frames;
            EXPECT_EQ(shown_counter(pictures[i], 3, 3, clip_frames), expected) << "export frame " << frame;
        }
    }
}

}  // namespace
