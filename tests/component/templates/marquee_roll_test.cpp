// Marquee Roll: descriptor and settings, the band and its clip layer, the
// copies that scroll and wrap every layout width, the empty line and the
// empty layout, and the section label's single-precision sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "component/templates/kit/kit.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::testing::registered_template;
using model::LineKind;
using scene::Affine;
using template_test::commands_of;
using template_test::draw_member;
using template_test::member_line;

constexpr const char* kId = "marquee-roll";

TEST(MarqueeRollManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template(kId);
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            kId, "Marquee Roll",
                            "Ticker-style scrolling band. Words slide right-to-left and repeat — perfect for hype "
                            "loops.")
                            .with_category("Kinetic")
                            .with_accent("#facc15")
                            .with_preview_text("★ MARQUEE ROLL ★")
                            .with_tags({"mood:playful", "mood:euphoric", "energy:high", "format:music", "topic:party",
                                        "topic:city"}));
    EXPECT_EQ(t.schema(), schema::SchemaBuilder::create()
                              .color("textColor", "Text", "#0a0a0a", "Colors")
                              .color("bandColor", "Band", "#facc15", "Colors")
                              .color("sectionColor", "Section label", "#fde047", "Colors")
                              .select("font", "Font", "bebas", template_test::kFontChoices, "Type")
                              .toggle("uppercase", "Uppercase", true, "Type")
                              .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                              .slider("speed", "Scroll speed", "Motion", 8, 1, 24, 1)
                              .slider("bandHeight", "Band height", "Style", 200, 80, 400, 10)
                              .toggle("separator", "Star separator", true, "Style")
                              .build());
}

// The band, the clip and the copies rebuilt from the numbers.
scene::Scene expected(text::FontCtx& fonts, const std::string& marquee, std::uint32_t frame, double speed,
                      std::uint32_t w, std::uint32_t h, double scale) {
    const double bh = scale * 200;
    const auto size = static_cast<float>(0.62 * bh);
    const auto layout =
        fonts.layout(marquee, "bebas", true, text::Align::Start, size, 1.0f, 0.04f * size, 10'000'000.0f);
    const scene::Rect band{0, h / 2.0 - bh / 2, static_cast<double>(w), h / 2.0 + bh / 2};
    scene::Scene want;
    kit::fill_shape(want, band, scene::Color::rgb8(0xfa, 0xcc, 0x15));
    want.push_layer(scene::BlendMode{}, 1, Affine::identity(), band);
    const double ww = layout.width;
    const double o = std::fmod(speed * frame, ww);
    for (double x = 40 - o - ww; x < w; x += ww)
        text::draw(want, layout, Affine::translate(x, h / 2.0 - layout.height / 2.0), scene::Color::rgb8(10, 10, 10));
    want.pop_layer();
    return want;
}

TEST(MarqueeRollDraw, CopiesScrollAndWrap) {
    text::FontCtx fonts;
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t frame;
        double speed;
        bool star;
        std::uint32_t w = 1920, h = 1080;
        double scale = 1.0;
    };
    const Case cases[] = {
        {"first frame: full opacity already", "Run it back", 0, 8, true},
        {"8 pixels a frame", "Run it back", 5, 8, true},
        {"wrapped past one width", "Hi", 200, 24, true},
        {"bullet separator", "Run it back", 3, 8, false},
        {"empty line: three separators", "", 7, 8, true},
        {"portrait band", "Run it back", 9, 8, true, 1080, 1920, 0.78},
        {"square band", "Run it back", 9, 8, true, 1080, 1080, 0.9},
        {"last frame", "Run it back", 119, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = member_line(fonts, kId, c.text, c.frame, 120);
        l.config["speed"] = c.speed;
        l.config["separator"] = c.star;
        l.width = c.w;
        l.height = c.h;
        const std::string sep = c.star ? " ★ " : "   •   ";
        const std::string text = c.text;
        const auto got = draw_member(kId, l);
        EXPECT_EQ(got, expected(fonts, text + sep + text + sep + text + sep, c.frame, c.speed, c.w, c.h, c.scale));
        EXPECT_GE(commands_of<scene::DrawGlyphs>(got).size(), 2u);
    }
}

TEST(MarqueeRollDraw, EmptyLayoutDrawsTheBandWithoutCopies) {
    text::FontCtx fonts;
    auto l = member_line(fonts, kId, "Run it back", 30, 120);
    l.config.erase("fontScale");  // size 0: a layout without width
    const auto got = draw_member(kId, l);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<scene::Fill>(got.commands()[0]));
    EXPECT_TRUE(std::holds_alternative<scene::PushLayer>(got.commands()[1]));
    EXPECT_TRUE(std::holds_alternative<scene::PopLayer>(got.commands()[2]));
}

TEST(MarqueeRollDraw, SectionLabelAtItsOwnSize) {
    text::FontCtx fonts;
    struct Case {
        std::uint32_t w, h;
        float size;
    };
    for (const auto& c : {Case{1920, 1080, 48}, Case{1080, 1920, 37.44f}, Case{1080, 1080, 43.2f}}) {
        SCOPED_TRACE(c.size);
        auto l = member_line(fonts, kId, "Hook", 0, 120, LineKind::Section);
        l.config["fontScale"] = 1.6;  // not applied to the label
        l.config["uppercase"] = false;
        l.width = c.w;
        l.height = c.h;
        scene::Scene want;
        const auto layout = fonts.layout("Hook", "bebas", true, text::Align::Center, c.size, 1.1f, 0.4f * c.size,
                                         static_cast<float>(c.w));
        text::draw(want, layout, Affine::translate(0, 200), scene::Color::rgb8(0xfd, 0xe0, 0x47));
        EXPECT_EQ(draw_member(kId, l), want);
    }
}

// A line rolls against its reading direction, so that what follows its start
// comes in after it: a left-to-right line starts 40 pixels in from the left
// and rolls left, a right-to-left one starts 40 pixels short of the right
// edge and rolls right, 8 pixels a frame.
TEST(MarqueeRollDraw, ALineRightToLeftRollsTheOtherWay) {
    text::FontCtx fonts;
    struct Case {
        const char* text;
        int dir;  // +1 rolls right
    };
    const Case cases[] = {{"Run it back", -1}, {"میں تمہیں ہمیشہ یاد کروں گا", 1}, {"אני אוהב אותך עד סוף הזמן", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto size = static_cast<float>(0.62 * 200);
        const std::string text = c.text;
        const double ww = fonts.layout(text + " ★ " + text + " ★ " + text + " ★ ", "bebas", true, text::Align::Start,
                                       size, 1.0f, 0.04f * size, 10'000'000.0f)
                              .width;
        const double first = c.dir > 0 ? 1920 - 40 - ww : 40;
        for (const std::uint32_t f : {0u, 3u}) {
            const auto runs = commands_of<scene::DrawGlyphs>(draw_member(kId, member_line(fonts, kId, c.text, f, 120)));
            const bool found = std::any_of(runs.begin(), runs.end(), [&](const auto& r) {
                return std::abs(r.run.transform.e - (first + c.dir * 8.0 * f)) < 1e-6;
            });
            EXPECT_TRUE(found) << "frame " << f << ": no copy at " << first + c.dir * 8.0 * f;
        }
    }
}

// A line longer than the frame rolls fast enough that its end has come in
// (to 40 pixels short of the right edge) by four fifths of its slot, in
// every frame shape; at the default speed the last frame of a 3 s slot still
// showed the middle of the line. The copies' left edges are read from the
// glyph runs, the distance rolled summed frame by frame.
TEST(MarqueeRollDraw, ALongLinePassesWholeWithinItsSlot) {
    text::FontCtx fonts;
    struct Case {
        const char* text;
        std::uint32_t frames;
    };
    const Case cases[] = {
        {"We were dancing in the kitchen at three in the morning and nobody cared at all", 90},
        {"EPÄJÄRJESTELMÄLLISTYTTÄMÄTTÖMYYDELLÄNSÄKÄÄNKÖHÄN", 90},
    };
    for (const auto& c : cases)
        for (const auto shape : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            SCOPED_TRACE(std::string(c.text) + " " + std::to_string(shape.first));
            const double scale = shape.first > shape.second ? 1.0 : shape.first < shape.second ? 0.78 : 0.9;
            const auto size = static_cast<float>(0.62 * 200 * scale);
            const double line =
                fonts.layout(c.text, "bebas", true, text::Align::Start, size, 1.0f, 0.04f * size, 10'000'000.0f)
                    .width;
            // Where the copies start on frame f, as an offset into one copy's period.
            double period = 0;
            const auto start = [&](std::uint32_t f) {
                auto l = member_line(fonts, kId, c.text, f, c.frames);
                l.width = shape.first, l.height = shape.second;
                double least = INFINITY, next = INFINITY;
                for (const auto& run : commands_of<scene::DrawGlyphs>(draw_member(kId, l)))
                    least = std::min(least, run.run.transform.e);
                for (const auto& run : commands_of<scene::DrawGlyphs>(draw_member(kId, l)))
                    if (run.run.transform.e > least + 1) next = std::min(next, run.run.transform.e);
                period = next - least;
                return least;
            };
            const auto by = num::sat<std::uint32_t>(std::floor(0.8 * c.frames));
            double rolled = 0, was = start(0);
            for (std::uint32_t f = 1; f <= by; ++f) {
                const double now = start(f);
                const double step = std::fmod(was - now, period);
                rolled += step < 0 ? step + period : step;
                was = now;
            }
            EXPECT_GE(rolled, 40 + line - (shape.first - 40.0));
        }
}

}  // namespace
