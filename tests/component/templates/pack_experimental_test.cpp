// Experimental pack: the manifest of the ten members and tables of cases on
// the recorded scene: copies, cycles, echoes, the arc and the bouncing ball.
#include "component/templates/pack_experimental.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "anim/spring.h"
#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "frames_read.h"
#include "inside_every_frame.h"
#include "line_fixture.h"
#include "pack_fixture.h"
#include "util/numeric.h"
#include "words_in_motion.h"

namespace {

namespace kit = component::templates::kit;
namespace pe = component::templates::pack_experimental;
using model::LineKind;
using scene::Affine;
using template_test::Line;
using template_test::all_of;
using template_test::kText;
using template_test::rgb;
using template_test::timed;

enum Member : std::size_t { Mirror, Strobe, Rain, Echo, Kaleido, Stretch, Flash, Spiral, Scramble, Ball };

TEST(ExperimentalPackManifest, MembersInRegistryOrder) {
    const std::vector<template_test::ManifestRow> rows = {
        {"ex-mirror", "Mirror Split", "mirror", "#38bdf8",
         {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music", "topic:abstract"}, "bebas", true,
         R"({"split":40,"beatPunch":0.8,"stagger":1.2})", {"Split distance", "Beat punch", "Reveal stagger"},
         {"Motion", "Motion", "Motion"}},
        {"ex-strobe", "Strobe", "STROBE", "#ffffff",
         {"mood:aggressive", "mood:euphoric", "energy:high", "format:music", "topic:party"}, "anton", true,
         R"({"duty":0.35,"speed":1,"altColor":0.15})", {"On fraction", "Beat speed", "Alt brightness"},
         {"Motion", "Motion", "Style"}},
        {"ex-type-rain", "Type Rain", "rain", "#4ade80",
         {"mood:mysterious", "mood:dark", "energy:high", "format:music", "topic:tech"}, "teko", true,
         R"({"dropHeight":280,"stagger":1.6,"trailAlpha":0.25})", {"Fall height", "Stagger", "Trail alpha"},
         {"Motion", "Motion", "Style"}},
        {"ex-echo-trail", "Echo Trail", "echo", "#c084fc", {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music"},
         "oswald", true, R"({"travel":60,"echoes":5,"decay":0.55})", {"Travel px", "Echo copies", "Decay"},
         {"Motion", "Motion", "Motion"}},
        {"ex-kaleido", "Kaleido", "kaleido", "#fb923c",
         {"mood:euphoric", "mood:playful", "energy:high", "format:music", "topic:abstract"}, "bebas", true,
         R"({"copies":4,"spinRate":0.12,"radius":80,"beatScale":0.08})",
         {"Copies", "Spin rate", "Orbit radius", "Beat scale"}, {"Motion", "Motion", "Motion", "Motion"}},
        {"ex-stretch-press", "Stretch Press", "stretch", "#f43f5e",
         {"mood:aggressive", "mood:gritty", "energy:high", "format:music"}, "archivo", true,
         R"({"stretch":2.8,"sharp":5})", {"Stretch factor", "Sharpness"}, {"Motion", "Motion"}},
        {"ex-invert-flash", "Invert Flash", "FLASH", "#facc15",
         {"mood:aggressive", "mood:euphoric", "energy:high", "format:music", "topic:party"}, "anton", true,
         R"({"flashDuty":0.08,"speed":1})", {"Flash width", "Beat speed"}, {"Motion", "Motion"}},
        {"ex-spiral", "Spiral Arc", "spiral", "#a3e635",
         {"mood:dreamy", "mood:playful", "energy:mid", "format:music", "topic:abstract"}, "pacifico", false,
         R"({"arcRadius":180,"arcSpread":1.4,"spinRate":0.08,"beatPulse":0.12,"stagger":1.5})",
         {"Arc radius", "Arc spread", "Spin rate", "Beat pulse", "Reveal stagger"},
         {"Motion", "Motion", "Motion", "Motion", "Motion"}},
        {"ex-scramble-type", "Scramble Type", "scramble", "#fb7185",
         {"mood:playful", "mood:aggressive", "energy:high", "format:music"}, "archivo", true,
         R"({"chaos":40,"speed":8,"stagger":2})", {"Chaos px", "Scramble speed", "Lock stagger"},
         {"Motion", "Motion", "Motion"}},
        {"ex-bouncing-ball", "Bouncing Ball", "bounce", "#fbbf24",
         {"mood:playful", "mood:nostalgic", "energy:high", "format:music"}, "montserrat", false,
         R"({"ballRadius":8,"bounceHeight":40,"glowStd":14})", {"Ball radius", "Bounce height", "Glow blur"},
         {"Style", "Motion", "Style"}},
    };
    template_test::check_pack_manifest(pe::members(), rows, "Experimental");
    EXPECT_EQ(component::template_by_id("ex-strobe")->schema().fields[7].step, 0.5);
    EXPECT_EQ(component::template_by_id("ex-bouncing-ball")->meta().description,
              "A karaoke ball bounces from letter to letter in time with the beat, lighting each one in the accent "
              "color as it lands. Classic and playful.");
}

class ExperimentalDraw : public template_test::PackDraw {
protected:
    ExperimentalDraw() : PackDraw(pe::members(), "ECHO") {}
};

TEST_F(ExperimentalDraw, SectionLinesAndTheFirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        auto l = line(m, 9);
        l.line.kind = LineKind::Section;
        scene::Scene want;
        kit::draw_section_label(want, l.ctx(), l.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, l), want);
        // Line entrance 0, or glyph 0 (and every later one) still waiting.
        EXPECT_TRUE(draw(m, line(m, 0)).empty());
    }
}

// Whole-line copies: Echo Trail's count made whole, Strobe's and Invert
// Flash's cycles.
TEST_F(ExperimentalDraw, EchoCopies) {
    struct Case {
        double echoes;
        std::uint32_t draws;
    };
    const Case cases[] = {{1, 2}, {2.5, 4}, {2.4, 3}, {0, 2}, {-3, 2}, {1e9, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echoes);
        auto l = line(Echo, 30);  // on the beat: u = 1
        l.config["echoes"] = c.echoes;
        const auto runs = all_of<scene::DrawGlyphs>(draw(Echo, l));
        ASSERT_EQ(runs.size(), c.draws);
        const double a = kit::entrance(l.ctx());
        EXPECT_EQ(std::get<scene::Color>(runs.back().run.brush), rgb(kText, a));
        EXPECT_EQ(std::get<scene::Color>(runs.front().run.brush),
                  rgb(kText, std::min(a * std::pow(0.55, static_cast<double>(c.draws - 1)), 0.4)));
    }
    // An echo stays a ghost, fainter than a letter read, however slowly the
    // echoes decay: on the beat the first echo stands 17 px from the line and
    // at 0.55 it smeared the letters as a second copy.
    for (const double decay : {0.55, 0.95}) {
        SCOPED_TRACE(decay);
        auto l = line(Echo, 30);
        l.config["decay"] = decay;
        const auto runs = all_of<scene::DrawGlyphs>(draw(Echo, l));
        ASSERT_EQ(runs.size(), 6u);
        const double a = kit::entrance(l.ctx());
        for (std::size_t k = 1; k < runs.size(); ++k)  // the oldest echo first
            EXPECT_EQ(std::get<scene::Color>(runs[runs.size() - 1 - k].run.brush).a,
                      rgb(kText, std::min(a * std::pow(decay, static_cast<double>(k)), 0.4)).a)
                << k;
    }
    // On the beat every copy's offset is travel × ((1 − 0.4c) − c), the line's 60;
    // on the beat's last frames all copies are back near the line's place.
    auto on = line(Echo, 30), late = line(Echo, 44);
    scene::Scene plain;
    const auto b = kit::line_block(on.ctx());
    text::draw(plain, b.layout, Affine::translate(b.x + 60, b.y), rgb(kText, kit::entrance(on.ctx())));
    EXPECT_EQ(draw(Echo, on).commands().back(), plain.commands().back());
    for (const auto& r : all_of<scene::DrawGlyphs>(draw(Echo, late)))
        EXPECT_NEAR(r.run.transform.e, b.x, 60 * std::pow(1 / 15.0, 2));
}

TEST_F(ExperimentalDraw, StrobeAndFlashCycles) {
    struct Case {
        const char* name;
        std::size_t member;
        std::uint32_t frame;
        double speed;
        bool on;  // Strobe: text colour; Invert Flash: the box
    };
    const Case cases[] = {
        {"strobe start of beat", Strobe, 30, 1, true},   {"strobe at 33 %", Strobe, 35, 1, true},
        {"strobe at 40 %", Strobe, 36, 1, false},        {"strobe double speed", Strobe, 34, 2, false},
        {"flash on the beat", Flash, 30, 1, true},       {"flash at 6.7 %", Flash, 31, 1, true},
        {"flash at 13 %", Flash, 32, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.member, c.frame);
        l.config["speed"] = c.speed;
        const double a = num::min(kit::entrance(l.ctx()), 1.0);
        const auto got = draw(c.member, l);
        const auto runs = all_of<scene::DrawGlyphs>(got);
        ASSERT_FALSE(runs.empty());
        const auto colour = std::get<scene::Color>(runs[0].run.brush);
        if (c.member == Strobe) {
            // The grey: trunc(0.15 × 255) = 38.
            EXPECT_EQ(colour, c.on ? rgb(kText, a) : rgb(0x262626, a));
            continue;
        }
        const auto fills = all_of<scene::Fill>(got);
        ASSERT_EQ(fills.size(), c.on ? 1u : 0u);
        EXPECT_EQ(colour, c.on ? rgb(0xfacc15, a) : rgb(kText, a));
        if (!c.on) continue;
        const auto b = kit::line_block(l.ctx());
        const double hw = b.width / 2 + 28, hh = b.height / 2 + 28;
        EXPECT_EQ(std::get<scene::Rect>(fills[0].shape), (scene::Rect{960 - hw, 540 - hh, 960 + hw, 540 + hh}));
        EXPECT_EQ(std::get<scene::Color>(fills[0].brush), rgb(kText, a));
    }
    // altColor 0 gives black.
    auto l = line(Strobe, 40);
    l.config["altColor"] = 0;
    const auto runs = all_of<scene::DrawGlyphs>(draw(Strobe, l));
    EXPECT_EQ(std::get<scene::Color>(runs[0].run.brush).with_alpha(1), (scene::Color{0, 0, 0, 1}));
}

// Mirror: on a beat the copies stand split × (1 + beatPunch) × s above and
// below; Type Rain's trails stand 0.7, 1.4 and 2.1 text sizes above.
TEST_F(ExperimentalDraw, MirrorAndTypeRainCopies) {
    {
        auto l = line(Mirror, 60);
        l.config["stagger"] = 0;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = template_test::glyph_runs(draw(Mirror, l));
        ASSERT_EQ(runs.size(), 2 * glyphs.size());
        const double s = anim::spring({1, 14, 180, false}, 60, 30, 14.0);
        const double D = 40 * 1.8 * s;
        const double o = num::clamp(kit::entrance(l.ctx()), 0.0, 1.0);
        const std::size_t n = glyphs.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto& up = runs[i].transform;
            const auto& down = runs[n + i].transform;
            EXPECT_NEAR(up.f, b.y + glyphs[i].y - D, 1e-9);
            EXPECT_NEAR(down.f, b.y + glyphs[i].y + D, 1e-9);
            EXPECT_EQ(down.d, -1);
            EXPECT_EQ(std::get<scene::Color>(runs[i].brush), rgb(kText, 0.9 * o));
            EXPECT_EQ(std::get<scene::Color>(runs[n + i].brush), rgb(kText, 0.55 * o));
        }
    }
    for (double trail : {0.25, 0.0}) {
        SCOPED_TRACE(trail);
        // Still falling: the trail follows, as faint as the fall still to go.
        auto l = line(Rain, 5);
        l.config["stagger"] = 0;
        l.config["trailAlpha"] = trail;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = template_test::glyph_runs(draw(Rain, l));
        ASSERT_EQ(runs.size(), 4 * glyphs.size());
        const double s = anim::spring({1, 20, 260, false}, 5, 30, 18.0);
        ASSERT_LT(s, 1);
        ASSERT_GT(s, 0.5);
        const double S = 280 * num::max(1 - s, 0.0);
        const double weights[] = {1, 0.5, 1.0 / 3};
        for (int k = 1; k <= 3; ++k) {
            const auto& t = runs[k - 1].transform;
            const auto pivot_y = b.y + glyphs[0].y;
            EXPECT_NEAR(t.f, pivot_y + S - 0.7 * k * 140, 1e-9);
            EXPECT_EQ(t.a, 0.9);
            EXPECT_EQ(std::get<scene::Color>(runs[k - 1].brush), rgb(kText, trail * weights[k - 1] * (1 - s)));
        }
        // Every trail first, then the letters over them.
        EXPECT_NEAR(runs[3 * glyphs.size()].transform.f, b.y + glyphs[0].y + S, 1e-9);
    }
}

// Type Rain's trail copies shrink about their piece's middle, as a reader
// reads the piece: a sign or mark stays on its letter's copy (Kannada) and
// a joined word's copy keeps its joins (Devanagari). Each copy of a piece's
// glyph stands from the copy of its first glyph by its layout offset at 0.9.
TEST_F(ExperimentalDraw, TypeRainTrailsShrinkEachPieceWhole) {
    for (const char* text : {"ನಿನ್ನನ್ನು ಪ್ರೀತಿಸುತ್ತೇನೆ", "मलयजशीतलाम्"}) {
        SCOPED_TRACE(text);
        auto l = line(Rain, 5, text);
        l.config["stagger"] = 0;
        const auto b = kit::line_block(l.ctx(), {1.05f, 0.02f});
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = template_test::glyph_runs(draw(Rain, l));
        ASSERT_EQ(runs.size(), 4 * glyphs.size());
        std::size_t together = 0;
        for (const kit::Piece& piece : kit::reading_pieces(text, glyphs))
            for (std::size_t i = piece.first + 1; i <= piece.last; ++i)
                for (std::size_t k = 0; k < 3; ++k) {
                    const auto &first = runs[3 * piece.first + k].transform, &copy = runs[3 * i + k].transform;
                    ASSERT_EQ(copy.a, 0.9);
                    EXPECT_NEAR(copy.e - first.e, 0.9 * (glyphs[i].x - glyphs[piece.first].x), 1e-6) << i;
                    EXPECT_NEAR(copy.f - first.f, 0.9 * (glyphs[i].y - glyphs[piece.first].y), 1e-6) << i;
                    ++together;
                }
        EXPECT_GT(together, 6u);
    }
}

// Kaleido: copies made whole and at least 2; radius 0 puts every copy on
// the line's place, each turned by its angle, faint behind the line; the
// line itself comes last, upright and whole, pulsing about the centre.
TEST_F(ExperimentalDraw, KaleidoCopies) {
    struct Case {
        double copies;
        std::uint32_t n;
    };
    for (const auto& c : {Case{1, 2}, Case{4, 4}, Case{3.5, 4}, Case{1e9, 8}}) {
        SCOPED_TRACE(c.copies);
        auto l = line(Kaleido, 30);
        l.config["copies"] = c.copies;
        l.config["radius"] = 0;
        l.config["spinRate"] = 0;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = template_test::glyph_runs(draw(Kaleido, l));
        ASSERT_EQ(runs.size(), c.n * glyphs.size());
        const double a = kit::entrance(l.ctx());
        for (std::uint32_t copy = 1; copy < c.n; ++copy) {
            const auto& r = runs[(copy - 1) * glyphs.size()];
            const double phi = 2 * std::numbers::pi * copy / c.n;
            EXPECT_NEAR(r.transform.a, 1.08 * std::cos(phi), 1e-12);
            EXPECT_NEAR(r.transform.b, 1.08 * std::sin(phi), 1e-12);
            const auto pivot = r.transform.apply({glyphs[0].advance / 2, 0});
            EXPECT_NEAR(pivot.x, b.x + glyphs[0].x + glyphs[0].advance / 2, 1e-9);
            EXPECT_EQ(std::get<scene::Color>(r.brush), rgb(kText, 0.3 * a));
        }
        const std::size_t first = (c.n - 1) * glyphs.size();
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto& r = runs[first + i];
            EXPECT_NEAR(r.transform.a, 1.08, 1e-12);
            EXPECT_NEAR(r.transform.b, 0, 1e-12);
            const auto at = r.transform.apply({0, 0});
            EXPECT_NEAR(at.x, 960 + 1.08 * (b.x + glyphs[i].x - 960), 1e-9);
            EXPECT_EQ(std::get<scene::Color>(r.brush), rgb(kText, a));
        }
    }
}

// Stretch Press: normal size on the beat, stretch times as tall and
// 1/√stretch as wide at 15 % of the beat, about the block centre.
TEST_F(ExperimentalDraw, StretchPressAboutTheCentre) {
    struct Case {
        std::uint32_t frame;
        float fpb;
        double sy;
    };
    for (const auto& c : {Case{40, 20, 1}, Case{43, 20, 2.8}}) {
        SCOPED_TRACE(c.frame);
        auto l = line(Stretch, c.frame);
        l.frames_per_beat = c.fpb;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = template_test::glyph_runs(draw(Stretch, l));
        ASSERT_EQ(runs.size(), glyphs.size());
        const double sx = std::sqrt(1 / c.sy);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_NEAR(runs[i].transform.d, c.sy, 1e-12);
            EXPECT_NEAR(runs[i].transform.a, sx, 1e-12);
            const auto at = runs[i].transform.apply({0, 0});
            EXPECT_NEAR(at.x, 960 + sx * (b.x + glyphs[i].x - 960), 1e-9);
            EXPECT_NEAR(at.y, 540 + c.sy * (b.y + glyphs[i].y - 540), 1e-9);
        }
    }
}

// Spiral: however far the arc has turned, its letters lean no more than the
// gentle arc through them does, and stay inside the line's box across and
// inside the frame.
TEST_F(ExperimentalDraw, SpiralLettersLeanGentlyInsideTheBox) {
    for (std::uint32_t f = 20; f < 190; ++f) {
        auto l = line(Spiral, f, "Stay with me tonight");
        l.line_frames = 240;
        const auto b = kit::line_block(l.ctx());
        for (const auto& r : template_test::glyph_runs(draw(Spiral, l))) {
            EXPECT_LT(std::abs(std::atan2(r.transform.b, r.transform.a)), 0.35) << "frame " << f;
            const auto at = r.transform.apply({0, 0});
            EXPECT_GT(at.x, b.x) << "frame " << f;
            EXPECT_LT(at.x, b.x + b.width) << "frame " << f;
            EXPECT_GT(at.y, 0) << "frame " << f;
            EXPECT_LT(at.y, 1080) << "frame " << f;
        }
    }
}

// Spiral: one glyph stands in the middle of its box (V = 0) and, with no
// spin, is pushed straight up by W × s and not turned; Scramble Type locks with no offset once settled.
TEST_F(ExperimentalDraw, SpiralAndScramble) {
    auto l = line(Spiral, 37, "O");
    l.config["spinRate"] = 0;
    const auto b = kit::line_block(l.ctx());
    const auto g = text::placed_glyphs(b.layout);
    ASSERT_EQ(g.size(), 1u);
    const auto runs = template_test::glyph_runs(draw(Spiral, l));
    ASSERT_EQ(runs.size(), 1u);
    const double s = anim::spring({1, 14, 160, false}, 37, 30, 16.0);
    // The radius, held to keep the arc gentle (a tenth of the box's width per unit of spread), pulsing in.
    const double W = num::min(180.0, 0.1 * b.width / 1.4) * (1 - std::pow(1 - 7 / 15.0, 3) * 0.12);
    ASSERT_LT(0.1 * b.width / 1.4, 180);
    const auto pivot = runs[0].transform.apply({g[0].advance / 2, 0});
    EXPECT_NEAR(pivot.x, b.x + g[0].x + g[0].advance / 2, 1e-4);
    EXPECT_NEAR(pivot.y, b.y + g[0].y - W * s, 1e-9);
    EXPECT_NEAR(runs[0].transform.b, 0, 1e-6);

    auto scramble = line(Scramble, 99);
    scramble.config["stagger"] = 0;
    const auto sb = kit::line_block(scramble.ctx());
    const auto sg = text::placed_glyphs(sb.layout);
    const auto locked = template_test::glyph_runs(draw(Scramble, scramble));
    ASSERT_EQ(locked.size(), sg.size());
    const double ss = anim::spring({1, 16, 220, false}, 99, 30, 16.0);
    for (std::size_t i = 0; i < sg.size(); ++i) {
        const auto at = locked[i].transform.apply({0, 0});
        EXPECT_NEAR(at.x, sb.x + sg[i].x, 40 * num::max(1 - ss, 0.0) + 1e-9);
        EXPECT_NEAR(locked[i].transform.a, ss > 1 ? 1 : 0.4 + 0.6 * ss, 1e-12);
    }
}

// Scramble Type's letters jitter wildly before they lock: as ghosts, never
// at the strength of a letter read, they jump a good part of an em (the
// full chaos), new offsets every frame; they jumped 0.07 em at most, shown
// only once nearly locked.
TEST_F(ExperimentalDraw, ScrambleJittersWildlyAsGhosts) {
    auto l = line(Scramble, 0, "Scramble me");
    l.config["stagger"] = 0;
    const auto b = kit::line_block(l.ctx());
    const auto g = text::placed_glyphs(b.layout);
    double widest = 0;
    int ghosts = 0;
    for (std::uint32_t f = 1; f <= 12; ++f) {
        SCOPED_TRACE(f);
        l.frame_in_line = f;
        const auto runs = template_test::glyph_runs(draw(Scramble, l));
        if (runs.empty()) continue;
        ASSERT_EQ(runs.size(), g.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double a = std::get<scene::Color>(runs[i].brush).a;
            if (!(a < 0.5)) continue;
            ++ghosts;
            EXPECT_LE(a, kit::quantize_opacity(0.35));
            const auto pivot = runs[i].transform.apply({g[i].advance / 2, 0});
            widest = std::max(widest, std::fabs(pivot.x - (b.x + g[i].x + g[i].advance / 2)));
        }
    }
    EXPECT_GT(ghosts, 0);
    EXPECT_GT(widest, 0.15 * b.size);
}

// Bouncing Ball: glyphs, then the glow, then the ball; one glyph bounces on
// itself; a line without glyphs draws nothing.
TEST_F(ExperimentalDraw, BouncingBall) {
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t frame;
        double glow_std;
        std::size_t lit;  // the glyph the ball left
    };
    const Case cases[] = {
        {"on the second beat", "BALL", 45, 14, 3},
        {"mid beat", "BALL", 52, 14, 3},
        {"wraps to the first glyph", "BALL", 60, 14, 0},
        {"one glyph", "O", 52, 14, 0},
        {"no glow at 0.5", "BALL", 52, 0.5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(Ball, c.frame, c.text);
        l.config["glowStd"] = c.glow_std;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const std::size_t n = glyphs.size();
        const auto got = draw(Ball, l);
        const bool glow = c.glow_std > 0.5;
        ASSERT_EQ(got.size(), n + (glow ? 1 : 0) + 1);
        const double a = num::min(kit::entrance(l.ctx()), 1.0);
        const double p = std::fmod(c.frame, 15.0) / 15;
        const std::size_t i = static_cast<std::size_t>(std::floor(c.frame / 15.0)) % n, j = (i + 1) % n;
        ASSERT_EQ(i, c.lit);
        const auto light = std::pow(1 - p, 4);
        for (std::size_t k = 0; k < n; ++k) {
            const auto& run = std::get<scene::DrawGlyphs>(got.commands()[k]).run;
            EXPECT_EQ(std::get<scene::Color>(run.brush),
                      kit::at_opacity(kit::mix_rgb({0xf8, 0xfa, 0xfc}, {0xfb, 0xbf, 0x24}, k == i ? light : 0), a));
        }
        const auto x = [&](std::size_t k) { return b.x + glyphs[k].x + glyphs[k].advance / 2; };
        const scene::Point ball{x(i) + p * (x(j) - x(i)), b.y - 14 + 4 * p * (1 - p) * (14 - 40)};
        const auto& dot = std::get<scene::Fill>(got.commands().back());
        EXPECT_EQ(std::get<scene::Circle>(dot.shape).radius, 8);
        EXPECT_NEAR(std::get<scene::Circle>(dot.shape).center.x, ball.x, 1e-9);
        EXPECT_NEAR(std::get<scene::Circle>(dot.shape).center.y, ball.y, 1e-9);
        EXPECT_EQ(std::get<scene::Color>(dot.brush), rgb(0xfbbf24, a));
        if (glow) {
            const auto& g = std::get<scene::BlurredRoundedRect>(got.commands()[n]);
            EXPECT_EQ(g.std_dev, c.glow_std);
            EXPECT_EQ(g.radius, 16);
            EXPECT_EQ(g.color, rgb(0xfbbf24, 0.7 * a));
        }
    }
    EXPECT_TRUE(draw(Ball, line(Ball, 40, "")).empty());
}

// A line too long for a hop a beat is followed to its end in time: the ball
// reaches the last glyph read (the rightmost of a Latin line, the leftmost of
// a Hebrew one) before three quarters of the line.
TEST_F(ExperimentalDraw, BouncingBallReachesTheLastGlyphInTime) {
    for (const auto& [text, last_right] :
         {std::pair{"Hold me close tonight and every night until morning", true},
          std::pair{"אני אוהב אותך כל הלילה עד הבוקר", false}}) {
        SCOPED_TRACE(text);
        auto probe = line(Ball, 0, text);
        const auto b = kit::line_block(probe.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        ASSERT_GT(glyphs.size(), 20u);
        double last = last_right ? -1e300 : 1e300;
        for (const auto& g : glyphs) {
            if (g.row != glyphs.back().row || g.space) continue;  // the end of the last row
            const double x = b.x + g.x + g.advance / 2;
            last = last_right ? num::max(last, x) : num::min(last, x);
        }
        double nearest = 1e300;
        for (std::uint32_t f = 0; f <= 75; ++f) {
            const auto got = draw(Ball, line(Ball, f, text));
            if (got.empty()) continue;
            const auto& dot = std::get<scene::Fill>(got.commands().back());
            nearest = num::min(nearest, std::fabs(std::get<scene::Circle>(dot.shape).center.x - last));
        }
        EXPECT_LT(nearest, 1.0);
    }
}

// On a wrapped line the ball rides over the row of the letter it lights,
// never over another row's ink: above its own row's ink and, below the
// first row, under the ink of the row above, its arc's room kept between
// the rows (it rode above the first row while the lit letter was on the
// second).
TEST_F(ExperimentalDraw, BouncingBallRidesOverTheLitRow) {
    for (const auto& [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}}) {
        SCOPED_TRACE(w);
        int below_first = 0;
        for (std::uint32_t f = 1; f < 100; ++f) {
            SCOPED_TRACE(f);
            auto l = line(Ball, f, "Hold me close tonight and every night until morning");
            l.width = w, l.height = h;
            const auto s = draw(Ball, l);
            if (s.empty()) continue;
            const auto rows = template_test::row_inks(s);
            ASSERT_GE(rows.size(), 2u);
            // The lit letter: drawn in a colour mixed towards the accent.
            std::optional<double> lit;
            for (const auto& d : all_of<scene::DrawGlyphs>(s))
                if (std::get<scene::Color>(d.run.brush).with_alpha(1) != rgb(kText, 1))
                    lit = d.run.transform.apply({d.run.glyphs[0].x, d.run.glyphs[0].y}).y;
            if (!lit) continue;
            std::size_t row = 0;
            while (row + 1 < rows.size() && rows[row].y1 < *lit) ++row;
            const auto& ball = std::get<scene::Circle>(std::get<scene::Fill>(s.commands().back()).shape);
            const double reach = 2 * ball.radius;  // with its glow
            EXPECT_LT(ball.center.y + ball.radius, rows[row].y0) << row;
            if (row > 0) {
                ++below_first;
                EXPECT_GT(ball.center.y - reach, rows[row - 1].y1) << row;
            }
        }
        EXPECT_GT(below_first, 0);
    }
}

// Mirror reflects every row, not only the last: on a wrapped line each glyph
// has its upright copy and its reflection (flipped, below), the line drawn
// whole before its reflection (drawn a glyph and its reflection at a time, a
// line coming in read as typed in pairs, a reflection taken for the next
// letter of the line).
TEST_F(ExperimentalDraw, MirrorReflectsEveryRowOfAWrappedLine) {
    auto l = line(Mirror, 60, "Tides turn over silver water and carry me home tonight, over and over again");
    l.config["stagger"] = 0;
    const auto runs = template_test::glyph_runs(draw(Mirror, l));
    ASSERT_FALSE(runs.empty());
    ASSERT_EQ(runs.size() % 2, 0u);
    const std::size_t n = runs.size() / 2;
    std::size_t rows = 0;
    double last_baseline = -1;
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_EQ(runs[k].transform.d, 1) << k;
        EXPECT_EQ(runs[n + k].transform.d, -1) << k;
        EXPECT_GT(runs[n + k].transform.f, runs[k].transform.f) << k;
        if (runs[k].transform.f > last_baseline + 1) ++rows, last_baseline = runs[k].transform.f;
    }
    EXPECT_GE(rows, 2u);
}

// A mark peels apart with the letter it sits on, on its letter's stagger, and
// is reflected about its letter's baseline: a Thai tone mark never lags
// into the body of its letter as the line comes in.
TEST_F(ExperimentalDraw, MirrorPeelsAMarkWithItsLetter) {
    auto l = line(Mirror, 8, "\u0e17\u0e35\u0e48\u0e23\u0e31\u0e01");
    const auto b = kit::line_block(l.ctx());
    const auto glyphs = text::placed_glyphs(b.layout);
    const auto runs = template_test::glyph_runs(draw(Mirror, l));
    ASSERT_EQ(runs.size(), 2 * glyphs.size());
    std::size_t marks = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t c = kit::carrier_of(glyphs, i);
        if (c == i) continue;
        ++marks;
        SCOPED_TRACE(i);
        // Run g is glyph g's upright copy, run n + g its reflection.
        const std::size_t n = glyphs.size();
        const auto rise = [&](std::size_t g) { return runs[g].transform.f - (b.y + glyphs[g].y); };
        EXPECT_NEAR(rise(i), rise(c), 1e-9);
        const auto& down = runs[n + i].transform;
        const auto& carrier_down = runs[n + c].transform;
        EXPECT_NEAR(down.f + (b.y + glyphs[i].y), carrier_down.f + (b.y + glyphs[c].y), 1e-9);
    }
    EXPECT_GE(marks, 2u);
}

// The moving members, on every frame of a long word and of a long wrapped line.
TEST(ExperimentalEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"ex-mirror", "ex-echo-trail", "ex-type-rain", "ex-scramble-type"})
        template_test::expect_shown_letters_inside(fonts, id);
}

// Invert flash keeps the room its box takes past the rows: on every flash
// of a long word and a long wrapped line, in the three shapes, the box is
// drawn whole, a fifth of an em round the rows (further from the letters'
// ink, which sits inside the rows), and not cut down onto the letters by the
// safe area's edge.
TEST(ExperimentalEveryFrame, TheFlashBoxIsDrawnWholeRoundTheLetters) {
    text::FontCtx fonts;
    const auto t = component::template_by_id("ex-invert-flash");
    ASSERT_TRUE(t);
    for (const std::string& text : {template_test::long_word(), template_test::frame_filling_line()})
        for (const auto [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            Line l{fonts, timed(text, LineKind::Verse, 45)};
            l.config = t->schema().default_config();
            l.config["flashDuty"] = 0.4;
            l.line_frames = 45, l.width = width, l.height = height;
            double least = INFINITY;
            for (std::uint32_t f = 0; f < 45; ++f) {
                l.frame_in_line = f;
                scene::Scene s;
                t->draw_line(s, l.ctx());
                const auto fills = all_of<scene::Fill>(s);
                const auto runs = all_of<scene::DrawGlyphs>(s);
                if (fills.empty() || runs.empty()) continue;
                const auto* box = std::get_if<scene::Rect>(&fills[0].shape);
                ASSERT_TRUE(box);
                const double em = runs[0].run.font_size;
                for (const auto& q : template_test::shown_inks(s))
                    for (const scene::Point& p : q)
                        least = std::min({least, (p.x - box->x0) / em, (box->x1 - p.x) / em, (p.y - box->y0) / em,
                                          (box->y1 - p.y) / em});
            }
            ASSERT_TRUE(std::isfinite(least)) << "no flash";
            EXPECT_GE(least, 0.2) << width << "x" << height << ", " << text.size() << " characters";
        }
}

// The ball takes the room its bounce reaches above the rows: on every frame
// of a long word and a long wrapped line, it stays inside the safe area.
TEST(ExperimentalEveryFrame, TheBallStaysInsideTheSafeArea) {
    text::FontCtx fonts;
    template_test::expect_devices_inside(fonts, "ex-bouncing-ball");
}

// Scramble Type jumps each letter about until it locks: a Hindi word
// jumps whole, its vowel signs on their letters; and on every frame of a
// long line the words stay apart (a letter read while it still jumped ran
// into its neighbours and opened holes in its word as wide as a space).
TEST(ExperimentalWords, ScrambleMovesHindiWordsWhole) {
    text::FontCtx fonts;
    template_test::expect_words_whole(fonts, "ex-scramble-type", R"({"chaos": 0})");
    template_test::expect_words_held(fonts, "ex-scramble-type", R"({"chaos": 0})");
    template_test::expect_words_held_coming_in(fonts, "ex-scramble-type", R"({"chaos": 0})");
}

// Spiral Arc bends the line along its arc as it turns: on every frame of a
// long line the words stay apart (carried across by the arc each by its own
// amount, or onto it each on its own spring, letters slid into their
// neighbours), and a Hindi word rides the arc whole.
TEST(ExperimentalWords, SpiralKeepsWordsApartAndWhole) {
    text::FontCtx fonts;
    template_test::expect_words_held(fonts, "ex-spiral", R"({"arcRadius": 0, "stagger": 0})");
    template_test::expect_words_held_coming_in(fonts, "ex-spiral", R"({"arcRadius": 0, "stagger": 0})");
    template_test::expect_words_whole(fonts, "ex-spiral", R"({"arcRadius": 0, "stagger": 0})");
}

// Spiral Arc grows each letter about its middle as it comes in, opening a
// hole in its word; Pacifico's space is narrow (about a seventh of an em).
// On every frame of an 8 s verse at 60 bpm, read as the readability check
// reads it (letters coming in counted once faintly seen), the gap before a
// word stays wider than the hole its growing letter opens ("SAY"'s "A", at
// under a third of its strength and four fifths of its size, stood as far
// from "S" as "S" from "DON'T").
TEST(ExperimentalWords, SpiralKeepsAScriptFacesNarrowSpaceAsLettersGrowIn) {
    text::FontCtx fonts;
    const auto t = component::template_by_id("ex-spiral");
    ASSERT_TRUE(t);
    const std::pair<std::uint32_t, std::uint32_t> shapes[] = {{1920, 1080}, {1080, 1080}};
    for (const auto& [width, height] : shapes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Line l{fonts, timed("DON'T SAY GOODBYE, DON'T SAY IT", LineKind::Verse, 240)};
        l.config = t->schema().default_config();
        l.line_frames = 240;
        l.frames_per_beat = 30;
        l.width = width, l.height = height;
        // Frame 120: every letter in, at full strength.
        EXPECT_EQ(template_test::frames_read("ex-spiral", l, 120).words_together, std::vector<std::uint32_t>{});
    }
}

// Type Rain's trail copies follow a letter while it travels: from the hold
// until the line fades out, no ghost copy lies over the rows (they stayed at the trail's
// alpha, stacked over the rows above, for the whole hold).
TEST(ExperimentalRain, NoGhostsOnceTheLettersHaveLanded) {
    text::FontCtx fonts;
    Line l{fonts, timed(template_test::kLongLine, LineKind::Chorus, 100)};
    l.config = component::template_by_id("ex-type-rain")->schema().default_config();
    l.line_frames = 100;
    int read = 0;
    for (std::uint32_t f = num::sat<std::uint32_t>(std::ceil(kit::revealed_by(l.line_frames))); f < 84; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        component::template_by_id("ex-type-rain")->draw_line(s, l.ctx());
        double ghost = 0;
        for (const auto& run : template_test::glyph_runs(s)) {
            const double a = std::get<scene::Color>(run.brush).a * run.brush_alpha;
            if (a < template_test::kReadAt) ghost = std::max(ghost, a);
        }
        EXPECT_LE(ghost, 0.02) << f;
        ++read;
    }
    EXPECT_GT(read, 10);
}

// Mirror reflects the whole line about one axis: on a line of several rows
// every upright letter stands above every reflected one, and each letter and
// its reflection lie either side of the same axis (each row was reflected
// under itself, so rows and reflections interleaved).
TEST(ExperimentalMirror, OneAxisForTheWholeLine) {
    text::FontCtx fonts;
    for (const auto& shape : template_test::kShapes) {
        SCOPED_TRACE(shape.width);
        Line l{fonts, timed(template_test::kLongLine, LineKind::Chorus, 100)};
        l.config = component::template_by_id("ex-mirror")->schema().default_config();
        l.line_frames = 100;
        l.width = shape.width, l.height = shape.height;
        l.frame_in_line = 70;
        scene::Scene s;
        component::template_by_id("ex-mirror")->draw_line(s, l.ctx());
        std::vector<template_test::DrawnGlyph> upright, turned;
        for (const auto& g : template_test::drawn_glyphs(s)) {
            const auto& t = g.transform;
            (t.a * t.d - t.b * t.c < 0 ? turned : upright).push_back(g);
        }
        ASSERT_EQ(upright.size(), turned.size());
        ASSERT_GT(upright.size(), 20u);
        double lowest = -INFINITY, highest = INFINITY;
        for (const auto& g : upright) lowest = std::max(lowest, (g.ink.y0 + g.ink.y1) / 2);
        for (const auto& g : turned) highest = std::min(highest, (g.ink.y0 + g.ink.y1) / 2);
        EXPECT_LT(lowest, highest);
        // Drawn pair by pair: the middle between a letter and its reflection is the axis.
        const double axis = (upright[0].ink.y0 + upright[0].ink.y1 + turned[0].ink.y0 + turned[0].ink.y1) / 4;
        for (std::size_t i = 0; i < upright.size(); ++i)
            EXPECT_NEAR((upright[i].ink.y0 + upright[i].ink.y1 + turned[i].ink.y0 + turned[i].ink.y1) / 4, axis, 1)
                << i;
    }
}

}  // namespace

namespace {

// Type Rain drops each letter on its own stagger: in a script that joins
// its letters, a word falls whole (and a mark with its letter), or its
// joined letters come apart in flight. Letters are told from their trail
// copies, drawn at 0.9 of their size, and from each other by where they
// stand across (the rain moves them only up and down).
TEST(ExperimentalWords, TypeRainDropsAJoinedWordWhole) {
    text::FontCtx fonts;
    Line l{fonts, timed("أحبك أكثر من الحياة", LineKind::Verse, 60)};
    l.config = component::template_by_id("ex-type-rain")->schema().default_config();
    l.line_frames = 60;
    const auto block = kit::line_block(l.ctx(), {1.05f, 0.02f});
    const auto glyphs = block.layout.glyphs();
    const auto words = kit::word_spans(glyphs);
    ASSERT_EQ(words.size(), 4u);
    int falling = 0;
    for (std::uint32_t f = 0; f < 40; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        component::template_by_id("ex-type-rain")->draw_line(s, l.ctx());
        // Each word's letters drawn: how far each stands below its place.
        std::vector<std::vector<double>> drops(words.size());
        for (const auto& run : all_of<scene::DrawGlyphs>(s)) {
            if (run.run.transform.a != 1) continue;
            for (const auto& g : run.run.glyphs) {
                const double x = run.run.transform.e + g.x, y = run.run.transform.f + g.y;
                for (std::size_t w = 0; w < words.size(); ++w)
                    for (std::size_t i = words[w].first; i <= words[w].last; ++i)
                        if (std::fabs(block.x + glyphs[i].x - x) < 0.01 && g.id == glyphs[i].glyph_id)
                            drops[w].push_back(y - (block.y + glyphs[i].y));
            }
        }
        for (std::size_t w = 0; w < words.size(); ++w) {
            if (drops[w].size() < 2) continue;
            const auto [lo, hi] = std::minmax_element(drops[w].begin(), drops[w].end());
            falling += *hi > 1;
            EXPECT_LT(*hi - *lo, 0.01) << "frame " << f << ", word " << w;
        }
    }
    EXPECT_GT(falling, 3);
}

// A stroke typed after a space is shaped with the space, but drawn across
// the letter after it (its middle over the letter's low line): Type Rain
// drops it with that letter, at the letter's opacity. It came in on the
// space's turn and hung alone in the gap, a stray slash, while the letter
// was still falling.
TEST(ExperimentalWords, TypeRainDropsAStrokeTypedAfterASpaceWithItsLetter) {
    text::FontCtx fonts;
    Line l{fonts, timed("T\u033ao\u035e \u0337i\u0332n the hive", LineKind::Verse, 240)};
    l.config = component::template_by_id("ex-type-rain")->schema().default_config();
    l.line_frames = 240, l.width = 1080, l.height = 1080, l.frames_per_beat = 24;
    const auto block = kit::line_block(l.ctx(), {1.05f, 0.02f});
    const auto glyphs = block.layout.glyphs();
    // The stroke: the inked glyph shaped with the space; its letter, the next one with an advance.
    std::optional<std::size_t> stroke, letter;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!stroke && glyphs[i].space && kit::glyph_ink(kit::LineBlock{}, glyphs[i])) stroke = i;
        else if (stroke && !letter && glyphs[i].advance > 0) letter = i;
    }
    ASSERT_TRUE(stroke && letter);
    // Drawn on the frame at full size (not a trail copy): how far below its place, and how opaque.
    const auto drawn = [&](const scene::Scene& s, std::size_t i) -> std::optional<std::pair<double, double>> {
        for (const auto& run : all_of<scene::DrawGlyphs>(s)) {
            if (run.run.transform.a != 1) continue;
            for (const auto& g : run.run.glyphs)
                if (g.id == glyphs[i].glyph_id && std::fabs(run.run.transform.e + g.x - (block.x + glyphs[i].x)) < 0.01)
                    return std::pair{run.run.transform.f + g.y - (block.y + glyphs[i].y),
                                     std::get<scene::Color>(run.run.brush).a * run.run.brush_alpha};
        }
        return std::nullopt;
    };
    int falling = 0;
    for (std::uint32_t f = 0; f < 60; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        component::template_by_id("ex-type-rain")->draw_line(s, l.ctx());
        const auto a = drawn(s, *stroke), b = drawn(s, *letter);
        ASSERT_EQ(a.has_value(), b.has_value()) << "frame " << f << ": the stroke drawn without its letter, or the other way about";
        if (!a) continue;
        falling += b->first > 1;
        EXPECT_NEAR(a->first, b->first, 1e-6) << "frame " << f;
        EXPECT_NEAR(a->second, b->second, 1e-6) << "frame " << f;
    }
    EXPECT_GT(falling, 3);
}

}  // namespace
