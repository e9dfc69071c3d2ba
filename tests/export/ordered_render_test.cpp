#include "export/ordered_render.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "../backdrop/media.h"
#include "../mux/test_media.h"
#include "../render/default_project.h"
#include "backdrop/still.h"
#include "export/encoder_planes.h"
#include "export/export_video.h"
#include "util/memory_budget.h"
#include "same_frame.h"

namespace {

using exporter::FrameData;

std::vector<FrameData> collect(const model::Project& p, const exporter::ExportSettings& s,
                               exporter::RenderRange range, std::size_t depth, unsigned workers) {
    std::vector<FrameData> frames;
    const auto r = exporter::render_ordered(p, s, range, depth, workers, [&](FrameData&& f, std::uint32_t index) {
        EXPECT_EQ(index, frames.size());
        frames.push_back(std::move(f));
        return util::Result<void>{};
    });
    EXPECT_TRUE(r) << (r ? "" : r.error().full());
    return frames;
}

TEST(OrderedRenderTest, SeveralWorkersGiveTheFramesOfOneRenderer) {
    const auto project = render_test::default_project(96, 54);
    for (const bool gpu_yuv : {false, true}) {
        exporter::ExportSettings settings;
        settings.gpu_yuv = gpu_yuv;
        const exporter::RenderRange range{28, 52};  // across a line change
        // The reference: one renderer on this thread, its RGBA frames turned
        // into planes by the encoder's conversion as the workers do.
        auto renderer = render::FrameRenderer::create(96, 54, 1);
        ASSERT_TRUE(renderer);
        const auto comp = engine::Composition::from_project(project);
        std::optional<encode::RgbaScaler> scaler;
        std::vector<FrameData> reference;
        for (std::uint32_t f = range.start; f < range.end; ++f) {
            auto frame = exporter::render_one(*renderer, comp, f, gpu_yuv);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->index(), gpu_yuv ? 1u : 0u);
            reference.push_back(*exporter::to_encoder_planes(std::move(*frame), scaler, 96, 54, f));
            EXPECT_EQ(reference.back().index(), 1u) << "the workers hand over YUV planes";
        }
        for (const auto& [depth, workers] : {std::pair{std::size_t{1}, 1u}, {3, 1}, {1, 5}, {3, 4}, {32, 8}}) {
            const auto frames = collect(project, settings, range, depth, workers);
            ASSERT_EQ(frames.size(), reference.size());
            for (std::size_t i = 0; i < frames.size(); ++i)
                EXPECT_TRUE(export_test::same_frame(frames[i], reference[i]))
                    << "frame " << i << ", depth " << depth << ", workers " << workers << ", yuv " << gpu_yuv;
        }
    }
}

// A consumer that leaves each frame in place (as the encoder does) gets later
// frames written into the same planes: no frame may show bytes of an earlier
// one, on the renderer's conversion (96 wide) or the encoder's (90 wide).
TEST(OrderedRenderTest, FramesWrittenIntoHandedBackPlanesAreWhole) {
    const std::pair<std::uint32_t, bool> cases[] = {{96, true}, {90, true}, {90, false}};
    for (const auto& [width, gpu_yuv] : cases) {
        const std::uint32_t w = width;  // a copy the lambdas below may capture
        const auto project = render_test::default_project(w, 54);
        exporter::ExportSettings settings;
        settings.gpu_yuv = gpu_yuv;
        const exporter::RenderRange range{20, 60};  // a line comes and goes
        auto renderer = render::FrameRenderer::create(w, 54, 1);
        ASSERT_TRUE(renderer);
        const auto comp = engine::Composition::from_project(project);
        std::optional<encode::RgbaScaler> scaler;
        std::vector<FrameData> reference;
        for (std::uint32_t f = range.start; f < range.end; ++f)
            reference.push_back(
                *exporter::to_encoder_planes(*exporter::render_one(*renderer, comp, f, gpu_yuv), scaler, w, 54, f));
        for (const auto& [depth, workers] : {std::pair{std::size_t{1}, 1u}, {2, 3}, {4, 6}}) {
            std::vector<FrameData> seen;
            std::set<const std::uint8_t*> buffers;
            const auto r = exporter::render_ordered(project, settings, range, depth, workers,
                                                    [&](FrameData&& f, std::uint32_t) {
                                                        seen.push_back(f);  // a copy: the planes go back
                                                        buffers.insert(std::get<yuv::Yuv420Planes>(f).y.data());
                                                        return util::Result<void>{};
                                                    });
            ASSERT_TRUE(r) << r.error().full();
            ASSERT_EQ(seen.size(), reference.size());
            for (std::size_t i = 0; i < seen.size(); ++i)
                EXPECT_TRUE(export_test::same_frame(seen[i], reference[i]))
                    << "frame " << i << ", width " << w << ", yuv " << gpu_yuv << ", workers " << workers;
            // Planes are reused, and never more exist than the window holds.
            EXPECT_LE(buffers.size(), depth + workers) << "workers " << workers;
        }
    }
}

TEST(OrderedRenderTest, AConsumerErrorStopsEverything) {
    const auto project = render_test::default_project(32, 18);
    std::atomic<int> calls = 0;
    const auto r = exporter::render_ordered(project, {}, {50, 90}, 2, 4, [&](FrameData&&, std::uint32_t index) {
        ++calls;
        if (index == 7) return util::Result<void>(util::fail("encoding frame 7"));
        return util::Result<void>{};
    });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "encoding frame 7");
    EXPECT_EQ(calls, 8);
}

TEST(OrderedRenderTest, AWorkerFailureComesOutInOrderWithItsWholeChain) {
    testmedia::TempDir dir;
    const auto still = dir / "still.png";
    testmedia::write_bytes(still, "not decoded");
    exporter::ExportSettings settings;
    settings.backdrop_path = still;
    settings.backdrop_is_image = true;
    const auto project = render_test::default_project(32, 18);
    int frames = 0;
    const auto r = exporter::render_ordered(project, settings, {5, 40}, 3, 3, [&](FrameData&&, std::uint32_t) {
        ++frames;
        return util::Result<void>{};
    });
    ASSERT_FALSE(r);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(r.error().chain().size(), 1u);
    EXPECT_EQ(r.error().message().rfind("render thread failed: opening backdrop image: ", 0), 0u)
        << r.error().full();
}

// The first worker renders the first frames alone and the others join after:
// ranges that end before, at and just after that point lose no frame.
// The export's memory budget decides before any frame is drawn: a canvas
// whose encoder alone goes past it is refused, with what it would need.
TEST(OrderedRenderTest, AnExportPastTheMemoryBudgetDrawsNothing) {
    auto project = render_test::default_project(32, 18);
    project.width = 7680;
    project.height = 4320;
    std::atomic<int> calls = 0;
    const auto r = exporter::render_ordered(project, {}, {0, 4}, 3, 7, [&](FrameData&&, std::uint32_t) {
        ++calls;
        return util::Result<void>{};
    });
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().full().find("MB, more than the 1024 MB one export may use"), std::string::npos)
        << r.error().full();
    EXPECT_EQ(calls, 0);
}

// The memory plan decides the workers and the window the render runs with:
// on a canvas large enough that the budget allows fewer workers than asked
// for, the render starts that many and claims no further ahead, even while
// its consumer lags.
TEST(OrderedRenderTest, TheRenderRunsWithTheWorkersAndDepthItsPlanChose) {
    // The smallest 16:9 canvas on which the plan keeps two to five of seven workers.
    auto project = render_test::default_project(32, 18);
    util::ExportLoad load;
    load.codec = exporter::ExportSettings{}.codec.debug_name();
    for (const auto& line : project.lines) load.lyric_bytes += line.text.size();
    std::optional<util::MemoryPlan> expected;
    for (std::uint32_t w = 1920; w <= 7680 && !expected; w += 64) {
        load.width = w;
        load.height = w * 9 / 16 / 2 * 2;
        const auto plan = util::plan_export(load, 7, 3);
        if (plan && plan->workers >= 2 && plan->workers <= 5) expected = *plan;
    }
    ASSERT_TRUE(expected) << "no canvas where the budget keeps 2 to 5 workers";
    project.width = load.width;
    project.height = load.height;

    exporter::RenderStats stats;
    std::uint32_t consumed = 0;
    const auto r = exporter::render_ordered(
        project, {}, {0, 10}, 3, 7,
        [&](FrameData&&, std::uint32_t index) {
            ++consumed;
            // Every worker has started: a lagging consumer lets them fill the window.
            if (index == 2) std::this_thread::sleep_for(std::chrono::seconds(4));
            return util::Result<void>{};
        },
        1, {}, &stats);
    ASSERT_TRUE(r) << r.error().full();
    EXPECT_EQ(consumed, 10u);
    EXPECT_EQ(stats.plan.workers, expected->workers);
    EXPECT_EQ(stats.plan.depth, expected->depth);
    EXPECT_EQ(stats.threads, stats.plan.workers);
    EXPECT_EQ(stats.most_ahead, stats.plan.workers + stats.plan.depth);
}

TEST(OrderedRenderTest, RangesAroundTheWarmUpGiveEveryFrame) {
    const auto project = render_test::default_project(64, 36);
    exporter::ExportSettings settings;
    settings.gpu_yuv = true;
    auto renderer = render::FrameRenderer::create(64, 36, 1);
    ASSERT_TRUE(renderer);
    const auto comp = engine::Composition::from_project(project);
    for (const std::uint32_t length : {1u, 2u, 3u, 5u}) {
        const exporter::RenderRange range{40, 40 + length};
        for (const unsigned workers : {1u, 4u}) {
            const auto frames = collect(project, settings, range, 1, workers);
            ASSERT_EQ(frames.size(), length) << "workers " << workers;
            for (std::uint32_t i = 0; i < length; ++i) {
                const auto expected = exporter::render_one(*renderer, comp, range.start + i, true);
                ASSERT_TRUE(expected);
                EXPECT_TRUE(export_test::same_frame(frames[i], *expected))
                    << "frame " << i << " of " << length << ", workers " << workers;
            }
        }
    }
}

TEST(OrderedRenderTest, AnEmptyRangeRendersNothing) {
    const auto project = render_test::default_project(32, 18);
    EXPECT_TRUE(collect(project, {}, {10, 10}, 3, 4).empty());
}

}  // namespace

namespace {

// A still is decoded once for a whole export, however many workers draw it.
TEST(OrderedRenderTest, AStillIsDecodedOnceForAllWorkers) {
    testmedia::TempDir dir;
    const auto still = backdrop_test::make_still(dir / "still.png", 80, 40, "0x3366cc");
    const auto project = render_test::default_project(64, 36);
    exporter::ExportSettings settings;
    settings.backdrop_path = still;
    settings.backdrop_is_image = true;
    for (const unsigned workers : {1u, 8u}) {
        SCOPED_TRACE(workers);
        const auto before = backdrop::StaticBackdrop::decoded_count();
        EXPECT_EQ(collect(project, settings, {0, 24}, 3, workers).size(), 24u);
        EXPECT_EQ(backdrop::StaticBackdrop::decoded_count() - before, 1u);
    }
}

// Frame n of an export with a backdrop is a function of the project and n
// alone: the same bytes (before encoding) from the single renderer of depth 0
// (its replay cut into bands) and from workers that each drew some frames,
// in whatever order they claimed them.
TEST(OrderedRenderTest, BackdropFramesAreTheSameWhoeverDrewThem) {
    testmedia::TempDir dir;
    const auto clip = backdrop_test::make_counter_clip(dir / "clip.mp4", 30, 2.0);
    const auto still = backdrop_test::make_still(dir / "still.png", 80, 40, "0x3366cc");
    const auto project = render_test::default_project(64, 36);
    const exporter::RenderRange range{20, 36};
    for (const auto& [path, image] : {std::pair{clip, false}, std::pair{still, true}}) {
        SCOPED_TRACE(path.filename().string());
        exporter::ExportSettings settings;
        settings.backdrop_path = path;
        settings.backdrop_is_image = image;
        auto renderer = render::FrameRenderer::create(64, 36);  // as depth 0 makes it
        ASSERT_TRUE(renderer);
        auto comp = engine::Composition::from_project(project);
        ASSERT_TRUE(exporter::attach_export_backdrop(comp, settings));
        std::optional<encode::RgbaScaler> scaler;
        std::vector<FrameData> reference;
        for (std::uint32_t f = range.start; f < range.end; ++f) {
            auto frame = exporter::render_one(*renderer, comp, f, settings.gpu_yuv);
            ASSERT_TRUE(frame);
            reference.push_back(*exporter::to_encoder_planes(std::move(*frame), scaler, 64, 36, f));
        }
        for (int round = 0; round < 3; ++round)
            for (const auto& [depth, workers] : {std::pair{std::size_t{1}, 1u}, {3, 2}, {3, 8}}) {
                const auto frames = collect(project, settings, range, depth, workers);
                ASSERT_EQ(frames.size(), reference.size());
                for (std::size_t i = 0; i < frames.size(); ++i)
                    EXPECT_TRUE(export_test::same_frame(frames[i], reference[i]))
                        << "frame " << i << ", depth " << depth << ", workers " << workers;
            }
    }
}

}  // namespace
