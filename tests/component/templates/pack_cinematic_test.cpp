// Cinematic pack: the manifest of the ten members and tables of cases on the
// recorded scene: bars, bands, glows, the reveal bar and the hairlines.
#include "component/templates/pack_cinematic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "anim/spring.h"
#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/moving_pieces.h"
#include "inside_every_frame.h"
#include "line_fixture.h"
#include "long_lines.h"
#include "marks_coming_in.h"
#include "pack_fixture.h"
#include "pieces_in_motion.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
namespace pc = component::templates::pack_cinematic;
using model::LineKind;
using scene::Affine;
using template_test::Line;
using template_test::all_of;
using template_test::kText;
using template_test::rgb;
using template_test::timed;

enum Member : std::size_t { Title, Sweep, Letterbox, Black, Rise, Spot, Gilded, Zoom, Reveal, Grand };

TEST(CinematicPackManifest, MembersInRegistryOrder) {
    const std::vector<template_test::ManifestRow> rows = {
        {"ci-title-card", "Title Card", "TITLE", "#c9a84c",
         {"mood:epic", "mood:elegant", "energy:low", "format:music", "format:podcast"}, "bebas", true,
         R"({"spacing":18,"hairlineW":120,"hairlineH":2})",
         {"Max letter spacing", "Hairline width", "Hairline thickness"}, {"Motion", "Style", "Style"}},
        {"ci-light-sweep", "Light Sweep", "sweep", "#e8d5a3",
         {"mood:elegant", "mood:dreamy", "energy:mid", "format:music"}, "montserrat", false,
         R"({"sweepWidth":160,"sweepBright":0.55})", {"Sweep band width", "Brightness boost"}, {"Motion", "Style"}},
        {"ci-letterbox", "Letterbox", "CINEMA", "#d4af37", {"mood:epic", "mood:elegant", "energy:low", "format:music"},
         "bebas", true, R"({"barFrac":0.15,"breathe":0.012})", {"Bar height fraction", "Beat breathe"},
         {"Style", "Motion"}},
        {"ci-fade-through-black", "Fade Through Black", "dark", "#6b7280",
         {"mood:dark", "mood:melancholy", "energy:low", "format:music"}, "poppins", false,
         R"({"rise":40,"vigAlpha":0.35,"beatDim":0.12})", {"Rise distance", "Vignette alpha", "Beat dim"},
         {"Motion", "Style", "Motion"}},
        {"ci-elegant-rise", "Elegant Rise", "grace", "#a78bfa",
         {"mood:elegant", "mood:romantic", "energy:low", "format:music", "topic:love"}, "montserrat", false,
         R"({"rise":55,"hairlineW":80,"stagger":1.6})", {"Rise distance", "Hairline width", "Letter stagger"},
         {"Motion", "Style", "Motion"}},
        {"ci-spotlight", "Spotlight", "glow", "#fde68a", {"mood:warm", "mood:romantic", "energy:low", "format:music"},
         "bebas", true, R"({"glowSize":0.55,"glowAlpha":0.45,"beatDim":0.15})",
         {"Glow radius", "Glow alpha", "Beat dim"}, {"Style", "Style", "Motion"}},
        {"ci-gilded", "Gilded", "GOLD", "#d4af37",
         {"mood:elegant", "mood:warm", "energy:mid", "format:music", "topic:luxury"}, "bebas", true,
         R"({"shimmerW":180,"shimmerBoost":0.7})", {"Shimmer width", "Shimmer intensity"}, {"Motion", "Style"}},
        {"ci-slow-zoom", "Slow Zoom", "ZOOM", "#93c5fd",
         {"mood:dreamy", "mood:nostalgic", "energy:low", "format:music", "format:podcast"}, "oswald", true,
         R"({"zoomStart":0.92,"zoomEnd":1.06,"beatBreath":0.007})",
         {"Zoom from (scale)", "Zoom to (scale)", "Beat breath"}, {"Motion", "Motion", "Motion"}},
        {"ci-reveal-bar", "Reveal Bar", "REVEAL", "#f59e0b", {"mood:epic", "mood:gritty", "energy:mid", "format:music"},
         "archivo", true, R"({"barThick":4,"revealSpeed":1})", {"Bar thickness", "Reveal speed"}, {"Style", "Motion"}},
        {"ci-grand-settle", "Grand Settle", "GRAND", "#c084fc",
         {"mood:epic", "mood:euphoric", "energy:high", "format:music"}, "bebas", true,
         R"({"dropFrom":0.28,"dropY":60,"glowAlpha":0.4,"beatPulse":0.12})",
         {"Drop-from extra scale", "Drop distance", "Glow alpha", "Beat pulse"}, {"Motion", "Motion", "Style", "Motion"}},
    };
    template_test::check_pack_manifest(pc::members(), rows, "Cinematic");
    const auto letterbox = component::template_by_id("ci-letterbox")->schema();
    EXPECT_EQ(letterbox.fields[6].min, 0.05);
    EXPECT_EQ(letterbox.fields[6].max, 0.35);
    EXPECT_EQ(letterbox.fields[7].step, 0.002);
    EXPECT_EQ(component::template_by_id("ci-title-card")->meta().description,
              "Grand centred fade with letter-spacing that eases open and a thin accent hairline beneath. Suits "
              "orchestral and cinematic scores.");
}

class CinematicDraw : public template_test::PackDraw {
protected:
    CinematicDraw() : PackDraw(pc::members(), "GOLD") {}
};

TEST_F(CinematicDraw, SectionLinesAreTheKitLabelAndTheFirstFrameIsEmpty) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        const auto l = line(m, 9, "Intro", LineKind::Section);
        scene::Scene want;
        kit::draw_section_label(want, l.ctx(), l.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, l), want);
        // Every whole-line spring is 0 on the first frame; Elegant Rise's glyphs wait.
        EXPECT_TRUE(draw(m, line(m, 0)).empty());
    }
}

// Bar heights on a 1080-pixel frame with barFrac 0.15: 540 at s = 0, opening
// to 162 and closing towards 540 during the exit.
TEST_F(CinematicDraw, LetterboxBarHeights) {
    struct Case {
        const char* name;
        std::uint32_t frame;
        float fpb;
        double breathe;
        double exit;  // the exit ramp at that frame
    };
    const Case cases[] = {
        {"entering", 3, 15, 0, 0},
        {"at rest", 60, 15, 0, 0},
        {"breathing at a quarter beat", 60, 240, 0.05, 0},
        {"last visible frame", 99, 15, 0, 17 / 18.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(Letterbox, c.frame);
        l.frames_per_beat = c.fpb;
        l.config["breathe"] = c.breathe;
        const double s = num::clamp(anim::spring({1, 20, 70, false}, c.frame, 30, 16.0), 0.0, 1.0);
        const double breath = std::sin(2 * std::numbers::pi * c.frame / c.fpb) * c.breathe * 1080;
        const double h = num::clamp(540 + s * (162 - 540) + s * breath + c.exit * 378, 0.0, 540.0);
        const auto got = draw(Letterbox, l);
        const auto fills = all_of<scene::Fill>(got);
        ASSERT_EQ(fills.size(), 2u);
        ASSERT_TRUE(std::holds_alternative<scene::Fill>(got.commands()[0])) << "bars before the text";
        const auto top = std::get<scene::Rect>(fills[0].shape), bottom = std::get<scene::Rect>(fills[1].shape);
        EXPECT_NEAR(top.y1, h, 1e-9);
        EXPECT_EQ(top.x1, 1920);
        EXPECT_NEAR(bottom.y0, 1080 - h, 1e-9);
        EXPECT_EQ(bottom.y1, 1080);
        EXPECT_EQ(std::get<scene::Color>(fills[0].brush), (scene::Color{0, 0, 0, 1}));
        EXPECT_EQ(fills[0].transform, Affine::identity());
    }
    // The edge case's numbers: 162 + 378 × 17/18 = 519 on the last frame.
    auto last = line(Letterbox, 99);
    last.config["breathe"] = 0;
    const auto fills = all_of<scene::Fill>(draw(Letterbox, last));
    EXPECT_NEAR(std::get<scene::Rect>(fills[0].shape).y1, 519, 1e-3);
}

// The band crosses the block once per beat; on the beat it stands B left of
// the block and lights nothing; a band of width 0 lights nothing either.
TEST_F(CinematicDraw, BandWeightsAcrossTheBeat) {
    struct Case {
        const char* name;
        std::size_t member;
        std::uint32_t frame;
        const char* width_key;
        double width;
        const char* boost_key;
        double boost;
        bool lit;  // some glyph is lit
    };
    const Case cases[] = {
        {"sweep on the beat", Sweep, 45, "sweepWidth", 160, "sweepBright", 0.55, false},
        {"sweep mid-beat", Sweep, 52, "sweepWidth", 400, "sweepBright", 0.55, true},
        {"sweep without boost", Sweep, 52, "sweepWidth", 400, "sweepBright", 0, false},
        {"sweep of width 0", Sweep, 52, "sweepWidth", 0, "sweepBright", 0.55, false},
        {"gilded on the beat", Gilded, 45, "shimmerW", 180, "shimmerBoost", 0.7, false},
        {"gilded mid-beat", Gilded, 52, "shimmerW", 500, "shimmerBoost", 1, true},
        {"gilded of width 0", Gilded, 52, "shimmerW", 0, "shimmerBoost", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.member, c.frame, "SHIMMERING GOLD");
        l.config[c.width_key] = c.width;
        l.config[c.boost_key] = c.boost;
        const auto b = kit::line_block(l.ctx(), {1.05f, c.member == Sweep ? 0.02f : 0.04f});
        const auto glyphs = text::placed_glyphs(b.layout);
        std::vector<scene::GlyphRun> runs;
        for (const auto& g : all_of<scene::DrawGlyphs>(draw(c.member, l))) runs.push_back(g.run);
        ASSERT_EQ(runs.size(), glyphs.size());
        const double a = num::min(kit::entrance(l.ctx()) * (1 - kit::exit_fade(l.ctx(), 0.82)), 1.0);
        const double p = std::fmod(c.frame, 15.0) / 15;
        const double x_b = b.x - c.width + p * (2 * c.width + b.width);
        const anim::Rgb text{0xf8, 0xfa, 0xfc};
        const anim::Rgb toward = c.member == Sweep ? anim::Rgb{255, 255, 255} : anim::Rgb{0xd4, 0xaf, 0x37};
        bool lit = false;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const double d = std::fabs(b.x + glyphs[i].x + glyphs[i].advance / 2 - x_b);
            const double w = d < c.width / 2 ? c.boost * (1 - d / (c.width / 2)) : 0;
            lit = lit || w > 0;
            const auto byte = [w](int t, int to) { return static_cast<float>(static_cast<int>(t + (to - t) * w)) / 255; };
            const scene::Color want{byte(text.r, toward.r), byte(text.g, toward.g), byte(text.b, toward.b),
                                    kit::quantize_opacity(a)};
            EXPECT_EQ(std::get<scene::Color>(runs[i].brush), want) << i;
            EXPECT_EQ(runs[i].transform.a, 1);
        }
        EXPECT_EQ(lit, c.lit);
    }
}

TEST_F(CinematicDraw, GlowsAndVignette) {
    // Spotlight on 1920 × 1080 with glowSize 0.55: r = 594, 1188 × 712.8 about the centre.
    {
        const auto glows = all_of<scene::BlurredRoundedRect>(draw(Spot, line(Spot, 40)));
        ASSERT_EQ(glows.size(), 1u);
        EXPECT_NEAR(glows[0].rect.width(), 1188, 1e-9);
        EXPECT_NEAR(glows[0].rect.height(), 712.8, 1e-9);
        EXPECT_NEAR(glows[0].rect.x0, 960 - 594, 1e-9);
        EXPECT_NEAR(glows[0].radius, 297, 1e-9);
        EXPECT_NEAR(glows[0].std_dev, 356.4, 1e-9);
    }
    // Fade Through Black: the vignette's alpha is truncated, at most 220/255 of vigAlpha.
    for (double vig : {0.8, 0.35, 0.0}) {
        SCOPED_TRACE(vig);
        auto l = line(Black, 60);
        l.config["vigAlpha"] = vig;
        const auto got = draw(Black, l);
        const auto glows = all_of<scene::BlurredRoundedRect>(got);
        // The black vignette first, then (where it shows) the accent's glow behind the rows.
        ASSERT_EQ(glows.size(), vig > 0 ? 2u : 1u);
        ASSERT_TRUE(std::holds_alternative<scene::BlurredRoundedRect>(got.commands()[0]));
        const double o = num::clamp(anim::spring({1, 24, 60, false}, 60, 30, 20.0), 0.0, 1.0);
        EXPECT_EQ(glows[0].color, (scene::Color{0, 0, 0, static_cast<float>(static_cast<int>(o * vig * 220)) / 255}));
        EXPECT_LE(glows[0].color.a, 176 / 255.0f);
        EXPECT_NEAR(glows[0].rect.width(), 2 * 594, 1e-9);
        EXPECT_NEAR(glows[0].rect.height(), 2 * 0.55 * 594, 1e-9);
        EXPECT_NEAR(glows[0].std_dev, 0.45 * 594, 1e-9);
        if (vig > 0) {
            // The glow rising out of the dark: in the accent, at the line's opacity
            // times vigAlpha, about the rows' ink.
            EXPECT_EQ(glows[1].color, rgb(0x6b7280, o * vig));
            const auto runs = all_of<scene::DrawGlyphs>(got);
            ASSERT_FALSE(runs.empty());
            const double y = runs[0].run.transform.apply({0, runs[0].run.glyphs[0].y}).y;
            EXPECT_LT(glows[1].rect.y0, y);
            EXPECT_GT(glows[1].rect.y1, y);
        }
    }
    // Grand Settle's glow follows the line's scale and drop; on the beat at rest
    // k = 1 + beatPulse.
    auto l = line(Grand, 90);
    l.line_frames = 400;
    const auto glows = all_of<scene::BlurredRoundedRect>(draw(Grand, l));
    ASSERT_EQ(glows.size(), 1u);
    const double s = num::clamp(anim::spring({1, 26, 75, false}, 90, 30, 22.0), 0.0, 1.0);
    const double k = (1 + (1 - s) * 0.28) * (1 + s * 0.12);
    EXPECT_NEAR(glows[0].rect.width(), 1080 * k, 1e-9);
    EXPECT_NEAR((glows[0].rect.y0 + glows[0].rect.y1) / 2, 540 + 60 * (1 - s), 1e-9);
    const auto runs = all_of<scene::DrawGlyphs>(draw(Grand, l));
    ASSERT_FALSE(runs.empty());
    EXPECT_NEAR(runs[0].run.transform.a, k, 1e-12);
}

// The light band is seen whatever the text's colour: a soft glow in the
// accent behind the letters it passes, crossing the line once a beat.
TEST_F(CinematicDraw, LightSweepBandIsSeenCrossingTheLine) {
    std::vector<double> middles;
    for (const std::uint32_t frame : {47u, 50u, 53u}) {
        SCOPED_TRACE(frame);
        const auto l = line(Sweep, frame, "SHIMMERING GOLD");
        const auto glows = all_of<scene::BlurredRoundedRect>(draw(Sweep, l));
        ASSERT_EQ(glows.size(), 1u);
        const double a = num::min(kit::entrance(l.ctx()) * (1 - kit::exit_fade(l.ctx(), 0.82)), 1.0);
        EXPECT_EQ(glows[0].color, rgb(0xe8d5a3, 0.5 * 0.55 * a));
        EXPECT_GE(glows[0].color.a, 0.25f);
        middles.push_back((glows[0].rect.x0 + glows[0].rect.x1) / 2);
    }
    EXPECT_LT(middles[0] + 100, middles[1]);
    EXPECT_LT(middles[1] + 100, middles[2]);
}

// The bar uncovers the glyphs it has passed; at s = 1 it stands half a text
// size beyond the block and every glyph shows.
TEST_F(CinematicDraw, RevealBarUncoversTheGlyphsItPassed) {
    for (std::uint32_t frame : {2u, 4u, 6u, 60u}) {
        SCOPED_TRACE(frame);
        auto l = line(Reveal, frame, "REVEAL THE LINE");
        l.config["revealSpeed"] = 3;  // shown, not read
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const double s = num::clamp(anim::spring({1, 18, 90, false}, frame, 30, 14.0), 0.0, 1.0);
        const double x_r = b.x - 70 + (140 + b.width) * s;  // chorus size 140
        std::size_t passed = 0;
        for (const auto& g : glyphs) passed += b.x + g.x + g.advance / 2 < x_r;
        const auto got = draw(Reveal, l);
        const auto fills = all_of<scene::Fill>(got);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(std::get<scene::Rect>(fills[0].shape),
                  (scene::Rect{x_r - 2, 540 - 1.15 * b.height / 2, x_r + 2, 540 + 1.15 * b.height / 2}));
        EXPECT_EQ(all_of<scene::DrawGlyphs>(got).size(), passed);
        if (frame == 60) EXPECT_EQ(passed, glyphs.size());
        if (frame == 2) EXPECT_LT(passed, glyphs.size());
    }
}

// Title Card: the line is laid out spaced fully open and each letter drawn
// closer to its row's middle by the spacing still to open, a glyph at a time.
TEST_F(CinematicDraw, TitleCardOpensAndDrawsItsHairline) {
    struct Case {
        double spacing, hairline_w;
    };
    for (const auto& c : {Case{18, 120}, Case{0, 0}}) {
        SCOPED_TRACE(c.spacing);
        auto l = line(Title, 8);
        l.config["spacing"] = c.spacing;
        l.config["hairlineW"] = c.hairline_w;
        const double s = num::clamp(anim::spring({1, 22, 80, false}, 8, 30, 18.0), 0.0, 1.0);
        const float size = 140;
        const auto layout = fonts.layout("GOLD", "bebas", true, text::Align::Center, size, 1.05f,
                                         0.02f * size + static_cast<float>(c.spacing), 1700);
        const auto glyphs = text::placed_glyphs(layout);
        const auto steps = kit::tracking_steps("GOLD", glyphs);
        const double y_block = 540 - layout.height / 2;
        const auto got = draw(Title, l);
        const auto runs = all_of<scene::DrawGlyphs>(got);
        ASSERT_EQ(runs.size(), glyphs.size());
        ASSERT_EQ(got.size(), glyphs.size() + 1);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto& run = runs[i].run;
            const scene::Point pen = run.transform.apply({run.glyphs[0].x, run.glyphs[0].y});
            EXPECT_NEAR(pen.x, 110 + glyphs[i].x - (1 - s) * c.spacing * steps[i], 1e-3) << i;
            EXPECT_NEAR(pen.y, y_block + glyphs[i].y, 1e-3) << i;
            EXPECT_EQ(run.glyphs[0].id, glyphs[i].glyph_id);
        }
        const auto fill = std::get<scene::Fill>(got.commands().back());
        const double w = s * c.hairline_w, y = y_block + layout.height + 14;
        EXPECT_EQ(std::get<scene::Rect>(fill.shape), (scene::Rect{960 - w / 2, y, 960 + w / 2, y + 2}));
        EXPECT_EQ(std::get<scene::Color>(fill.brush), rgb(0xc9a84c, 0.9 * s));
    }
}

// Elegant Rise: with stagger 0 every glyph rises together; the hairline grows
// in once the entrance is 70 % done.
TEST_F(CinematicDraw, ElegantRiseGlyphsAndHairline) {
    struct Case {
        std::uint32_t frame;
        double stagger;
    };
    for (const auto& c : {Case{3, 0}, Case{3, 1.6}, Case{12, 0}, Case{40, 1.6}}) {
        SCOPED_TRACE(::testing::Message() << c.frame << " stagger " << c.stagger);
        auto l = line(Rise, c.frame);
        l.config["stagger"] = c.stagger;
        const auto b = kit::line_block(l.ctx(), {1.1f, 0.01f});
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto got = draw(Rise, l);
        const auto runs = all_of<scene::DrawGlyphs>(got);
        std::size_t r = 0;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const double s = num::clamp(anim::spring({1, 20, 80, false}, c.frame - c.stagger * i, 30, 20.0), 0.0, 1.5);
            const double o = num::clamp(s > 0.8 ? 1 : s / 0.8, 0.0, 1.0);
            if (!(o > 0)) continue;
            ASSERT_LT(r, runs.size());
            const auto at = runs[r].run.transform.apply({0, 0});
            EXPECT_NEAR(at.y, b.y + glyphs[i].y + (s <= 1 ? 55 * (1 - s) : 0), 1e-9);
            EXPECT_EQ(std::get<scene::Color>(runs[r].run.brush), rgb(kText, o));
            ++r;
        }
        EXPECT_EQ(r, runs.size());
        if (c.stagger == 0 && runs.size() > 1) {
            EXPECT_EQ(runs[0].run.transform.f - b.y - glyphs[0].y, runs[1].run.transform.f - b.y - glyphs[1].y);
        }
        const double h = num::clamp(anim::spring({1, 20, 80, false}, c.frame, 30, 20.0), 0.0, 1.0);
        const auto strokes = all_of<scene::StrokeCmd>(got);
        ASSERT_EQ(strokes.size(), h > 0.7 ? 1u : 0u);
        if (strokes.empty()) continue;
        const double J = (h - 0.7) / 0.30000000000000004;
        const auto seg = std::get<scene::Line>(strokes[0].shape);
        EXPECT_NEAR(seg.p1.x - seg.p0.x, J * 80, 1e-9);
        EXPECT_NEAR(seg.p0.y, b.y + b.height + 12, 1e-9);
        EXPECT_EQ(strokes[0].style.width, 1.5);
        EXPECT_EQ(strokes[0].style.end_cap, scene::Cap::Round);
    }
}

// Slow Zoom runs from zoomStart towards zoomEnd over the line; on the last
// frame the progress is (line_frames − 1) / line_frames.
TEST_F(CinematicDraw, SlowZoomScale) {
    for (std::uint32_t frame : {30u, 99u}) {
        auto l = line(Zoom, frame);
        l.config["beatBreath"] = 0;
        const auto runs = all_of<scene::DrawGlyphs>(draw(Zoom, l));
        ASSERT_FALSE(runs.empty());
        const double q = frame / 100.0;
        EXPECT_NEAR(runs[0].run.transform.a, 0.92 + q * (1.06 - 0.92), 1e-12);
        EXPECT_NEAR(runs[0].run.transform.d, runs[0].run.transform.a, 0);
    }
}

// The members whose letters rise or whose line zooms or sinks keep the room
// those poses take: every shown letter stays inside the safe area.
TEST(CinematicEveryFrame, MovingLinesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"ci-elegant-rise", "ci-slow-zoom", "ci-fade-through-black", "ci-title-card"})
        template_test::expect_inside_on_long_lines(fonts, id);
}

// The hairlines take their room under the rows from where they are drawn: on
// every frame of the long lines, at the default and the heaviest settings,
// they stay inside the safe area.
TEST(CinematicEveryFrame, HairlinesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"ci-title-card", "ci-elegant-rise"}) template_test::expect_devices_inside(fonts, id);
    template_test::expect_devices_inside(fonts, "ci-title-card",
                                         {{"hairlineW", 600}, {"hairlineH", 8}, {"fontScale", 1.6}});
    template_test::expect_devices_inside(fonts, "ci-elegant-rise", {{"hairlineW", 400}, {"fontScale", 1.6}});
    // Under rows that fill the frame's height at the size asked; the shortest
    // rise, whose letters rising from below keep little room under the rows.
    template_test::expect_devices_inside_as_lines_grow(fonts, "ci-title-card", {{"fontScale", 1.6}});
    template_test::expect_devices_inside_as_lines_grow(fonts, "ci-elegant-rise", {{"rise", 10}});
}

// The line is set once at its resting spacing and its letters moved apart,
// so a line wrapped at rest keeps its rows while the tracking opens: no
// frame draws a glyph off its row at rest or runs two words together there.
TEST(CinematicEveryFrame, TitleCardKeepsItsRowsAsTheTrackingOpens) {
    text::FontCtx fonts;
    template_test::expect_rows_kept_while_tracking(fonts, "ci-title-card");
}

// A line set smaller to fit opens its tracking by as much less, and a mark
// typed after a space keeps to the letter it lies on as the tracking opens.
TEST(CinematicEveryFrame, TitleCardOpensAtTheSizeTheLineIsSet) {
    text::FontCtx fonts;
    const auto s = [](double f) { return num::clamp(anim::spring({1, 22, 80, false}, f, 30, 18.0), 0.0, 1.0); };
    template_test::expect_tracking_at_the_set_size(fonts, "ci-title-card", 2, 60, (s(2) - s(60)) * 18);
    template_test::expect_marks_kept_while_tracking(fonts, "ci-title-card");
}

// Elegant Rise lifts a stroke typed after a space with the letter it is
// drawn on (lifted with the space, it stood at its place while that letter
// still rose).
TEST(CinematicEveryFrame, ElegantRiseLiftsAMarkWithTheLetterItLiesOn) {
    text::FontCtx fonts;
    template_test::expect_marks_kept_coming_in(fonts, "ci-elegant-rise", 105, 24, false);
}

}  // namespace
