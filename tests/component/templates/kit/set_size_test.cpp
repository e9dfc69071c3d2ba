// What a member states in pixels at the size a line is asked at, as ems of
// that size and as a factor on a line set at another size; and members whose
// line is set smaller to fit moving by as much less.
#include "component/templates/kit/set_size.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "../../contexts.h"
#include "../../ink_reader.h"
#include "../../registered.h"
#include "component/templates/kit/safe_area.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;

constexpr double kNoCap = std::numeric_limits<double>::infinity();

TEST(SetSize, PixelsAreEmsOfTheAskedSize) {
    EXPECT_DOUBLE_EQ(kit::ems(30, 120), 0.25);
    EXPECT_EQ(kit::ems(30, 0), 0);
}

TEST(SetSize, RatioFollowsTheSizeTheLineIsSetAt) {
    struct Case {
        const char* what;
        double set, asked, at_most, want;
    };
    const Case cases[] = {
        // Exactly 1: a line set as asked moves and draws as before.
        {"set as asked", 96, 96, kNoCap, 1},
        {"set smaller", 96, 120, kNoCap, 0.8},
        {"set size not known", 0, 120, kNoCap, 1},
        {"asked size not known", 58, 0, kNoCap, 1},
        // A line set larger: motions follow it, devices held at 1 do not.
        {"set larger", 120, 96, kNoCap, 1.25},
        {"set larger, held at 1", 120, 96, 1, 1},
        {"set smaller, held at 1", 58, 116, 1, 0.5},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::set_ratio(c.set, c.asked, c.at_most), c.want) << c.what;
}

// A word wider than a portrait frame sets the line far smaller than asked;
// the letters then move by as much less as the room kept for them, and stay
// inside the safe area however strong the motion is set.
TEST(SetSize, LettersOfALineSetSmallerToFitSwingInsideTheFrame) {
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
