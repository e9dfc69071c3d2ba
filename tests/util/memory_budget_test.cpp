// One export, one memory budget: the plan keeps the most workers and the
// deepest pipeline that fit, shallower first, then fewer workers, and refuses
// what even one worker cannot draw within it.
#include "util/memory_budget.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kMiB = 1ull << 20;

util::ExportLoad hd_load() {
    util::ExportLoad load;
    load.width = 1920;
    load.height = 1080;
    load.codec = "H264";
    return load;
}

// A clip backdrop decoded at `decoder_mib` and drawn at 1920 x 1920.
util::ExportLoad with_clip(std::uint64_t decoder_mib, bool processed = false) {
    auto load = hd_load();
    load.decoder_bytes = decoder_mib * kMiB;
    load.decoder_kept = true;
    load.backdrop_frame_bytes = 4ull * 1920 * 1920;
    load.backdrop_processed = processed;
    return load;
}

TEST(MemoryBudget, AnExportThatFitsKeepsEveryWorkerAndItsDepth) {
    const auto plan = util::plan_export(hd_load(), 7, 3);
    ASSERT_TRUE(plan) << plan.error().full();
    EXPECT_EQ(plan->workers, 7u);
    EXPECT_EQ(plan->depth, 3u);
    EXPECT_LE(plan->bytes, util::kExportMemoryBudget);
}

TEST(MemoryBudget, ABigBackdropTakesTheDepthFirstThenWorkers) {
    struct Case {
        const char* name;
        util::ExportLoad load;
    };
    const Case cases[] = {
        {"large clip decoder", with_clip(480)},
        {"brightened large clip", with_clip(400, true)},
        {"the longest lyrics beside a clip", [] {
             auto load = with_clip(300);
             load.lyric_bytes = 10'000ull * 4096;
             return load;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(util::export_bytes(c.load, 7, 3), util::kExportMemoryBudget);  // the default would not fit
        const auto plan = util::plan_export(c.load, 7, 3);
        ASSERT_TRUE(plan) << plan.error().full();
        EXPECT_LE(plan->bytes, util::kExportMemoryBudget);
        EXPECT_EQ(plan->bytes, util::export_bytes(c.load, plan->workers, plan->depth));
        // As many as fit: one more worker, or a deeper pipeline, goes past the budget.
        if (plan->workers < 7) {
            EXPECT_EQ(plan->depth, 1u);
            EXPECT_GT(util::export_bytes(c.load, plan->workers + 1, 1), util::kExportMemoryBudget);
        } else {
            EXPECT_GT(util::export_bytes(c.load, 7, plan->depth + 1), util::kExportMemoryBudget);
        }
    }
}

// The renderer keeps premultiplied copies of the pictures it draws: a
// clip's every picture is a new one, so its cache fills with them, and a
// worker may be drawing one the cache has let go.
TEST(MemoryBudget, TheRenderersCopiesOfAClipsPicturesAreCounted) {
    auto cached = with_clip(100);
    cached.backdrop_cached = 8;
    const std::uint64_t picture = cached.backdrop_frame_bytes;
    EXPECT_GE(util::export_bytes(cached, 7, 3), util::export_bytes(with_clip(100), 7, 3) + 8 * picture);
    // A worker more: its surfaces, the picture it draws, its premultiplied
    // copy and the feeder's picture for its frame.
    EXPECT_GE(util::export_bytes(cached, 7, 3) - util::export_bytes(cached, 6, 3), 1920 * 1080 * 12 + 3 * picture);
}

TEST(MemoryBudget, AStillsDecoderIsGoneBeforeTheWorkersStart) {
    auto load = with_clip(600);
    const auto kept = util::plan_export(load, 7, 3);
    load.decoder_kept = false;
    const auto still = util::plan_export(load, 7, 3);
    ASSERT_TRUE(kept && still);
    EXPECT_LT(kept->workers, still->workers);
    EXPECT_EQ(still->workers, 7u);
}

TEST(MemoryBudget, WhatOneWorkerCannotDrawWithinTheBudgetIsRefused) {
    for (const auto& load : {with_clip(1000), [] {
                                 auto big = hd_load();
                                 big.width = 7680;
                                 big.height = 4320;
                                 return big;
                             }()}) {
        const auto plan = util::plan_export(load, 7, 3);
        ASSERT_FALSE(plan);
        EXPECT_EQ(plan.error().full(), "this export needs about " +
                                           std::to_string(util::megabytes(util::export_bytes(load, 1, 1))) +
                                           " MB, more than the 1024 MB one export may use");
    }
}

TEST(MemoryBudget, TheDecodersAllowanceIsTheMostWithWhichOneWorkerFits) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "clip" : "still");
        auto load = with_clip(0);
        load.decoder_kept = kept;
        const std::uint64_t allowance = util::backdrop_decoder_allowance(load);
        ASSERT_GT(allowance, 0u);
        load.decoder_bytes = allowance;
        EXPECT_LE(util::export_bytes(load, 1, 1), util::kExportMemoryBudget);
        load.decoder_bytes = allowance + 1;
        EXPECT_GT(util::export_bytes(load, 1, 1), util::kExportMemoryBudget);
    }
    // A still's decoder is gone before the drawing starts: it may take more.
    EXPECT_GT(util::backdrop_decoder_allowance(false), util::backdrop_decoder_allowance(true));
    // A clip drawn larger (a square covering 1080p) leaves its decoder less;
    // with the lightest export's size, the allowance is what that export leaves.
    const std::uint64_t square = 4ull * 1920 * 1920;
    EXPECT_LT(util::backdrop_decoder_allowance(true, square), util::backdrop_decoder_allowance(true));
    EXPECT_EQ(util::backdrop_decoder_allowance(true, square), util::backdrop_decoder_allowance(with_clip(0)));
    // A canvas that leaves no room leaves the decoder none.
    auto huge = hd_load();
    huge.width = 7680;
    huge.height = 4320;
    EXPECT_EQ(util::backdrop_decoder_allowance(huge), 0u);
}

// What bench/encoder_memory.sh saw the encoders hold, in MiB (SVT-AV1 on
// 5 threads: what it held on 6, as it grows in steps): the plan counts at
// least that much for them.
TEST(MemoryBudget, TheEncodersAreCountedAtWhatTheyWereMeasuredToHold) {
    struct Case {
        std::string_view codec;
        std::uint32_t width, height;
        unsigned threads;
        double measured_mib;
    };
    const Case cases[] = {
        {"H264", 1920, 1080, 1, 185.6}, {"H264", 1920, 1080, 3, 255.8}, {"H264", 3840, 2160, 6, 1072.1},
        {"H264", 3840, 2160, 8, 1177.8}, {"Hevc", 1920, 1080, 8, 343.9}, {"Hevc", 3840, 2160, 1, 1092.9},
        {"Av1", 1920, 1080, 1, 278.4},   {"Av1", 1920, 1080, 5, 934.5},   {"Av1", 1920, 1080, 8, 947.8},
        {"Av1", 3840, 2160, 3, 2094.4},  {"Av1", 3840, 2160, 8, 3310.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " on " +
                     std::to_string(c.threads));
        const std::uint64_t counted = util::encoder_bytes(c.codec, std::uint64_t{c.width} * c.height, c.threads);
        EXPECT_GE(counted, static_cast<std::uint64_t>(c.measured_mib * kMiB));
        // An unknown codec is counted as the costliest.
        EXPECT_GE(util::encoder_bytes("Vp9", std::uint64_t{c.width} * c.height, c.threads), counted);
    }
    // Past the threads measured, and on a larger canvas, an encoder holds more.
    for (const std::string_view codec : {"H264", "Hevc", "Av1"}) {
        SCOPED_TRACE(codec);
        for (unsigned threads = 1; threads < 32; ++threads)
            EXPECT_LE(util::encoder_bytes(codec, 1920 * 1080, threads), util::encoder_bytes(codec, 1920 * 1080, threads + 1));
        EXPECT_LT(util::encoder_bytes(codec, 1920 * 1080, 8), util::encoder_bytes(codec, 1920 * 1080, 16));
        EXPECT_LT(util::encoder_bytes(codec, 1920 * 1080, 8), util::encoder_bytes(codec, 3840 * 2160, 8));
    }
}

// The encoder runs as many threads as the budget leaves room for, up to the
// machine's cores: each thread holds pictures of its own, so a larger canvas,
// a costlier codec or a large backdrop leaves fewer.
TEST(MemoryBudget, TheEncoderRunsTheThreadsTheBudgetLeavesRoomFor) {
    constexpr unsigned kCores = 8;
    const auto sized = [](std::uint32_t w, std::uint32_t h, std::string_view codec) {
        auto load = hd_load();
        load.width = w;
        load.height = h;
        load.codec = codec;
        return load;
    };
    struct Case {
        const char* name;
        util::ExportLoad load;
        unsigned most_threads;  // the plan's threads are at most these
        unsigned least_threads;
    };
    const Case cases[] = {
        {"1080p H.264", sized(1920, 1080, "H264"), kCores, kCores},
        {"720p AV1", sized(1280, 720, "Av1"), kCores, kCores},
        {"1080p AV1", sized(1920, 1080, "Av1"), kCores - 1, 2},
        {"4K H.264", sized(3840, 2160, "H264"), kCores - 1, 1},
        {"1080p H.264 beside a large clip", with_clip(400), kCores - 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = util::plan_export(c.load, kCores - 1, 3, kCores);
        ASSERT_TRUE(plan) << plan.error().full();
        EXPECT_LE(plan->bytes, util::kExportMemoryBudget);
        EXPECT_EQ(plan->bytes, util::export_bytes(c.load, plan->workers, plan->depth, plan->encoder_threads));
        EXPECT_GE(plan->encoder_threads, c.least_threads);
        EXPECT_LE(plan->encoder_threads, c.most_threads);
        // Never fewer than fit: one more thread, or one more worker, would
        // go past the budget.
        const auto over = [&](unsigned workers, unsigned threads) {
            return util::export_bytes(c.load, workers, plan->depth, threads) > util::kExportMemoryBudget;
        };
        if (plan->encoder_threads < kCores) {
            EXPECT_TRUE(over(plan->workers, plan->encoder_threads + 1) || over(plan->workers + 1, plan->encoder_threads));
        }
        // Never more than asked for.
        const auto capped = util::plan_export(c.load, kCores - 1, 3, 2);
        ASSERT_TRUE(capped);
        EXPECT_LE(capped->encoder_threads, 2u);
    }
}

}  // namespace
