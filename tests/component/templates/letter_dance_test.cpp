// Letter dance: its descriptor and settings, and what it records for section
// and sung lines.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "anim/spring.h"
#include "../registered.h"
#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "line_fixture.h"
#include "every_frame.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::testing::registered_template;
using model::LineKind;
using template_test::glyph_runs;
using template_test::Line;
using template_test::timed;

TEST(LetterDanceManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template("letter-dance");
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            "letter-dance", "Letter Dance",
                            "Per-letter spring entrance with a continuous beat-synced bounce. The original Pellor "
                            "look — great for high-energy tracks.")
                            .with_category("Kinetic")
                            .with_accent("#f59e0b")
                            .with_preview_text("Pellor")
                            .with_tags({"mood:playful", "mood:euphoric", "energy:high", "format:music"}));

    const auto want = schema::SchemaBuilder::create()
                          .color("verseColor", "Verse", "#fde68a", "Colors")
                          .color("chorusColor", "Chorus", "#fff7ed", "Colors")
                          .color("adlibColor", "Adlib", "#f59e0b", "Colors")
                          .color("sectionColor", "Section label", "#fed7aa", "Colors")
                          .select("font", "Font", "anton",
                                  {{"anton", "Anton"},
                                   {"bebas", "Bebas Neue"},
                                   {"oswald", "Oswald"},
                                   {"archivo", "Archivo Black"},
                                   {"teko", "Teko"},
                                   {"montserrat", "Montserrat"},
                                   {"poppins", "Poppins"},
                                   {"pacifico", "Pacifico"}},
                                  "Type")
                          .toggle("uppercase", "Uppercase", true, "Type")
                          .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                          .slider("danceAmplitude", "Dance bounce", "Motion", 12, 0, 48, 1)
                          .slider("rotation", "Letter rotation", "Motion", 3.5, 0, 14, 0.5)
                          .slider("beatPulse", "Beat pulse", "Motion", 0.05, 0, 0.25, 0.01)
                          .slider("revealStagger", "Reveal stagger", "Motion", 1, 0, 2, 0.05)
                          .build();
    EXPECT_EQ(t.schema(), want);
    EXPECT_EQ(t.schema().default_config(), nlohmann::json::parse(R"({
        "verseColor": "#fde68a", "chorusColor": "#fff7ed", "adlibColor": "#f59e0b", "sectionColor": "#fed7aa",
        "font": "anton", "uppercase": true, "fontScale": 1, "danceAmplitude": 12, "rotation": 3.5,
        "beatPulse": 0.05, "revealStagger": 1})"));

    const auto first = component::all_templates();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0]->meta().id, "letter-dance");
}

class LetterDanceDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;
    const nlohmann::json defaults = registered_template("letter-dance").schema().default_config();

    scene::Scene draw(const Line& l) const {
        scene::Scene scene;
        registered_template("letter-dance").draw_line(scene, l.ctx());
        return scene;
    }

    Line line(const char* text, LineKind kind, std::uint32_t frame, std::uint32_t frames = 120) {
        Line l{fonts, timed(text, kind, frames)};
        l.config = defaults;
        l.frame_in_line = frame;
        l.line_frames = frames;
        return l;
    }
};

// Glyphs of a sung line drawn on one frame, by stagger and frame.
TEST_F(LetterDanceDraw, GlyphsEnterOneByOne) {
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t frames, frame;
        double reveal;
        std::size_t drawn;
    };
    const Case cases[] = {
        // First frame: glyph 0 has g = 0, the others wait at negative frames.
        {"first frame", "ABCDEFGHIJ", 120, 0, 1, 0},
        // 10 characters over 18 frames: 1.8 frames apart, glyph i from frame 1.8 i on.
        {"one glyph in", "ABCDEFGHIJ", 120, 1, 1, 1},
        {"three in", "ABCDEFGHIJ", 120, 4, 1, 3},
        {"all in", "ABCDEFGHIJ", 120, 17, 1, 10},
        // A 20-frame line shares clamp(7, 8, 18) = 8 frames: 0.8 apart would
        // bring the last letter in after three quarters of the line; fitted,
        // they start a third of a frame apart and all ten are in by frame 4.
        {"short line", "ABCDEFGHIJ", 20, 4, 1, 10},
        // Half the stagger: 0.9 apart.
        {"faster reveal", "ABCDEFGHIJ", 120, 4, 0.5, 5},
        {"together", "ABCDEFGHIJ", 120, 1, 0, 10},
        // Characters, not bytes, share the reveal: 4 scalar values over 18 frames.
        {"accents", "ÉÀÔÜ", 120, 10, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.text, LineKind::Verse, c.frame, c.frames);
        l.config["revealStagger"] = c.reveal;
        const auto runs = glyph_runs(draw(l));
        EXPECT_EQ(runs.size(), c.drawn);
        for (const auto& r : runs) EXPECT_EQ(r.glyphs.size(), 1u);
    }
}

// Size, colour and spring by line kind and frame class.
TEST_F(LetterDanceDraw, SizeColourAndSpringByKind) {
    struct Case {
        LineKind kind;
        std::uint32_t w, h;
        double scale;
        float size;
        scene::Color colour;
        anim::SpringConfig spring;
    };
    const scene::Color verse = scene::Color::rgb8(0xfd, 0xe6, 0x8a);
    const scene::Color chorus = scene::Color::rgb8(0xff, 0xf7, 0xed);
    const scene::Color adlib = scene::Color::rgb8(0xf5, 0x9e, 0x0b);
    const anim::SpringConfig firm{1, 14, 220, false}, soft{1, 9, 140, false};
    const Case cases[] = {
        {LineKind::Verse, 1920, 1080, 1, 130, verse, firm},
        {LineKind::Chorus, 1920, 1080, 1, 160, chorus, firm},
        {LineKind::Adlib, 1920, 1080, 1, 200, adlib, soft},
        {LineKind::Verse, 1080, 1920, 1, 96, verse, firm},
        {LineKind::Adlib, 1080, 1920, 1.5, 225, adlib, soft},
        {LineKind::Chorus, 1080, 1080, 0.5, 69, chorus, firm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.w << "x" << c.h);
        auto l = line("ABC", c.kind, 3);
        l.config["fontScale"] = c.scale;
        l.width = c.w;
        l.height = c.h;
        const auto runs = glyph_runs(draw(l));
        ASSERT_EQ(runs.size(), 1u);  // 18 / 3 = 6 frames apart: only glyph 0 has entered
        const double g = anim::spring(c.spring, 3, 30, 12.0);
        EXPECT_EQ(runs[0].font_size, c.size);
        EXPECT_EQ(std::get<scene::Color>(runs[0].brush), c.colour.with_alpha(kit::quantize_opacity(g)));
        EXPECT_TRUE(runs[0].hint);
    }

    // A colour that does not parse draws black.
    auto l = line("ABC", LineKind::Verse, 30);
    l.config["verseColor"] = "#fde68";
    const auto runs = glyph_runs(draw(l));
    ASSERT_FALSE(runs.empty());
    const auto c = std::get<scene::Color>(runs[0].brush);
    EXPECT_EQ((scene::Color{c.r, c.g, c.b, 1}), scene::Color::black());
}

// Placement of a settled glyph against the laid-out line.
TEST_F(LetterDanceDraw, SettledGlyphsSitOnTheCentredLine) {
    auto l = line("Night", LineKind::Verse, 40);
    l.config["danceAmplitude"] = 0;
    l.config["rotation"] = 0;
    l.config["beatPulse"] = 0;
    const auto runs = glyph_runs(draw(l));

    const auto layout = fonts.layout("Night", "anton", true, text::Align::Center, 130, 1.05f, 2.6f, 1760);
    const auto glyphs = text::placed_glyphs(layout);
    ASSERT_EQ(runs.size(), glyphs.size());
    const double top = 540 - layout.height / 2.0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = runs[i];
        EXPECT_EQ(r.glyphs[0].id, glyphs[i].glyph_id);
        // Settled within a fraction of a pixel: no drop, scale 1, no turn.
        const auto at = r.transform.apply({0, 0});
        EXPECT_NEAR(at.x, 80 + glyphs[i].x, 0.5);
        EXPECT_NEAR(at.y, top + glyphs[i].y, 0.5);
        EXPECT_NEAR(r.transform.a, 1, 0.01);
        EXPECT_EQ(r.transform.b, 0);
        EXPECT_EQ(r.transform.c, 0);
    }
    // Left to right, on one baseline.
    for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_GT(runs[i].transform.e, runs[i - 1].transform.e);
}

// The beat bounce, sway and swell, against the same frame with all three off.
TEST_F(LetterDanceDraw, BounceSwayAndSwellFollowTheBeat) {
    // 20 frames per beat; frame 25 is a quarter into the second beat: φ = 2.5π.
    auto l = line("AB", LineKind::Verse, 25);
    l.frames_per_beat = 20;
    auto at_rest = l;
    at_rest.config["danceAmplitude"] = 0;
    at_rest.config["rotation"] = 0;
    at_rest.config["beatPulse"] = 0;
    const auto runs = glyph_runs(draw(l));
    const auto rest = glyph_runs(draw(at_rest));
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(rest.size(), 2u);
    const auto glyphs =
        text::placed_glyphs(fonts.layout("AB", "anton", true, text::Align::Center, 130, 1.05f, 2.6f, 1760));
    ASSERT_EQ(glyphs.size(), 2u);

    const double pi = std::numbers::pi;
    const double phi = 2.5 * pi;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Two characters share 18 frames: glyph 1 is 9 frames behind.
        const double g = anim::spring({1, 14, 220, false}, 25 - 9.0 * i, 30, 12.0);
        const double wave = 0.55 * i;
        const double dance = g * 12 * std::sin(phi + wave);
        const double degrees = g * 3.5 * std::sin(phi / 2 + 0.55 * 1.3 * i);
        const double swell = 1 + g * 0.05 * num::max(std::cos(std::fmod(phi + wave, 2 * pi)), 0.0);

        const auto& moving = runs[i].transform;
        const auto& still = rest[i].transform;
        EXPECT_EQ(still.b, 0);
        EXPECT_NEAR(std::atan2(moving.b, moving.a), degrees * pi / 180, 1e-9);
        EXPECT_NEAR(std::hypot(moving.a, moving.b), still.a * swell, 1e-9);
        // The pivot (middle of the advance on the baseline) only moves down by the bounce.
        const scene::Point pivot{glyphs[i].advance / 2, 0};
        const auto p = moving.apply(pivot), q = still.apply(pivot);
        EXPECT_NEAR(p.x, q.x, 1e-9);
        EXPECT_NEAR(p.y - q.y, dance, 1e-9);
    }
    // Glyph 0 at sin(2.5π) = 1 bounces the whole amplitude down and turns
    // by sin(1.25π) of the sway, to the left.
    EXPECT_GT(runs[0].transform.apply({0, 0}).y, rest[0].transform.apply({0, 0}).y + 11);
    EXPECT_LT(runs[0].transform.b, 0);
}

// Ad-lib lines bounce 1.8 times and sway 1.7 times as far.
TEST_F(LetterDanceDraw, AdlibMovesFurther) {
    auto verse = line("A", LineKind::Verse, 25);
    verse.frames_per_beat = 20;
    verse.config["beatPulse"] = 0;
    auto adlib = verse;
    adlib.line.kind = LineKind::Adlib;
    const auto v = glyph_runs(draw(verse)), a = glyph_runs(draw(adlib));
    ASSERT_EQ(v.size(), 1u);
    ASSERT_EQ(a.size(), 1u);
    const double gv = anim::spring({1, 14, 220, false}, 25, 30, 12.0);
    const double ga = anim::spring({1, 9, 140, false}, 25, 30, 12.0);
    const double pi = std::numbers::pi;
    EXPECT_NEAR(std::atan2(v[0].transform.b, v[0].transform.a), gv * 3.5 * std::sin(1.25 * pi) * pi / 180, 1e-9);
    EXPECT_NEAR(std::atan2(a[0].transform.b, a[0].transform.a), ga * 3.5 * 1.7 * std::sin(1.25 * pi) * pi / 180,
                1e-9);
}

// The exit: from floor(0.78 × frames) the glyphs fade and drift up 40 pixels.
TEST_F(LetterDanceDraw, ExitFadesAndRises) {
    auto l = line("Go", LineKind::Chorus, 77, 100);
    l.config["danceAmplitude"] = 0;
    l.config["rotation"] = 0;
    l.config["beatPulse"] = 0;
    const auto before = glyph_runs(draw(l));
    l.frame_in_line = 99;
    const auto last = glyph_runs(draw(l));
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(last.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::get<scene::Color>(before[i].brush).a, 1);
        // (1 − 21/22) × 1 of a settled glyph: 255 / 22 = 11.6 → 12/255.
        EXPECT_EQ(std::get<scene::Color>(last[i].brush).a, 12 / 255.0f);
        // Up by 40 × 21/22; what is left of the entrance drop is below half a pixel.
        EXPECT_NEAR(last[i].transform.f - before[i].transform.f, -40 * 21 / 22.0, 0.5);
    }
}

TEST_F(LetterDanceDraw, SectionLines) {
    const scene::Color peach = scene::Color::rgb8(0xfe, 0xd7, 0xaa);
    struct Case {
        const char* name;
        std::uint32_t w, h, frame, frames;
        float size, spacing;
        double box, x, top, duration;
    };
    const Case cases[] = {
        // Spring duration floor(frames / 3) within 1..20.
        {"landscape", 1920, 1080, 5, 90, 56, 0.5f, 1760, 80, 120, 20},
        {"landscape short", 1920, 1080, 5, 30, 56, 0.5f, 1760, 80, 120, 10},
        {"portrait", 1080, 1920, 5, 60, 38, 0.35f, 1016, 32, 220, 20},
        {"square", 1080, 1080, 2, 4, 46, 0.35f, 968, 56, 170, 1},
        // The last visible frame of a 100-frame line: exit 21/22.
        {"fading", 1920, 1080, 99, 100, 56, 0.5f, 1760, 80, 120, 20},
        // On the first frame the label is drawn fully transparent.
        {"first frame", 1920, 1080, 0, 90, 56, 0.5f, 1760, 80, 120, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line("Bridge", LineKind::Section, c.frame, c.frames);
        l.width = c.w;
        l.height = c.h;
        const auto got = draw(l);

        const double s = anim::spring({1, 14, 180, false}, c.frame, 30, c.duration);
        const double e = kit::exit_fade(c.frame, c.frames, 0.78);
        const double opacity = num::clamp(s * (1 - e), 0.0, 1.0);
        const double rise = 20 * (1 - num::clamp(s, 0.0, 1.0));
        const auto layout = fonts.layout("Bridge", "anton", true, text::Align::Center, c.size, 1.1f,
                                         c.spacing * c.size, static_cast<float>(c.box));
        scene::Scene want;
        text::draw(want, layout, scene::Affine::translate(c.x, c.top + rise),
                   peach.with_alpha(static_cast<float>(std::lround(opacity * 255)) / 255.0f));
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got, want);
    }

    // `uppercase` off keeps the label's case.
    auto lower = line("Bridge", LineKind::Section, 30, 90);
    lower.config["uppercase"] = false;
    const auto upper_runs = glyph_runs(draw(line("Bridge", LineKind::Section, 30, 90)));
    const auto lower_runs = glyph_runs(draw(lower));
    ASSERT_FALSE(upper_runs.empty());
    ASSERT_FALSE(lower_runs.empty());
    EXPECT_NE(upper_runs[0].glyphs, lower_runs[0].glyphs);
}

TEST_F(LetterDanceDraw, DegenerateInputs) {
    // No canvas: nothing.
    for (auto [w, h] : {std::pair{0u, 0u}, std::pair{0u, 1080u}, std::pair{1920u, 0u}}) {
        for (auto kind : model::all_line_kinds) {
            auto l = line("Hello", kind, 30);
            l.width = w;
            l.height = h;
            EXPECT_TRUE(draw(l).empty());
        }
    }
    // Tiny canvas, empty text, empty configuration, huge frames: finite numbers, same twice.
    const char* texts[] = {"", "Hi", "a very long line that has to wrap over several lines on a narrow frame"};
    for (auto kind : model::all_line_kinds) {
        for (const char* text : texts) {
            for (auto [frame, frames] : {std::pair{0u, 1u}, std::pair{7u, 30u}, std::pair{4'000'000'000u, 4'000'000'001u}}) {
                for (const bool empty_config : {false, true}) {
                    auto l = line(text, kind, frame, frames);
                    if (empty_config) l.config = nlohmann::json::object();
                    l.width = 1;
                    l.height = 1;
                    const auto a = draw(l);
                    EXPECT_EQ(a, draw(l));
                    for (const auto& r : glyph_runs(a)) {
                        EXPECT_TRUE(r.transform.is_finite()) << text << " " << frame;
                        const auto col = std::get<scene::Color>(r.brush);
                        EXPECT_TRUE(std::isfinite(col.a));
                    }
                }
            }
        }
    }
}

// Read on every frame of a line that fills the frame and of one long word
// in the three shapes: no letter shown at half opacity or more leaves the
// safe area as it rises, dances, turns and swells.
TEST(LetterDanceEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const std::string& text : {template_test::frame_filling_line(), template_test::long_word()})
        template_test::expect_inside_safe_area_every_frame(fonts, "letter-dance", 45, text);
}

}  // namespace
