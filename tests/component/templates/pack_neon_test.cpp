// Neon pack: the manifest of the ten members and tables of cases on the
// recorded scene: the glow rings, the box-based glows that stay without a
// font scale, the counts at their floors and caps, the hue's first colour and
// the bulb sign's flicker at its extremes.
#include "component/templates/pack_neon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/words_box.h"
#include "inside_every_frame.h"
#include "pack_fixture.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
namespace pn = component::templates::pack_neon;
using component::color_row;
using component::slider_row;
using model::LineKind;
using scene::Affine;
using template_test::all_of;
using template_test::kText;
using template_test::Line;
using template_test::rgb;

enum Member : std::size_t { Tube, Marquee, Laser, Chrome, Outline, Synth, Electric, Vapor, Bulb, Hue };

TEST(NeonPackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"ne-tube-flicker", "Tube Flicker",
         "Neon tube text that warm-up flickers on entry then glows brighter on every beat. Perfect for dramatic "
         "reveals.",
         "#ff2d78", "neon", {"mood:dark", "mood:dreamy", "energy:mid", "format:music", "topic:city", "topic:retro"},
         "pacifico", false,
         {color_row("glowColor", "Glow color", "#ff2d78"), slider_row("glowSize", "Glow size", "Style", 18, 4, 60, 1),
          slider_row("flickerFrames", "Flicker duration", "Motion", 18, 0, 60, 2),
          slider_row("beatBright", "Beat brightness", "Motion", 0.5, 0, 1, 0.05)}},
        {"ne-marquee-bulbs", "Marquee Bulbs",
         "Small light bulbs chase clockwise around the text border in time with the beat. Classic old-school "
         "marquee energy.",
         "#ffe94e", "marquee",
         {"mood:nostalgic", "mood:playful", "energy:mid", "format:music", "topic:retro", "topic:city"}, "bebas", true,
         {color_row("bulbColor", "Bulb color", "#ffe94e"),
          slider_row("bulbCount", "Bulb count", "Style", 24, 8, 48, 2),
          slider_row("bulbRadius", "Bulb size", "Style", 6, 2, 14, 1),
          slider_row("padding", "Border padding", "Style", 22, 8, 60, 2),
          slider_row("chaseSpeed", "Chase speed", "Motion", 1, 0.25, 4, 0.25)}},
        {"ne-laser-scan", "Laser Scan",
         "A bright laser beam sweeps left to right across the line, igniting each letter as it passes. Sci-fi and "
         "punchy.",
         "#00f0ff", "scan",
         {"mood:euphoric", "mood:mysterious", "energy:high", "format:music", "topic:space", "topic:tech"}, "teko",
         true,
         {color_row("laserColor", "Laser color", "#00f0ff"),
          slider_row("laserWidth", "Beam width", "Style", 4, 1, 12, 0.5),
          slider_row("glowSpread", "Glow spread", "Style", 40, 10, 120, 5),
          slider_row("scanSpeed", "Scan speed", "Motion", 1, 0.25, 3, 0.25)}},
        {"ne-chrome-shine", "Chrome Shine",
         "A bright specular highlight glides across metallic letters, re-triggered on every beat. Shiny, sleek, "
         "and cinematic.",
         "#c0c0c0", "chrome", {"mood:elegant", "mood:epic", "energy:mid", "format:music", "topic:luxury"}, "archivo",
         true,
         {color_row("shineColor", "Shine color", "#ffffff"), color_row("metalColor", "Metal base", "#8888aa"),
          slider_row("shineWidth", "Shine width", "Style", 0.18, 0.04, 0.5, 0.01),
          slider_row("shineSpeed", "Shine speed", "Motion", 1, 0.25, 4, 0.25)}},
        {"ne-outline-pulse", "Outline Pulse",
         "A neon glow outline expands and brightens on each beat, settling gently between hits. Great for EDM and "
         "house.",
         "#8b5cf6", "pulse", {"mood:euphoric", "mood:dreamy", "energy:high", "format:music", "topic:party"},
         "oswald", true,
         {color_row("glowColor", "Glow color", "#8b5cf6"), slider_row("glowBase", "Base glow", "Style", 12, 4, 40, 1),
          slider_row("pulseStrength", "Pulse strength", "Motion", 0.8, 0, 2, 0.05),
          slider_row("pulseSharp", "Pulse sharpness", "Motion", 4, 1, 10, 0.5)}},
        {"ne-synthwave", "Synthwave",
         "Two color-shifted copies stack to create an 80s retro gradient feel, bobbing on the beat. Pure synthwave "
         "nostalgia.",
         "#ff6ec7", "synth", {"mood:nostalgic", "mood:dreamy", "energy:mid", "format:music", "topic:retro"}, "bebas",
         true,
         {color_row("warmColor", "Warm color", "#ff6ec7"), color_row("coolColor", "Cool color", "#00cfff"),
          slider_row("stackOffset", "Stack offset", "Style", 6, 0, 24, 1),
          slider_row("bobAmount", "Beat bob", "Motion", 10, 0, 40, 1),
          slider_row("bobSharp", "Bob sharpness", "Motion", 3, 1, 8, 0.5)}},
        {"ne-electric", "Electric",
         "Jittery electric arcs crackle around the text on every beat hit, with a persistent glow halo. "
         "High-voltage energy.",
         "#7df9ff", "zap", {"mood:aggressive", "mood:euphoric", "energy:high", "format:music", "topic:tech"}, "teko",
         true,
         {color_row("arcColor", "Arc color", "#7df9ff"), slider_row("arcCount", "Arc count", "Style", 14, 4, 30, 2),
          slider_row("arcLength", "Arc length", "Style", 22, 6, 60, 2),
          slider_row("jitterAmp", "Jitter", "Motion", 4, 0, 16, 1),
          slider_row("beatDecay", "Beat decay", "Motion", 3, 1, 8, 0.5)}},
        {"ne-vapor-glow", "Vapor Glow",
         "Soft pastel glow halos breathe gently in and out with the beat while the text drifts on a slow dreamy "
         "float. Vaporwave vibes.",
         "#ff9de2", "vapor", {"mood:dreamy", "mood:nostalgic", "energy:low", "format:music", "topic:retro"},
         "poppins", false,
         {color_row("glowA", "Glow A", "#ff9de2"), color_row("glowB", "Glow B", "#9de2ff"),
          slider_row("glowSize", "Glow size", "Style", 30, 8, 80, 2),
          slider_row("floatAmt", "Float amount", "Motion", 8, 0, 30, 1),
          slider_row("breatheAmt", "Breathe amount", "Motion", 0.4, 0, 1, 0.05)}},
        {"ne-bulb-sign", "Bulb Sign",
         "Each letter lights up in sequence like an old neon sign slowly powering on, then flickers together on "
         "the beat.",
         "#ffd700", "sign", {"mood:nostalgic", "mood:warm", "energy:mid", "format:music", "topic:retro", "topic:city"},
         "anton", true,
         {color_row("litColor", "Lit color", "#ffd700"), color_row("darkColor", "Unlit color", "#332200"),
          slider_row("powerOnSpeed", "Power-on speed", "Motion", 1.5, 0.2, 6, 0.1),
          slider_row("flickerRate", "Flicker rate", "Motion", 0.3, 0, 1, 0.05),
          slider_row("glowSize", "Glow size", "Style", 14, 4, 40, 1)}},
        {"ne-hue-cycle", "Hue Cycle",
         "The neon glow hue advances through the spectrum one step per beat, creating a constantly evolving color "
         "show.",
         "#ff3c6e", "hue", {"mood:euphoric", "mood:playful", "energy:high", "format:music", "topic:party"}, "bebas",
         true,
         {slider_row("glowSize", "Glow size", "Style", 20, 6, 60, 2),
          slider_row("hueSteps", "Hue steps", "Motion", 12, 3, 24, 1),
          slider_row("cycleSpeed", "Cycle speed", "Motion", 1, 0.25, 4, 0.25),
          slider_row("glowAlpha", "Glow intensity", "Style", 0.35, 0.05, 1, 0.05)}},
    };
    template_test::expect_manifest(pn::members(), "Neon", entries);
}

class NeonDraw : public template_test::PackDraw {
protected:
    NeonDraw() : PackDraw(pn::members(), "Glow on") {}

    static double usual(const Line& l) {
        return anim::spring({1, 16, 150, false}, l.frame_in_line, 30, 18.0) *
               (1 - kit::exit_fade(l.frame_in_line, l.line_frames, 0.82));
    }
    static double env(const Line& l, double k) {
        const double fpb = num::max(l.frames_per_beat, 1.0f);
        return std::pow(1 - std::fmod(l.frame_in_line, fpb) / fpb, k);
    }
    // A ring of n copies of the line written out by its definition.
    static void ring(scene::Scene& s, const kit::LineBlock& b, int n, double r, scene::Color c, double dy = 0) {
        for (int j = 0; j < n; ++j) {
            const double a = 2 * std::numbers::pi * j / n;
            text::draw(s, b.layout, Affine::translate(b.x + r * std::cos(a), b.y + dy + r * std::sin(a)), c);
        }
    }
};

TEST_F(NeonDraw, SectionLinesAndTheFirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        auto section = line(m, 9, "Outro", LineKind::Section);
        scene::Scene want;
        kit::draw_section_label(want, section.ctx(), section.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, section), want);
        EXPECT_TRUE(draw(m, line(m, 0)).empty());
        EXPECT_FALSE(draw(m, line(m, 40)).empty());
    }
}

// The warm-up flicker lasts `flickerFrames`, at most a third of the line: in
// a 1 s slot the tube flickers on its first 10 frames only and is steady up
// to its exit (it flickered for 18 frames and was steady on 7 of 30).
TEST_F(NeonDraw, TubeFlickerTakesAtMostAThirdOfTheLine) {
    struct Case {
        std::uint32_t frames;
        double flicker;  // frames that may dim
    };
    for (const Case c : {Case{30, 10}, Case{45, 15}, Case{100, 18}}) {
        SCOPED_TRACE(c.frames);
        int dimmed = 0;
        for (std::uint32_t f = 1; f < c.frames; ++f) {
            SCOPED_TRACE(f);
            auto l = line(Tube, f);
            l.line_frames = c.frames;
            const bool dim = f < c.flicker && !(kit::hash01(f * 12.9898 + 1) > 0.38);
            dimmed += dim;
            const double s = anim::spring({1, 16, 150, false}, f, 30, num::clamp(c.frames / 3.0, 1.0, 18.0));
            const double op = num::clamp(
                s * (1 - kit::exit_fade(f, c.frames, 0.82)) * (dim ? 0.12 : 1) * (1 + 0.25 * env(l, 4)), 0.0, 1.0);
            const auto runs = all_of<scene::DrawGlyphs>(draw(Tube, l));
            if (!(op > 0)) {
                EXPECT_TRUE(runs.empty());
                continue;
            }
            ASSERT_EQ(runs.size(), 17u);
            EXPECT_EQ(std::get<scene::Color>(runs.back().run.brush).a, rgb(kText, op).a);
        }
        EXPECT_GT(dimmed, 0);  // the warm-up still flickers
    }
}

// Whole-line glows rebuilt from their formulas at a frame past the flicker.
TEST_F(NeonDraw, GlowRings) {
    const std::uint32_t f = 34;
    {
        SCOPED_TRACE("tube flicker");
        const auto l = line(Tube, f);
        const auto b = kit::line_block(l.ctx());
        const double op = num::clamp(usual(l) * (1 + 0.25 * env(l, 4)), 0.0, 1.0);
        scene::Scene want;
        ring(want, b, 8, 0.4 * 18, rgb(0xff2d78, 0.28 * op));
        ring(want, b, 8, 0.85 * 18, rgb(0xff2d78, 0.14 * op));
        text::draw(want, b.layout, Affine::translate(b.x, b.y), rgb(kText, op));
        EXPECT_EQ(draw(Tube, l), want);
    }
    {
        SCOPED_TRACE("hue cycle");
        const auto l = line(Hue, f);
        const auto b = kit::line_block(l.ctx());
        const double op = usual(l);
        // Two beats into the line with 12 steps: still hue 0, RGB (255, 25, 25).
        const auto glow = [](double a) { return scene::Color::rgb8(255, 25, 25).with_alpha(kit::quantize_opacity(a)); };
        // The glow is about the words, far narrower than the width "Glow on" was broken at.
        const auto t = kit::words_box(b);
        ASSERT_LT(t.width(), b.width / 2);
        scene::Scene want;
        want.draw_blurred_rounded_rect(Affine::identity(), {t.x0 - 20, t.y0 - 20, t.x1 + 20, t.y1 + 20},
                                       glow(op * (1 + 0.4 * env(l, 4)) * 0.35), 6, 16);
        ring(want, b, 8, 0.35 * 20, glow(0.3 * op));
        ring(want, b, 8, 0.75 * 20, glow(0.14 * op));
        text::draw(want, b.layout, Affine::translate(b.x, b.y), rgb(kText, op));
        EXPECT_EQ(draw(Hue, l), want);
    }
    {
        SCOPED_TRACE("vapor glow");
        const auto l = line(Vapor, f);
        const auto b = kit::line_block(l.ctx(), {1.1f, 0.01f});
        const double op = usual(l);
        const double fy = 8 * std::sin(2 * std::numbers::pi * 0.5 * (f / 15.0));
        const double g = 30 * (1 + 0.4 * env(l, 2));
        const auto t = kit::words_box(b);
        scene::Scene want;
        want.draw_blurred_rounded_rect(Affine::identity(), {t.x0 - g, t.y0 + fy - g, t.x1 + g, t.y1 + fy + g},
                                       rgb(0xff9de2, 0.22 * op), 8, 0.8 * g);
        const double h = 0.7 * g;
        want.draw_blurred_rounded_rect(Affine::identity(), {t.x0 - h, t.y0 + fy - h, t.x1 + h, t.y1 + fy + h},
                                       rgb(0x9de2ff, 0.18 * op), 8, 0.6 * g);
        // Poppins' strokes are too thin for six copies: the kit fills the ring in.
        kit::draw_text_ring(want, b, 6, 0.35 * g, rgb(0xff9de2, 0.22 * op), 0, fy);
        kit::draw_text_ring(want, b, 6, 0.75 * g, rgb(0xff9de2, 0.1 * op), 0, fy);
        text::draw(want, b.layout, Affine::translate(b.x, b.y + fy), rgb(kText, op));
        EXPECT_EQ(draw(Vapor, l), want);
    }
}

TEST_F(NeonDraw, HueStepsEveryHueStepsBeats) {
    const auto glow_of = [&](std::uint32_t f, double steps) {
        auto l = line(Hue, f);
        l.config["hueSteps"] = steps;
        const auto boxes = all_of<scene::BlurredRoundedRect>(draw(Hue, l));
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? scene::Color{} : boxes[0].color.with_alpha(1);
    };
    EXPECT_EQ(glow_of(40, 12), scene::Color::rgb8(255, 25, 25));
    EXPECT_EQ(glow_of(40, 0), scene::Color::rgb8(255, 25, 25));  // one step: hue 0
    // With 3 steps the hue moves 120° every 3 beats.
    auto l = line(Hue, 47);
    l.line_frames = 100;
    l.frames_per_beat = 5;  // 9.4 beats in
    l.config["hueSteps"] = 3;
    // floor(9.4 / 3) / 3 × 360 = 3 / 3 × 360 → 0 after the wrap.
    EXPECT_EQ(all_of<scene::BlurredRoundedRect>(draw(Hue, l))[0].color.with_alpha(1), scene::Color::rgb8(255, 25, 25));
    l.frame_in_line = 35;  // 7 beats: floor(7 / 3) = 2 → 240°: (X, 0, C) at h6 = 4 → X = 0
    EXPECT_EQ(all_of<scene::BlurredRoundedRect>(draw(Hue, l))[0].color.with_alpha(1), scene::Color::rgb8(25, 25, 255));
}

TEST_F(NeonDraw, CountsAtTheirFloorsAndCaps) {
    const auto bulbs = [&](double count) {
        auto l = line(Marquee, 40);
        l.config["bulbCount"] = count;
        return all_of<scene::Fill>(draw(Marquee, l)).size();
    };
    EXPECT_EQ(bulbs(0), 4u);
    EXPECT_EQ(bulbs(-3), 4u);
    EXPECT_EQ(bulbs(24.9), 24u);
    EXPECT_EQ(bulbs(1e9), 48u);
    const auto arcs = [&](double count) {
        auto l = line(Electric, 45);  // on the beat: the arcs are at full strength
        l.config["arcCount"] = count;
        return all_of<scene::StrokeCmd>(draw(Electric, l)).size();
    };
    EXPECT_EQ(arcs(0), 2u);  // one arc of two segments
    EXPECT_EQ(arcs(14), 28u);
    EXPECT_EQ(arcs(1e9), 60u);
    // Past the beat's decay no arc is drawn; the halo stays.
    auto faded = line(Electric, 44);
    faded.config["beatDecay"] = 8;
    const auto s = draw(Electric, faded);
    EXPECT_TRUE(all_of<scene::StrokeCmd>(s).empty());
    EXPECT_EQ(all_of<scene::BlurredRoundedRect>(s).size(), 1u);
}

// Bulbs and arcs run round the words, not round the width the line was broken at.
TEST_F(NeonDraw, BordersRunRoundTheWords) {
    for (const std::size_t m : {Marquee, Electric}) {
        SCOPED_TRACE(m);
        const auto l = line(m, 45);  // on the beat: the arcs are drawn
        const auto b = kit::line_block(l.ctx());
        const auto t = kit::words_box(b);
        ASSERT_LT(t.width(), b.width / 2);
        std::vector<scene::Point> at;
        for (const auto& f : all_of<scene::Fill>(draw(m, l))) at.push_back(std::get<scene::Circle>(f.shape).center);
        const auto strokes = all_of<scene::StrokeCmd>(draw(m, l));
        for (std::size_t k = 0; k < strokes.size(); k += 2) at.push_back(std::get<scene::Line>(strokes[k].shape).p0);
        ASSERT_FALSE(at.empty());
        const double pad = m == Marquee ? 22 : 0;  // the border's padding; an arc leaves from the box itself
        for (const auto& p : at) {
            EXPECT_GE(p.x, t.x0 - pad - 1e-6);
            EXPECT_LE(p.x, t.x1 + pad + 1e-6);
        }
    }
}

TEST_F(NeonDraw, BoxGlowsWithoutFontScaleOrText) {
    for (const std::size_t m : {Laser, Electric, Outline, Hue, Vapor}) {
        SCOPED_TRACE(m);
        auto l = line(m, 40);
        l.config.erase("fontScale");
        EXPECT_FALSE(all_of<scene::BlurredRoundedRect>(draw(m, l)).empty());
        EXPECT_FALSE(all_of<scene::BlurredRoundedRect>(draw(m, line(m, 40, ""))).empty());
    }
    // The laser beam: its glow box and stroke at the scan position.
    auto l = line(Laser, 40, "");
    const auto b = kit::line_block(l.ctx());
    const double op = usual(l), lx = b.x + (40 % 15) / 15.0 * b.width;
    scene::Scene want;
    want.draw_blurred_rounded_rect(Affine::identity(), {lx - 40, b.y - 0.1 * b.height, lx + 40, b.y + 1.1 * b.height},
                                   rgb(0x00f0ff, 0.25 * op), 4, 40 * 0.6);
    kit::stroke_shape(want, scene::Line{{lx, b.y - 0.1 * b.height}, {lx, b.y + 1.1 * b.height}}, 4,
                      rgb(0x00f0ff, 0.9 * op));
    EXPECT_EQ(draw(Laser, l), want);
    EXPECT_TRUE(draw(Bulb, line(Bulb, 40, "")).empty());
    EXPECT_TRUE(all_of<scene::DrawGlyphs>(draw(Chrome, line(Chrome, 40, ""))).size() <= 1u);
}

TEST_F(NeonDraw, BulbSignFlicker) {
    const auto bulb = [&](double rate, std::uint32_t f, const char* text) {
        auto l = line(Bulb, f, text);
        l.config["flickerRate"] = rate;
        return l;
    };
    // Rate 1: the whole sign flickers on every beat (frame 60 is beat 4):
    // every glyph dimmed in the Text colour, its glow out, never dark; later in
    // the beat every letter glows again: the sign flickers as one, not letter
    // by letter.
    {
        const auto l = bulb(1, 60, "Sign");
        const auto runs = all_of<scene::DrawGlyphs>(draw(Bulb, l));
        ASSERT_EQ(runs.size(), 4u);
        for (const auto& r : runs) EXPECT_EQ(std::get<scene::Color>(r.run.brush), rgb(0xf8fafc, 0.6 * usual(l)));
        EXPECT_EQ(all_of<scene::DrawGlyphs>(draw(Bulb, bulb(1, 62, "Sign"))).size(), 4u * 13);
    }
    // The default rate: on every frame of two beats, the letters are all lit or all dark.
    for (std::uint32_t f = 60; f < 90; ++f) {
        const auto runs = all_of<scene::DrawGlyphs>(draw(Bulb, bulb(0.3, f, "Sign"))).size();
        EXPECT_TRUE(runs == 4u || runs == 4u * 13) << "frame " << f << ": " << runs << " runs";
    }
    // Rate 0: once powered (power = beats × 1.5 > 0.5 for one glyph) it is on,
    // with two rings of 6 and its core: 13 draws.
    {
        const auto on = all_of<scene::DrawGlyphs>(draw(Bulb, bulb(0, 60, "S")));
        ASSERT_EQ(on.size(), 13u);
        EXPECT_EQ(std::get<scene::Color>(on.back().run.brush), rgb(kText, 1)) << "the lit letter in the Text colour";
        // Frame 6: power 6 / 15 × 1.5 = 0.6 > 0.5: lit. Frame 5: power 0.5: still dark.
        EXPECT_EQ(all_of<scene::DrawGlyphs>(draw(Bulb, bulb(0, 6, "S"))).size(), 13u);
        const auto dark = all_of<scene::DrawGlyphs>(draw(Bulb, bulb(0, 5, "S")));
        ASSERT_EQ(dark.size(), 1u);
    }
}

// Once the beam has swept the line, every letter stays lit at the line's
// opacity on every frame of the following beats, the beam jumping back
// included; during the first sweep the letters ahead of it are dim.
TEST_F(NeonDraw, LaserScanLettersStayLit) {
    const auto text_alphas = [&](std::uint32_t f) {
        const auto l = line(Laser, f, "Sign");
        std::vector<float> out;
        for (const auto& r : all_of<scene::DrawGlyphs>(draw(Laser, l))) {
            const auto& c = std::get<scene::Color>(r.run.brush);
            if (c.r > 0.9f && c.g > 0.9f) out.push_back(c.a);  // the text, not the cyan glow
        }
        return out;
    };
    for (std::uint32_t f = 15; f < 45; ++f) {
        const auto alphas = text_alphas(f);
        ASSERT_EQ(alphas.size(), 4u) << "frame " << f;
        const auto l = line(Laser, f, "Sign");
        for (const float a : alphas) EXPECT_EQ(a, kit::quantize_opacity(usual(l))) << "frame " << f;
    }
    const auto first = text_alphas(2);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_LT(first.back(), 0.5f);
}

// In a slot shorter than one sweep (1.2 s at 60 bpm) the first sweep is
// quickened: every letter is lit at the line's opacity from a few frames
// before three quarters of the line, a long line's last letters included.
TEST_F(NeonDraw, LaserScanLightsAShortSlotInTime) {
    const char* text = "Ich bin ein Nachtschwärmer und tanze bis zum Morgengrauen durch die Stadt";
    for (std::uint32_t f = 24; f <= 27; ++f) {
        auto l = line(Laser, f, text);
        l.line.length_frames = l.line_frames = 36;
        l.frames_per_beat = 30;
        std::size_t lit = 0;
        for (const auto& r : all_of<scene::DrawGlyphs>(draw(Laser, l))) {
            const auto& c = std::get<scene::Color>(r.run.brush);
            if (c.r > 0.9f && c.g > 0.9f) {
                EXPECT_EQ(c.a, 1.0f) << "frame " << f;  // in, and not yet fading out
                ++lit;
            }
        }
        EXPECT_GT(lit, 60u) << "frame " << f;
    }
}

// Flickering on every beat, a powered sign is never dark: on every frame of
// the three beats before the exit every letter is drawn in the Text colour at
// half opacity or more.
TEST_F(NeonDraw, BulbSignNeverGoesDark) {
    for (std::uint32_t f = 30; f < 75; ++f) {
        auto l = line(Bulb, f, "Sign");
        l.config["flickerRate"] = 1;  // a flicker on every beat
        int lit = 0;
        for (const auto& r : all_of<scene::DrawGlyphs>(draw(Bulb, l))) {
            const auto& c = std::get<scene::Color>(r.run.brush);
            lit += c == rgb(0xf8fafc, c.a) && c.a >= 0.5f;
        }
        EXPECT_GE(lit, 4) << "frame " << f;
    }
}

// The members whose letters move, on every frame of a long word and of a
// long wrapped line.
TEST(NeonEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"ne-synthwave", "ne-electric", "ne-vapor-glow"})
        template_test::expect_shown_letters_inside(fonts, id);
}

TEST(NeonEveryFrame, DevicesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"ne-marquee-bulbs", "ne-electric"}) template_test::expect_devices_inside(fonts, id);
}

// The box of every letter's ink shown at half opacity or more on the frame.
std::optional<scene::Rect> letters_ink(const scene::Scene& s) {
    std::optional<scene::Rect> box;
    for (const auto& q : template_test::shown_inks(s))
        for (const scene::Point& p : q)
            box = box ? scene::Rect{std::min(box->x0, p.x), std::min(box->y0, p.y), std::max(box->x1, p.x),
                                    std::max(box->y1, p.y)}
                      : scene::Rect{p.x, p.y, p.x, p.y};
    return box;
}

// The rows keep the room the bulbs and arcs take, found from the devices
// themselves: on every frame of a long word and a long wrapped line, in the
// three shapes, no bulb comes within 8 px of the letters' ink (the default
// border lies 22 px out from the words) and no arc leaves from inside it
// (pushed in from the safe area's edge onto the letters).
TEST(NeonEveryFrame, BulbsAndArcsStayOffTheLetters) {
    text::FontCtx fonts;
    for (const auto& [id, stroked] : {std::pair{"ne-marquee-bulbs", false}, std::pair{"ne-electric", true}})
        for (const std::string& text : {template_test::long_word(), template_test::frame_filling_line()})
            for (const auto [width, height] :
                 {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
                const auto t = component::template_by_id(id);
                ASSERT_TRUE(t);
                Line l{fonts, template_test::timed(text, LineKind::Verse, 45)};
                l.config = t->schema().default_config();
                l.line_frames = 45, l.width = width, l.height = height;
                int devices = 0, on_letters = 0;
                for (std::uint32_t f = 0; f < 45; ++f) {
                    l.frame_in_line = f;
                    scene::Scene s;
                    t->draw_line(s, l.ctx());
                    const auto ink = letters_ink(s);
                    if (!ink) continue;
                    const auto within = [&](double x, double y, double r) {
                        return x + r > ink->x0 && x - r < ink->x1 && y + r > ink->y0 && y - r < ink->y1;
                    };
                    if (stroked) {
                        // Each arc is two strokes, from the border to its kink and on to its end;
                        // the letters jitter a few pixels with them.
                        const auto strokes = all_of<scene::StrokeCmd>(s);
                        for (std::size_t k = 0; k < strokes.size(); k += 2) {
                            const auto& seg = std::get<scene::Line>(strokes[k].shape);
                            ++devices, on_letters += within(seg.p0.x, seg.p0.y, -3);
                        }
                    } else {
                        for (const auto& fill : all_of<scene::Fill>(s))
                            if (const auto* c = std::get_if<scene::Circle>(&fill.shape))
                                ++devices, on_letters += within(c->center.x, c->center.y, c->radius + 8);
                    }
                }
                EXPECT_GT(devices, 0) << id << " " << width << "x" << height;
                EXPECT_EQ(on_letters, 0) << id << " " << width << "x" << height << ", " << text.size()
                                         << " characters";
            }
}

}  // namespace
