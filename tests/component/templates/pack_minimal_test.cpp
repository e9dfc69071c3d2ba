// Minimal pack: the manifest of the ten members and tables of cases on the
// recorded scene: the accents' geometry, the wipe, the staggered letters and
// their beat glow, and the stiffness-0 wipe that must return at once.
#include "component/templates/pack_minimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/moving_pieces.h"
#include "component/templates/kit/padding.h"
#include "component/templates/kit/words_box.h"
#include "frames_read.h"
#include "pack_fixture.h"
#include "inside_every_frame.h"
#include "long_lines.h"
#include "pack_manifest.h"
#include "pieces_in_motion.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
namespace pm = component::templates::pack_minimal;
using component::slider_row;
using model::LineKind;
using scene::Affine;
using template_test::all_of;
using template_test::kText;
using template_test::Line;
using template_test::rgb;

enum Member : std::size_t { Tracking, Underline, Wipe, Rule, Word, Settle, Dot, Corners, Float, Kerning };

TEST(MinimalPackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"mi-fade-tracking", "Fade Tracking",
         "The line fades in while letter-spacing contracts from wide to its resting value. Cool and editorial — "
         "perfect for indie/dream-pop.",
         "#94a3b8", "minimal", {"mood:elegant", "mood:calm", "energy:low", "format:music", "format:podcast"},
         "poppins", false,
         {slider_row("trackingWide", "Wide spacing (px)", "Motion", 18, 2, 60, 1),
          slider_row("beatPulse", "Beat opacity pulse", "Motion", 0.06, 0, 0.25, 0.005)}},
        {"mi-underline-grow", "Underline Grow",
         "A thin accent underline slides across under the lyric, then its width breathes gently on the beat. "
         "Sleek and modern.",
         "#38bdf8", "underline", {"mood:elegant", "mood:focused", "energy:low", "format:music", "format:podcast"},
         "montserrat", false,
         {slider_row("lineThick", "Line thickness", "Style", 2, 0.5, 6, 0.5),
          slider_row("beatPulse", "Beat pulse width", "Motion", 0.12, 0, 0.5, 0.01),
          slider_row("gap", "Text–line gap", "Style", 8, 2, 24, 1)}},
        {"mi-wipe-reveal", "Wipe Reveal",
         "A clean rectangular wipe slides across the line from left to right, unveiling the text. Crisp and "
         "cinematic.",
         "#a3e635", "reveal", {"mood:focused", "mood:elegant", "energy:mid", "format:music", "format:podcast"},
         "poppins", false,
         {slider_row("wipeSpeed", "Wipe speed", "Motion", 1, 0.2, 3, 0.1),
          slider_row("beatPulse", "Beat scale pulse", "Motion", 0.015, 0, 0.06, 0.005)}},
        {"mi-rule-line", "Rule Line",
         "A thin horizontal rule draws across the canvas first; the lyric then fades in above it. Editorial and "
         "composed.",
         "#f59e0b", "ruled",
         {"mood:elegant", "mood:focused", "energy:low", "format:music", "format:podcast", "topic:business"},
         "montserrat", false,
         {slider_row("ruleThick", "Rule thickness", "Style", 1.5, 0.5, 5, 0.5),
          slider_row("ruleGap", "Rule–text gap", "Style", 10, 2, 32, 1),
          slider_row("beatGlow", "Beat glow", "Motion", 0.3, 0, 1, 0.05)}},
        {"mi-word-sequence", "Word Sequence",
         "Letters fade in one after another in a clean stagger, giving a word-by-word reading feel. Understated "
         "and lyrical.",
         "#c084fc", "sequence",
         {"mood:calm", "mood:elegant", "energy:low", "format:music", "format:podcast", "topic:story"}, "poppins",
         false,
         {slider_row("stagger", "Stagger", "Motion", 2.5, 0.5, 8, 0.1),
          slider_row("riseOffset", "Rise offset", "Motion", 12, 0, 40, 1),
          slider_row("beatGlow", "Beat glow", "Motion", 0.05, 0, 0.2, 0.005)}},
        {"mi-baseline-settle", "Baseline Settle",
         "Each letter drifts down from a tiny offset to its baseline, settling at slightly different times. "
         "Delicate and precise.",
         "#86efac", "settle", {"mood:calm", "mood:elegant", "energy:low", "format:music", "format:podcast"},
         "montserrat", false,
         {slider_row("offsetAmt", "Settle distance", "Motion", 14, 2, 40, 1),
          slider_row("stagger", "Stagger", "Motion", 1.2, 0.2, 4, 0.1),
          slider_row("idleDrift", "Idle drift", "Motion", 1.2, 0, 6, 0.2)}},
        {"mi-dot-beat", "Dot Beat",
         "Clean centred lyric with a small accent dot to one side that scales on every beat. Minimal yet alive.",
         "#fb923c", "dot", {"mood:focused", "mood:warm", "energy:mid", "format:music", "format:podcast"}, "poppins",
         false,
         {slider_row("dotSize", "Dot radius", "Style", 5, 2, 14, 0.5),
          slider_row("dotGap", "Dot gap", "Style", 18, 6, 48, 1),
          slider_row("beatScale", "Beat scale", "Motion", 1.8, 1, 4, 0.1)}},
        {"mi-frame-corners", "Frame Corners",
         "Four thin L-shaped corner ticks draw in around the lyric; they flick outward on every beat. Precise and "
         "architectural.",
         "#67e8f9", "frame",
         {"mood:focused", "mood:elegant", "energy:mid", "format:music", "format:podcast", "topic:business"},
         "poppins", false,
         {slider_row("cornerLen", "Corner length", "Style", 18, 6, 48, 1),
          slider_row("cornerGap", "Frame padding", "Style", 12, 4, 36, 1),
          slider_row("lineThick", "Line thickness", "Style", 1.5, 0.5, 4, 0.5),
          slider_row("beatFlick", "Beat flick", "Motion", 5, 0, 20, 0.5)}},
        {"mi-quiet-float", "Quiet Float",
         "The lyric drifts upward almost imperceptibly while fading in and out — meditative and ambient, ideal "
         "for slow tracks.",
         "#a5b4fc", "float", {"mood:calm", "mood:dreamy", "energy:low", "format:music", "format:podcast"},
         "poppins", false,
         {slider_row("floatDist", "Float distance", "Motion", 18, 4, 60, 1),
          slider_row("floatSpeed", "Float speed", "Motion", 0.3, 0.1, 1, 0.05),
          slider_row("beatNudge", "Beat nudge", "Motion", 1.5, 0, 8, 0.25)}},
        {"mi-kerning-pop", "Kerning Pop",
         "Letters ease from tight tracking to their resting spacing, each with a micro scale-pop on the beat. "
         "Refined typographic energy.",
         "#fda4af", "kerning", {"mood:elegant", "mood:focused", "energy:mid", "format:music", "format:podcast"},
         "montserrat", false,
         {slider_row("tightSpacing", "Tight offset (px)", "Motion", -6, -20, 0, 0.5),
          slider_row("stagger", "Stagger", "Motion", 1, 0.2, 4, 0.1),
          slider_row("beatMicro", "Beat micro-pulse", "Motion", 0.025, 0, 0.08, 0.005)}},
    };
    template_test::expect_manifest(pm::members(), "Minimal", entries);
}

class MinimalDraw : public template_test::PackDraw {
protected:
    MinimalDraw() : PackDraw(pm::members(), "Quiet hours") {}

    // The usual entrance of a 100-frame line (over min(100 / 3, 18) frames), not clamped.
    static double usual(std::uint32_t f) {
        return anim::spring({1, 16, 150, false}, f, 30, 18.0) * (1 - kit::exit_fade(f, 100, 0.82));
    }
    static double spring(const anim::SpringConfig& c, double f, double frames) {
        return f < 0 ? 0 : anim::spring(c, f, 30, frames);
    }
    static double env(std::uint32_t f, double k) { return std::pow(1 - std::fmod(f, 15.0) / 15, k); }
};

TEST_F(MinimalDraw, SectionLinesAndTheFirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        auto l = line(m, 9, "Chorus", LineKind::Section);
        scene::Scene want;
        kit::draw_section_label(want, l.ctx(), l.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, l), want);
        const auto first = draw(m, line(m, 0));
        if (m != Word) {
            EXPECT_TRUE(first.empty());
            continue;
        }
        // Word Sequence's letters not yet revealed flash at the beat glow.
        const auto runs = all_of<scene::DrawGlyphs>(first);
        EXPECT_EQ(runs.size(), text::placed_glyphs(kit::line_block(line(m, 0).ctx()).layout).size());
        for (const auto& r : runs) EXPECT_EQ(std::get<scene::Color>(r.run.brush), rgb(kText, 0.05));
    }
}

// The accents of the whole-line members, rebuilt from the numbers at a frame mid-beat.
TEST_F(MinimalDraw, WholeLineAccents) {
    const std::uint32_t f = 34;  // 4 frames into the third beat
    const auto text = [&](scene::Scene& s, const kit::LineBlock& b, double alpha, double dy = 0) {
        text::draw(s, b.layout, Affine::translate(b.x, b.y + dy), rgb(kText, alpha));
    };
    const auto stroke = [](scene::Scene& s, double x0, double y0, double x1, double y1, double w, scene::Color c) {
        kit::stroke_shape(s, scene::Line{{x0, y0}, {x1, y1}}, w, c);
    };
    const double a = usual(f);
    {
        SCOPED_TRACE("underline");
        const auto l = line(Underline, f);
        const auto b = kit::line_block(l.ctx());
        const double u = num::clamp(spring({1, 18, 130, false}, f, 14), 0.0, 1.0);
        const double ul = u * b.width * (1 + env(f, 4) * 0.12);
        const double x = b.x + (b.width - ul) / 2, y = b.y + b.height + 8 + 2 / 2.0;
        scene::Scene want;
        text(want, b, a);
        stroke(want, x, y, x + ul, y, 2, rgb(0x38bdf8, a));
        EXPECT_EQ(draw(Underline, l), want);
    }
    {
        SCOPED_TRACE("rule");
        const auto l = line(Rule, f);
        const auto b = kit::line_block(l.ctx());
        const double r = num::clamp(spring({1, 22, 150, false}, f, 14), 0.0, 1.0);
        const double x = b.x + (b.width - r * b.width) / 2, y = b.y + b.height + 10 + 1.5 / 2;
        scene::Scene want;
        stroke(want, x, y, x + r * b.width, y, 1.5, rgb(0xf59e0b, num::clamp(a + (1 - a) * env(f, 4) * 0.3, 0.0, 1.0)));
        text(want, b, num::clamp(a * num::clamp(2 * (r - 0.5), 0.0, 1.0), 0.0, 1.0));
        EXPECT_EQ(draw(Rule, l), want);
    }
    {
        SCOPED_TRACE("dot");
        const auto l = line(Dot, f);
        const auto b = kit::line_block(l.ctx());
        scene::Scene want;
        text(want, b, a);
        // Beside the words, not the 1700 pixels "Quiet hours" was broken at.
        ASSERT_LT(kit::words_box(b).x1, b.x + b.width - 100);
        kit::fill_shape(want, scene::Circle{{kit::words_box(b).x1 + 18, 540}, 5 * (1 + env(f, 5) * 0.8)},
                        rgb(0xfb923c, num::clamp(a * (0.6 + 0.4 * env(f, 5)), 0.0, 1.0)));
        EXPECT_EQ(draw(Dot, l), want);
    }
    {
        SCOPED_TRACE("corners");
        const auto l = line(Corners, f);
        const auto b = kit::line_block(l.ctx());
        const double c = num::clamp(spring({1, 20, 140, false}, f, 14), 0.0, 1.0);
        const double R = 18 * c, k = env(f, 5) * 5;
        // About the words: "Quiet hours" is far narrower than the width it was broken at.
        const auto words = kit::words_box(b);
        ASSERT_GT(words.x0 - b.x, 100);
        const double xl = words.x0 - 12 - k, xr = words.x1 + 12 + k, yt = b.y - 12 - k, yb = b.y + b.height + 12 + k;
        const auto col = rgb(0x67e8f9, num::clamp(a * c, 0.0, 1.0));
        scene::Scene want;
        text(want, b, a);
        stroke(want, xl, yt, xl + R, yt, 1.5, col);
        stroke(want, xl, yt, xl, yt + R, 1.5, col);
        stroke(want, xr, yt, xr - R, yt, 1.5, col);
        stroke(want, xr, yt, xr, yt + R, 1.5, col);
        stroke(want, xl, yb, xl + R, yb, 1.5, col);
        stroke(want, xl, yb, xl, yb - R, 1.5, col);
        stroke(want, xr, yb, xr - R, yb, 1.5, col);
        stroke(want, xr, yb, xr, yb - R, 1.5, col);
        EXPECT_EQ(draw(Corners, l), want);
    }
    {
        SCOPED_TRACE("float");
        const auto l = line(Float, f);
        const auto b = kit::line_block(l.ctx());
        scene::Scene want;
        text(want, b, a, -num::min(f / 101.0, 1.0) * 18 * 0.3 + env(f, 4) * 1.5);
        EXPECT_EQ(draw(Float, l), want);
    }
    {
        SCOPED_TRACE("fade tracking");
        // Laid out at the resting spacing, each letter moved out from its
        // row's middle by the spacing still to close, a glyph at a time.
        const auto l = line(Tracking, f);
        const double t = num::clamp(spring({1, 20, 140, false}, f, 16), 0.0, 1.0);
        const kit::TypeSpec type{"poppins", false, 140, 1.05f, static_cast<float>(0.02 * 140)};
        const auto b = kit::centered_block(fonts, "Quiet hours", type, 1700, 1920, 1080);
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto steps = kit::tracking_steps("Quiet hours", glyphs);
        const auto runs = all_of<scene::DrawGlyphs>(draw(Tracking, l));
        ASSERT_EQ(runs.size(), glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto& run = runs[i].run;
            const scene::Point pen = run.transform.apply({run.glyphs[0].x, run.glyphs[0].y});
            EXPECT_NEAR(pen.x, b.x + glyphs[i].x + (1 - t) * 18 * steps[i], 1e-3) << i;
            EXPECT_NEAR(pen.y, b.y + glyphs[i].y, 1e-3) << i;
            EXPECT_EQ(run.glyphs[0].id, glyphs[i].glyph_id);
        }
    }
}

TEST_F(MinimalDraw, AccentEdgeCases) {
    // Rule Line: the text waits for the rule to reach half its length.
    for (std::uint32_t f = 1; f < 30; ++f) {
        const double r = num::clamp(spring({1, 22, 150, false}, f, 14), 0.0, 1.0);
        EXPECT_EQ(all_of<scene::DrawGlyphs>(draw(Rule, line(Rule, f))).empty(), !(r > 0.5)) << f;
    }
    // Frame Corners without flick: the corners hold still on and off the beat.
    auto corners = [&](std::uint32_t f) {
        auto l = line(Corners, f);
        l.config["beatFlick"] = 0;
        std::vector<scene::Point> at;
        for (const auto& s : all_of<scene::StrokeCmd>(draw(Corners, l))) at.push_back(std::get<scene::Line>(s.shape).p0);
        return at;
    };
    EXPECT_EQ(corners(45).size(), 8u);
    EXPECT_EQ(corners(45), corners(52));
    // Dot Beat on the beat: radius dotSize × beatScale. On a wrapped line in a
    // portrait frame it sits the gap past the widest row's right edge, not the
    // last letter's, inside the safe area at its widest, and holds still off
    // the beat.
    auto l = line(Dot, 45, "Quiet hours falling over the sleeping town, oh");
    l.config["dotGap"] = 48;
    l.width = 1080;
    l.height = 1920;
    const auto dots = all_of<scene::Fill>(draw(Dot, l));
    ASSERT_EQ(dots.size(), 1u);
    const auto& dot = std::get<scene::Circle>(dots[0].shape);
    EXPECT_DOUBLE_EQ(dot.radius, 5 * 1.8);
    const auto b = kit::line_block(l.ctx(), {1.05f, 0.02f, static_cast<float>(kit::ems(48 + 9, kit::line_text_size(l.ctx())))});
    ASSERT_GT(b.layout->lines.size(), 1u);
    const auto rows = kit::row_ink_extents(b, text::placed_glyphs(b.layout));
    ASSERT_LT(rows.back()->right + 100, kit::words_box(b).x1);  // the last row is the short one
    // The rows keep the gap and the dot at its widest (57 pixels) beside them.
    EXPECT_NEAR(dot.center.x, kit::words_box(b).x1 + 48, 1e-3);
    EXPECT_LE(dot.center.x + dot.radius, 1080 - kit::safe_margin(1080, 1920));
    l.frame_in_line = 52;
    const auto off_beat = all_of<scene::Fill>(draw(Dot, l));
    ASSERT_EQ(off_beat.size(), 1u);
    EXPECT_LT(std::get<scene::Circle>(off_beat[0].shape).radius, dot.radius);
    EXPECT_DOUBLE_EQ(std::get<scene::Circle>(off_beat[0].shape).center.x, dot.center.x);
    // Quiet Float: on a 120-frame line's last frame the text has risen just under 5.4 pixels.
    auto first = line(Float, 1), last = line(Float, 119);
    first.line_frames = last.line_frames = 120;
    first.config["beatNudge"] = last.config["beatNudge"] = 0;
    const double rise = all_of<scene::DrawGlyphs>(draw(Float, first))[0].run.transform.f -
                        all_of<scene::DrawGlyphs>(draw(Float, last))[0].run.transform.f;
    EXPECT_NEAR(rise, 5.4 * (119.0 / 121 - 1.0 / 121), 0.01);
}

TEST_F(MinimalDraw, WipeReveal) {
    // Speed 0 (or below): stiffness 0, the wipe never moves; drawn at once, without a settle search.
    for (double speed : {0.0, -3.0}) {
        auto l = line(Wipe, 20);
        l.config["wipeSpeed"] = speed;
        EXPECT_TRUE(draw(Wipe, l).empty());
    }
    // Half way: the letters left of the edge fade in towards it, the rest wait.
    struct Case {
        std::uint32_t frame;
        double speed;
    };
    for (const auto& c : {Case{3, 1}, Case{6, 1}, Case{9, 3}, Case{40, 3}}) {
        SCOPED_TRACE(c.frame);
        auto l = line(Wipe, c.frame);
        l.config["wipeSpeed"] = c.speed;
        const auto b = kit::line_block(l.ctx());
        const double w = num::clamp(spring({1, 22, 160 * c.speed, false}, c.frame, 14), 0.0, 1.0);
        const double edge = b.x + w * b.width, soft = 0.08 * b.width + 1;
        const double e = 1 - kit::exit_fade(c.frame, 100, 0.82), scale = 1 + env(c.frame, 4) * 0.015;
        scene::Scene want;
        for (const auto& g : text::placed_glyphs(b.layout)) {
            const double cx = b.x + g.x + g.advance / 2;
            if (cx > edge) continue;
            const double alpha = e * num::clamp((edge - cx) / soft, 0.0, 1.0);
            if (alpha > 0) kit::draw_glyph_pivot(want, b, g, rgb(kText, alpha), 0, 0, scale, scale, 0, 0, 0);
        }
        EXPECT_EQ(draw(Wipe, l), want);
    }
    // A letter shows with its signs (a vowel sign written before its
    // consonant too), as the wipe passes the glyph read first in it; every
    // piece swells about its own middle.
    for (const char* text : {"உன்னை நினைத்து", "तुम्हारे बिना"})
        for (const std::uint32_t frame : {3u, 5u, 8u}) {
            SCOPED_TRACE(std::string(text) + " frame " + std::to_string(frame));
            const auto l = line(Wipe, frame, text);
            const auto b = kit::line_block(l.ctx());
            const auto glyphs = text::placed_glyphs(b.layout);
            const auto lead = kit::letter_leads(text, glyphs);
            const auto pieces = kit::moving_pieces(text, glyphs);
            const double edge = num::clamp(spring({1, 22, 160, false}, frame, 14), 0.0, 1.0) *
                                kit::wipe_reach(b.width, glyphs, 0.08 * b.width + 1);
            const double soft = 0.08 * b.width + 1, scale = 1 + env(frame, 4) * 0.015;
            scene::Scene want;
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                const double cx = glyphs[lead[i]].x + glyphs[lead[i]].advance / 2;
                const double alpha = cx > edge ? 0 : num::clamp((edge - cx) / soft, 0.0, 1.0);
                if (alpha > 0)
                    kit::draw_glyph_pivot(want, b, glyphs[i], rgb(kText, alpha), 0, 0, scale, scale, 0,
                                          pieces.pivot[i].x, pieces.pivot[i].y);
            }
            EXPECT_EQ(draw(Wipe, l), want);
        }
}

// The staggered members: each glyph on its own spring, rebuilt from the numbers.
TEST_F(MinimalDraw, StaggeredLetters) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        Member m;
        std::uint32_t frame;
        double setting;  // beatGlow for Word Sequence, tightSpacing for Kerning Pop, idleDrift for Baseline Settle
    };
    const Case cases[] = {
        {"word sequence mid reveal", Word, 12, 0.05},   {"word sequence glow 0.2 on the beat", Word, 15, 0.2},
        {"baseline settle", Settle, 8, 1.2},            {"baseline settle settled", Settle, 70, 6},
        {"kerning pop", Kerning, 5, -6},                {"kerning pop without tight spacing", Kerning, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.m, c.frame);
        const char* key = c.m == Word ? "beatGlow" : c.m == Kerning ? "tightSpacing" : "idleDrift";
        l.config[key] = c.setting;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        scene::Scene want;
        double tightened = 0;  // Kerning Pop: the gaps before glyph i, each tight until its letter's spring opens it
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const double n = static_cast<double>(i);
            if (c.m == Word) {
                const double s = spring({1, 22, 160, false}, c.frame - 2.5 * n, 18);
                const double p = s < 0 ? 0 : s > 0.9 ? 1 : s / 0.9;
                const double alpha =
                    num::clamp(env(c.frame, 3) * c.setting + (1 - kit::exit_fade(c.frame, 100, 0.84)) * p, 0.0, 1.0);
                if (c.setting == 0.2) {
                    EXPECT_GE(alpha, 0.2);
                }
                const double dy = s < 0 ? 12 : s > 1 ? 0 : 12 * (1 - s);
                kit::draw_glyph_pivot(want, b, glyphs[i], rgb(kText, alpha), 0, dy, 1, 1, 0, 0, 0);
            } else if (c.m == Settle) {
                const double s = spring({1, 24, 170, false}, c.frame - 1.2 * n, 18);
                const double alpha = kit::glyph_opacity(s, 0.8, kit::exit_fade(c.frame, 100, 0.85));
                if (!(alpha > 0)) continue;
                const double o = -(0.5 + 0.5 * kit::hash01(7.31 * n + 1)) * 14;
                const double settle = s < 0 ? o : s > 1 ? 0 : o * (1 - s);
                const double dy = c.setting * std::sin(2 * pi * 0.4 * c.frame / 15 + 0.6 * n) * s + settle;
                kit::draw_glyph_pivot(want, b, glyphs[i], rgb(kText, alpha), 0, dy, 1, 1, 0, 0, 0);
            } else {
                const double s = spring({1, 20, 150, false}, c.frame - 1 * n, 16);
                if (i > 0) tightened += c.setting * (1 - num::clamp(s, 0.0, 1.0));
                const double alpha = kit::glyph_opacity(s, 0.8, kit::exit_fade(c.frame, 100, 0.84));
                if (!(alpha > 0)) continue;
                const double dx = tightened;
                if (c.setting == 0) {
                    EXPECT_EQ(dx, 0);
                }
                const double scale = (1 + env(c.frame, 5) * 0.025) * (1 + 0.025 * kit::hash01(3.17 * n) * 0.5);
                kit::draw_glyph_pivot(want, b, glyphs[i], rgb(kText, alpha), dx, 0, scale, scale, 0, 0, 0);
            }
        }
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(draw(c.m, l), want);
    }
}

// Kerning Pop closes its tracking gap by gap: a letter still coming in sits
// at most the tight offset closer to the letter before it than at rest, on
// every frame of a slow line whose letters come in over two beats, however
// far along its row it stands (the offset grows along the row only by the
// gaps still closing).
TEST_F(MinimalDraw, KerningPopLetterNeverRunsOverTheOneBefore) {
    auto l = line(Kerning, 0, "Don't you remember the summer we ran out of road", LineKind::Verse);
    l.config["beatMicro"] = 0;
    l.line_frames = 180;
    l.frames_per_beat = 30;
    const double tight = l.config["tightSpacing"].get<double>();
    ASSERT_LT(tight, 0);
    l.frame_in_line = 120;  // every letter in place
    const auto rest = template_test::glyph_runs(draw(Kerning, l));
    ASSERT_GT(rest.size(), 30u);
    int pairs = 0;
    for (std::uint32_t f = 1; f < 90; ++f) {
        l.frame_in_line = f;
        const auto runs = template_test::glyph_runs(draw(Kerning, l));
        ASSERT_LE(runs.size(), rest.size());
        for (std::size_t i = 1; i < runs.size(); ++i) {
            // The letters come in in order: the runs drawn are the first of the line's.
            ASSERT_EQ(runs[i].glyphs, rest[i].glyphs);
            if (rest[i].transform.f != rest[i - 1].transform.f) continue;  // another row
            const double now = runs[i].transform.e - runs[i - 1].transform.e;
            const double at_rest = rest[i].transform.e - rest[i - 1].transform.e;
            EXPECT_GE(now - at_rest, tight - 1e-9) << "frame " << f << ", glyph " << i;
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 100);
}

// The members whose letters move, on every frame of the lines that press the
// layout hardest, their motion at its largest: the room their poses take
// keeps every shown letter inside.
// Letters that settle or rise in one by one move with their marks and
// signs, and a word of a script that joins its letters moves whole: on
// every frame of a long line, each glyph is drawn where its piece's lead's
// motion puts it, at the lead's opacity.
TEST(MinimalEveryFrame, StaggeredLettersMoveInTheirPieces) {
    struct Case {
        const char* member;
        const char* rest;  // the member's motion settings at rest
        const char* text;
    };
    const Case cases[] = {
        {"mi-baseline-settle", R"({"offsetAmt": 0, "idleDrift": 0})", "أحبك أكثر من الكلمات"},
        {"mi-baseline-settle", R"({"offsetAmt": 0, "idleDrift": 0})", "আমি তোমাকে ভালোবাসি"},
        {"mi-word-sequence", R"({"riseOffset": 0})", "আমি তোমাকে ভালোবাসি"},
        {"mi-word-sequence", R"({"riseOffset": 0})", "أحبك أكثر من الكلمات"},
    };
    text::FontCtx fonts;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.text);
        template_test::Line l{fonts, template_test::timed(c.text, LineKind::Verse, 240)};
        l.config = component::template_by_id(c.member)->schema().default_config();
        l.line_frames = 240;
        l.frames_per_beat = 9;  // 200 bpm
        const auto p = template_test::pieces_in_motion(c.member, l, nlohmann::json::parse(c.rest), -1, 0, 240);
        EXPECT_GT(p.moving, 0);
        EXPECT_LE(p.most_apart, 0.5);
        EXPECT_LE(p.most_fainter, 0.01);
    }
}

TEST(MinimalEveryFrame, MovingLettersStayInsideTheSafeAreaOnEveryFrame) {
    struct Case {
        const char* id;
        nlohmann::json settings;
    };
    const Case cases[] = {
        {"mi-wipe-reveal", {{"beatPulse", 0.5}}},
        {"mi-word-sequence", {{"riseOffset", 40}}},
        {"mi-baseline-settle", {{"offsetAmt", 40}, {"idleDrift", 6}}},
        {"mi-quiet-float", {{"floatDist", 60}, {"floatSpeed", 1}, {"beatNudge", 8}}},
        {"mi-kerning-pop", {{"beatMicro", 0.08}}},
    };
    text::FontCtx fonts;
    for (const auto& c : cases) template_test::expect_inside_on_long_lines(fonts, c.id, c.settings);
}

// The underline and the rule lie below the rows, clear of the ink hanging
// under them: the room they take is found from where they are drawn, so on
// every frame of the long lines, at their thickest and furthest, they stay
// inside the safe area.
TEST(MinimalEveryFrame, AccentsUnderTheRowsStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"mi-underline-grow", "mi-rule-line"}) template_test::expect_devices_inside(fonts, id);
    struct Case {
        const char* id;
        nlohmann::json settings;
    };
    for (const Case& c : {Case{"mi-underline-grow", {{"gap", 24}, {"lineThick", 6}, {"fontScale", 1.6}}},
                          Case{"mi-rule-line", {{"ruleGap", 32}, {"ruleThick", 5}, {"fontScale", 1.6}}}}) {
        std::string text;
        for (int rows = 1; rows <= 6; ++rows) {
            text += "Tides turn over silver water ";
            for (const auto& [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
                template_test::Line l{fonts, template_test::timed(text, model::LineKind::Verse, 45)};
                l.config = component::template_by_id(c.id)->schema().default_config();
                l.config.update(c.settings);
                l.line_frames = 45, l.width = w, l.height = h;
                EXPECT_LE(template_test::devices_outside_every_frame(c.id, l), 0.5)
                    << c.id << " " << w << "x" << h << " " << text.size() << " characters";
            }
        }
    }
}

// The dot beside the words and the corners around them take the room they
// reach over the line's frames (the dot swelling, the corners flicking on
// the beat): at their largest, on every frame of the long lines, they stay
// inside the safe area.
TEST(MinimalEveryFrame, DotAndCornersStayInsideTheSafeArea) {
    struct Case {
        const char* id;
        nlohmann::json settings;
    };
    const Case cases[] = {
        {"mi-dot-beat", nlohmann::json::object()},
        {"mi-dot-beat", {{"dotSize", 14}, {"dotGap", 48}, {"beatScale", 4}}},
        {"mi-frame-corners", nlohmann::json::object()},
        {"mi-frame-corners", {{"cornerGap", 36}, {"lineThick", 4}, {"beatFlick", 20}}},
    };
    text::FontCtx fonts;
    for (const Case& c : cases) template_test::expect_devices_inside(fonts, c.id, c.settings);
}

// The line is set once at its resting spacing and its letters moved apart,
// so a line wrapped at rest keeps its rows while the tracking closes: no
// frame draws a glyph off its row at rest or runs two words together there.
TEST(MinimalEveryFrame, FadeTrackingKeepsItsRowsAsTheTrackingCloses) {
    text::FontCtx fonts;
    template_test::expect_rows_kept_while_tracking(fonts, "mi-fade-tracking");
}

// A line set smaller to fit closes its tracking by as much less, and a mark
// typed after a space keeps to the letter it lies on as the tracking closes.
TEST(MinimalEveryFrame, FadeTrackingClosesAtTheSizeTheLineIsSet) {
    text::FontCtx fonts;
    const auto t = [](double f) { return num::clamp(anim::spring({1, 20, 140, false}, f, 30, 16), 0.0, 1.0); };
    template_test::expect_tracking_at_the_set_size(fonts, "mi-fade-tracking", 2, 60, (t(60) - t(2)) * 18);
    template_test::expect_marks_kept_while_tracking(fonts, "mi-fade-tracking");
}

// Kerning Pop holds the gaps between words by the letters drawn, however
// faint: in a face whose space is an eighth of an em, the next word coming
// in a whole tracking step closer, its letters and those before it swollen
// on the beat, stood less than half a space from the word before it. Read
// as the readability check reads it.
TEST(MinimalEveryFrame, KerningPopKeepsANarrowSpaceOpenAsTheNextWordComesIn) {
    text::FontCtx fonts;
    for (const auto& [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto l = template_test::member_line(fonts, "mi-kerning-pop", "मेरे सपनों की रानी कब आएगी तू, आई रुत मस्तानी", 0,
                                            240, LineKind::Verse);
        l.frames_per_beat = 30;  // 60 bpm
        l.width = width, l.height = height;
        EXPECT_EQ(template_test::frames_read("mi-kerning-pop", l, 45).words_together, std::vector<std::uint32_t>{});
    }
}

}  // namespace
