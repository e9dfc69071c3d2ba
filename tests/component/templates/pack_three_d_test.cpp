// Faux-3D pack: the manifest of the ten members and tables of cases on the
// recorded scene: the stacks (layer counts, floors and caps), the whole-line
// turns about the block centre, the shadow of Perspective In and the
// staggered glyph entrances.
#include "component/templates/pack_three_d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "every_frame.h"
#include "frames_read.h"
#include "line_space.h"
#include "pack_fixture.h"
#include "pack_manifest.h"
#include "pieces_in_motion.h"
#include "util/numeric.h"
#include "words_in_motion.h"

namespace {

namespace kit = component::templates::kit;
namespace p3 = component::templates::pack_three_d;
using component::color_row;
using component::slider_row;
using model::LineKind;
using scene::Affine;
using template_test::all_of;
using template_test::kText;
using template_test::Line;
using template_test::rgb;

enum Member : std::size_t { FlipY, Extrude, Perspective, Tumble, LongShadow, CardFlip, Parallax, Tunnel, Fold, Iso };

TEST(ThreeDPackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"d3-flip-y", "3D Flip Y",
         "Letters flip into view around a vertical axis on the beat — faking a Y-axis 3D rotation with a shrinking "
         "sx. Crisp and rhythmic.",
         "#38bdf8", "FLIP", {"mood:focused", "mood:playful", "energy:mid", "format:music"}, "bebas", true,
         {slider_row("stagger", "Reveal stagger", "Motion", 1.6, 0, 5, 0.1),
          slider_row("wobble", "Idle wobble", "Motion", 0.18, 0, 0.5, 0.01)}},
        {"d3-extrude", "3D Extrude",
         "Stacked offset copies of the text build a solid 3D extrusion; the light direction pulses with the beat. "
         "Bold block-letter energy.",
         "#fde047", "DEPTH", {"mood:epic", "mood:playful", "energy:high", "format:music", "topic:street"}, "anton",
         true,
         {slider_row("depth", "Extrude depth", "Style", 18, 0, 60, 1),
          slider_row("lightShift", "Light beat shift", "Motion", 0.5, 0, 1.5, 0.05),
          color_row("sideColor", "Side color", "#92400e")}},
        {"d3-perspective-in", "Perspective In",
         "Text rushes from a distant vanishing point toward the viewer, carrying a soft drop-shadow that shrinks as "
         "it arrives. Cinematic.",
         "#fb923c", "ZOOM", {"mood:epic", "mood:euphoric", "energy:high", "format:music"}, "archivo", true,
         {slider_row("farScale", "Far (start) scale", "Motion", 0.1, 0.02, 0.6, 0.01),
          slider_row("riseHeight", "Rise height", "Motion", 80, 0, 250, 5),
          slider_row("shadowBlur", "Shadow blur", "Style", 18, 0, 60, 1)}},
        {"d3-tumble", "3D Tumble",
         "Letters roll in like cube faces — rotating while squashing on one axis — staggered, landing hard on the "
         "beat. Punchy.",
         "#c084fc", "ROLL", {"mood:aggressive", "mood:playful", "energy:high", "format:music"}, "teko", true,
         {slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 5, 0.1),
          slider_row("turns", "Entry turns", "Motion", 0.5, 0.1, 2, 0.1),
          slider_row("squash", "Axis squash", "Motion", 0.6, 0, 1, 0.05),
          slider_row("bob", "Idle bob", "Motion", 4, 0, 20, 1)}},
        {"d3-long-shadow", "Long Shadow",
         "A bold 45° long drop shadow radiates from each letter; shadow length surges on the beat downstroke. "
         "Flat-design 3D illusion.",
         "#f97316", "SHADOW", {"mood:epic", "mood:gritty", "energy:mid", "format:music", "topic:street"}, "oswald",
         true,
         {slider_row("shadowLen", "Shadow length", "Style", 40, 10, 120, 5),
          slider_row("beatPulse", "Beat pulse", "Motion", 0.5, 0, 1.5, 0.05),
          slider_row("shadowAlpha", "Shadow opacity", "Style", 0.5, 0.1, 1, 0.05),
          color_row("shadowColor", "Shadow color", "#7c2d12")}},
        {"d3-card-flip", "Card Flip",
         "The full lyric line flips like a physical card on every downbeat, momentarily collapsing to a thin sliver "
         "before opening into the new phrase.",
         "#4ade80", "FLIP", {"mood:focused", "mood:elegant", "energy:mid", "format:music"}, "montserrat", true,
         {slider_row("flipSpeed", "Flip speed", "Motion", 1, 0.25, 3, 0.25),
          color_row("backColor", "Back color", "#166534")}},
        {"d3-depth-parallax", "Depth Parallax",
         "A foreground and several depth copies sway at independent rates on the beat, convincing your eye that the "
         "text has physical layers.",
         "#818cf8", "DEPTH", {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music"}, "teko", true,
         {slider_row("layers", "Depth layers", "Style", 4, 1, 8, 1),
          slider_row("sway", "Sway amount", "Motion", 12, 0, 50, 1),
          slider_row("spread", "Layer spread", "Style", 6, 1, 20, 1),
          color_row("depthColor", "Depth color", "#312e81")}},
        {"d3-zoom-tunnel", "Zoom Tunnel",
         "Letters launch from a vanishing point and rush toward the viewer, staggered outward from the center — "
         "like a tunnel of type flying past.",
         "#22d3ee", "FLY", {"mood:euphoric", "mood:epic", "energy:high", "format:music", "topic:space"}, "bebas",
         true,
         {slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
          slider_row("farScale", "Start scale", "Motion", 0.05, 0.01, 0.5, 0.01),
          slider_row("pulse", "Beat scale pulse", "Motion", 0.06, 0, 0.2, 0.01)}},
        {"d3-fold", "3D Fold",
         "The lyric unfolds from a center crease like a sheet of paper — left and right halves swing in "
         "simultaneously, driven by the beat.",
         "#f472b6", "FOLD", {"mood:elegant", "mood:focused", "energy:mid", "format:music"}, "poppins", false,
         {slider_row("stagger", "Stagger", "Motion", 0.6, 0, 2, 0.1),
          slider_row("shadowAlpha", "Crease shadow", "Style", 0.25, 0, 0.7, 0.05)}},
        {"d3-iso-bob", "Isometric Bob",
         "Letters tilt into an isometric projection and gently bob on the beat — like 3D billboard text rendered in "
         "a game engine.",
         "#a3e635", "ISO", {"mood:playful", "mood:focused", "energy:mid", "format:music", "topic:tech"}, "bebas",
         true,
         {slider_row("isoAngle", "Iso angle °", "Style", 26, 10, 45, 1),
          slider_row("squash", "Y squash", "Style", 0.55, 0.1, 1, 0.05),
          slider_row("bob", "Bob height", "Motion", 10, 0, 40, 1),
          slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 4, 0.1)}},
    };
    template_test::expect_manifest(p3::members(), "Faux-3D", entries);
}

class ThreeDDraw : public template_test::PackDraw {
protected:
    ThreeDDraw() : PackDraw(p3::members(), "Stand tall") {}

    static double usual(const Line& l) {
        return anim::spring({1, 16, 150, false}, l.frame_in_line, 30, 18.0) *
               (1 - kit::exit_fade(l.frame_in_line, l.line_frames, 0.82));
    }
    static double env(const Line& l, double k) {
        const double fpb = num::max(l.frames_per_beat, 1.0f);
        return std::pow(1 - std::fmod(l.frame_in_line, fpb) / fpb, k);
    }
    static double beats(const Line& l) { return l.frame_in_line / static_cast<double>(num::max(l.frames_per_beat, 1.0f)); }
    static void block_at(scene::Scene& s, const kit::LineBlock& b, double dx, double dy, scene::Color c) {
        text::draw(s, b.layout, Affine::translate(b.x + dx, b.y + dy), c);
    }
};

TEST_F(ThreeDDraw, SectionLinesAndTheFirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        auto section = line(m, 9, "Verse two", LineKind::Section);
        scene::Scene want;
        kit::draw_section_label(want, section.ctx(), section.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, section), want);
        EXPECT_TRUE(draw(m, line(m, 0)).empty());
        auto one_frame = line(m, 0);
        one_frame.line_frames = 1;
        EXPECT_TRUE(draw(m, one_frame).empty());
        EXPECT_FALSE(draw(m, line(m, 40)).empty());
    }
}

// The stacks rebuilt copy by copy, and their counts at the edges.
TEST_F(ThreeDDraw, StacksBackToFront) {
    const double pi = std::numbers::pi;
    {
        SCOPED_TRACE("long shadow");
        const auto l = line(LongShadow, 37);
        const auto b = kit::line_block(l.ctx());
        const double o = usual(l);
        const int n = num::clamp(num::sat<int>(40 * (1 + env(l, 4) * 0.5)), 4, 120);
        scene::Scene want;
        for (int k = n; k >= 1; --k) block_at(want, b, k, k, rgb(0x7c2d12, o * 0.5 * (1 - 0.7 * k / n)));
        block_at(want, b, 0, 0, rgb(kText, o));
        EXPECT_EQ(draw(LongShadow, l), want);
    }
    {
        SCOPED_TRACE("extrude");
        const auto l = line(Extrude, 37);
        const auto b = kit::line_block(l.ctx());
        const double o = usual(l), light = std::sin(2 * pi * beats(l)) * 0.5;
        const double ux = 0.7 + 0.2 * light, uy = 0.7 - 0.1 * light;
        scene::Scene want;
        for (int k = 18; k >= 1; --k)
            block_at(want, b, k * ux, k * uy, rgb(0x92400e, o * (0.4 + 0.3 * (1 - k / 18.0))));
        block_at(want, b, 0, 0, rgb(kText, o));
        EXPECT_EQ(draw(Extrude, l), want);
    }
    {
        SCOPED_TRACE("depth parallax");
        const auto l = line(Parallax, 37);
        const auto b = kit::line_block(l.ctx());
        const double o = usual(l), t0 = 2 * pi * beats(l);
        scene::Scene want;
        for (int k = 4; k >= 1; --k) {
            const double w = k / 4.0, t = t0 * (0.5 + 0.5 * w);
            block_at(want, b, 6 * k + w * 12 * std::sin(1.1 * k + t), 0.4 * 6 * k + 0.4 * w * 12 * std::sin(1.1 * k + 0.7 + t),
                     rgb(0x312e81, o * (0.3 + 0.4 * (1 - w))));
        }
        block_at(want, b, 0.15 * 12 * std::sin(t0), 0, rgb(kText, o));
        EXPECT_EQ(draw(Parallax, l), want);
    }
    // Layer counts: the face alone below one layer; depth 0.5 rounds to one;
    // counts far beyond the sliders are held to their maxima; LongShadow keeps
    // at least four copies even without a length (invisible without an alpha).
    const auto runs = [&](std::size_t m, const char* key, double value, bool erase_alpha = false) {
        auto l = line(m, 40);
        if (std::isnan(value)) l.config.erase(key); else l.config[key] = value;
        if (erase_alpha) l.config.erase("shadowAlpha");
        return all_of<scene::DrawGlyphs>(draw(m, l)).size() / all_of<scene::DrawGlyphs>([&] {
                   scene::Scene one;
                   text::draw(one, kit::line_block(l.ctx()).layout, Affine::identity(), rgb(kText, 1));
                   return one;
               }()).size();
    };
    const double missing = std::nan("");
    const struct {
        std::size_t member;
        const char* key;
        double value;
        std::size_t copies;  // the face included
    } cases[] = {
        {Extrude, "depth", 0, 1},     {Extrude, "depth", missing, 1}, {Extrude, "depth", 0.5, 2},
        {Extrude, "depth", 0.49, 1},  {Extrude, "depth", 1e9, 61},    {Parallax, "layers", 0, 1},
        {Parallax, "layers", 1e9, 9}, {Parallax, "layers", -3, 1},    {LongShadow, "shadowLen", missing, 5},
        {LongShadow, "shadowLen", 1e9, 121},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.value);
        EXPECT_EQ(runs(c.member, c.key, c.value), c.copies);
    }
    auto dark = line(LongShadow, 40);
    dark.config.erase("shadowLen");
    dark.config.erase("shadowAlpha");
    const auto copies = all_of<scene::DrawGlyphs>(draw(LongShadow, dark));
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(std::get<scene::Color>(copies.front().run.brush).a, 0.0f);
}

TEST_F(ThreeDDraw, WholeLineTurnsAboutTheBlockCentre) {
    const auto card = [&](const Line& l, double sy, std::uint32_t hex) {
        const auto b = kit::line_block(l.ctx());
        scene::Scene want;
        kit::draw_scaled(want, b, text::placed_glyphs(b.layout), rgb(hex, usual(l)),
                         {b.x + b.width / 2, b.y + b.height / 2}, 1, sy);
        return want;
    };
    const auto expect_card = [&](const Line& l, double sy, std::uint32_t hex) {
        EXPECT_EQ(draw(CardFlip, l), card(l, sy, hex));
    };
    // Card Flip turns once round in the first 40 % of each flip period and rests face up after it: at flip
    // speed 0.25 (a turn every 60 frames) frame 45 is at rest.
    auto rest = line(CardFlip, 45);
    rest.config["flipSpeed"] = 0.25;
    expect_card(rest, 1, kText);
    // A missing speed never turns: front colour, full height.
    auto still = line(CardFlip, 52);
    still.config.erase("flipSpeed");
    expect_card(still, 1, kText);
    // Halfway through the turn at the defaults (3 of its 6 frames): half round, the back at full height.
    expect_card(line(CardFlip, 33), 1, 0x166534);
    // Over two beats the line reads face up at full height most of the time and shows its back only briefly.
    int face_up = 0, back = 0;
    for (std::uint32_t f = 30; f < 60; ++f) {
        const auto l = line(CardFlip, f);
        const auto got = draw(CardFlip, l);
        face_up += got == card(l, 1, kText);
        const auto runs = all_of<scene::DrawGlyphs>(got);
        ASSERT_FALSE(runs.empty());
        back += std::get<scene::Color>(runs[0].run.brush).with_alpha(1) == rgb(0x166534, 1);
    }
    EXPECT_GE(face_up, 15);
    EXPECT_LE(back, 6);

    // Perspective In: the shadow while arriving (also with no font scale,
    // where the glyphs have no size), none once the spring reaches 1.
    for (const bool sized : {true, false}) {
        auto l = line(Perspective, 3);
        if (!sized) l.config.erase("fontScale");
        const auto b = kit::line_block(l.ctx());
        const double s = anim::spring({1, 14, 160, false}, 3, 30, 14.0);
        const double o = num::clamp(s, 0.0, 1.0), r = o;
        const double sc = 0.1 + r * 0.9, dy = (1 - r) * 80;
        const scene::Point c0{b.x + b.width / 2, b.y + b.height / 2};
        scene::Scene want;
        want.draw_blurred_rounded_rect(Affine::identity(),
                                       {c0.x - sc * b.width / 2, c0.y + dy + 0.25 * sc * b.height,
                                        c0.x + sc * b.width / 2, c0.y + dy + 0.75 * sc * b.height},
                                       rgb(0, (1 - r) * o * 0.55), 0.25 * sc * b.height, (1 - 0.8 * r) * 18);
        kit::draw_scaled(want, b, text::placed_glyphs(b.layout), rgb(kText, o), c0, sc, sc, 0, dy);
        EXPECT_EQ(draw(Perspective, l), want);
        EXPECT_EQ(all_of<scene::BlurredRoundedRect>(want).size(), 1u);
    }
    const auto settled = draw(Perspective, line(Perspective, 30));
    EXPECT_TRUE(all_of<scene::BlurredRoundedRect>(settled).empty());
}

TEST_F(ThreeDDraw, StaggeredGlyphs) {
    // Fold and Zoom Tunnel on one glyph: no delay. Each draws it once it is
    // half way in (its spring past 0.5), at full opacity from 0.9.
    const anim::SpringConfig fold{1, 16, 170, false};
    std::uint32_t half_open = 1;
    while (!(anim::spring(fold, half_open, 30, 14.0) > 0.5)) ++half_open;
    ASSERT_GT(half_open, 1u);
    const anim::SpringConfig tunnel{1, 14, 160, false};
    std::uint32_t half_in = 1;
    while (!(anim::spring(tunnel, half_in, 30, 14.0) > 0.5)) ++half_in;
    for (const std::size_t m : {Fold, Tunnel}) {
        const std::uint32_t first = m == Fold ? half_open : half_in;
        EXPECT_TRUE(draw(m, line(m, first - 1, "A")).empty());
        EXPECT_EQ(all_of<scene::DrawGlyphs>(draw(m, line(m, first, "A"))).size(), 1u);
    }
    // Fold and Zoom Tunnel delay glyph i by stagger × i × |i − c| / max(n / 2, 1):
    // on "ABCDE" (c = 2) glyphs 0 and 2 start together, glyph 4 last. Zoom
    // Tunnel draws a glyph once it is half way in; Fold draws the whole
    // sheet once it is half open, each glyph at 0.3 of its colour or, half
    // way in, more.
    const auto drawn_at = [&](std::size_t m, std::uint32_t f) {
        auto l = line(m, f, "ABCDE");
        l.config["stagger"] = 2;
        return all_of<scene::DrawGlyphs>(draw(m, l));
    };
    // Delays with stagger 2 and n / 2 = 2.5: 0, 0.8, 0, 2.4, 6.4.
    const double delays[] = {0, 0.8, 0, 2.4, 6.4};
    for (std::uint32_t f = 1; f < 12; ++f) {
        const auto runs = drawn_at(Fold, f);
        ASSERT_EQ(runs.size(), f < half_open ? 0u : 5u) << f;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double s = anim::spring(fold, f - delays[i], 30, 14.0);
            const double a = s > 0.5 ? num::max(kit::glyph_opacity(s - 0.5, 0.4, 0), 0.3) : 0.3;
            EXPECT_NEAR(runs[i].run.brush_alpha * std::get<scene::Color>(runs[i].run.brush).a, a, 1.0 / 255) << f;
        }
    }
    EXPECT_EQ(drawn_at(Tunnel, 10).size(), 5u);
    // Fold's crease shade darkens each channel to ⌊c × (1 − k)⌋ while the glyph unfolds.
    const auto l = line(Fold, half_open, "A");
    const double s = anim::spring(fold, half_open, 30, 14.0);
    const float keep = 1 - static_cast<float>(num::clamp((1 - num::min(s, 1.0)) * 0.25, 0.0, 1.0));
    const auto ch = [&](int c) { return static_cast<std::uint8_t>(std::floor(c * keep)); };
    const auto b = kit::line_block(l.ctx(), {1.1f, 0.02f});
    const auto g = text::placed_glyphs(b.layout);
    ASSERT_EQ(g.size(), 1u);
    scene::Scene want;
    kit::draw_glyph_pivot(want, b, g[0],
                          kit::at_opacity(scene::Color::rgb8(ch(0xf8), ch(0xfa), ch(0xfc)),
                                          kit::glyph_opacity(s - 0.5, 0.4, 0)),
                          0, 0, num::min(num::max(s, 0.01), 1.2), 1, 0, b.x + b.width / 2 - (b.x + g[0].x + g[0].advance / 2),
                          0);
    EXPECT_EQ(draw(Fold, l), want);
    // Flip Y at the beat pinches by the full wobble; the scale never exceeds 1.
    const auto flip = line(FlipY, 60, "A");
    const auto runs = draw(FlipY, flip);
    const auto fb = kit::line_block(flip.ctx());
    const auto fg = text::placed_glyphs(fb.layout);
    const double fs = anim::spring({1, 14, 180, false}, 60, 30, 14.0);
    scene::Scene flip_want;
    kit::draw_glyph_pivot(flip_want, fb, fg[0], rgb(kText, kit::glyph_opacity(fs - 0.5, 0.4, 0)), 0, 0,
                          num::max((1 - 0.18) * num::min(fs, 1.0), 0.01), 1, 0, 0, 0);
    EXPECT_EQ(runs, flip_want);
}

// The members whose letters or copies move, read on every frame of a long
// wrapped line and of one long word in the three shapes: no letter
// shown at half opacity or more leaves the safe area, the room their motion
// takes found from the motion itself.
TEST(ThreeDEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"d3-extrude", "d3-tumble", "d3-long-shadow", "d3-depth-parallax", "d3-zoom-tunnel",
                           "d3-fold", "d3-iso-bob"})
        for (const std::string& text :
             {template_test::long_wrapped_line(), template_test::frame_filling_line(), template_test::long_word()})
            template_test::expect_inside_safe_area_every_frame(fonts, id, 45, text);
}

// Isometric Bob turns and bobs each letter out of step: a Hindi word turns
// and bobs whole, against the line laid flat and still.
TEST(ThreeDWords, IsoBobMovesHindiWordsWhole) {
    text::FontCtx fonts;
    template_test::expect_words_whole(fonts, "d3-iso-bob", R"({"bob": 0, "isoAngle": 0, "squash": 1})");
}

// The letter members bring their letters in one by one, against the line
// come in all at once and still: on every frame of a long line the gaps
// between words stay open and wider than any gap inside a word (a letter
// read while still narrow, small, turned or swung past its place by the
// fold opened a hole in its word as wide as a space, or closed the space),
// and each Hindi word comes in, swells and bobs whole.
TEST(ThreeDWords, LettersComeInWithoutRunningWordsTogether) {
    text::FontCtx fonts;
    const struct {
        const char* id;
        const char* rest;
    } members[] = {
        {"d3-flip-y", R"({"stagger": 0, "wobble": 0})"},
        {"d3-tumble", R"({"stagger": 0, "bob": 0})"},
        {"d3-zoom-tunnel", R"({"stagger": 0, "pulse": 0})"},
        {"d3-fold", R"({"stagger": 0})"},
        {"d3-iso-bob", R"({"stagger": 0, "bob": 0})"},
    };
    for (const auto& m : members) {
        template_test::expect_words_held(fonts, m.id, m.rest);
        template_test::expect_words_held_coming_in(fonts, m.id, m.rest);
        template_test::expect_words_whole(fonts, m.id, m.rest);
        // A whole Hindi word tumbling in or swelling on the beat keeps the
        // gaps either side of it open (the gaps inside a Hindi word are not
        // read here: its marks stand over and under its letters).
        for (const auto& shape : template_test::kShapes) {
            SCOPED_TRACE(std::string(m.id) + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
            Line l{fonts, template_test::timed(template_test::kHindiLine, LineKind::Chorus, 90)};
            l.config = component::template_by_id(m.id)->schema().default_config();
            l.line_frames = 90;
            l.width = shape.width, l.height = shape.height;
            const auto w = template_test::words_in_motion(m.id, l, nlohmann::json::parse(m.rest), 0, 90, true);
            EXPECT_GT(w.frames, 10);
            EXPECT_GE(w.least_gap, 0.5);
        }
    }
}

// Isometric Bob tilts a letter by its iso angle, and a long Hindi word,
// which tilts whole, by less: its ends stay within a fifth of an em of its
// row rather than reaching the rows above and below.
// A letter still tumbling in, shown at part strength, reached into the gap
// before the next word: on a fast verse "24/7" and "איתך" read as one.
TEST(ThreeDWords, ALetterTumblingInKeepsOutOfTheGapBeforeTheNextWord) {
    text::FontCtx fonts;
    Line l{fonts, template_test::timed("אני 24/7 איתך, baby", LineKind::Verse, 240)};
    l.config = component::template_by_id("d3-tumble")->schema().default_config();
    l.line_frames = 240;
    l.frames_per_beat = 10;
    EXPECT_EQ(template_test::words_run_together("d3-tumble", l, nlohmann::json::parse(R"({"bob": 0})"), 120, 0, 120),
              std::vector<std::uint32_t>{});
}

TEST(ThreeDWords, IsoBobTiltsALongWordLess) {
    text::FontCtx fonts;
    const auto tilted = [&](const std::string& text) {
        Line l{fonts, template_test::timed(text, LineKind::Chorus, 90)};
        l.config = component::template_by_id("d3-iso-bob")->schema().default_config();
        l.line_frames = 90;
        l.frame_in_line = 80;
        scene::Scene s;
        component::template_by_id("d3-iso-bob")->draw_line(s, l.ctx());
        return std::pair{template_test::drawn_glyphs(s), template_test::inked_per_word(l)};
    };
    const double pi = std::numbers::pi;
    const auto [latin, latin_words] = tilted("Hold me");
    ASSERT_FALSE(latin.empty());
    for (const auto& g : latin) EXPECT_NEAR(std::atan2(g.transform.b, g.transform.a), 26 * pi / 180, 1e-9);
    const auto [hindi, words] = tilted(template_test::kHindiLine);
    std::size_t at = 0, long_words = 0;
    for (const std::size_t n : words) {
        ASSERT_LE(at + n, hindi.size());
        double lo = INFINITY, hi = -INFINITY, widest = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            lo = std::min(lo, hindi[i].transform.f), hi = std::max(hi, hindi[i].transform.f);
            widest = std::max(widest, hindi[i].ink.x1 - hindi[at].ink.x0);
        }
        const double em = hindi[at].em;
        EXPECT_LE(hi - lo, 0.4 * em);
        long_words += widest > 2 * em;
        at += n;
    }
    EXPECT_EQ(at, hindi.size());
    EXPECT_GT(long_words, 0u);
}

// Isometric Bob brings a letter in at its full size, tilted, fading in where
// it stands: one still small, counted once seen at a tenth of its strength,
// left a hole in its word wider than the space after it. Read as the
// readability check reads it, on a long line at 60 bpm in the two wide shapes.
TEST(ThreeDWords, IsoBobBringsLettersInAtFullSize) {
    text::FontCtx fonts;
    const struct {
        const char* text;
        std::uint32_t frames, width, height;
    } cases[] = {
        {"Don't you remember the summer we ran out of road", 135, 1920, 1080},
        {"I keep the light on in the window every single night just in case you find your way back home to me", 75,
         1080, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Line l{fonts, template_test::timed(c.text, LineKind::Chorus, c.frames)};
        l.config = component::template_by_id("d3-iso-bob")->schema().default_config();
        l.line_frames = c.frames;
        l.frames_per_beat = 30;
        l.width = c.width, l.height = c.height;
        for (std::uint32_t f = 0; f < 30; ++f) {
            l.frame_in_line = f;
            for (const auto& run : all_of<scene::DrawGlyphs>(template_test::draw_member("d3-iso-bob", l)))
                EXPECT_NEAR(std::hypot(run.run.transform.a, run.run.transform.b), 1, 1e-9) << "frame " << f;
        }
        EXPECT_EQ(template_test::frames_read("d3-iso-bob", l, c.frames - 30).words_together,
                  std::vector<std::uint32_t>{});
    }
}

// Tumble shows a letter once it has rolled most of the way in: turned
// further, it stood narrower than its place and, seen even faintly, left a
// hole in its word wider than the space after it, and a mark of a Zalgo
// letter stood off it. Read as the readability check reads it.
TEST(ThreeDWords, TumbleShowsALetterOnceMostlyRolledIn) {
    text::FontCtx fonts;
    const auto& lines = template_test::space_lines();
    const auto zalgo = std::find_if(lines.begin(), lines.end(), [](const std::string& t) { return t.starts_with("Ṱ"); });
    ASSERT_NE(zalgo, lines.end());
    const struct {
        std::string text;
        std::uint32_t frames;
        float frames_per_beat;
    } cases[] = {{"Stay with me tonight", 60, 10}, {*zalgo, 180, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Line l{fonts, template_test::timed(c.text, LineKind::Chorus, c.frames)};
        l.config = component::template_by_id("d3-tumble")->schema().default_config();
        l.line_frames = c.frames;
        l.frames_per_beat = c.frames_per_beat;
        const auto read = template_test::frames_read("d3-tumble", l, c.frames - 20);
        EXPECT_EQ(read.words_together, std::vector<std::uint32_t>{});
        EXPECT_EQ(read.units_apart, std::vector<std::uint32_t>{});
    }
}

// Flip Y narrows a piece about its middle as it flips in: an emoji, far
// wider than a letter, still narrow (and faint) opened a hole in its word
// ("🌙✨") wider than the space before it on a short verse in portrait.
// Read as the readability check reads it.
TEST(ThreeDWords, FlipYHoldsAWidePieceOpenEnoughToKeepItsWordWhole) {
    text::FontCtx fonts;
    Line l{fonts, template_test::timed("Tonight 🌙✨ we fly 🚀 higher", LineKind::Verse, 36)};
    l.config = component::template_by_id("d3-flip-y")->schema().default_config();
    l.line_frames = 36;
    l.width = 1080, l.height = 1920;
    EXPECT_EQ(template_test::frames_read("d3-flip-y", l, 24).words_together, std::vector<std::uint32_t>{});
}

// Tumble reads its faint letters for the gaps too: an apostrophe, set high,
// swings wide of its place as it turns about the baseline, and seen even
// faintly it opened a hole in its word ("t'…") wider than the space before
// it; a hyphen mid-tumble did so in a number. Read as the readability
// check reads it.
TEST(ThreeDWords, TumbleKeepsAFaintLetterFromOpeningAHoleInItsWord) {
    text::FontCtx fonts;
    const struct {
        std::string text;
        std::uint32_t frames;
        std::uint32_t width, height;
    } cases[] = {
        {"Je t'attendrai jusqu'à la fin de l'été", 90, 1920, 1080},
        {"Je t'attendrai jusqu'à la fin de l'été", 90, 1080, 1920},
        {"Je t'attendrai jusqu'à la fin de l'été", 90, 1080, 1080},
        {"3:00 a.m., 24/7, call 1-800-555-0199", 180, 1920, 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        Line l{fonts, template_test::timed(c.text, LineKind::Chorus, c.frames)};
        l.config = component::template_by_id("d3-tumble")->schema().default_config();
        l.line_frames = c.frames;
        l.frames_per_beat = 30;  // 60 bpm
        l.width = c.width, l.height = c.height;
        EXPECT_EQ(template_test::frames_read("d3-tumble", l, c.frames * 2 / 3).words_together,
                  std::vector<std::uint32_t>{});
    }
}

}  // namespace
