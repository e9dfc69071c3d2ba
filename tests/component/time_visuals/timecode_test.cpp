// The frame timecode and the corner marks that the film and camera widgets share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "component/time_visuals/conventions.h"
#include "engine/composition.h"
#include "model/limits.h"
#include "util/numeric.h"
#include "../registered.h"
#include "time_read.h"
#include "tv_scene.h"

namespace component::testing::tv::frame_timecode {

namespace tvs = component::time_visuals;

// The timecode a counter of whole frames reads: frames, then seconds,
// minutes and hours, each carried into the next as it fills.
struct Counter {
    // Brace initialisation with the rate alone, as in Counter{30}, leaves the four counts at zero,
    // which matches frame 0 of a song.
    std::uint32_t fps;
    std::int64_t hours = 0, minutes = 0, seconds = 0, frames = 0;

    // Built from the integer counts alone, so the expected text has no rounding of its own.
    std::string text() const {
        return tvs::padded(hours, 2) + ":" + tvs::padded(minutes, 2) + ":" + tvs::padded(seconds, 2) + ":" +
               tvs::padded(frames, 2);
    }
    // Each early return stops the carry at the first unit that isn't full yet. At 30 fps the 30th
    // tick turns 00:00:00:29 into 00:00:01:00. Hours have no upper bound and never wrap.
    void tick() {
        if (++frames < fps) return;
        frames = 0;
        if (++seconds < 60) return;
        seconds = 0;
        if (++minutes < 60) return;
        minutes = 0, ++hours;
    }
};

// The context the composition hands a time visual on frame `n` of a song of `total` frames.
DrawCtx frame_ctx(const nlohmann::json& cfg, text::FontCtx& fonts, std::uint32_t fps, std::uint32_t total,
                  std::uint32_t n) {
    const auto c = engine::frame_clock(fps, 120, total, n);
    // The values are positional: time, duration, progress, canvas width and height, frame number,
    // rate, frames per beat.
    return {cfg, fonts, c.t, c.duration, c.progress, 1920, 1080, n, c.fps, c.frames_per_beat};
}

TEST(FrameTimecode, EveryFrameOfASongReadsItsOwnNumber) {
    // Frame 59 at 30 fps is 00:00:01:29, not :28 as the fraction of its
    // seconds in floating point would give; no frame is skipped or read twice.
    const nlohmann::json cfg = nlohmann::json::object();
    text::FontCtx fonts;
    struct Song {
        std::uint32_t fps, frames;
    };
    // The 61 second songs run past the carry into minutes, and the one of 3601 seconds, 216060
    // frames at 60 fps, past the carry into hours.
    for (const auto& song : {Song{30, 90}, Song{24, 61 * 24}, Song{25, 61 * 25}, Song{30, 61 * 30}, Song{50, 61 * 50},
                             Song{60, 3601 * 60}}) {
        Counter elapsed{song.fps};
        std::size_t wrong = 0;
        // The counter ticks in the loop's step, after the body has compared frame n, so both stay
        // on the same frame.
        for (std::uint32_t n = 0; n < song.frames; ++n, elapsed.tick()) {
            const auto ctx = frame_ctx(cfg, fonts, song.fps, song.frames, n);
            const auto shown = tvs::timecode(ctx);
            // The short circuit raises the count on mismatches only. The first three are reported
            // in full and later ones are just counted, which keeps the log short over a long song.
            if (shown != elapsed.text() && ++wrong <= 3)
                ADD_FAILURE() << "frame " << n << " at " << song.fps << " fps reads " << shown << ", not "
                              << elapsed.text();
            // What is left counts down to the last frame's one.
            EXPECT_EQ(tvs::remaining_frames(ctx), song.frames - n);
        }
        EXPECT_EQ(wrong, 0u) << song.frames << " frames at " << song.fps << " fps";
    }
}

TEST(FrameTimecode, TheLastFramesOfTheLongestSong) {
    const nlohmann::json cfg = nlohmann::json::object();
    text::FontCtx fonts;
    for (const std::uint32_t fps : {24u, 25u, 30u, 60u}) {
        // The expected 10:00:00:00 puts the longest song at 36000 seconds, which makes 1080000
        // frames at 30 fps.
        const auto total = num::round_to<std::uint32_t>(model::kMaxSongSeconds * fps);
        const auto last = frame_ctx(cfg, fonts, fps, total, total - 1);
        // The rates all have two digits less one (23, 24, 29 and 59), so the frame part needs no
        // padding here.
        EXPECT_EQ(tvs::timecode(last), "09:59:59:" + std::to_string(fps - 1)) << fps;
        EXPECT_EQ(tvs::remaining_timecode(last), "00:00:00:01") << fps;
        EXPECT_EQ(tvs::remaining_timecode(frame_ctx(cfg, fonts, fps, total, 0)), "10:00:00:00") << fps;
        // Frame number total lies one past the last frame, and its timecode is the full length
        // rather than a repeat of the last frame's.
        EXPECT_EQ(tvs::timecode(frame_ctx(cfg, fonts, fps, total, total)), "10:00:00:00") << fps;
    }
}

TEST(FrameTimecode, CountsAndRatesOutOfRange) {
    struct Case {
        std::int64_t frames;
        std::uint32_t fps;
        const char* text;
    };
    // Negative counts read as zero and a rate of 0 counts like 1, so 59 frames are 59 seconds.
    // 360000 seconds are 100 hours, where the hours grow to a third digit.
    const Case cases[] = {
        {-1, 30, "00:00:00:00"},          {std::numeric_limits<std::int64_t>::min(), 30, "00:00:00:00"},
        {59, 0, "00:00:59:00"},           {59, 1, "00:00:59:00"},
        {360000LL * 25, 25, "100:00:00:00"}, {86399LL * 24 + 12, 24, "23:59:59:12"},
    };
    for (const auto& c : cases) EXPECT_EQ(tvs::fmt_tc(c.frames, c.fps), c.text) << c.frames << " at " << c.fps;
    // A length that is no number leaves nothing to count down; past the end neither.
    const nlohmann::json cfg = nlohmann::json::object();
    text::FontCtx fonts;
    // At 30 fps, 3 seconds hold 90 frames, so frame 120 below is past the end.
    for (const double duration : {std::nan(""), -5.0, 3.0}) {
        const DrawCtx ctx{cfg, fonts, 4, duration, 1, 1920, 1080, 120, 30, 15};
        EXPECT_EQ(tvs::remaining_frames(ctx), 0) << duration;
    }
}

TEST(FrameTimecode, EveryFilmAndCameraWidgetShowsTheFramesOwnNumber) {
    text::FontCtx fonts;
    const char* members[] = {
        "tvc-timecode-burn",    "tvc-clapper-slate",     "tvc-storyboard-frames", "tvc-reel-marker",
        "tvc-anamorphic-flare", "tvc-title-safe",        "tvc-credit-crawl-bar",  "tvc-film-strip-edge",
        "tvc-dolly-zoom-ring",  "tvv-drone-telemetry",   "tvv-on-air-lamp",       "tvv-director-viewfinder",
        "tvv-cctv-cam",         "tvv-exposure-strip",
    };
    struct Moment {
        std::uint32_t total, frame;
        const char* text;
    };
    const std::uint32_t longest = num::round_to<std::uint32_t>(model::kMaxSongSeconds * 30);
    const Moment moments[] = {{90, 31, "00:00:01:01"}, {90, 32, "00:00:01:02"}, {90, 59, "00:00:01:29"},
                              {longest, longest - 1, "09:59:59:29"}};
    for (const char* id : members) {
        const auto& c = registered_time_visual(id);
        const auto cfg = config(c);
        for (const auto& m : moments) {
            // A new scene for each moment keeps text drawn for an earlier frame from satisfying
            // the search.
            scene::Scene s;
            c.draw(s, frame_ctx(cfg, fonts, 30, m.total, m.frame));
            std::string digits;
            // The filter accepts every index, and the digits of all rows are joined before the
            // search, so a widget may add other text around its timecode.
            for (const auto& row : shown_rows(fonts, s, [](std::size_t) { return true; }, 1920, 1080, 0))
                digits += digits_of(row);
            EXPECT_NE(digits.find(digits_of(m.text)), std::string::npos)
                << id << " on frame " << m.frame << " shows " << digits << ", not " << m.text;
        }
    }
}

TEST(CornerBrackets, EightArmsCornerByCornerHorizontalFirst) {
    scene::Scene s;
    tvs::brackets(s, scene::Color::white(), 10, 20, 110, 70, 5, 2);
    const auto st = strokes(s);
    // An assertion rather than an expectation, because the loop below indexes eight strokes.
    ASSERT_EQ(st.size(), 8u);
    // The corners go top left, top right, bottom left, bottom right. Each arm starts at its corner
    // and runs 5 inward, so the one at x = 110 ends at 105.
    const scene::Line expected[] = {
        {{10, 20}, {15, 20}},  {{10, 20}, {10, 25}},  {{110, 20}, {105, 20}}, {{110, 20}, {110, 25}},
        {{10, 70}, {15, 70}},  {{10, 70}, {10, 65}},  {{110, 70}, {105, 70}}, {{110, 70}, {110, 65}},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(shape<scene::Line>(st[i]), expected[i]) << i;
        EXPECT_EQ(st[i].style, scene::Stroke::make(2)) << i;
    }
}

}  // namespace component::testing::tv::frame_timecode
