// Wave pack: the manifest of the ten members and tables of cases on the
// recorded scene: each member's glyph motion rebuilt from its formula, the
// travelling pulse on one glyph, the floors of the scales and the ring of
// width 0.
#include "component/templates/pack_wave.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <numbers>
#include <utility>
#include <variant>
#include <vector>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "every_frame.h"
#include "frames_read.h"
#include "inside_every_frame.h"
#include "pack_fixture.h"
#include "pack_manifest.h"
#include "word_gaps.h"
#include "words_in_motion.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
namespace pw = component::templates::pack_wave;
using component::slider_row;
using model::LineKind;
using template_test::all_of;
using template_test::kText;
using template_test::Line;
using template_test::rgb;

enum Member : std::size_t { Flag, Ripple, Ocean, Gooey, Liquid, Sway, Bounce, Tide, Jelly, Pulse };

TEST(WavePackManifest, MembersMatchTheTables) {
    const auto m = [](const char* key, const char* label, double d, double lo, double hi, double step) {
        return slider_row(key, label, "Motion", d, lo, hi, step);
    };
    const std::vector<template_test::ManifestEntry> entries = {
        {"wv-flag", "Flag Wave",
         "The word ripples like a flag in the wind — a sine wave travels left to right each beat. Breezy and "
         "playful.",
         "#38bdf8", "wave", {"mood:playful", "mood:uplifting", "energy:mid", "format:music", "topic:water"},
         "oswald", true,
         {m("amplitude", "Wave height", 28, 0, 80, 1), m("wavelength", "Wavelength", 1.2, 0.2, 4, 0.1),
          m("speed", "Wave speed", 1, 0.25, 4, 0.25), m("stagger", "Reveal stagger", 1.4, 0, 4, 0.1)}},
        {"wv-ripple", "Beat Ripple",
         "A ripple ring expands outward from the center of the line on every beat, pushing letters away as it "
         "passes. Great for EDM drops.",
         "#06b6d4", "ripple", {"mood:euphoric", "mood:dreamy", "energy:high", "format:music", "topic:water"},
         "anton", true,
         {m("push", "Ripple push", 30, 0, 100, 2), m("width", "Ring width", 0.3, 0.05, 1, 0.05),
          m("speed", "Ripple speed", 1, 0.5, 3, 0.25), m("stagger", "Reveal stagger", 1.2, 0, 4, 0.1)}},
        {"wv-ocean", "Ocean Swell",
         "Letters ride a slow ocean swell — soft staggered bobbing that swells on the beat. Dreamy for ballads and "
         "R&B.",
         "#0ea5e9", "ocean", {"mood:dreamy", "mood:romantic", "energy:low", "format:music", "topic:water"},
         "poppins", false,
         {m("swell", "Swell height", 14, 0, 50, 1), m("beatBoost", "Beat boost", 0.8, 0, 2, 0.1),
          m("spacing", "Phase spacing", 0.9, 0.1, 3, 0.1), m("stagger", "Reveal stagger", 1.6, 0, 5, 0.1)}},
        {"wv-gooey", "Gooey Stretch",
         "Letters stretch toward each other like liquid taffy, with a gooey pulse on each beat. Organic and "
         "satisfying.",
         "#34d399", "goo", {"mood:playful", "mood:dreamy", "energy:mid", "format:music", "topic:water"},
         "pacifico", false,
         {m("stretch", "Stretch amount", 0.25, 0, 0.8, 0.01), m("beatPulse", "Beat pulse", 0.5, 0, 1.5, 0.05),
          m("spacing", "Phase spacing", 1.1, 0.2, 3, 0.1), m("stagger", "Reveal stagger", 1.5, 0, 4, 0.1)}},
        {"wv-liquid-rise", "Liquid Rise",
         "Letters appear to fill up from the bottom like liquid in a vessel, with a surface wobble on the beat. "
         "Satisfying for breakdowns.",
         "#22d3ee", "fill", {"mood:dreamy", "mood:focused", "energy:mid", "format:music", "topic:water"},
         "teko", true,
         {m("riseHeight", "Rise height", 60, 10, 180, 5), m("wobble", "Surface wobble", 8, 0, 30, 1),
          m("wobbleSpeed", "Wobble speed", 2, 0.5, 5, 0.25), m("stagger", "Reveal stagger", 2, 0, 6, 0.1)}},
        {"wv-sway", "Seaweed Sway",
         "The whole line sways like seaweed in a current — letters rotate about their tops in a slow left-right "
         "lean timed to the beat.",
         "#4ade80", "sway",
         {"mood:calm", "mood:dreamy", "energy:low", "format:music", "topic:water", "topic:nature"}, "pacifico",
         false,
         {m("lean", "Lean angle", 12, 0, 40, 1), m("phaseSpread", "Phase spread", 0.5, 0, 2, 0.1),
          m("speed", "Sway speed", 0.5, 0.1, 2, 0.1), m("stagger", "Reveal stagger", 1.8, 0, 5, 0.1)}},
        {"wv-bounce-wave", "Bounce Wave",
         "A traveling bounce passes from the first letter to the last on every beat, each letter popping up in "
         "sequence. Fun and rhythmic.",
         "#fb923c", "bounce", {"mood:playful", "mood:uplifting", "energy:high", "format:music"}, "bebas", true,
         {m("height", "Bounce height", 30, 5, 90, 1), m("sharpness", "Peak sharpness", 4, 1, 10, 0.5),
          m("speed", "Wave speed", 1, 0.25, 3, 0.25), m("stagger", "Reveal stagger", 1.4, 0, 4, 0.1)}},
        {"wv-tide", "Tide Drift",
         "Letters drift sideways in a tide pattern — slow phase-shifted horizontal motion that reverses like "
         "waves pulling at shore.",
         "#818cf8", "tide",
         {"mood:calm", "mood:dreamy", "energy:low", "format:music", "topic:water", "topic:nature"}, "montserrat",
         false,
         {m("drift", "Tide drift", 18, 0, 70, 1), m("phaseSpread", "Phase spread", 1, 0.1, 3, 0.1),
          m("speed", "Tide speed", 0.5, 0.1, 2, 0.1), m("stagger", "Reveal stagger", 1.5, 0, 4, 0.1)}},
        {"wv-jelly-row", "Jelly Row",
         "A squash-and-stretch wave rolls across the letters — each one flattens vertically as the wave passes, "
         "like a row of jelly blobs.",
         "#f0abfc", "squash", {"mood:playful", "mood:uplifting", "energy:mid", "format:music"}, "anton", true,
         {m("squash", "Squash amount", 0.4, 0.05, 0.9, 0.05), m("sharpness", "Wave sharpness", 3, 1, 8, 0.5),
          m("speed", "Wave speed", 1, 0.25, 3, 0.25), m("stagger", "Reveal stagger", 1.4, 0, 4, 0.1)}},
        {"wv-pulse-wave", "Pulse Wave",
         "A scale pulse surges across the line from left to right, re-triggered on each beat. Energetic and "
         "hypnotic for club tracks.",
         "#f472b6", "pulse", {"mood:euphoric", "mood:uplifting", "energy:high", "format:music", "topic:party"},
         "bebas", true,
         {m("pulseScale", "Pulse scale", 0.35, 0.05, 1, 0.05), m("sharpness", "Pulse sharpness", 3.5, 1, 8, 0.5),
          m("speed", "Wave speed", 1, 0.25, 3, 0.25), m("stagger", "Reveal stagger", 1.3, 0, 4, 0.1)}},
    };
    template_test::expect_manifest(pw::members(), "Wave", entries);
}

// A glyph's pose as the formulas give it, from its index, spring value and place.
struct Pose {
    double dx = 0, dy = 0, sx = 1, sy = 1, angle = 0, pdx = 0, pdy = 0;
};
struct Spec {
    double exit;
    anim::SpringConfig spring;
    double frames, knee;
    kit::LineLook look;
};
constexpr Spec kSpecs[] = {
    {0.82, {1, 14, 190, false}, 12, 0.6, {}},
    {0.82, {1, 15, 180, false}, 14, 0.5, {}},
    {0.84, {1, 18, 120, false}, 18, 0.7, {1.1f, 0.01f}},
    {0.82, {1, 10, 160, false}, 14, 0.5, {1.05f, 0.03f}},
    {0.84, {1, 20, 140, false}, 16, 0.7, {}},
    {0.84, {1, 16, 130, false}, 16, 0.6, {}},
    {0.82, {1, 12, 200, false}, 14, 0.5, {}},
    {0.84, {1, 16, 150, false}, 16, 0.6, {}},
    {0.82, {1, 12, 180, false}, 14, 0.5, {}},
    {0.82, {1, 14, 190, false}, 12, 0.5, {}},
};

class WaveDraw : public template_test::PackDraw {
protected:
    WaveDraw() : PackDraw(pw::members(), "Tides turn") {}

    static double env(const Line& l, double k) {
        const double fpb = num::max(l.frames_per_beat, 1.0f);
        return std::pow(1 - std::fmod(l.frame_in_line, fpb) / fpb, k);
    }
    static double beats(const Line& l) { return l.frame_in_line / static_cast<double>(num::max(l.frames_per_beat, 1.0f)); }
    static double u(const Line& l, double speed) {
        const double period = num::max(l.frames_per_beat, 1.0f) / num::max(speed, 0.01);
        return std::fmod(static_cast<double>(l.frame_in_line), period) / period;
    }
    static double profile(const Line& l, std::size_t i, std::size_t n, double speed, double sharp) {
        double at = u(l, speed) - static_cast<double>(i) / static_cast<double>(n);
        if (at < 0) at += 1;
        const double z = at * static_cast<double>(n) * 0.5;
        return std::pow(std::exp(-z * z), 1 / num::max(sharp, 0.1));
    }

    // The scene the member should record: every glyph past its turn, at its
    // spring's opacity, in the pose the formula gives.
    using PoseOf = std::function<Pose(const kit::LineBlock&, const text::PlacedGlyph&, std::size_t i, std::size_t n,
                                      double p)>;
    scene::Scene expected(std::size_t m, const Line& l, const PoseOf& pose) {
        const Spec& spec = kSpecs[m];
        const auto block = kit::line_block(l.ctx(), spec.look);
        const auto glyphs = text::placed_glyphs(block.layout);
        const double exit = kit::exit_fade(l.frame_in_line, l.line_frames, spec.exit);
        const double stagger = l.config.value("stagger", 0.0);
        const scene::Color text = kit::config_color(l.config, "textColor");
        scene::Scene want;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const double t = l.frame_in_line - stagger * static_cast<double>(i);
            const double p = t < 0 ? 0 : anim::spring(spec.spring, t, l.fps, spec.frames);
            const double ramp = p < 0 ? 0 : p > spec.knee ? 1 : p / spec.knee;
            const double a = num::clamp((1 - exit) * ramp, 0.0, 1.0);
            if (!(a > 0)) continue;
            const Pose g = pose(block, glyphs[i], i, glyphs.size(), p);
            kit::draw_glyph_pivot(want, block, glyphs[i], kit::at_opacity(text, a), g.dx, g.dy, g.sx, g.sy, g.angle,
                                  g.pdx, g.pdy);
        }
        return want;
    }
};

TEST_F(WaveDraw, SectionLinesAndTheFirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        auto section = line(m, 9, "Bridge", LineKind::Section);
        scene::Scene want;
        kit::draw_section_label(want, section.ctx(), section.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, section), want);
        // Frame 0: glyph 0's spring is 0 and the others have not started.
        EXPECT_TRUE(draw(m, line(m, 0)).empty());
        auto all_at_once = line(m, 0);
        all_at_once.config["stagger"] = 0;
        EXPECT_TRUE(draw(m, all_at_once).empty());
        // Empty text places no glyphs: nothing is drawn.
        EXPECT_TRUE(draw(m, line(m, 40, "")).empty());
    }
}

// Each member's motion rebuilt from its formula, early (glyphs still
// entering, some not yet started) and after the entrance, mid-beat.
TEST_F(WaveDraw, GlyphMotionFollowsTheFormulas) {
    const double pi = std::numbers::pi;
    for (const std::uint32_t f : {5u, 9u, 37u, 52u, 95u}) {
        SCOPED_TRACE(f);
        const auto at = [&](std::size_t m) { return line(m, f); };
        {
            const auto l = at(Flag);
            const double A = 28 * (1 + 0.4 * env(l, 3)), ph = beats(l) * 2 * pi;
            EXPECT_EQ(draw(Flag, l), expected(Flag, l, [&](auto&, auto&, std::size_t i, std::size_t, double p) {
                          const double s = p <= 1 ? 0.5 + 0.5 * p : 1;
                          return Pose{0, A * std::sin(1.2 * i - ph) * p + (p <= 1 ? 50 * (1 - p) : 0), s, s};
                      }));
        }
        {
            // A push gentle enough that no letter comes near its neighbour.
            auto l = at(Ripple);
            l.config["push"] = 2;
            const double r = u(l, 1);
            EXPECT_EQ(draw(Ripple, l), expected(Ripple, l, [&](const kit::LineBlock& b, const text::PlacedGlyph& g,
                                                               std::size_t, std::size_t, double p) {
                          const double cx = b.x + b.width / 2, gx = b.x + g.x + g.advance / 2;
                          const double d = num::min(std::abs(gx - cx) / (b.width / 2), 1.0);
                          const double w = std::exp(-std::pow((r - d) / 0.3, 2));
                          return Pose{2 * (gx < cx ? -1 : 1) * w * p, -0.6 * w * p, 1 + 0.05 * w, 1 + 0.05 * w};
                      }));
        }
        {
            const auto l = at(Ocean);
            const double A = 14 * (1 + 0.8 * env(l, 2.5));
            EXPECT_EQ(draw(Ocean, l), expected(Ocean, l, [&](auto&, auto&, std::size_t i, std::size_t, double p) {
                          return Pose{0, A * std::sin(beats(l) * pi + 0.9 * i) * p};
                      }));
        }
        {
            const auto l = at(Gooey);
            const double B = 1 + 0.25 * env(l, 3);
            EXPECT_EQ(draw(Gooey, l), expected(Gooey, l, [&](auto&, auto&, std::size_t i, std::size_t, double p) {
                          const double S = p <= 1 ? 0.2 + 0.8 * p : 1;
                          const double V = num::max(1 + B * 0.25 * std::sin(beats(l) * 2 * pi + 1.1 * i) * p, 0.05);
                          return Pose{0, 0, V * S, B * num::max(1 / std::sqrt(V), 0.05) * S};
                      }));
        }
        {
            const auto l = at(Liquid);
            EXPECT_EQ(draw(Liquid, l), expected(Liquid, l, [&](auto&, auto&, std::size_t i, std::size_t, double p) {
                          const double R = p <= 1 ? 60 * (1 - p) : 0;
                          return Pose{0, R + 8 * std::sin(beats(l) * 2 * 2 * pi + 0.7 * i) * num::min(p, 1.0), 1,
                                      p <= 0.5 ? 0.1 + 1.8 * p : 1};
                      }));
        }
        {
            // One word: a lean that reaches over a gap between words is held
            // back (GapsBetweenWordsStayOpenByTheirInk).
            const auto l = line(Sway, f, "Tides");
            const double size = kit::line_text_size(l.ctx());
            EXPECT_EQ(draw(Sway, l), expected(Sway, l, [&](auto&, auto&, std::size_t i, std::size_t, double p) {
                          return Pose{0, 0, 1, 1, 12 * pi / 180 * std::sin(beats(l) * 0.5 * 2 * pi + 0.5 * i) * p, 0,
                                      -0.85 * size};
                      }));
        }
        {
            const auto l = at(Bounce);
            EXPECT_EQ(draw(Bounce, l), expected(Bounce, l, [&](auto&, auto&, std::size_t i, std::size_t n, double p) {
                          const double h = profile(l, i, n, 1, 4);
                          return Pose{0, -30 * h * p, 1 + 0.15 * h, 1 + 0.15 * h};
                      }));
        }
        {
            // One word, drifting gently enough that no letter comes near its neighbour.
            auto l = line(Tide, f, "Tides");
            l.config["drift"] = 6;
            const double p1 = beats(l) * 0.5 * 2 * pi;
            EXPECT_EQ(draw(Tide, l), expected(Tide, l, [&](auto&, auto&, std::size_t i, std::size_t, double p) {
                          return Pose{6 * std::sin(p1 + 1.0 * i) * p, 1.2 * std::sin(2 * p1 + 0.5 * i) * p};
                      }));
        }
        {
            const auto l = at(Jelly);
            const double size = kit::line_text_size(l.ctx());
            EXPECT_EQ(draw(Jelly, l), expected(Jelly, l, [&](auto&, auto&, std::size_t i, std::size_t n, double p) {
                          const double a = 0.4 * profile(l, i, n, 1, 3) * p;
                          return Pose{0, 0.25 * size * a, num::max(1 + 0.5 * a, 0.05), num::max(1 - a, 0.05)};
                      }));
        }
        {
            // One word, as for Sway: a swell over a gap between words is held back.
            const auto l = line(Pulse, f, "Tides");
            const double B = 1 + 0.3 * 0.35 * env(l, 4);
            EXPECT_EQ(draw(Pulse, l), expected(Pulse, l, [&](auto&, auto&, std::size_t i, std::size_t n, double p) {
                          const double h = profile(l, i, n, 1, 3.5);
                          const double s = num::max((1 + 0.35 * h * p) * B, 0.05);
                          return Pose{0, 0, s, s, (i % 2 == 0 ? 1 : -1) * 0.08 * h * p};
                      }));
        }
    }
}

TEST_F(WaveDraw, EdgeCases) {
    // A ring of width 0 is no ring: the glyphs stay in place, unscaled, with
    // no NaN where the ring would pass (also on the pass's first frame, r = 0).
    for (const std::uint32_t f : {30u, 45u, 52u}) {
        auto l = line(Ripple, f);
        l.config["width"] = 0;
        EXPECT_EQ(draw(Ripple, l), expected(Ripple, l, [](auto&, auto&, auto, auto, double) { return Pose{}; }));
    }
    // One glyph: the pulse is exp(−(u/2)²)^(1/sharpness), largest at the start of each pass.
    for (const std::uint32_t f : {45u, 49u, 58u}) {
        const auto l = line(Bounce, f, "O");
        const auto want = expected(Bounce, l, [&](auto&, auto&, auto, auto, double p) {
            const double h = std::pow(std::exp(-std::pow(u(l, 1) * 0.5, 2)), 1 / 4.0);
            return Pose{0, -30 * h * p, 1 + 0.15 * h, 1 + 0.15 * h};
        });
        ASSERT_EQ(want.commands().size(), 1u);
        EXPECT_EQ(draw(Bounce, l), want);
    }
    // Jelly Row's squash is floored: 0.9 flattens the crest to 0.1 at rest,
    // an overshoot or a larger squash never below 0.05.
    for (const double squash : {0.9, 3.0}) {
        auto l = line(Jelly, 60, "O");
        l.config["squash"] = squash;
        const auto runs = all_of<scene::DrawGlyphs>(draw(Jelly, l));
        ASSERT_EQ(runs.size(), 1u);
        const double a = squash * profile(l, 0, 1, 1, 3) * anim::spring({1, 12, 180, false}, 60, 30, 14);
        EXPECT_EQ(draw(Jelly, l), expected(Jelly, l, [&](auto&, auto&, auto, auto, double) {
                      return Pose{0, 0.25 * kit::line_text_size(l.ctx()) * a, num::max(1 + 0.5 * a, 0.05),
                                  num::max(1 - a, 0.05)};
                  }));
    }
    // A missing speed freezes the flag's phase at beat 0 but keeps its shape;
    // frames per beat below 1 count as 1 (the envelope at its peak).
    auto frozen = [&](std::uint32_t f) {
        auto l = line(Flag, f);
        l.config.erase("speed");
        l.frames_per_beat = 0.25f;
        return draw(Flag, l);
    };
    auto l = line(Flag, 70);
    l.config.erase("speed");
    l.frames_per_beat = 0.25f;
    EXPECT_EQ(frozen(70), expected(Flag, l, [&](auto&, auto&, std::size_t i, auto, double p) {
                  const double s = p <= 1 ? 0.5 + 0.5 * p : 1;
                  return Pose{0, 28 * 1.4 * std::sin(1.2 * i) * p + (p <= 1 ? 50 * (1 - p) : 0), s, s};
              }));
    // Unparsable text colour: black glyphs at the computed alpha.
    auto black = line(Ocean, 60);
    black.config["textColor"] = "teal";
    for (const auto& r : all_of<scene::DrawGlyphs>(draw(Ocean, black)))
        EXPECT_EQ(std::get<scene::Color>(r.run.brush), scene::Color::rgb8(0, 0, 0).with_alpha(1));
}

// A line that fills the frame, read on every frame in the three shapes: no
// letter shown at half opacity or more leaves the safe area, however far the
// member's own motion carries it (Liquid Rise's letters rise from well below
// their place, not only by the wobble).
TEST(WaveEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const auto& m : pw::members()) template_test::expect_inside_safe_area_every_frame(fonts, std::string(m.meta.id));
}

// Liquid Rise shows a letter at half opacity while it is still about two
// thirds of its rise below its place: its wrapped rows are set apart by that
// rise, not only by the wobble.
TEST(WaveRoom, LiquidRiseSetsWrappedRowsApartByItsRise) {
    text::FontCtx fonts;
    Line l{fonts, template_test::timed("Tides turn over silver water and carry me home tonight, tides turn over the "
                                       "silver water", LineKind::Verse, 100)};
    l.config = component::template_by_id("wv-liquid-rise")->schema().default_config();
    l.config["stagger"] = 0;
    l.config["wobble"] = 0;
    l.frame_in_line = 60;  // settled: each letter on its baseline
    scene::Scene s;
    component::template_by_id("wv-liquid-rise")->draw_line(s, l.ctx());
    std::vector<double> baselines;
    for (const auto& r : all_of<scene::DrawGlyphs>(s)) baselines.push_back(r.run.transform.f);
    std::sort(baselines.begin(), baselines.end());
    baselines.erase(std::unique(baselines.begin(), baselines.end(), [](double a, double b) { return b - a < 1; }),
                    baselines.end());
    ASSERT_GE(baselines.size(), 2u);
    const auto still = kit::line_block(l.ctx(), {1.05f, 0.02f});
    ASSERT_GE(still.layout->lines.size(), 2u);
    const double pitch = still.layout->lines[1].top - still.layout->lines[0].top;
    // Rows one rise of 0.65 × 60 pixels further apart, less what the frames read miss.
    EXPECT_GE(baselines[1] - baselines[0] - pitch, 30);
}

// Tide's neighbours drift against each other, the letters either side of a
// space furthest: the gap between two words stays open on every frame,
// however far the tide drifts (it closed until the two read as one).
TEST(WaveWords, TideKeepsTheGapBetweenWordsOpen) {
    text::FontCtx fonts;
    for (const double drift : {18.0, 40.0, 70.0}) {
        Line l{fonts, template_test::timed("moon tide", LineKind::Verse, 120)};
        l.config = component::template_by_id("wv-tide")->schema().default_config();
        l.config["drift"] = drift;
        l.line_frames = 120;
        EXPECT_GT(template_test::least_word_gap("wv-tide", l, 4, 8), 0) << drift;
    }
}

// The gap reader fed a line it cannot read (no frame draws the letters it is
// told to expect) fails rather than reporting an endless gap that passes.
TEST(WaveWords, TheGapReaderFailsOnALineItCannotRead) {
    text::FontCtx fonts;
    Line l{fonts, template_test::timed("moon tide", LineKind::Verse, 30)};
    l.config = component::template_by_id("wv-tide")->schema().default_config();
    l.line_frames = 30;
    double gap = 0;
    EXPECT_NONFATAL_FAILURE(gap = template_test::least_word_gap("wv-tide", l, 4, 99), "nothing was read");
    EXPECT_TRUE(std::isnan(gap));
    EXPECT_FALSE(gap > 0) << "no bound passes it";
}

// Tide's letters drift out of step and Ripple's ring pushes one letter
// further than the next: the words of a long line stay apart and whole on
// every frame (letters slid over each other, gaps opened inside words and
// words ran together until each move was held near its neighbours').
TEST(WaveWords, DriftAndRippleKeepLettersNearTheirNeighbours) {
    text::FontCtx fonts;
    template_test::expect_words_held(fonts, "wv-tide", R"({"drift": 0})");
    template_test::expect_words_held(fonts, "wv-ripple", R"({"push": 0})");
}

// A line a member plays: its text and kind, frame shape, length and beat,
// with the member's settings that still its motion.
struct Played {
    const char* member;
    const char* rest;
    const char* text;
    LineKind kind;
    std::uint32_t width, height, frames;
    float frames_per_beat;

    // The line at `t`'s default settings, and the same line with its motion stilled.
    std::pair<Line, Line> lines(text::FontCtx& fonts, const component::Template& t) const {
        Line l{fonts, template_test::timed(text, kind, frames)};
        l.config = t.schema().default_config();
        l.line_frames = frames;
        l.frames_per_beat = frames_per_beat;
        l.width = width, l.height = height;
        Line still = l;
        still.config.update(nlohmann::json::parse(rest));
        return {l, still};
    }
};

// `s`'s glyph runs drawn at 0.1 or more, lifted to full strength: what a
// reader sees of letters fading in or out, for drawn_glyphs to read.
scene::Scene seen_at_full(const scene::Scene& s) {
    scene::Scene out;
    for (const auto& command : s.commands()) {
        const auto* drawn = std::get_if<scene::DrawGlyphs>(&command);
        const auto* colour = drawn ? std::get_if<scene::Color>(&drawn->run.brush) : nullptr;
        if (!colour || !(colour->a * drawn->run.brush_alpha >= 0.1)) continue;
        scene::GlyphRun run = drawn->run;
        run.brush = colour->with_alpha(1);
        run.brush_alpha = 1;
        out.draw_glyphs(std::move(run));
    }
    return out;
}

// Each word's ink across and the widest hole between its letters, its
// letters' mean em as drawn, and its first letter's baseline and em.
// A word of a row as drawn: its ink along the row (the one measure of words
// apart), its letters' mean em in pixels, and its first letter's baseline and
// size.
struct PlacedWord {
    template_test::WordInk ink;
    double em = 0, baseline = 0, size = 0;
};
std::vector<PlacedWord> word_inks(const std::vector<template_test::DrawnGlyph>& g, const std::vector<std::size_t>& words) {
    std::vector<PlacedWord> out;
    for (std::size_t w = 0, at = 0; w < words.size(); at += words[w], ++w) {
        std::vector<std::pair<double, double>> spans;
        PlacedWord word;
        for (std::size_t i = at; i < at + words[w]; ++i) {
            spans.emplace_back(g[i].ink.x0, g[i].ink.x1);
            const auto& m = g[i].transform;
            word.em += g[i].em * std::sqrt(std::abs(m.a * m.d - m.b * m.c)) / static_cast<double>(words[w]);
        }
        word.ink = template_test::word_ink(std::move(spans)).value_or(template_test::WordInk{});
        if (words[w] > 0) {
            const auto& lead = g[at].transform;
            word.baseline = lead.f;
            word.size = g[at].em * std::sqrt(std::abs(lead.a * lead.d - lead.b * lead.c));
        }
        out.push_back(word);
    }
    return out;
}

// A word gap of a row as the ink of the letters drawn shows it, over every
// frame on which every letter is drawn at read opacity: the least share of
// its widest that it closes to (both in ems of the letters drawn, so a line
// drawn larger keeps larger gaps), and the least by which it stays wider
// than the widest hole inside either word, in pixels.
struct GapSpread {
    int frames = 0;
    double least_share = INFINITY;
    double least_lead = INFINITY;
};

GapSpread word_gap_spread(const std::string& member, Line l) {
    GapSpread out;
    const auto t = component::template_by_id(member);
    if (!t) return out;
    const auto words = template_test::inked_per_word(l);
    std::size_t letters = 0;
    for (const auto n : words) letters += n;
    std::map<std::size_t, std::pair<double, double>> spread;  // gap: least, most
    for (std::uint32_t f = 0; f < l.line_frames; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        const auto g = template_test::drawn_glyphs(s);
        if (g.size() != letters) continue;
        ++out.frames;
        const auto inks = word_inks(g, words);
        for (std::size_t w = 1; w < inks.size(); ++w) {
            const PlacedWord &a = inks[w - 1], &b = inks[w];
            // Words of one row, however high a bounce or a swell lifts one
            // of them (a reader still reads across the gap): the next stands
            // on from where the one before starts, less than a row's pitch
            // (an em at the least) above or below it. The next row starts
            // back at the left.
            if (!(b.ink.x0 > a.ink.x0) || !(std::abs(a.baseline - b.baseline) < (a.size + b.size) / 2)) continue;
            const double in_ems = template_test::gap_between(a.ink, b.ink) / ((a.em + b.em) / 2);
            auto [it, fresh] = spread.emplace(w, std::pair{in_ems, in_ems});
            it->second.first = num::min(it->second.first, in_ems);
            it->second.second = num::max(it->second.second, in_ems);
            out.least_lead = num::min(out.least_lead, template_test::lead_over_holes(a.ink, b.ink));
        }
    }
    for (const auto& [w, range] : spread)
        if (range.second > 0) out.least_share = num::min(out.least_share, range.first / range.second);
    return out;
}

// Letters lifted, swollen, squashed, leant or pushed one by one reach by
// their ink over the gap to the next word or leave a hole in their own: each
// member's motion is held, frame by frame, so that a gap between words never
// closes to half of what it is on another frame, nor to the width of a hole
// inside a word. Each case is a line one of them ran together on (a Hindi
// word swollen whole over its neighbour, "Hold me" pulsed or leant into
// "Holdme", a Russian word stretched into the next, the long line's
// "We weredancing" drifted shut).
TEST(WaveWords, GapsBetweenWordsStayOpenByTheirInk) {
    text::FontCtx fonts;
    struct Case {
        const char* member;
        const char* text;
        LineKind kind;
        std::uint32_t width, height, frames;
        float frames_per_beat;
    };
    const Case cases[] = {
        {"wv-bounce-wave", "मैं तुम्हें हमेशा याद करूँगा", LineKind::Chorus, 1920, 1080, 90, 30},
        {"wv-jelly-row", "شمس الصباح تضيء قلبي", LineKind::Chorus, 1920, 1080, 90, 9},
        {"wv-jelly-row", "Я никогда не забуду тот вечер на берегу реки Волги", LineKind::Verse, 1080, 1920, 120,
         18.75f},
        {"wv-pulse-wave", "Hold me", LineKind::Verse, 1920, 1080, 120, 24},
        {"wv-sway", "Hold me", LineKind::Verse, 1920, 1080, 180, 15},
        {"wv-gooey", "Ты — моё небо, моя весна", LineKind::Chorus, 1920, 1080, 36, 18.75f},
        {"wv-gooey", "Dancing 💃 under the disco ball ✨", LineKind::Chorus, 1080, 1080, 75, 30},
        {"wv-tide", "मेरे सपनों की रानी कब आएगी तू, आई रुत मस्तानी", LineKind::Verse, 1080, 1920, 180, 10},
        {"wv-tide", template_test::kLongLine.c_str(), LineKind::Chorus, 1920, 1080, 90, 15},
        {"wv-ripple", "Ты — моё небо, моя весна", LineKind::Verse, 1080, 1920, 120, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.text + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        Line l{fonts, template_test::timed(c.text, c.kind, c.frames)};
        l.config = component::template_by_id(c.member)->schema().default_config();
        l.line_frames = c.frames;
        l.frames_per_beat = c.frames_per_beat;
        l.width = c.width, l.height = c.height;
        const GapSpread g = word_gap_spread(c.member, l);
        EXPECT_GT(g.frames, 10);
        EXPECT_GE(g.least_share, template_test::kGapKept);
        EXPECT_GT(g.least_lead, 0);
    }
}

// Gooey narrows a letter about its middle, opening a hole in its word. In
// Pacifico a "T" overhangs its advance towards the next word, so that
// "LOUDEST" holds a hole at rest as wide as its gap to "LINE", whose letters
// touch: the gap stays wider than any hole the stretch opens inside "LINE",
// on every frame, read as the readability check reads it (it closed to 5 px
// beside a 7 px hole there).
TEST(WaveWords, GooeyKeepsAGapWiderThanTheHolesItOpensBesideIt) {
    text::FontCtx fonts;
    const auto t = component::template_by_id("wv-gooey");
    ASSERT_TRUE(t);
    Line l{fonts, template_test::timed("THIS IS THE LOUDEST LINE IN THE WHOLE WIDE WORLD", LineKind::Verse, 300)};
    l.config = t->schema().default_config();
    l.line_frames = 300;
    l.frames_per_beat = 24;
    l.width = 1080, l.height = 1920;
    // Frame 80: every letter in, at full strength.
    EXPECT_EQ(template_test::frames_read("wv-gooey", l, 80).words_together, std::vector<std::uint32_t>{});
}

// A letter is seen well before it is read and after: on frames where a
// line's letters still come in or fade out (drawn at 0.1 and more, under
// half strength), the gap between two words stays at least half what it is
// with the motion at rest, and wider than any hole inside either word.
// Each case is one the letters ran together on, the motion held back only
// for letters shown at half strength or more ("Hold me" leant and swollen
// into "Holdme" as it faded out, the Korean and Greek lines waved shut as
// their last letters came in).
TEST(WaveWords, GapsStayOpenWhileLettersFadeInAndOut) {
    text::FontCtx fonts;
    const Played cases[] = {
        {"wv-sway", R"({"lean": 0})", "Hold me", LineKind::Verse, 1920, 1080, 180, 15},
        {"wv-gooey", R"({"stretch": 0, "beatPulse": 0})", "Hold me", LineKind::Verse, 1920, 1080, 135, 18.75f},
        {"wv-flag", R"({"amplitude": 0})", "내 마음은 언제나 너를 향해 있어", LineKind::Chorus, 1920, 1080, 90, 24},
        {"wv-flag", R"({"amplitude": 0})", "Σ' αγαπώ περισσότερο από τα αστέρια του ουρανού απόψε", LineKind::Chorus,
         1080, 1080, 300, 18.75f},
        {"wv-bounce-wave", R"({"height": 0})", "Ты — моё небо, моя весна", LineKind::Chorus, 1920, 1080, 45, 15},
        {"wv-jelly-row", R"({"squash": 0})", "شمس الصباح تضيء قلبي", LineKind::Chorus, 1920, 1080, 180, 9},
        {"wv-tide", R"({"drift": 0})", "We were young and we were wild", LineKind::Chorus, 1920, 1080, 45, 9},
        {"wv-ripple", R"({"push": 0})", "আমি তোমাকে ভালোবাসি, চিরকাল", LineKind::Verse, 1920, 1080, 105, 10},
    };
    for (const Played& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.text);
        const auto t = component::template_by_id(c.member);
        ASSERT_TRUE(t);
        auto [l, still] = c.lines(fonts, *t);
        const auto words = template_test::inked_per_word(l);
        std::size_t letters = 0;
        for (const auto n : words) letters += n;
        int faint = 0;
        for (std::uint32_t f = 0; f < c.frames; ++f) {
            l.frame_in_line = still.frame_in_line = f;
            scene::Scene moving, resting;
            t->draw_line(moving, l.ctx());
            t->draw_line(resting, still.ctx());
            const auto m = template_test::drawn_glyphs(seen_at_full(moving));
            const auto r = template_test::drawn_glyphs(seen_at_full(resting));
            // Frames where every letter is seen, some under half strength.
            if (m.size() != letters || r.size() != letters || template_test::drawn_glyphs(moving).size() == letters)
                continue;
            ++faint;
            const auto now = word_inks(m, words), rest = word_inks(r, words);
            for (std::size_t w = 1; w < words.size(); ++w) {
                // On one row both at rest and moving (a line set smaller to
                // keep room for its motion may wrap elsewhere).
                const auto one_row = [&](const std::vector<PlacedWord>& k) {
                    return std::abs(k[w].baseline - k[w - 1].baseline) < 0.3 * k[w].em;
                };
                if (!one_row(rest) || !one_row(now) || !(template_test::gap_between(rest[w - 1].ink, rest[w].ink) > 0)) continue;
                const double gap = template_test::gap_between(now[w - 1].ink, now[w].ink) / ((now[w].em + now[w - 1].em) / 2);
                const double at_rest = template_test::gap_between(rest[w - 1].ink, rest[w].ink) / ((rest[w].em + rest[w - 1].em) / 2);
                EXPECT_GE(gap, 0.5 * at_rest) << "frame " << f << ", gap " << w;
                EXPECT_GT(template_test::lead_over_holes(now[w - 1].ink, now[w].ink), 0) << "frame " << f << ", gap " << w;
            }
        }
        EXPECT_GT(faint, 2);
    }
}

// A mark the shaper set apart from the letter it is drawn on (a Zalgo
// line's stroke after a space, drawn over the next letter; a comma tucked
// under a script letter's tail) moves as that letter does: its pen keeps its
// place in the letter's own space on every frame (it bobbed and leant off
// the letter by a tenth of an em and more).
TEST(WaveWords, MarksSetApartMoveWithTheLetterTheyAreDrawnOn) {
    text::FontCtx fonts;
    const char* zalgo = "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind";
    const Played cases[] = {
        {"wv-flag", R"({"amplitude": 0})", zalgo, LineKind::Verse, 1080, 1080, 240, 15},
        {"wv-ocean", R"({"swell": 0})", zalgo, LineKind::Verse, 1080, 1920, 120, 18.75f},
        // Stress marks, which no Cyrillic letter has composed.
        {"wv-ocean", R"({"swell": 0})", "Ты́ — мое́ не́бо, моя́ весна́", LineKind::Verse, 1080, 1080, 120, 9},
        {"wv-sway", R"({"lean": 0})", zalgo, LineKind::Chorus, 1080, 1920, 36, 15},
        // Risen from below, letter by letter.
        {"wv-liquid-rise", R"({"wobble": 0})", zalgo, LineKind::Chorus, 1920, 1080, 75, 15},
    };
    for (const Played& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.text);
        const auto t = component::template_by_id(c.member);
        ASSERT_TRUE(t);
        auto [l, still] = c.lines(fonts, *t);
        still.frame_in_line = c.frames * 3 / 4;  // every letter in, none leaving yet
        scene::Scene at_rest;
        t->draw_line(at_rest, still.ctx());
        const auto r = template_test::drawn_glyphs(at_rest);
        // The pairs as a reader sees them at rest: each mark on its letter.
        const auto on = template_test::marks_drawn_on(r);
        ASSERT_FALSE(on.empty());
        // m's pen in k's own space, in ems.
        const auto place = [](const std::vector<template_test::DrawnGlyph>& g, std::size_t m, std::size_t k) {
            const scene::Point p = g[k].transform.invert().apply({g[m].transform.e, g[m].transform.f});
            return scene::Point{p.x / g[k].em, p.y / g[k].em};
        };
        double most = 0;
        int frames = 0;
        for (std::uint32_t f = 0; f < l.line_frames; ++f) {
            l.frame_in_line = f;
            scene::Scene s;
            t->draw_line(s, l.ctx());
            const auto g = template_test::drawn_glyphs(s);
            if (g.size() != r.size()) continue;
            ++frames;
            for (const auto& [m, k] : on) {
                const auto now = place(g, m, k), there = place(r, m, k);
                most = num::max(most, std::hypot(now.x - there.x, now.y - there.y));
            }
        }
        EXPECT_GT(frames, 10);
        EXPECT_LE(most, 0.02);
    }
}

// Hindi joins the letters of a word under one headline, its vowel signs on
// either side of their letters: the wave members move each word whole.
TEST(WaveWords, HindiWordsMoveWhole) {
    text::FontCtx fonts;
    template_test::expect_words_whole(fonts, "wv-flag", R"({"amplitude": 0})");
    template_test::expect_words_whole(fonts, "wv-ripple", R"({"push": 0})");
    template_test::expect_words_whole(fonts, "wv-ocean", R"({"swell": 0})");
    template_test::expect_words_whole(fonts, "wv-gooey", R"({"stretch": 0, "beatPulse": 0})");
    template_test::expect_words_whole(fonts, "wv-tide", R"({"drift": 0})");
}

}  // namespace
