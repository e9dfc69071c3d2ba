// Subtitle pack: the manifest of the ten members and tables of cases on the
// recorded scene.
#include "component/templates/pack_subtitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "../ink_reader.h"
#include "component/templates/kit/clear_of_ink.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "component/templates/kit/moving_pieces.h"
#include "component/templates/kit/words_apart.h"
#include "line_fixture.h"
#include "long_lines.h"
#include "pack_manifest.h"
#include "pieces_in_motion.h"
#include "scene/glyph_outlines.h"
#include "../registered.h"
#include "util/numeric.h"
#include "words_in_motion.h"

namespace {

namespace kit = component::templates::kit;
using component::slider_row;
using component::testing::registered_template;
using model::LineKind;
using scene::Affine;
using template_test::glyph_runs;
using template_test::Line;
using template_test::timed;

const char* const kIds[] = {"sb-word-brighten", "sb-karaoke-underline", "sb-sweep-tint", "sb-pop-read",
                            "sb-dot-tracker",   "sb-block-highlight",   "sb-soft-wipe",  "sb-fill-rise",
                            "sb-beat-meter",    "sb-fade-trail"};

TEST(SubtitlePackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"sb-word-brighten", "Word Brighten",
         "Words sit dimmed until the reading front reaches them, then snap to full brightness — a clean read-along "
         "caption for podcasts and audiobooks.",
         "#38bdf8", "read", {"mood:focused", "mood:calm", "energy:mid", "format:podcast"}, "montserrat", false,
         {slider_row("dim", "Unread dimness", "Style", 0.32, 0.05, 0.8, 0.01),
          slider_row("softness", "Front softness", "Motion", 0.12, 0, 0.4, 0.01),
          slider_row("lead", "Read lead", "Motion", 0, -0.2, 0.2, 0.01)}},
        {"sb-karaoke-underline", "Karaoke Underline",
         "An accent underline sweeps beneath the line as words are read, with the active word swelling slightly "
         "bolder — classic sing-along captioning.",
         "#f43f5e", "karaoke", {"mood:playful", "mood:warm", "energy:mid", "format:podcast", "format:music"},
         "oswald", false,
         {slider_row("dim", "Unread dimness", "Style", 0.45, 0.05, 0.9, 0.01),
          slider_row("thickness", "Underline px", "Style", 8, 1, 24, 1),
          slider_row("activeScale", "Active swell", "Motion", 1.03, 1, 1.2, 0.01)}},
        {"sb-sweep-tint", "Sweep Tint",
         "A soft accent tint washes across each word as it is read, settling to the base text color behind the "
         "front. Warm and readable for language clips.",
         "#fbbf24", "sweep", {"mood:warm", "mood:focused", "energy:mid", "format:podcast"}, "poppins", false,
         {slider_row("dim", "Unread dimness", "Style", 0.4, 0.05, 0.85, 0.01),
          slider_row("softness", "Tint spread", "Motion", 0.18, 0.02, 0.5, 0.01)}},
        {"sb-pop-read", "Pop Read",
         "Each letter gives a little spring-pop exactly as the reading front sweeps over it, then settles bright. "
         "Lively captions for upbeat podcast clips.",
         "#a3e635", "pop", {"mood:playful", "mood:uplifting", "energy:high", "format:podcast", "format:music"},
         "archivo", false,
         {slider_row("dim", "Unread dimness", "Style", 0.35, 0.05, 0.8, 0.01),
          slider_row("pop", "Pop strength", "Motion", 0.35, 0, 1, 0.05),
          slider_row("width", "Pop width", "Motion", 0.1, 0.02, 0.4, 0.01)}},
        {"sb-dot-tracker", "Dot Tracker",
         "The classic sing-along bouncing dot hops along above the words at the reading front, its bounce locked "
         "to the beat. Nostalgic and fun.",
         "#f97316", "sing", {"mood:playful", "mood:nostalgic", "energy:high", "format:podcast", "format:music"},
         "bebas", true,
         {slider_row("dim", "Unread dimness", "Style", 0.4, 0.05, 0.85, 0.01),
          slider_row("dotSize", "Dot size", "Style", 14, 4, 40, 1),
          slider_row("bounce", "Bounce height", "Motion", 22, 0, 80, 1)}},
        {"sb-block-highlight", "Block Highlight",
         "A rounded accent highlight glides across the line as it is read, the words inside it lifting to full "
         "brightness. Clear and modern for tutorials.",
         "#8b5cf6", "highlight", {"mood:focused", "mood:uplifting", "energy:mid", "format:podcast", "topic:study"},
         "montserrat", false,
         {slider_row("dim", "Unread dimness", "Style", 0.4, 0.05, 0.85, 0.01),
          slider_row("boxWidth", "Highlight width", "Style", 0.16, 0.04, 0.5, 0.01),
          slider_row("boxAlpha", "Highlight opacity", "Style", 0.3, 0, 0.8, 0.05)}},
        {"sb-soft-wipe", "Soft Wipe",
         "Unread words hover faint and slightly displaced, resolving into crisp, settled text as the reading front "
         "wipes through. Gentle and focused for audiobooks.",
         "#2dd4bf", "wipe", {"mood:calm", "mood:focused", "energy:low", "format:podcast"}, "poppins", false,
         {slider_row("dim", "Unread dimness", "Style", 0.22, 0, 0.6, 0.01),
          slider_row("drift", "Unread drift px", "Motion", 14, 0, 50, 1),
          slider_row("softness", "Front softness", "Motion", 0.14, 0.01, 0.5, 0.01)}},
        {"sb-fill-rise", "Fill Rise",
         "Each letter starts as a dim ghost and a bright copy rises to fill it from the baseline up as the reading "
         "front arrives. Tactile, meter-like captioning.",
         "#22d3ee", "fill", {"mood:focused", "mood:warm", "energy:mid", "format:podcast", "format:music"},
         "oswald", true,
         {slider_row("dim", "Ghost dimness", "Style", 0.28, 0.05, 0.7, 0.01),
          slider_row("softness", "Fill spread", "Motion", 0.1, 0.01, 0.4, 0.01)}},
        {"sb-beat-meter", "Beat Meter",
         "A row of tick marks beneath the line fills one tick per beat as the clip plays, while the words brighten "
         "in time. Rhythmic captioning for music breakdowns.",
         "#facc15", "meter", {"mood:playful", "mood:focused", "energy:high", "format:podcast", "format:music"},
         "teko", true,
         {slider_row("dim", "Unread dimness", "Style", 0.4, 0.05, 0.85, 0.01),
          slider_row("tickH", "Tick height", "Style", 16, 4, 50, 1),
          slider_row("tickW", "Tick width", "Style", 6, 1, 20, 1)}},
        {"sb-fade-trail", "Fade Trail",
         "The word at the reading front blazes bright, words just read glow in the accent color and cool down, and "
         "unread words stay dim. Smooth, cinematic read-along.",
         "#fb7185", "trail", {"mood:dreamy", "mood:warm", "energy:mid", "format:podcast", "format:music"},
         "montserrat", false,
         {slider_row("dim", "Unread dimness", "Style", 0.3, 0.05, 0.7, 0.01),
          slider_row("trail", "Trail length", "Motion", 0.22, 0.05, 0.6, 0.01),
          slider_row("front", "Front width", "Motion", 0.08, 0.02, 0.3, 0.01)}},
    };
    template_test::expect_manifest(component::templates::pack_subtitle::members(), "Subtitle", entries);
}

constexpr float kTight = 0.01f, kWide = 0.02f;
const scene::Color kWhite = scene::Color::rgb8(0xf8, 0xfa, 0xfc);

class SubtitleDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;

    Line line(const char* id, const char* text, std::uint32_t frame, std::uint32_t frames = 100, LineKind kind = LineKind::Verse) {
        return template_test::member_line(fonts, id, text, frame, frames, kind);
    }
    static scene::Scene draw(const char* id, const Line& l) { return template_test::draw_member(id, l); }
    static double opacity(const Line& l) { return kit::entrance(l.ctx()) * (1 - kit::exit_fade(l.ctx(), 0.82)); }
};

scene::Color brush(const scene::GlyphRun& run) { return std::get<scene::Color>(run.brush); }

TEST_F(SubtitleDraw, SectionLinesAndTheFirstFrame) {
    for (const char* id : kIds) {
        template_test::expect_section_and_first_frame(fonts, id);
        // The last frame still draws: the exit ramp stops short of 1.
        EXPECT_FALSE(draw(id, line(id, "Read along", 99)).empty());
    }
}

// Sizes and wrap widths of the three classes: the product is narrowed once.
TEST_F(SubtitleDraw, SizeAndWrapFollowTheClass) {
    struct Case {
        std::uint32_t w, h;
        float size;
        double wrap;
    };
    const Case cases[] = {{1920, 1080, 140, 1700}, {1080, 1080, static_cast<float>(140 * 0.86), 952},
                          {1080, 1920, static_cast<float>(140 * 0.74), 1000}};
    for (const auto& c : cases) {
        auto l = line("sb-word-brighten", "Chorus", 20, 100, LineKind::Chorus);
        l.width = c.w;
        l.height = c.h;
        const auto runs = glyph_runs(draw("sb-word-brighten", l));
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].font_size, c.size) << c.w;
        EXPECT_EQ(kit::sized_line(l.ctx(), {1.1f, kTight}).block.width, c.wrap);
    }
    EXPECT_EQ(kit::text_size_narrowed(1, LineKind::Verse, kit::AspectClass::Portrait), static_cast<float>(116 * 0.74));
    EXPECT_NE(kit::text_size_narrowed(1, LineKind::Verse, kit::AspectClass::Portrait),
              kit::text_size(1, LineKind::Verse, kit::AspectClass::Portrait));
}

// Each glyph member's colour, alpha and transform per glyph, from the front's
// position p and the glyph's position c, at a frame where the spring
// overshoots (the alphas are clamped only in the colour).
TEST_F(SubtitleDraw, GlyphStylesFollowTheFront) {
    using Style = std::function<void(double p, double c, double o, double size, scene::Color& colour, double& alpha,
                                     double& sx, double& sy, double& dy, bool& drawn)>;
    const anim::Rgb white{0xf8, 0xfa, 0xfc};
    struct Case {
        const char* id;
        float spacing;
        const char* settings;
        double tail;  // how far past the last glyph the front goes
        Style style;
        bool words_apart = false;  // the gaps between words kept open (words_apart.h)
    };
    const auto ramp = [](double d, double s) { return d < -s ? 0 : d > s ? 1 : (d + s) / (2 * s); };
    const Case cases[] = {
        {"sb-word-brighten", kTight, R"({"lead":0.2})", 0,
         [&](double p, double c, double o, double, auto&, double& a, auto&, auto&, auto&, auto&) {
             a = o * (0.32 + 0.68 * ramp(p + 0.2 - c, 0.12));
         }},
        {"sb-sweep-tint", kTight, "{}", 0.18,
         [&](double p, double c, double o, double, scene::Color& col, double& a, auto&, auto&, auto&, auto&) {
             const double d = p - c, r = d < -0.18 ? 0 : d > 0 ? 1 : (d + 0.18) / 0.18;
             const double k = std::fabs(d) > 0.18 ? 0 : 1 - std::fabs(d) / 0.18;
             a = o * (0.4 + 0.6 * r);
             col = kit::mix_rgb(white, {0xfb, 0xbf, 0x24}, k);
         }},
        // A pop small enough that no letter grows into its neighbour; the
        // front runs three pop widths past the end, so that the pop passes.
        {"sb-pop-read", kWide, R"({"pop":0.1})", 0.3,
         [&](double p, double c, double o, double size, auto&, double& a, double& sx, double& sy, double& dy,
             auto&) {
             const double g = std::exp(-((p - c) / 0.1) * ((p - c) / 0.1));
             a = c > p ? o * 0.35 : o;
             sx = sy = 1 + 0.1 * g;
             dy = -0.12 * size * 0.1 * g;
         },
         true},
        {"sb-soft-wipe", kTight, "{}", 0.14,
         [&](double p, double c, double o, double, auto&, double& a, double& sx, double& sy, double& dy,
             bool& drawn) {
             const double r = ramp(p - c, 0.14);
             a = o * (0.22 + 0.78 * r);
             drawn = a > 0;
             sx = sy = 0.94 + (1 - 0.94) * r;  // as the Part computes it
             dy = 14 * (1 - r);
         }},
        {"sb-fade-trail", kTight, "{}", 0.08,
         [&](double p, double c, double o, double, scene::Color& col, double& a, auto&, auto&, auto&, auto&) {
             const double d = p - c;
             if (std::fabs(d) <= 0.08) {
                 a = o;
             } else if (d <= 0) {
                 a = o * 0.3;
             } else {
                 // Read: the accent cools to the text colour, the word stays bright.
                 const double t = num::clamp((d - 0.08) / 0.22, 0.0, 1.0);
                 col = kit::mix_rgb({0xfb, 0x71, 0x85}, white, t);
                 a = o;
             }
         }},
        {"sb-dot-tracker", kWide, "{}", 0,
         [&](double p, double c, double o, double, auto&, double& a, auto&, auto&, auto&, auto&) {
             a = c <= p ? o : o * 0.4;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A frame where the spring overshoots.
        auto l = line(c.id, "Read every word along", 1, 60);
        while (opacity(l) <= 1 && l.frame_in_line < 40) ++l.frame_in_line;
        l.config.update(nlohmann::json::parse(c.settings));
        const double o = opacity(l);
        ASSERT_GT(o, 1);
        // The front passes the path's end by the tail at three quarters of the line.
        const double p = (1 + c.tail) * num::min(l.frame_in_line / 45.0, 1.0);
        const auto sized = kit::sized_line(l.ctx(), {1.1f, c.spacing});
        const kit::ReadingPath path(sized.glyphs);
        std::vector<scene::GlyphRun> all;
        for (const auto& g : template_test::commands_of<scene::DrawGlyphs>(draw(c.id, l))) all.push_back(g.run);
        struct Want {
            scene::Color colour = kWhite;
            double alpha = 0;
            bool drawn = true;
        };
        std::vector<Want> want(sized.glyphs.size());
        std::vector<kit::GlyphPose> poses(sized.glyphs.size());
        for (std::size_t i = 0; i < sized.glyphs.size(); ++i) {
            auto& w = want[i];
            auto& pose = poses[i];
            c.style(p, path.at(sized.glyphs[i]), o, sized.size, w.colour, w.alpha, pose.sx, pose.sy, pose.dy, w.drawn);
            pose.opacity = w.alpha;
        }
        if (c.words_apart) kit::keep_words_apart(sized.glyphs, poses);
        std::size_t r = 0;
        for (std::size_t i = 0; i < sized.glyphs.size(); ++i) {
            const auto& g = sized.glyphs[i];
            const auto& w = want[i];
            const auto& pose = poses[i];
            if (!w.drawn) continue;
            ASSERT_LT(r, all.size());
            EXPECT_EQ(all[r].glyphs[0].id, g.glyph_id);
            EXPECT_EQ(brush(all[r]), w.colour.with_alpha(kit::quantize_opacity(w.alpha))) << r;
            EXPECT_EQ(all[r].transform,
                      kit::glyph_pivot_transform(sized.block, g, pose.dx, pose.dy, pose.sx, pose.sy, 0, 0, 0))
                << r;
            ++r;
        }
        // The dot tracker adds its dot after the glyphs; the others draw glyphs only.
        EXPECT_EQ(r, sized.glyphs.size());
    }
}

TEST_F(SubtitleDraw, BeatMeterTicks) {
    struct Case {
        std::uint32_t frames, frame;
        float fpb;
        int ticks, lit;
    };
    // 10 beats; 100 beats cap at 64; a line shorter than a beat keeps one tick;
    // tick 0 lights from the second frame (b > 0).
    const Case cases[] = {{150, 40, 15, 10, 3}, {1500, 40, 15, 64, 3}, {10, 5, 15, 1, 1}, {150, 1, 15, 10, 1},
                          {150, 30, 15, 10, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        auto l = line("sb-beat-meter", "Tick", c.frame, c.frames);
        l.frames_per_beat = c.fpb;
        const auto scene = draw("sb-beat-meter", l);
        const auto sized = kit::sized_line(l.ctx(), {1.1f, kWide});
        const double o = opacity(l);
        const auto& cmds = scene.commands();
        ASSERT_EQ(cmds.size(), sized.glyphs.size() + c.ticks + 1);
        const double top = sized.block.y + sized.block.height + 0.6 * 16;
        int lit = 0;
        for (int i = 0; i < c.ticks; ++i) {
            const auto& fill = std::get<scene::Fill>(cmds[sized.glyphs.size() + i]);
            const double x = sized.block.x + 1700 * (i + 0.5) / c.ticks;
            EXPECT_EQ(std::get<scene::Rect>(fill.shape), (scene::Rect{x - 3, top, x + 3, top + 16}));
            const auto colour = std::get<scene::Color>(fill.brush);
            if (colour.with_alpha(1) == scene::Color::rgb8(0xfa, 0xcc, 0x15)) {
                ++lit;
                EXPECT_EQ(colour.a, kit::quantize_opacity(o));
            } else {
                EXPECT_EQ(colour, kWhite.with_alpha(kit::quantize_opacity(0.25 * o)));
            }
        }
        EXPECT_EQ(lit, c.lit);
        const auto& head = std::get<scene::StrokeCmd>(cmds.back());
        const double x = sized.block.x + num::min(static_cast<double>(c.frame) / c.frames, 1.0) * 1700;
        EXPECT_EQ(std::get<scene::Line>(head.shape), (scene::Line{{x, top - 0.3 * 16}, {x, top + 1.2 * 16}}));
        EXPECT_EQ(head.style.width, 2);
    }
}

TEST_F(SubtitleDraw, DotTrackerHopsEveryHalfBeat) {
    struct Case {
        float fpb;
        std::uint32_t frame;
        double hop;
    };
    // A beat shorter than a frame gives a half beat of 0.5: every frame starts
    // one, so the dot stays at its highest.
    const Case cases[] = {{0.3f, 37, 1}, {0.3f, 38, 1}, {20, 30, 1}, {20, 35, std::pow(0.5, 1.6)}};
    for (const auto& c : cases) {
        auto l = line("sb-dot-tracker", "Sing", c.frame);
        l.frames_per_beat = c.fpb;
        const auto scene = draw("sb-dot-tracker", l);
        const auto& dot = std::get<scene::Fill>(scene.commands().back());
        const auto circle = std::get<scene::Circle>(dot.shape);
        const auto sized = kit::sized_line(l.ctx(), {1.1f, kWide});
        EXPECT_EQ(circle.radius, 14);
        EXPECT_DOUBLE_EQ(circle.center.x,
                         sized.block.x + kit::ReadingPath(sized.glyphs).place(c.frame / 75.0).x);
        EXPECT_NEAR(circle.center.y, sized.block.y - 21 - c.hop * 22, 1e-9) << c.fpb << " " << c.frame;
    }
}

// Karaoke Underline swells a joined Bengali word whole as the front passes
// it: every glyph of the word at the scale and opacity of its first read, on
// every frame of the read.
TEST_F(SubtitleDraw, KaraokeSwellsAJoinedWordWhole) {
    const char* text = "আমি তোমাকে ভালোবাসি";
    for (std::uint32_t f = 0; f < 75; ++f) {
        const auto l = line("sb-karaoke-underline", text, f);
        const auto sized = kit::sized_line(l.ctx(), {1.1f, kWide});
        const auto runs = template_test::commands_of<scene::DrawGlyphs>(draw("sb-karaoke-underline", l));
        if (f == 0) continue;  // nothing shown on the line's first frame
        ASSERT_EQ(runs.size(), sized.glyphs.size());
        for (const kit::Piece& word : kit::reading_pieces(text, sized.glyphs))
            for (std::size_t i = word.first; i <= word.last; ++i) {
                EXPECT_EQ(runs[i].run.transform.a, runs[word.lead].run.transform.a) << "frame " << f << ", glyph " << i;
                EXPECT_EQ(brush(runs[i].run).a, brush(runs[word.lead].run).a) << "frame " << f << ", glyph " << i;
            }
    }
}

TEST_F(SubtitleDraw, MarksUnderAndAroundTheLine) {
    // Karaoke: the track over the whole wrap width, then the progress up to
    // the front, both beneath the letters.
    {
        auto l = line("sb-karaoke-underline", "Sing along", 40);
        const auto scene = draw("sb-karaoke-underline", l);
        const auto sized = kit::sized_line(l.ctx(), {1.1f, kWide});
        const auto& cmds = scene.commands();
        ASSERT_EQ(cmds.size(), sized.glyphs.size() + 2);
        const double y = sized.block.y + sized.block.height;
        const auto& track = std::get<scene::Fill>(cmds[0]);
        const auto& progress = std::get<scene::Fill>(cmds[1]);
        // Across the row's glyphs; the front there at 40 of the 75 frames it reads in.
        const kit::ReadingPath path(sized.glyphs);
        const double left = sized.block.x + path.place(0).x, right = sized.block.x + path.place(1).x;
        // One thickness below the row's box at the least, and below the ink
        // of its descender ("g"), 8 pixels thick.
        const double top = std::get<scene::Rect>(track.shape).y0;
        EXPECT_GE(top, y + 8);
        const auto ink = kit::row_ink(sized.block, sized.glyphs, 0);
        ASSERT_TRUE(ink);
        EXPECT_GT(top, ink->y1);
        EXPECT_EQ(std::get<scene::Rect>(track.shape), (scene::Rect{left, top, right, top + 8}));
        EXPECT_EQ(std::get<scene::Rect>(progress.shape),
                  (scene::Rect{left, top, sized.block.x + path.place(40 / 75.0).x, top + 8}));
        EXPECT_EQ(std::get<scene::Color>(track.brush).a, kit::quantize_opacity(0.18 * opacity(l)));
        // On frame 1 of 1000 the progress still shows; a line with no text keeps its underline.
        EXPECT_EQ(draw("sb-karaoke-underline", line("sb-karaoke-underline", "", 40)).size(), 2u);
    }
    // The highlight block: around the whole word the front is in, as high as
    // the row's ink, with the pad all round; glyphs full to the word's end.
    {
        auto l = line("sb-block-highlight", "Highlight", 5);
        const auto scene = draw("sb-block-highlight", l);
        const auto sized = kit::sized_line(l.ctx(), {1.1f, kTight});
        const auto& block = std::get<scene::Fill>(scene.commands().front());
        const auto box = std::get<scene::RoundedRect>(block.shape);
        const double pad = 0.18 * 116;
        const auto ink = *kit::row_ink(sized.block, sized.glyphs, 0);
        EXPECT_EQ(box.rect, (scene::Rect{ink.x0 - pad, ink.y0 - pad, ink.x1 + pad, ink.y1 + pad}));
        EXPECT_EQ(box.radii.top_left, 0.6 * pad);
        EXPECT_EQ(std::get<scene::Color>(block.brush),
                  scene::Color::rgb8(0x8b, 0x5c, 0xf6).with_alpha(kit::quantize_opacity(opacity(l) * 0.3)));
        for (const auto& g : template_test::commands_of<scene::DrawGlyphs>(scene))
            EXPECT_EQ(brush(g.run).a, kit::quantize_opacity(opacity(l)));
    }
    // On a line of many words the block holds whole words about the front:
    // its edges are a word's ink and the pad, and it is never narrower than
    // the word the front is in.
    {
        const char* text = "one two three four";
        for (const std::uint32_t frame : {10u, 30u, 50u}) {
            SCOPED_TRACE(frame);
            auto l = line("sb-block-highlight", text, frame);
            const auto scene = draw("sb-block-highlight", l);
            const auto sized = kit::sized_line(l.ctx(), {1.1f, kTight});
            const auto box = std::get<scene::RoundedRect>(std::get<scene::Fill>(scene.commands().front()).shape).rect;
            const double pad = 0.18 * sized.size;
            bool left_at_word = false, right_at_word = false;
            for (std::size_t i = 0; i < sized.glyphs.size(); ++i) {
                const auto ink = kit::glyph_ink(sized.block, sized.glyphs[i]);
                if (!ink) continue;
                const bool starts = i == 0 || sized.glyphs[i - 1].space;
                const bool ends = i + 1 == sized.glyphs.size() || sized.glyphs[i + 1].space;
                left_at_word = left_at_word || (starts && std::fabs(box.x0 - (ink->x0 - pad)) < 1e-9);
                right_at_word = right_at_word || (ends && std::fabs(box.x1 - (ink->x1 + pad)) < 1e-9);
            }
            EXPECT_TRUE(left_at_word);
            EXPECT_TRUE(right_at_word);
        }
    }
}

TEST_F(SubtitleDraw, FillRiseGrowsACopyOverTheGhost) {
    auto l = line("sb-fill-rise", "FILL", 90);  // the front has passed every glyph of the short centred line
    const auto sized = kit::sized_line(l.ctx(), {1.1f, kWide});
    const auto runs = glyph_runs(draw("sb-fill-rise", l));
    ASSERT_EQ(runs.size(), 2 * sized.glyphs.size());
    const double o = opacity(l);
    for (std::size_t i = 0; i < sized.glyphs.size(); ++i) {
        EXPECT_EQ(brush(runs[2 * i]), kWhite.with_alpha(kit::quantize_opacity(o * 0.28)));
        EXPECT_EQ(brush(runs[2 * i + 1]), kWhite.with_alpha(kit::quantize_opacity(o)));
        EXPECT_EQ(runs[2 * i + 1].transform, runs[2 * i].transform);
    }
    // Half-way through the spread the copy is half tall, half-way from the accent.
    auto mid = line("sb-fill-rise", "I", 34);
    const auto one = kit::sized_line(mid.ctx(), {1.1f, kWide});
    ASSERT_EQ(one.glyphs.size(), 1u);
    const double c = kit::ReadingPath(one.glyphs).at(one.glyphs[0]);
    const double f = ((1 + 0.1) * (34 / 75.0) - c + 0.1) / 0.2;
    const auto half = glyph_runs(draw("sb-fill-rise", mid));
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[1].transform, kit::glyph_pivot_transform(one.block, one.glyphs[0], 0, 0, 1, f, 0, 0, 0));
    EXPECT_EQ(brush(half[1]).with_alpha(1), kit::mix_rgb({0x22, 0xd3, 0xee}, {0xf8, 0xfa, 0xfc}, f));
}

TEST_F(SubtitleDraw, BadTextColourDrawsBlack) {
    for (const auto& bad : {nlohmann::json("#f8fafg"), nlohmann::json(12), nlohmann::json()}) {
        auto l = line("sb-word-brighten", "Dark", 50);
        if (bad.is_null())
            l.config.erase("textColor");
        else
            l.config["textColor"] = bad;
        for (const auto& run : glyph_runs(draw("sb-word-brighten", l))) EXPECT_EQ(brush(run).with_alpha(1), scene::Color::rgb8(0, 0, 0));
    }
}

// The members whose letters move as the front reads them keep the room
// their poses take: every shown letter stays inside the safe area.
TEST(SubtitleEveryFrame, MovingLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"sb-pop-read", "sb-soft-wipe", "sb-karaoke-underline"}) template_test::expect_inside_on_long_lines(fonts, id);
}

// Karaoke Underline sets wrapped rows apart by as much as a row's ink rises
// above its box (Thai tone marks over its vowels): that room is in ems like
// the rest of the reach, so the rows stay about a row apart and inside the
// safe area, not thousands of pixels apart and off the frame.
TEST(SubtitleEveryFrame, KaraokeRowsUnderTallMarksStayTogether) {
    namespace ink = component::testing::ink;
    text::FontCtx fonts;
    const char* thai = "เธอคือทุกอย่างในชีวิตของฉันตั้งแต่วันแรกที่เราพบกันจนถึงวันสุดท้าย";
    for (const auto& shape : template_test::kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        auto l = template_test::member_line(fonts, "sb-karaoke-underline", thai, 0, 300, model::LineKind::Chorus);
        l.width = shape.width, l.height = shape.height;
        l.frame_in_line = 150;
        const auto r = ink::read(template_test::draw_member("sb-karaoke-underline", l));
        std::vector<double> baselines;
        double em = 0;
        for (const auto& g : r.glyphs) baselines.push_back(g.origin.y), em = num::max(em, g.em);
        std::sort(baselines.begin(), baselines.end());
        ASSERT_FALSE(baselines.empty());
        for (std::size_t i = 1; i < baselines.size(); ++i) EXPECT_LE(baselines[i] - baselines[i - 1], 2.5 * em);
        const auto out = template_test::outside_safe_area_every_frame("sb-karaoke-underline", l);
        EXPECT_LE(out.most, 0.5) << "on " << out.frames << " frames";
    }
}

// The members whose devices take their room from the functions that place
// them (the dot, the highlight, the meter) leave the letters inside too.
TEST(SubtitleEveryFrame, DevicesLeaveTheLettersInside) {
    text::FontCtx fonts;
    for (const char* id : {"sb-dot-tracker", "sb-block-highlight", "sb-beat-meter"})
        template_test::expect_inside_on_long_lines(fonts, id);
}

// The ink of every glyph drawn, across: its outline's box as drawn, in
// drawing order (glyphs without ink, white space, left out).
std::vector<kit::Span> drawn_inks_across(const scene::Scene& s) {
    std::vector<kit::Span> out;
    for (const auto& run : glyph_runs(s))
        for (const auto& g : run.glyphs) {
            const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
            if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
            const double k = run.font_size / outline->units_per_em;
            const auto& b = outline->bounds;
            double lo = INFINITY, hi = -INFINITY;
            for (const double x : {g.x + b.x0 * k, g.x + b.x1 * k})
                for (const double y : {g.y - b.y1 * k, g.y - b.y0 * k}) {
                    const scene::Point p = run.transform.apply({x, y});
                    lo = std::min(lo, p.x), hi = std::max(hi, p.x);
                }
            out.push_back({lo, hi});
        }
    return out;
}

// A letter popping at the end of a word grows towards the next word: on
// every frame, at the strongest pop, the last letter of each word keeps off
// the first of the next.
TEST_F(SubtitleDraw, PopReadKeepsAPoppedWordOffItsNeighbours) {
    for (const auto& [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}}) {
        Line l = line("sb-pop-read", "MWM MWM MWM", 0, 60);
        l.config["pop"] = 1;
        l.width = width, l.height = height;
        for (std::uint32_t f = 0; f < l.line_frames; ++f) {
            l.frame_in_line = f;
            const auto inks = drawn_inks_across(draw("sb-pop-read", l));
            if (inks.empty()) continue;
            ASSERT_EQ(inks.size(), 9u) << "frame " << f;
            for (const std::size_t last : {2u, 5u})
                EXPECT_LT(inks[last].hi, inks[last + 1].lo) << width << "x" << height << " frame " << f;
        }
    }
}

// Pop Read's pop passes the last letter before the line leaves: from the
// hold on, every letter stands settled at full strength (the front stopped on
// the last word, which stayed enlarged until the line left); and a popped
// letter never grows over its neighbours.
TEST(SubtitlePop, SettlesWholeAndKeepsLettersApart) {
    text::FontCtx fonts;
    Line l{fonts, timed(template_test::kLongLine, LineKind::Chorus, 100)};
    l.config = registered_template("sb-pop-read").schema().default_config();
    l.line_frames = 100;
    for (std::uint32_t f = num::sat<std::uint32_t>(std::ceil(kit::revealed_by(l.line_frames))); f < 82; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        registered_template("sb-pop-read").draw_line(s, l.ctx());
        const auto runs = glyph_runs(s);
        ASSERT_FALSE(runs.empty());
        for (const auto& run : runs) {
            EXPECT_NEAR(run.transform.a, 1, 1e-3) << f;
            EXPECT_NEAR(run.transform.d, 1, 1e-3) << f;
            EXPECT_NEAR(std::get<scene::Color>(run.brush).a * run.brush_alpha, 1, 1e-6) << f;
        }
    }
    // Unread letters at full strength, so that every frame of the pass is read.
    template_test::expect_words_held(fonts, "sb-pop-read", R"({"pop": 0})", R"({"dim": 1})");
}

// The read-along members that move letters move them in the pieces a reader
// reads: as the front passes, a Hindi vowel sign pops and settles with its
// letter, and a Hindi or Arabic word pops and settles whole, when the front
// passes the letter read first.
TEST(SubtitleEveryFrame, LettersMoveWithTheirMarksAndJoinedWordsWhole) {
    text::FontCtx fonts;
    for (const char* id : {"sb-pop-read", "sb-soft-wipe"})
        for (const std::string text : {"तुम्हारे बिना यह रात", "يَا حَبِيبِي"}) {
            SCOPED_TRACE(std::string(id) + " " + text);
            Line l{fonts, timed(text, LineKind::Verse, 100)};
            l.config = registered_template(id).schema().default_config();
            // The front has passed the last letter by three quarters of the line.
            const auto read = template_test::pieces_in_motion(id, l, nlohmann::json::object(), 78, 0, 75);
            EXPECT_GT(read.moving, 10);
            EXPECT_LT(read.most_apart, 0.01);
            EXPECT_LT(read.most_fainter, 1e-9);
        }
}

// Fill Rise fills a letter with its marks, and an Arabic word whole, from the
// baseline of the letter read first: every copy of a piece is grown by the
// same fill about the same point, on each frame the copies stand over their
// ghosts (the ghost drawn first, unmoved).
TEST(SubtitleEveryFrame, FillRiseFillsJoinedWordsWhole) {
    text::FontCtx fonts;
    const std::string text = "يَا حَبِيبِي";
    Line l{fonts, timed(text, LineKind::Verse, 100)};
    l.config = registered_template("sb-fill-rise").schema().default_config();
    l.config["softness"] = 0.4;  // a wide fill front: letters fill over much of the line
    const auto glyphs = kit::line_block(l.ctx(), {}).layout.glyphs();
    const auto pieces = kit::moving_pieces(text, glyphs);
    int filling = 0;
    double most_apart = 0;  // the most a copy's fill differs from its lead's: in scale, and in pixels of lift
    for (std::uint32_t f = 0; f < 80; ++f) {
        l.frame_in_line = f;
        const auto runs = glyph_runs(template_test::draw_member("sb-fill-rise", l));
        if (runs.size() != 2 * glyphs.size()) continue;
        // Each copy's fill: from its ghost to itself.
        std::vector<Affine> fill(glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) fill[i] = runs[2 * i + 1].transform * runs[2 * i].transform.invert();
        bool partly = false;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const Affine &a = fill[i], &b = fill[pieces.lead[i]];
            most_apart = std::max({most_apart, std::fabs(a.d - b.d), std::fabs(a.f - b.f)});
            partly = partly || a.d < 0.9;
        }
        filling += partly;
    }
    EXPECT_GT(filling, 3);
    EXPECT_LT(most_apart, 1e-6);
}

// Pop Read keeps the ink gap between two words open for the size they are
// popped to, and wider than any break inside the words either side, popped as
// strongly as the setting goes:
//   - a Cyrillic line whose em dash stands close to its words (its ink fills
//     its advance) keeps every word gap at half its width at rest or more;
//   - an Urdu line pops each word whole, and a word whose letters do not all
//     join (پیار breaks after its alef) grows that break as it closes in on
//     the word before: the gap stays the wider, fast line or slow.
TEST(SubtitlePop, KeepsTheInkGapBetweenWords) {
    struct Case {
        const char* text;
        std::uint32_t frames;
        float frames_per_beat;
    };
    const Case cases[] = {{"Ты — моё небо, моя весна", 45, 15},
                          {"میں تم سے پیار کرتا ہوں, I love you", 60, 9},
                          {"میں تم سے پیار کرتا ہوں, I love you", 120, 15}};
    text::FontCtx fonts;
    for (const auto& c : cases)
        for (const double pop : {0.35, 1.0})
            for (const auto& [width, height] : {std::pair{1080u, 1080u}, std::pair{1920u, 1080u}}) {
                SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.frames) + " frames, pop " +
                             std::to_string(pop) + " " + std::to_string(width) + "x" + std::to_string(height));
                Line l{fonts, timed(c.text, LineKind::Verse, c.frames)};
                l.config = registered_template("sb-pop-read").schema().default_config();
                l.config.update({{"dim", 1}, {"pop", pop}});
                l.line_frames = c.frames, l.frames_per_beat = c.frames_per_beat, l.width = width, l.height = height;
                const auto w = template_test::words_in_motion("sb-pop-read", l, {{"pop", 0}}, 0, c.frames);
                EXPECT_GT(w.frames, 20);
                EXPECT_GE(w.least_gap, 0.5);
                EXPECT_GT(w.least_lead, 0);
            }
}

}  // namespace
