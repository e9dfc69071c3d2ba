// The room a member's moving letters need past their rows, from the numbers
// of the motion itself.
#include "component/templates/letter_swing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "../contexts.h"
#include "../ink_reader.h"
#include "../registered.h"
#include "anim/spring.h"
#include "component/templates/kit.h"
#include "component/templates/safe_area.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;

TEST(LetterSwing, AMoveReachesAsFarAsItMoves) {
    const kit::Reach still = kit::letter_reach({});
    EXPECT_FLOAT_EQ(still.across, 0);
    EXPECT_FLOAT_EQ(still.down, 0);
    EXPECT_FLOAT_EQ(still.between, 0);
    // Up or down by dy: neighbouring rows swing towards each other by twice that.
    const kit::Reach moved = kit::letter_reach({.dx = 0.2, .dy = 0.3});
    EXPECT_FLOAT_EQ(moved.across, 0.2f);
    EXPECT_FLOAT_EQ(moved.down, 0.3f);
    EXPECT_FLOAT_EQ(moved.between, 0.3f);
}

TEST(LetterSwing, ScalesAndTurnsReachFromTheLettersInk) {
    // Grown on its baseline, a letter reaches up further than down.
    const kit::Reach grown = kit::letter_reach({.sx = 1.5, .sy = 1.5});
    EXPECT_GT(grown.across, 0);
    EXPECT_GT(grown.down, grown.between);
    EXPECT_GT(grown.between, 0);
    // Shrinking reaches nowhere.
    const kit::Reach shrunk = kit::letter_reach({.sx = 0.5, .sy = 0.5});
    EXPECT_FLOAT_EQ(shrunk.across, 0);
    EXPECT_FLOAT_EQ(shrunk.down, 0);
    // Hung from a thread above the letter, a swing carries it further sideways
    // than the same turn about its baseline.
    const double swing = 20 * std::numbers::pi / 180;
    const kit::Reach hung = kit::letter_reach({.turn = swing, .pivot_dy = -1.2});
    const kit::Reach pivoted = kit::letter_reach({.turn = swing});
    EXPECT_GT(hung.across, pivoted.across);
    EXPECT_GE(hung.across, static_cast<float>(1.2 * std::sin(swing)));
    // Two motions at once: the wider of them on every side.
    const kit::Reach both = kit::widest(kit::letter_reach({.dx = 0.2, .dy = 0.3}), grown);
    EXPECT_FLOAT_EQ(both.across, std::fmax(0.2f, grown.across));
    EXPECT_FLOAT_EQ(both.down, std::fmax(0.3f, grown.down));
}

TEST(LetterSwing, ASpringPeaksAtItsFirstOvershoot) {
    // Sampled finely, the spring's largest value is the peak the helper gives.
    for (const anim::SpringConfig spring : {anim::SpringConfig{1, 7, 180, false}, anim::SpringConfig{1, 14, 220, false},
                                            anim::SpringConfig{0.8, 6, 120, false}}) {
        double most = 0;
        for (int f = 0; f < 6000; ++f) most = std::fmax(most, anim::spring(spring, f / 100.0, 30));
        EXPECT_NEAR(kit::spring_peak(spring), most, 1e-3);
    }
    EXPECT_EQ(kit::spring_peak({1, 40, 100, false}), 1);  // over-damped
    EXPECT_EQ(kit::spring_peak({1, 7, 180, true}), 1);    // clamped
}

TEST(LetterSwing, PixelsFollowTheSizeTheLineIsSetAt) {
    EXPECT_DOUBLE_EQ(kit::ems(30, 120), 0.25);
    EXPECT_EQ(kit::ems(30, 0), 0);
    EXPECT_EQ(kit::set_ratio(96, 96), 1);  // exactly: a line set as asked moves as before
    EXPECT_DOUBLE_EQ(kit::set_ratio(96, 120), 0.8);
    EXPECT_EQ(kit::set_ratio(0, 120), 1);  // not known
    // A line set larger than asked: motions follow it, devices held at 1 do not.
    EXPECT_DOUBLE_EQ(kit::set_ratio(120, 96), 1.25);
    EXPECT_EQ(kit::set_ratio(120, 96, 1), 1);
    EXPECT_DOUBLE_EQ(kit::set_ratio(96, 120, 1), 0.8);
}

// A word wider than a portrait frame sets the line far smaller than asked;
// the letters then move by as much less as the room kept for them, and stay
// inside the safe area however strong the motion is set.
TEST(LetterSwing, LettersOfALineSetSmallerToFitSwingInsideTheFrame) {
    struct Case {
        const char* id;
        std::vector<std::pair<const char*, double>> settings;  // strong motion
    };
    const Case cases[] = {
        {"k-shiver", {{"jitter", 24}, {"beatBoost", 5}}},
        {"k-wave-letters", {{"amplitude", 80}, {"beatSwell", 1.5}}},
        {"gl-rgb-split", {{"splitPx", 40}, {"beatSpike", 6}}},
        {"letter-dance", {{"danceAmplitude", 48}}},
        {"gl-corrupt", {{"jitterPx", 40}, {"burstRate", 1}}},
    };
    namespace ink = component::testing::ink;
    text::FontCtx fonts;
    constexpr std::uint32_t kWidth = 1080, kHeight = 1920, kLength = 240;
    const scene::Rect safe = kit::safe_area(kWidth, kHeight);
    const model::TimedLine line{"line", "Epäjärjestelmällistyttämättömyydellänsäkäänköhän", 0, kLength,
                                model::LineKind::Chorus};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& t = component::testing::registered_template(c.id);
        const auto schema = t.schema();
        auto config = schema.default_config();
        for (const auto& [key, value] : c.settings) config[key] = value;
        config = schema.resolve(config);
        // Every letter in, before the exit.
        for (std::uint32_t frame = kLength / 2; frame < kLength * 3 / 4; frame += 3) {
            scene::Scene s;
            t.draw_line(s, component::testing::line_ctx(line, config, fonts, frame, kWidth, kHeight,
                                                        {30, 120, 100000}));
            for (const auto& g : ink::read(s).glyphs) {
                if (g.alpha < 0.5) continue;
                EXPECT_GE(g.outline.x0, safe.x0 - 1) << "frame " << frame;
                EXPECT_LE(g.outline.x1, safe.x1 + 1) << "frame " << frame;
                EXPECT_GE(g.outline.y0, safe.y0 - 1) << "frame " << frame;
                EXPECT_LE(g.outline.y1, safe.y1 + 1) << "frame " << frame;
            }
        }
    }
}

}  // namespace
