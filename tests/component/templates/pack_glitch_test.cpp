// Glitch pack: the manifest of the ten members (colour controls included) and
// tables of cases on the recorded scene: ghost offsets, fixed fringe and echo
// colours, drops, slabs, streaks, bands and the size-0 hologram.
#include "component/templates/pack_glitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/pieces.h"
#include "frames_read.h"
#include "inside_every_frame.h"
#include "pack_fixture.h"
#include "pack_manifest.h"
#include "pieces_in_motion.h"
#include "util/numeric.h"
#include "words_in_motion.h"

namespace {

namespace kit = component::templates::kit;
namespace pg = component::templates::pack_glitch;
using component::color_row;
using component::slider_row;
using model::LineKind;
using scene::Affine;
using template_test::all_of;
using template_test::kText;
using template_test::rgb;

enum Member : std::size_t { RgbSplit, Scanlines, Datamosh, Corrupt, Vhs, PixelStreak, SignalLoss, Hologram, Stutter, Decode };

TEST(GlitchPackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"gl-rgb-split", "RGB Split",
         "Three chromatic ghost copies separate on every beat. Raw and cyberpunk — suits DnB and industrial.",
         "#ef4444", "SPLIT", {"mood:dark", "mood:aggressive", "energy:high", "format:music", "topic:tech"}, "anton",
         true,
         {slider_row("splitPx", "Base split px", "Motion", 8, 0, 40, 1),
          slider_row("beatSpike", "Beat spike", "Motion", 2.5, 1, 6, 0.1), color_row("rColor", "R layer", "#ef4444"),
          color_row("cColor", "Cyan layer", "#22d3ee"), color_row("bColor", "Blue layer", "#818cf8")}},
        {"gl-scanlines", "Scanlines",
         "Horizontal scan gaps roll over the text like a CRT refresh; the text flickers harder on the beat.",
         "#22d3ee", "SCAN",
         {"mood:dark", "mood:mysterious", "energy:mid", "format:music", "topic:tech", "topic:retro"}, "bebas", true,
         {slider_row("lineGap", "Scan gap px", "Motion", 5, 2, 20, 1),
          slider_row("scrollSpeed", "Scroll speed", "Motion", 1, 0.1, 4, 0.1),
          slider_row("flicker", "Flicker depth", "Motion", 0.3, 0, 0.8, 0.05)}},
        {"gl-datamosh", "Datamosh",
         "The word is sliced into horizontal slabs that jump sideways; the chaos peaks on the beat drop. Pure "
         "digital destruction.",
         "#f472b6", "MOSH", {"mood:aggressive", "mood:gritty", "energy:high", "format:music", "topic:tech"},
         "archivo", true,
         {slider_row("slabs", "Slab count", "Motion", 8, 3, 24, 1),
          slider_row("maxShift", "Max shift px", "Motion", 28, 0, 80, 2),
          slider_row("beatMult", "Beat multiplier", "Motion", 3, 1, 6, 0.25)}},
        {"gl-corrupt", "Corrupt",
         "Individual letters twitch and offset in glitch bursts that fire on the beat. Gritty and chaotic for "
         "drill and industrial.",
         "#a855f7", "ERROR", {"mood:gritty", "mood:dark", "energy:high", "format:music", "topic:street"}, "teko",
         true,
         {slider_row("jitterPx", "Jitter px", "Motion", 12, 0, 40, 1),
          slider_row("burstRate", "Burst rate", "Motion", 0.4, 0, 1, 0.05),
          slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1)}},
        {"gl-vhs", "VHS",
         "VHS tracking errors: the whole line waves horizontally, a chromatic fringe splits R from B, and the tape "
         "rolls on the beat.",
         "#f59e0b", "REWIND", {"mood:nostalgic", "mood:gritty", "energy:mid", "format:music", "topic:retro"},
         "oswald", true,
         {slider_row("wobble", "Wobble px", "Motion", 5, 0, 25, 1),
          slider_row("fringe", "Chroma fringe px", "Motion", 6, 0, 20, 1),
          slider_row("rollChance", "Roll chance", "Motion", 0.15, 0, 0.6, 0.05)}},
        {"gl-pixel-streak", "Pixel Streak",
         "Letters leave bright vertical smear streaks downward on each beat hit, like a stuck pixel row. Great for "
         "DnB drops.",
         "#34d399", "STREAK", {"mood:aggressive", "mood:dark", "energy:high", "format:music", "topic:tech"}, "bebas",
         true,
         {slider_row("streakLen", "Streak length px", "Motion", 60, 10, 200, 5),
          slider_row("streakWidth", "Streak width px", "Motion", 3, 1, 10, 0.5),
          slider_row("stagger", "Letter stagger", "Motion", 1, 0, 3, 0.1),
          color_row("streakColor", "Streak color", "#34d399")}},
        {"gl-signal-loss", "Signal Loss",
         "The text vanishes and re-locks, simulating a digital signal drop. Tension and relief sync perfectly with "
         "the beat.",
         "#fb923c", "LOST", {"mood:dark", "mood:mysterious", "energy:mid", "format:music", "topic:tech"}, "archivo",
         true,
         {slider_row("dropRate", "Drop frequency", "Motion", 0.5, 0.1, 2, 0.1),
          slider_row("dropDepth", "Drop depth", "Motion", 0.85, 0, 1, 0.05),
          slider_row("noiseShift", "Noise shift px", "Motion", 14, 0, 40, 1)}},
        {"gl-hologram", "Hologram",
         "A ghostly cyan hologram projection: scrolling bright bands, periodic flicker, and a subtle skew. Sci-fi "
         "and cinematic.",
         "#22d3ee", "HOLO",
         {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music", "topic:tech", "topic:space"}, "teko", true,
         {slider_row("bandSpeed", "Band scroll speed", "Motion", 1.5, 0.1, 5, 0.1),
          slider_row("skewPx", "Skew px", "Motion", 8, 0, 30, 1),
          slider_row("flicker", "Flicker intensity", "Motion", 0.25, 0, 0.7, 0.05),
          color_row("holoColor", "Holo color", "#22d3ee")}},
        {"gl-stutter", "Stutter",
         "Each beat leaves a ghostly echo copy of the letters displaced in time — the visual equivalent of a "
         "stutter edit.",
         "#818cf8", "ECHO", {"mood:dark", "mood:gritty", "energy:high", "format:music", "topic:tech"}, "oswald", true,
         {slider_row("echoOffsetX", "Echo offset X px", "Motion", 12, 0, 40, 1),
          slider_row("echoOffsetY", "Echo offset Y px", "Motion", 6, 0, 30, 1),
          slider_row("echoAlpha", "Echo opacity", "Motion", 0.3, 0, 0.8, 0.05),
          slider_row("echoDecay", "Echo decay", "Motion", 4, 1, 10, 0.5)}},
        {"gl-decode", "Decode",
         "Letters lock into position from scrambled offsets and shrunk scales — like encrypted text being "
         "decrypted in real time.",
         "#10b981", "DECODE", {"mood:mysterious", "mood:focused", "energy:mid", "format:music", "topic:tech"},
         "montserrat", true,
         {slider_row("scramblePx", "Scramble distance", "Motion", 60, 0, 200, 5),
          slider_row("beatJitter", "Beat re-scramble", "Motion", 0.3, 0, 1, 0.05),
          slider_row("stagger", "Decode stagger", "Motion", 2, 0, 6, 0.1)}},
    };
    template_test::expect_manifest(pg::members(), "Glitch", entries);
}

class GlitchDraw : public template_test::PackDraw {
protected:
    GlitchDraw() : PackDraw(pg::members(), "Lost signal") {}

    // The usual entrance of a 100-frame line, not clamped.
    static double usual(std::uint32_t f) {
        return anim::spring({1, 16, 150, false}, f, 30, 18.0) * (1 - kit::exit_fade(f, 100, 0.82));
    }
    static double env(std::uint32_t f, double k, double fpb = 15) {
        return std::pow(1 - std::fmod(f, fpb) / fpb, k);
    }
    static scene::Color colour(const scene::DrawGlyphs& d) { return std::get<scene::Color>(d.run.brush); }
};

TEST_F(GlitchDraw, SectionLinesAndTheFirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        auto l = line(m, 9, "Verse", LineKind::Section);
        scene::Scene want;
        kit::draw_section_label(want, l.ctx(), l.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, l), want);
        EXPECT_TRUE(draw(m, line(m, 0)).empty());
        auto one = line(m, 0);
        one.line_frames = 1;
        EXPECT_TRUE(draw(m, one).empty());
        EXPECT_FALSE(draw(m, line(m, 40)).empty());
    }
}

// Whole-line copies: each run of a copy moved by the copy's offset from the clean text.
TEST_F(GlitchDraw, GhostAndFringeOffsets) {
    {
        SCOPED_TRACE("rgb split, beat below one frame: full spike every frame");
        auto l = line(RgbSplit, 20);
        l.frames_per_beat = 0.5f;
        const auto runs = all_of<scene::DrawGlyphs>(draw(RgbSplit, l));
        const std::size_t n = runs.size() / 4;
        ASSERT_EQ(runs.size(), 4 * n);
        const double C = 8 * 2.5, Z = (kit::hash01(0.13 * 20) - 0.5) * 0.5 * C;
        const auto& clean = runs[3 * n].run.transform;
        const double want[3][2] = {{-C, Z}, {0.6 * C, -0.7 * Z}, {0.2 * C, 0.3 * C}};
        const std::uint32_t hex[] = {0xef4444, 0x22d3ee, 0x818cf8};
        const double o = usual(20);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(runs[k * n].run.transform.e - clean.e, want[k][0], 1e-9);
            EXPECT_NEAR(runs[k * n].run.transform.f - clean.f, want[k][1], 1e-9);
            EXPECT_EQ(colour(runs[k * n]), rgb(hex[k], 0.75 * o));
        }
        EXPECT_EQ(colour(runs[3 * n]), rgb(kText, o));
    }
    {
        SCOPED_TRACE("vhs: fixed fringe colours either side");
        const auto runs = all_of<scene::DrawGlyphs>(draw(Vhs, line(Vhs, 33)));
        const std::size_t n = runs.size() / 3;
        const double f = 6 * (1 + env(33, 3));
        const auto& clean = runs[2 * n].run.transform;
        EXPECT_NEAR(runs[0].run.transform.e - clean.e, -f, 1e-9);
        EXPECT_NEAR(runs[n].run.transform.e - clean.e, f, 1e-9);
        EXPECT_EQ(runs[0].run.transform.f, clean.f);
        const double o = usual(33);
        EXPECT_EQ(colour(runs[0]), rgb(0xef4444, 0.65 * o));
        EXPECT_EQ(colour(runs[n]), rgb(0x6366f1, 0.65 * o));
        EXPECT_EQ(colour(runs[2 * n]), rgb(kText, o));
        // The wave: wobble × (sin(0.17 F) + (1 − p)²) from the block's place, unless the tape rolls.
        const auto b = kit::line_block(line(Vhs, 33).ctx());
        scene::Scene plain;
        text::draw(plain, b.layout, Affine::identity(), rgb(kText, o));
        const double p = 3 / 15.0;
        const double dy = kit::hash01(0.07 * 33) < 0.15 ? (kit::hash01(0.29 * 33) - 0.5) * 0.4 * 1080 : 0;
        EXPECT_NEAR(clean.e - std::get<scene::DrawGlyphs>(plain.commands()[0]).run.transform.e,
                    b.x + 5 * (std::sin(0.17 * 33) + (1 - p) * (1 - p)), 1e-9);
        EXPECT_NEAR(clean.f - std::get<scene::DrawGlyphs>(plain.commands()[0]).run.transform.f, b.y + dy, 1e-9);
    }
}

// The tape roll moves the whole line and is kept inside the safe area where
// it is drawn: it takes no room between the rows. A wrapped line keeps its
// size and its rows one line height apart in both shapes (they were set
// 420 px apart at 49 px, the roll counted as each letter's own motion).
TEST_F(GlitchDraw, VhsRollKeepsWrappedRowsTogether) {
    for (const auto [w, h, size] : {std::tuple{1920u, 1080u, 140.0f}, std::tuple{1080u, 1920u, 140 * 0.74f}}) {
        SCOPED_TRACE(w);
        auto l = line(Vhs, 40, "Don't you remember the summer we ran out of road");
        l.width = w, l.height = h;
        const auto runs = all_of<scene::DrawGlyphs>(draw(Vhs, l));
        ASSERT_FALSE(runs.empty());
        std::vector<double> rows;  // the clean copy's baselines, top to bottom
        for (std::size_t r = 2 * runs.size() / 3; r < runs.size(); ++r) {
            EXPECT_EQ(runs[r].run.font_size, size);
            for (const auto& g : runs[r].run.glyphs) {
                const double y = runs[r].run.transform.apply({g.x, g.y}).y;
                if (rows.empty() || y > rows.back() + 1) rows.push_back(y);
            }
        }
        ASSERT_GE(rows.size(), 2u);
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i] - rows[i - 1], 1.3 * size) << i;
    }
}

TEST_F(GlitchDraw, SignalLossDrops) {
    // dropRate 0: slot 0 and h(0) = 0, so the line is in a drop on every frame the envelope is above 0.
    auto l = line(SignalLoss, 20);
    l.config["dropRate"] = 0;
    const auto b = kit::line_block(l.ctx());
    scene::Scene want;
    text::draw(want, b.layout, Affine::translate(b.x + (2 * kit::hash01(2.1 * 20) - 1) * 14, b.y),
               rgb(kText, usual(20) * 0.4 * kit::hash01(7.3 * 20)));
    EXPECT_EQ(draw(SignalLoss, l), want);
    // dropDepth 0: never a drop; the line stays in place at the line opacity.
    l.config["dropDepth"] = 0;
    scene::Scene still;
    text::draw(still, b.layout, kit::block_transform(b), rgb(kText, usual(20)));
    EXPECT_EQ(draw(SignalLoss, l), still);
}

// The bands of Scanlines and Hologram: across the box and 4 pixels past it, from above the text to below it.
TEST_F(GlitchDraw, BandsCoverTheBox) {
    struct Case {
        const char* name;
        Member m;
        std::uint32_t frame;
        const char* text;
    };
    for (const auto& c : {Case{"scanlines", Scanlines, 37, "Lost signal"}, Case{"hologram", Hologram, 37, "Lost signal"},
                          Case{"scanlines, empty line", Scanlines, 37, ""}, Case{"hologram, empty line", Hologram, 37, ""}}) {
        SCOPED_TRACE(c.name);
        const auto l = line(c.m, c.frame, c.text);
        const auto b = kit::line_block(l.ctx());
        const double S = 140, beats = c.frame / 15.0, o = usual(c.frame);
        double top, bottom = b.y + b.height + 0.5 * S, height, pitch;
        scene::Color band;
        if (c.m == Scanlines) {
            top = b.y - 0.5 * S - 0.6 * 5 + std::fmod(2 * 5 * beats * 1, 10);
            height = 0.6 * 5, pitch = 10;
            band = scene::Color{0, 0, 0, 1}.with_alpha(static_cast<float>(num::sat<int>(o * 0.55 * 255)) / 255.0f);
        } else {
            const double lit = num::clamp(
                o * (1 - ((1 - 7 / 15.0) * (1 - 7 / 15.0) + 1) * kit::hash01(5.3 * c.frame) * 0.25), 0.0, 1.0);
            top = b.y - 0.5 * S - 0.18 * S + std::fmod(1.1 * S * beats * 1.5, 1.1 * S);
            height = 0.18 * S, pitch = 0.55 * S;
            band = scene::Color::rgb8(0x22, 0xd3, 0xee)
                       .with_alpha(static_cast<float>(num::sat<int>(lit * 0.35 * 255)) / 255.0f);
        }
        std::vector<scene::Rect> want;
        for (double y = top; y < bottom; y += pitch) want.push_back({b.x - 4, y, b.x + b.width + 4, y + height});
        const auto got = draw(c.m, l);
        const auto fills = all_of<scene::Fill>(got);
        ASSERT_EQ(fills.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(std::get<scene::Rect>(fills[i].shape), want[i]);
            EXPECT_EQ(std::get<scene::Color>(fills[i].brush), band);
        }
        EXPECT_EQ(all_of<scene::DrawGlyphs>(got).empty(), std::string(c.text).empty());
    }
    // A hologram laid out at size 0 has no bands: the band loop never steps by 0.
    auto l = line(Hologram, 37);
    l.config.erase("fontScale");
    EXPECT_TRUE(all_of<scene::Fill>(draw(Hologram, l)).empty());
    for (const auto& r : all_of<scene::DrawGlyphs>(draw(Hologram, l))) EXPECT_EQ(r.run.font_size, 0);
}

TEST_F(GlitchDraw, GlyphMembers) {
    // An empty line: the per-glyph members draw nothing.
    for (Member m : {Datamosh, Corrupt, PixelStreak, Stutter, Decode}) EXPECT_TRUE(draw(m, line(m, 40, "")).empty()) << m;

    // Datamosh with one slab (or a slab count missing): every glyph shares one shift.
    for (bool missing : {false, true}) {
        auto l = line(Datamosh, 46);
        if (missing) l.config.erase("slabs");
        else l.config["slabs"] = 0.4;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = all_of<scene::DrawGlyphs>(draw(Datamosh, l));
        ASSERT_EQ(runs.size(), glyphs.size());
        const double gate = kit::hash01(0.23 * 46) > 0.6 ? 1 : 0;
        const double dx = gate * (1 + env(46, 5) * 2) * 28 * (2 * kit::hash01(0.07 * 46) - 1);
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            EXPECT_NEAR(runs[i].run.transform.e, kit::glyph_pivot_transform(b, glyphs[i], dx, 0, 1, 1, 0, 0, 0).e, 1e-9);
    }

    // Stutter: two echoes per glyph in fixed colours on the beat; none with echoAlpha 0.
    {
        auto l = line(Stutter, 45);
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const double o = usual(45), K = o * 0.3;
        scene::Scene want;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const double dx = i % 2 == 0 ? 12 : -12, dy = (2 * kit::hash01(3.7 * i) - 1) * 6;
            kit::draw_glyph_pivot(want, b, glyphs[i], rgb(0x818cf8, 0.7 * K), dx, dy, 1, 1, 0, 0, 0);
            kit::draw_glyph_pivot(want, b, glyphs[i], rgb(0xa78bfa, 0.4 * K), 1.6 * dx, 1.4 * dy, 1, 1, 0, 0, 0);
            kit::draw_glyph_pivot(want, b, glyphs[i], rgb(kText, o), 0, 0, 1, 1, 0, 0, 0);
        }
        EXPECT_EQ(draw(Stutter, l), want);
        l.config["echoAlpha"] = 0;
        EXPECT_EQ(draw(Stutter, l).size(), glyphs.size());
    }

    // Pixel Streak on the beat: a streak under each glyph but white space,
    // every streak under every letter (a neighbour's letter may reach over a
    // glyph's middle).
    {
        auto l = line(PixelStreak, 45);
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const double exit = kit::exit_fade(45, 100, 0.82);
        scene::Scene want, letters;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const double s = anim::spring({1, 14, 180, false}, 45.0 - i, 30, 14.0);
            const double a = kit::glyph_opacity(s, 0.6, exit);
            const auto& g = glyphs[i];
            const double cx = b.x + g.x + g.advance / 2, top = b.y + g.y - 0.8 * 140;
            if (!g.space) kit::fill_shape(want, scene::Rect{cx - 1.5, top, cx + 1.5, top + 60}, rgb(0x34d399, 0.9 * a));
            kit::draw_glyph_pivot(letters, b, g, rgb(kText, a), 0, 0, 1, 1, 0, 0, 0);
        }
        want.append(letters);
        EXPECT_EQ(draw(PixelStreak, l), want);
        // Late in the beat the streak is 0.5 pixels or less: no streaks.
        EXPECT_TRUE(all_of<scene::Fill>(draw(PixelStreak, line(PixelStreak, 44))).empty());
    }
}

// Decode and Corrupt: each glyph's scramble rebuilt from the seeds.
TEST_F(GlitchDraw, ScrambledGlyphs) {
    for (std::uint32_t f : {6u, 30u, 52u}) {
        SCOPED_TRACE(f);
        {
            // A scramble small enough that no letter read comes near its
            // neighbour; a letter shows from half way in, read once nearly locked.
            auto l = line(Decode, f);
            l.config["scramblePx"] = 1;
            const auto b = kit::line_block(l.ctx());
            const auto glyphs = text::placed_glyphs(b.layout);
            const double exit = kit::exit_fade(f, 100, 0.84), e5 = env(f, 5);
            scene::Scene want;
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                const double k = static_cast<double>(i), local = f - 2 * k;
                const double s = local < 0 ? 0 : anim::spring({1, 16, 160, false}, local, 30, 18.0);
                const double a = kit::glyph_opacity(s - 0.6, 0.35, exit);
                if (!(a > 0)) continue;
                // The beat's re-scramble moves a letter only while it is read.
                const double u = num::max(1 - s, 0.0), beat = a >= 0.5 ? s * e5 * 0.3 : 0;
                const double dx = u * (2 * kit::hash01(17.1 * k + 1) - 1) + beat * (2 * kit::hash01(0.17 * f + 3.3 * k) - 1);
                const double dy = u * (2 * kit::hash01(5.9 * k + 2) - 1) * 0.5 +
                                  beat * (2 * kit::hash01(0.31 * f + 9.1 * k) - 1) * 0.3;
                const double sc = num::min(0.3 + 0.7 * s, 1.0);
                kit::draw_glyph_pivot(want, b, glyphs[i], rgb(kText, a), dx, dy, sc, sc, 0, 0, 0);
            }
            EXPECT_EQ(draw(Decode, l), want);
        }
        {
            // A twitch small enough that no letter comes near its neighbour.
            auto l = line(Corrupt, f);
            l.config["jitterPx"] = 2;
            const auto b = kit::line_block(l.ctx());
            const auto glyphs = text::placed_glyphs(b.layout);
            const double exit = kit::exit_fade(f, 100, 0.82), e4 = env(f, 4);
            scene::Scene want;
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                const double k = static_cast<double>(i), local = f - 1.2 * k;
                const double s = local < 0 ? 0 : anim::spring({1, 14, 180, false}, local, 30, 14.0);
                const double a = kit::glyph_opacity(s, 0.6, exit);
                if (!(a > 0)) continue;
                // A letter twitches only while it is read.
                const double read = a >= 0.5 ? 1 : 0;
                const double B = read * (0.5 * e4 + (kit::hash01(0.31 * f + 13.7 * k) > 1 - 0.4 ? 1 : 0)) * 2;
                const double dx = (2 * kit::hash01(1.1 * f + 5.3 * k) - 1) * B;
                const double dy = (2 * kit::hash01(0.9 * f + 7.1 * k) - 1) * 0.5 * B;
                kit::draw_glyph_pivot(want, b, glyphs[i], rgb(kText, a), dx, dy, 1, 1, 0, 0, 0);
            }
            EXPECT_EQ(draw(Corrupt, l), want);
        }
    }
}

// The members whose letters move, on every frame of a long word and of a
// long wrapped line.
TEST(GlitchEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"gl-rgb-split", "gl-datamosh", "gl-corrupt", "gl-vhs", "gl-hologram", "gl-decode"})
        template_test::expect_shown_letters_inside(fonts, id);
}

// A chorus line in a closely set Cyrillic face, in 1080 × 1080, held for
// `frames` frames at `frames_per_beat`: its spaces are barely wider than the
// room between its letters.
template_test::Line closely_set_line(text::FontCtx& fonts, const char* member, std::uint32_t frames,
                                     float frames_per_beat) {
    template_test::Line l{fonts, template_test::timed("Я никогда не забуду тот вечер на берегу реки Волги",
                                                      model::LineKind::Chorus, frames)};
    l.config = component::template_by_id(member)->schema().default_config();
    l.line_frames = frames;
    l.frames_per_beat = frames_per_beat;
    l.width = l.height = 1080;
    return l;
}

// Corrupt's letters twitch each their own way: on every frame of a long
// line the words stay apart and whole (words ran together on every held
// frame until each twitch was held near its neighbours'), and a Hindi word
// twitches whole.
TEST(GlitchWords, CorruptKeepsWordsApartAndWhole) {
    text::FontCtx fonts;
    template_test::expect_words_held(fonts, "gl-corrupt", R"({"jitterPx": 0})");
    template_test::expect_words_whole(fonts, "gl-corrupt", R"({"jitterPx": 0})");
    // Set closely, "ME" has a gap inside it more than half as wide as the
    // space before "TONIGHT": a letter twitching across by a third of that
    // space read the two words as one.
    template_test::Line l{fonts, template_test::timed("Stay with me tonight", model::LineKind::Chorus, 105)};
    l.config = component::template_by_id("gl-corrupt")->schema().default_config();
    l.line_frames = 105;
    const auto w = template_test::words_in_motion("gl-corrupt", l, nlohmann::json::parse(R"({"jitterPx": 0})"), 0, 105);
    EXPECT_GT(w.frames, 10);
    EXPECT_GE(w.least_gap, 0.5);
    EXPECT_GT(w.least_lead, 0);
    // In a narrow face the space is barely wider than the room between its
    // letters: a twitch opened "ТОТ" wider inside than the gap to "ВЕЧЕР".
    EXPECT_EQ(template_test::words_run_together("gl-corrupt", closely_set_line(fonts, "gl-corrupt", 90, 10),
                                                nlohmann::json::parse(R"({"jitterPx": 0})"), 60, 0, 90),
              std::vector<std::uint32_t>{});
}

// Datamosh jumps its slabs sideways and Decode its letters into place and
// again on the beat: on every frame of a long line the words stay apart and
// wider than any gap inside them (slabs cut across words, and letters read
// while still scrambled, ran words together), and a Hindi word moves whole.
TEST(GlitchWords, DatamoshAndDecodeKeepWordsApartAndWhole) {
    text::FontCtx fonts;
    for (const auto& [id, rest] : {std::pair{"gl-datamosh", R"({"maxShift": 0})"},
                                   std::pair{"gl-decode", R"({"scramblePx": 0})"}}) {
        template_test::expect_words_held(fonts, id, rest);
        template_test::expect_words_held_coming_in(fonts, id, rest);
        template_test::expect_words_whole(fonts, id, rest);
    }
    // Decode's beat scramble in a closely set Cyrillic face, a beat a second.
    EXPECT_EQ(template_test::words_run_together("gl-decode", closely_set_line(fonts, "gl-decode", 180, 30),
                                                nlohmann::json::parse(R"({"beatJitter": 0})"), 100, 60, 180),
              std::vector<std::uint32_t>{});
}

// Letters fading out as the line ends, read by the check once drawn at a
// tenth of their strength, twitched (Corrupt) or re-scrambled on the beat
// (Decode) on: a word ran into the next and a mark left its letter on the
// last frames. A letter fainter than read stands at its place. (Decode's
// letters coming in from their scrambled offsets are its look.)
TEST(GlitchWords, LettersFadingOutStandStill) {
    text::FontCtx fonts;
    const struct {
        const char* id;
        const char* text;
        std::uint32_t frames;
        float frames_per_beat;
        std::uint32_t rest, from;  // the rest frame, and the first frame read
    } cases[] = {
        {"gl-corrupt", "Stay with me tonight", 105, 15, 40, 0},
        {"gl-corrupt", "La la la, la la la, here we go again", 105, 15, 40, 0},
        {"gl-decode", "Stay with me tonight", 240, 10, 100, 120},
        {"gl-decode", "La la la, la la la, here we go again", 180, 9, 100, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.text);
        template_test::Line l{fonts, template_test::timed(c.text, LineKind::Chorus, c.frames)};
        l.config = component::template_by_id(c.id)->schema().default_config();
        l.line_frames = c.frames;
        l.frames_per_beat = c.frames_per_beat;
        auto read = template_test::frames_read(c.id, l, c.rest);
        for (auto* frames : {&read.words_together, &read.units_apart})
            std::erase_if(*frames, [&](std::uint32_t f) { return f < c.from; });
        EXPECT_EQ(read.words_together, std::vector<std::uint32_t>{});
        EXPECT_EQ(read.units_apart, std::vector<std::uint32_t>{});
    }
}

// Decode, Corrupt and Scramble Type (which draws its ghosts first) move a
// stroke typed after a space with the letter it is drawn on: on every frame
// of the Zalgo line each glyph of a stacked piece is drawn under its lead's
// motion from its place and at its lead's strength (moved with the space,
// the stroke stood off its letter as the letter came in, or twitched apart
// from it).
TEST(GlitchWords, StrokesAfterASpaceMoveWithTheLetterTheyAreDrawnOn) {
    text::FontCtx fonts;
    const char* text = "T\u0330\u033ao\u035e \u0337i\u0332\u032cn\u031d\u0317v\u031f\u031co\u0336\u0319k\u0316e\u033a the hive-mind";
    for (const char* id : {"gl-decode", "gl-corrupt", "ex-scramble-type"}) {
        SCOPED_TRACE(id);
        int read = 0;
        for (std::uint32_t f = 0; f < 60; ++f) {
            const auto l = template_test::member_line(fonts, id, text, f, 100);
            const auto b = kit::line_block(l.ctx());
            const auto glyphs = text::placed_glyphs(b.layout);
            const auto pieces = kit::find_pieces(text, glyphs, kit::PieceSet::Stacked);
            // Each glyph's motion from its place and its strength, the runs
            // too faint to be read drawn first, each group in layout order.
            std::vector<std::optional<std::pair<scene::Affine, float>>> drawn(glyphs.size());
            const auto runs = template_test::glyph_runs(template_test::draw_member(id, l));
            for (const bool faint : {true, false}) {
                std::size_t at = 0;
                for (const auto& r : runs) {
                    const float a = std::get<scene::Color>(r.brush).a * r.brush_alpha;
                    if ((a < kit::kReadOpacity) != faint) continue;
                    while (at < glyphs.size() && glyphs[at].glyph_id != r.glyphs[0].id) ++at;
                    ASSERT_LT(at, glyphs.size()) << "frame " << f;
                    const auto rest = kit::glyph_pivot_transform(b, glyphs[at], 0, 0, 1, 1, 0, 0, 0);
                    drawn[at++] = std::pair{r.transform * rest.invert(), a};
                }
            }
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                const auto &mine = drawn[i], &lead = drawn[pieces.lead[i]];
                if (!mine || !lead || pieces.lead[i] == i) continue;
                ++read;
                const scene::Affine &m = mine->first, &k = lead->first;
                for (const auto [got, want] : {std::pair{m.a, k.a}, {m.b, k.b}, {m.c, k.c}, {m.d, k.d}})
                    EXPECT_NEAR(got, want, 1e-9) << "frame " << f << ", glyph " << i;
                for (const auto [got, want] : {std::pair{m.e, k.e}, {m.f, k.f}})
                    EXPECT_NEAR(got, want, 1e-6) << "frame " << f << ", glyph " << i;
                EXPECT_EQ(mine->second, lead->second) << "frame " << f << ", glyph " << i;
            }
        }
        EXPECT_GT(read, 0);
    }
}

}  // namespace
