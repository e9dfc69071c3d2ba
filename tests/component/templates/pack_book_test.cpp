// Storybook pack: the manifest of the ten members and tables of cases on the
// recorded scene.
#include "component/templates/pack_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <numbers>
#include <optional>
#include <vector>
#include <string>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/padding.h"
#include "every_frame.h"
#include "inside_every_frame.h"
#include "long_lines.h"
#include "line_fixture.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::slider_row;
using component::toggle_row;
using template_test::commands_of;
using template_test::draw_member;
using template_test::Line;

constexpr double kPi = std::numbers::pi;
constexpr kit::LineLook kBookLook{1.1f, 0.02f};
const scene::Color kWhite = scene::Color::rgb8(0xf8, 0xfa, 0xfc);

scene::Color hex(std::uint32_t rgb, double opacity) {
    return scene::Color::rgb8(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff).with_alpha(kit::quantize_opacity(opacity));
}

TEST(BookPackManifest, MembersMatchTheTables) {
    const auto tags = [](std::vector<std::string> t) { return t; };
    const std::vector<template_test::ManifestEntry> entries = {
        {"bk-ink-bleed", "Ink Bleed",
         "Each glyph fades in over a soft dark halo that soaks in like ink into paper, then clears. Intimate and "
         "literary — for narration and slow ballads.",
         "#8b5e34", "ink",
         tags({"mood:melancholy", "mood:nostalgic", "energy:low", "format:podcast", "format:music", "topic:story"}),
         "montserrat", false,
         {slider_row("bleed", "Bleed size", "Motion", 14, 0, 40, 1),
          slider_row("bleedDark", "Bleed darkness", "Style", 0.55, 0, 1, 0.05),
          slider_row("stagger", "Reveal stagger", "Motion", 2.4, 0, 6, 0.1)}},
        {"bk-drop-cap", "Drop Cap",
         "The first letter blooms oversized like an illuminated initial and settles to size as the rest of the line "
         "eases in beside it. Classic and bookish.",
         "#9a3412", "Once", tags({"mood:elegant", "mood:nostalgic", "energy:low", "format:podcast", "topic:story"}),
         "poppins", false,
         {slider_row("capScale", "Cap scale", "Style", 1.8, 1, 3, 0.1),
          slider_row("settle", "Cap settle", "Motion", 22, 8, 40, 1),
          slider_row("stagger", "Line stagger", "Motion", 1.6, 0, 5, 0.1)}},
        {"bk-page-turn", "Page Turn",
         "The whole line sweeps in from the side, stretched thin then settling to full width like a page being "
         "turned. Gentle narrative pacing.",
         "#b45309", "page", tags({"mood:calm", "mood:nostalgic", "energy:low", "format:podcast", "topic:story"}),
         "montserrat", false,
         {slider_row("sweep", "Sweep distance", "Motion", 240, 0, 700, 10),
          slider_row("settle", "Settle frames", "Motion", 20, 8, 40, 1),
          toggle_row("fromRight", "Turn from right", false, "Motion")}},
        {"bk-chapter-head", "Chapter Head",
         "The line fades up centered between two small ornament diamonds that spin into place on the beat. Formal "
         "and ceremonial — for titles and openers.",
         "#7c2d12", "Chapter", tags({"mood:elegant", "mood:epic", "energy:mid", "format:podcast", "topic:story"}),
         "montserrat", true,
         {slider_row("gap", "Ornament gap", "Style", 40, 10, 120, 2),
          slider_row("ornSize", "Ornament size", "Style", 9, 2, 24, 1),
          slider_row("spin", "Spin turns", "Motion", 1, 0, 3, 0.25)}},
        {"bk-candleglow", "Candleglow Text",
         "A warm halo glows behind the line and flickers softly like candlelight, never strobing. Cozy and "
         "nocturnal — for bedtime stories.",
         "#f59e0b", "glow",
         tags({"mood:warm", "mood:dreamy", "energy:low", "format:podcast", "format:music", "topic:story"}), "poppins",
         false,
         {slider_row("glow", "Glow size", "Style", 60, 0, 160, 5),
          slider_row("flicker", "Flicker depth", "Motion", 0.22, 0, 0.6, 0.02),
          slider_row("warmth", "Glow strength", "Style", 0.7, 0, 1.0, 0.05)}},
        {"bk-fairy-dust", "Fairy Dust",
         "Tiny soft sparkles wink along the baseline while the line gently fades up beneath them. Whimsical and "
         "magical — for fairy tales.",
         "#c084fc", "magic",
         tags({"mood:dreamy", "mood:playful", "energy:mid", "format:podcast", "format:music", "topic:story"}),
         "pacifico", false,
         {slider_row("dots", "Sparkle count", "Style", 18, 4, 40, 1),
          slider_row("dotSize", "Sparkle size", "Style", 3.5, 1, 9, 0.5),
          slider_row("rise", "Text rise", "Motion", 24, 0, 80, 2)}},
        {"bk-whisper-italic", "Whisper Italic",
         "Soft low-contrast letters drift in leaning, each straightening as it settles, like a whispered aside in "
         "the margin. Tender and quiet.",
         "#a8a29e", "hush",
         tags({"mood:romantic", "mood:dreamy", "energy:low", "format:podcast", "format:music", "topic:story"}),
         "pacifico", false,
         {slider_row("lean", "Lean amount", "Motion", 0.04, 0, 0.2, 0.005),
          slider_row("contrast", "Text strength", "Style", 0.7, 0.2, 1, 0.05),
          slider_row("stagger", "Reveal stagger", "Motion", 2, 0, 6, 0.1)}},
        {"bk-gold-leaf", "Gold Leaf",
         "A band of warm shimmer sweeps across the lettering once every two beats, each glyph brightening to gold "
         "as the front passes. Regal and ornate.",
         "#d4af37", "gilt",
         tags({"mood:elegant", "mood:warm", "energy:mid", "format:podcast", "format:music", "topic:luxury"}),
         "montserrat", true,
         {slider_row("bandWidth", "Shimmer width", "Motion", 0.28, 0.05, 0.8, 0.02),
          slider_row("shimmer", "Shimmer strength", "Style", 0.9, 0, 1, 0.05)}},
        {"bk-vellum-card", "Vellum Card",
         "The line rests on a warm parchment card with softly darkened edges that breathes ever so slightly with "
         "the tempo. Crafted and tactile.",
         "#caa472", "vellum",
         tags({"mood:warm", "mood:nostalgic", "energy:low", "format:podcast", "format:music", "topic:story"}),
         "poppins", false,
         {slider_row("pad", "Card padding", "Style", 46, 10, 120, 2),
          slider_row("breathe", "Breathe", "Motion", 0.02, 0, 0.08, 0.005),
          slider_row("edgeDark", "Edge shade", "Style", 0.5, 0, 1, 0.05)},
         "#3b2a1a"},
        {"bk-end-flourish", "The End Flourish",
         "The line fades in plainly, then on exit a flourish underline draws across as the text lifts gracefully "
         "away upward. A perfect closing card.",
         "#92400e", "The End",
         tags({"mood:elegant", "mood:melancholy", "energy:low", "format:podcast", "topic:story"}), "pacifico", false,
         {slider_row("lift", "Exit lift", "Motion", 60, 0, 200, 5),
          slider_row("ruleWidth", "Flourish weight", "Style", 3, 1, 8, 0.5),
          slider_row("flourishAt", "Flourish start", "Motion", 0.62, 0.3, 0.9, 0.02)}},
    };
    template_test::expect_manifest(component::templates::pack_book::members(), "Storybook", entries);
}

class BookDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;

    Line line(const char* id, std::uint32_t frame, const char* text = "Once upon a time", std::uint32_t frames = 100) {
        return template_test::member_line(fonts, id, text, frame, frames);
    }
};

double spring(double damping, double stiffness, double frame, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, 30, frames);
}

double knee(double v, double k) { return v < 0 ? 0 : v <= k ? v / k : 1; }

TEST_F(BookDraw, SectionLinesAndTheFirstFrame) {
    for (const auto& m : component::templates::pack_book::members())
        template_test::expect_section_and_first_frame(fonts, std::string(m.meta.id).c_str());
}

TEST_F(BookDraw, DropCapIsGlyphZeroAndBreathes) {
    // Ten frames a beat: frame 105 is at the breath's top (sin 10.5π = 1), 115 at its bottom.
    struct Case {
        std::uint32_t frame;
        double cap_scale, breath;
    };
    for (const Case c : {Case{105, 1.8, 1.02}, Case{115, 1.8, 0.98}, Case{105, 1, 1.02}, Case{4, 1.8, 1}}) {
        SCOPED_TRACE(c.frame);
        SCOPED_TRACE(c.cap_scale);
        auto l = line("bk-drop-cap", c.frame, "\u201cOnce upon", 200);
        l.frames_per_beat = 10;
        l.config["capScale"] = c.cap_scale;
        const auto s = kit::sized_line(l.ctx(), kBookLook);
        const double v = spring(14, 130, c.frame, 22);
        const double breath = 1 + 0.02 * std::sin(kPi * c.frame / 10.0);
        if (c.breath != 1) {
            EXPECT_NEAR(breath, c.breath, 1e-12);
        }
        const double scale = num::max(v <= 1 ? c.cap_scale + (1 - c.cap_scale) * v : 1, 0.01) * breath;
        const auto runs = commands_of<scene::DrawGlyphs>(draw_member("bk-drop-cap", l));
        ASSERT_FALSE(runs.empty());
        // The cap is glyph 0 in visual order, here the opening quotation mark, in the accent colour.
        EXPECT_EQ(runs[0].run.glyphs[0].id, s.glyphs[0].glyph_id);
        EXPECT_EQ(runs[0].run.transform, kit::glyph_pivot_transform(s.block, s.glyphs[0], 0, 0, scale, scale, 0, 0, 0));
        EXPECT_EQ(std::get<scene::Color>(runs[0].run.brush), hex(0x9a3412, knee(v, 0.4)));
        if (c.frame == 4) {
            // The rest come in glyph i from frame 1.6 × i; the letter beside
            // the cap eases in at its place, stood aside by what the bloom
            // grows the cap past its advance.
            ASSERT_EQ(runs.size(), 3u);
            const double w = spring(18, 140, 4 - 1.6, 16);
            const double aside = (c.cap_scale + (1 - c.cap_scale) * v - 1) * s.glyphs[0].advance / 2;
            EXPECT_EQ(runs[1].run.transform,
                      scene::Affine::translate(s.block.x + s.glyphs[1].x + aside, s.block.y + s.glyphs[1].y));
            EXPECT_EQ(std::get<scene::Color>(runs[1].run.brush), kWhite.with_alpha(kit::quantize_opacity(knee(w, 0.8))));
        }
    }
}

// In a script whose letters join, the initial is the whole first word: its
// glyphs (the rightmost of the first row of an Urdu line, up to the space)
// bloom as one in the accent colour, so no join inside it is torn; a Latin
// line keeps its one-letter initial.
TEST_F(BookDraw, DropCapOfAJoinedScriptIsTheFirstWord) {
    struct Case {
        const char* text;
        bool word;
    };
    for (const Case c : {Case{"میں تمہیں ہمیشہ یاد کروں گا", true}, Case{"شمس الصباح تضيء قلبي", true},
                         Case{"Once upon a time", false}}) {
        SCOPED_TRACE(c.text);
        auto l = line("bk-drop-cap", 5, c.text);
        const auto s = kit::sized_line(l.ctx(), kBookLook);
        std::vector<std::uint32_t> want;
        if (c.word) {
            std::size_t end = 0;
            while (end < s.glyphs.size() && s.glyphs[end].row == 0) ++end;
            for (std::size_t i = end; i > 0 && !s.glyphs[i - 1].space; --i)
                want.insert(want.begin(), s.glyphs[i - 1].glyph_id);
            ASSERT_GT(want.size(), 1u);
        } else {
            want = {s.glyphs[0].glyph_id};
        }
        std::vector<std::uint32_t> got;
        std::optional<scene::Affine> scaled;
        for (const auto& r : commands_of<scene::DrawGlyphs>(draw_member("bk-drop-cap", l))) {
            if (std::get<scene::Color>(r.run.brush).with_alpha(1) != hex(0x9a3412, 1)) continue;
            for (const auto& g : r.run.glyphs) got.push_back(g.id);
            if (!scaled) scaled = r.run.transform;
            // One scale for the whole initial, about one pivot: the same linear part.
            EXPECT_EQ(r.run.transform.a, scaled->a);
            EXPECT_EQ(r.run.transform.d, scaled->d);
        }
        EXPECT_EQ(got, want);
        ASSERT_TRUE(scaled);
        EXPECT_GT(scaled->a, 1.2) << "blooming";
    }
}

// While the cap blooms and the rest ease in, the words of the cap's row stay
// apart: the word beside the cap eases in at its place and stands aside by
// what the bloom grows the cap (from 18 px before it, it ran into the cap),
// and a later word comes from no further than 0.4 of the space before it
// (from 18 px it ran into the word settled before it). A joined word comes
// in whole, its marks with it. Read on the recorded scene: each glyph's move
// from its place on a frame at rest, its word by the spaces of the layout.
TEST_F(BookDraw, DropCapWordsStayApartAsTheyComeIn) {
    struct Case {
        const char* text;
        bool joined, rtl;
    };
    for (const Case c : {Case{"I said no", false, false}, Case{"मैं तुम्हें याद", true, false},
                         Case{"يَا حَبِيبِي يَا", true, true}}) {
        SCOPED_TRACE(c.text);
        const auto runs_at = [&](std::uint32_t frame) {
            std::vector<scene::GlyphRun> out;
            for (const auto& r : commands_of<scene::DrawGlyphs>(draw_member("bk-drop-cap", line("bk-drop-cap", frame, c.text))))
                if (std::get<scene::Color>(r.run.brush).with_alpha(1) == kWhite) out.push_back(r.run);
            return out;
        };
        const auto rest = runs_at(60);
        const auto s = kit::sized_line(line("bk-drop-cap", 60, c.text).ctx(), kBookLook);
        // Each glyph drawn at rest: its word, counted on screen from the left.
        std::vector<int> word_of;
        double space = 0;
        int word = 0;
        for (std::size_t g = 0; g < s.glyphs.size() && word_of.size() < rest.size(); ++g) {
            if (s.glyphs[g].space) space = num::max(space, s.glyphs[g].advance), ++word;
            // A space leaves no ink: it is of no word.
            if (s.glyphs[g].glyph_id == rest[word_of.size()].glyphs[0].id) word_of.push_back(s.glyphs[g].space ? -1 : word);
        }
        ASSERT_EQ(word_of.size(), rest.size());
        ASSERT_GT(space, 0);
        // The word beside the cap, which stands at the row's start.
        const int beside = c.rtl ? *std::max_element(word_of.begin(), word_of.end()) : word_of.front();
        const double away = c.rtl ? -1 : 1;
        for (std::uint32_t frame = 0; frame < 30; ++frame) {
            SCOPED_TRACE(frame);
            // Each word's moves, its glyphs in the order drawn.
            std::map<int, std::vector<double>> moves;
            std::size_t at = 0;
            for (const auto& r : runs_at(frame)) {
                while (at < rest.size() && (rest[at].glyphs[0].id != r.glyphs[0].id || rest[at].transform.f != r.transform.f))
                    ++at;
                ASSERT_LT(at, rest.size());
                if (word_of[at] >= 0) moves[word_of[at]].push_back(r.transform.e - rest[at].transform.e);
                ++at;
            }
            for (const auto& [w, m] : moves) {
                SCOPED_TRACE(w);
                if (c.joined)
                    for (const double d : m) EXPECT_NEAR(d, m.front(), 1e-9) << "a joined word moves whole";
                if (w == beside) EXPECT_GE(away * m.front(), -1e-3) << "toward the cap";
                // Read after the word on its reading side: not nearer to it than 0.4 space.
                const auto before = moves.find(w - static_cast<int>(away));
                if (before != moves.end() && w != beside)
                    EXPECT_GE(away * (m.front() - before->second.back()), -0.4 * space - 1e-3) << "toward the word before";
            }
        }
    }
}

TEST_F(BookDraw, GoldLeafBandCrossesEveryTwoBeats) {
    // Frame 30 starts a two-beat cycle (as frame 0 would): the band centre is at x0 − 0.2 × maxW = −230, left
    // of every glyph; at frame 15 (fpb') it is at the box centre, 960.
    for (const auto& [frame, bx] : {std::pair{30u, 110 - 0.2 * 1700 + 1.4 * 1700 * 0.0}, std::pair{15u, 110 - 0.2 * 1700 + 1.4 * 1700 * 0.5}}) {
        SCOPED_TRACE(frame);
        auto l = line("bk-gold-leaf", frame, "Gilt edges");
        l.config["bandWidth"] = 0.1;
        const auto s = kit::sized_line(l.ctx(), {1.1f, 0.04f});
        const double op = kit::entrance(l.ctx());
        const auto runs = commands_of<scene::DrawGlyphs>(draw_member("bk-gold-leaf", l));
        ASSERT_EQ(runs.size(), s.glyphs.size());
        int tinted = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& g = s.glyphs[i];
            const double near = num::max(1 - std::fabs(s.block.x + g.x + g.advance / 2 - bx) / 170, 0.0);
            const double m = num::clamp(0.9 * near * near, 0.0, 1.0);
            tinted += m > 0;
            EXPECT_EQ(std::get<scene::Color>(runs[i].run.brush),
                      kit::mix_rgb({0xf8, 0xfa, 0xfc}, {0xd4, 0xaf, 0x37}, m).with_alpha(kit::quantize_opacity(op)));
            EXPECT_EQ(runs[i].run.transform, scene::Affine::translate(s.block.x + g.x, s.block.y + g.y));
        }
        EXPECT_EQ(tinted > 0, frame == 15);
    }
}

// The flourish under "The End" on `frame` of a 100-frame line: its rule, then
// its swash and its two diamonds, all in the accent colour.
struct Drawn {
    scene::StrokeCmd rule;
    std::vector<scene::Fill> fills;
};
std::optional<Drawn> flourish(const scene::Scene& got) {
    const auto strokes = commands_of<scene::StrokeCmd>(got);
    const auto fills = commands_of<scene::Fill>(got);
    if (strokes.empty() && fills.empty()) return std::nullopt;
    EXPECT_EQ(strokes.size(), 1u);
    EXPECT_EQ(fills.size(), 3u);
    if (strokes.size() != 1) return std::nullopt;
    return Drawn{strokes[0], {fills.begin(), fills.end()}};
}

TEST_F(BookDraw, EndFlourishLateStart) {
    // flourishAt 0.98 or more starts at floor(0.98 × 100) = 98; the flourish shows once past 1 % of its travel.
    for (const double at : {0.98, 1.0, 5.0}) {
        SCOPED_TRACE(at);
        for (const std::uint32_t frame : {97u, 98u, 99u}) {
            SCOPED_TRACE(frame);
            auto l = line("bk-end-flourish", frame, "The End");
            l.config["flourishAt"] = at;
            const auto got = flourish(draw_member("bk-end-flourish", l));
            if (frame < 99) {
                EXPECT_FALSE(got);
                continue;
            }
            ASSERT_TRUE(got);
            const auto s = kit::sized_line(l.ctx(), kBookLook);
            const auto extent = *kit::ink_extent(s.block, s.glyphs);
            const double p = (frame - 98) / 2.0, e = (frame - 82) / 18.0;
            const double cx = (extent.left + extent.right) / 2, hl = (extent.right - extent.left) / 2 * p;
            // The pen stroke runs from the middle out to each end: left, then right.
            const auto& stroke = std::get<scene::Path>(got->rule.shape);
            ASSERT_EQ(stroke.points.size(), 14u);
            const double y = stroke.points[0].y;
            EXPECT_NEAR(stroke.points[0].x, cx, 1e-9);
            EXPECT_EQ(stroke.points[6], (scene::Point{cx - hl, y}));
            EXPECT_EQ(stroke.points[7], (scene::Point{cx, y}));
            EXPECT_EQ(stroke.points[13], (scene::Point{cx + hl, y}));
            EXPECT_EQ(got->rule.style.width, 3);
            // Drawn whole from a fifth of its way out; it fades only as the line ends.
            EXPECT_EQ(std::get<scene::Color>(got->rule.brush), hex(0x92400e, 1 - e * e));
            EXPECT_EQ(got->fills[1].transform,
                      scene::Affine::translate(cx - hl, y) * scene::Affine::rotate(kPi * p + kPi / 4));
            EXPECT_EQ(got->fills[2].transform,
                      scene::Affine::translate(cx + hl, y) * scene::Affine::rotate(kPi / 4 - kPi * p));
        }
    }
}

// The flourish is a swash that reads (solid once under way, swelling to 1.6
// weights about its rule, its diamonds 1.6 weights across) and lies under the
// last row's ink, rising with the letters, on one row and on a wrapped line.
TEST_F(BookDraw, EndFlourishIsASolidSwashUnderTheLastRow) {
    for (const char* text : {"The End", "Yesterday, and long ago, and everything you used to say to me"}) {
        SCOPED_TRACE(text);
        for (const std::uint32_t frame : {72u, 80u, 90u}) {
            SCOPED_TRACE(frame);
            auto l = line("bk-end-flourish", frame, text);
            const auto got = flourish(draw_member("bk-end-flourish", l));
            ASSERT_TRUE(got);
            const double e = frame > 82 ? (frame - 82) / 18.0 : 0, p = (frame - 62) / 38.0;
            EXPECT_EQ(std::get<scene::Color>(got->rule.brush), hex(0x92400e, num::min(p / 0.2, 1.0) * (1 - e * e)));
            EXPECT_GE(std::get<scene::Color>(got->rule.brush).a, 0.75);
            // The swash about the middle line: a closed path 2 × 0.75 × 1.6 weights thick at its middle.
            const auto& swash = std::get<scene::Path>(got->fills[0].shape);
            const auto& stroke = std::get<scene::Path>(got->rule.shape);
            const scene::Line rule{stroke.points[0], stroke.points[0]};
            double top = rule.p0.y, bottom = rule.p0.y;
            for (const auto& pt : swash.points) top = num::min(top, pt.y), bottom = num::max(bottom, pt.y);
            EXPECT_NEAR(top, rule.p0.y - 1.6 * 3, 1e-9);
            EXPECT_NEAR(bottom, rule.p0.y + 1.6 * 3, 1e-9);
            // A flourish, not a straight rule: its pen stroke waves 0.14 em above
            // and below the middle line (its curves' control points), each half
            // down, then up.
            const double em = kit::sized_line(l.ctx(), kBookLook).block.size;
            double wave_top = rule.p0.y, wave_bottom = rule.p0.y;
            for (const auto& pt : stroke.points) wave_top = num::min(wave_top, pt.y), wave_bottom = num::max(wave_bottom, pt.y);
            EXPECT_NEAR(wave_bottom - rule.p0.y, 0.14 * em, 1e-6);
            EXPECT_NEAR(rule.p0.y - wave_top, 0.14 * em, 1e-6);
            EXPECT_GT(stroke.points[1].y, rule.p0.y);
            EXPECT_LT(stroke.points[4].y, rule.p0.y);
            // Under the ink of every row, as lifted with the text.
            EXPECT_EQ(kit::sized_line(l.ctx(), kBookLook).block.layout->lines.size() > 1, text[0] == 'Y');
            double ink_bottom = -1e9;
            const auto inks = template_test::shown_inks(draw_member("bk-end-flourish", l));
            ASSERT_FALSE(inks.empty());
            for (const auto& quad : inks)
                for (const auto& corner : quad) ink_bottom = num::max(ink_bottom, corner.y);
            EXPECT_GT(rule.p0.y - (0.75 * 0.14 * em + 0.5 * 3), ink_bottom);
        }
    }
}

// Each case: a member's line with some settings changed, and what its scene must show.
struct Case {
    const char* name;
    const char* id;
    std::uint32_t frame;
    nlohmann::json settings;
    const char* text;
    std::function<void(const Line&, const scene::Scene&)> check;
};

// Vellum Card's default ink reads on its default parchment: a contrast of 4.5:1 or more, as for body text.
TEST_F(BookDraw, VellumInkReadsOnItsCard) {
    const auto luminance = [](const anim::Rgb& c) {
        const auto lin = [](std::uint8_t v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    const auto l = line("bk-vellum-card", 40);
    const double ink = luminance(kit::config_rgb(l.config, "textColor"));
    const double card = luminance(kit::config_rgb(l.config, "accentColor"));
    EXPECT_GE((num::max(ink, card) + 0.05) / (num::min(ink, card) + 0.05), 4.5);
}

TEST_F(BookDraw, CasesOnTheRecordedScene) {
    const Case cases[] = {
        {"InkBleed with bleed 0 draws no halos", "bk-ink-bleed", 6, {{"bleed", 0}}, "Ink",
         [](const Line&, const scene::Scene& s) {
             EXPECT_TRUE(commands_of<scene::BlurredRoundedRect>(s).empty());
             EXPECT_EQ(commands_of<scene::DrawGlyphs>(s).size(), 3u);
         }},
        {"InkBleed's halo clears once the spring passes 0.9", "bk-ink-bleed", 6, {{"stagger", 0}}, "Ink",
         [](const Line& l, const scene::Scene& s) {
             const double v = spring(20, 120, 6, 18);
             const auto line = kit::sized_line(l.ctx(), kBookLook);
             const auto halos = commands_of<scene::BlurredRoundedRect>(s);
             const double k = num::clamp(1 - v / 0.9, 0.0, 1.0);
             if (!(k > 0.01)) {
                 EXPECT_TRUE(halos.empty());
                 return;
             }
             ASSERT_EQ(halos.size(), 3u);
             const auto& g = line.glyphs[0];
             const double cx = line.block.x + g.x + g.advance / 2, cy = line.block.y + g.y - 0.32 * line.size;
             const double hw = 14 + g.advance / 2, hh = 0.42 * line.size + 14;
             EXPECT_EQ(halos[0].rect, (scene::Rect{cx - hw, cy - hh, cx + hw, cy + hh}));
             EXPECT_EQ(halos[0].color, scene::Color::rgb8(20, 12, 6).with_alpha(
                                           kit::quantize_opacity(knee(v, 0.8) * 0.55 * k * 0.9)));
             EXPECT_NEAR(halos[0].radius, 0.6 * 14, 1e-12);
             EXPECT_EQ(halos[0].std_dev, 14);
         }},
        {"InkBleed at frame 40: every halo gone", "bk-ink-bleed", 40, {}, "Ink",
         [](const Line&, const scene::Scene& s) { EXPECT_TRUE(commands_of<scene::BlurredRoundedRect>(s).empty()); }},
        {"FairyDust keeps its sparkles without glyphs", "bk-fairy-dust", 10, {}, "",
         [](const Line&, const scene::Scene& s) {
             EXPECT_TRUE(commands_of<scene::DrawGlyphs>(s).empty());
             EXPECT_FALSE(commands_of<scene::BlurredRoundedRect>(s).empty());
             for (const auto& b : commands_of<scene::BlurredRoundedRect>(s))
                 EXPECT_EQ(b.color.with_alpha(1), scene::Color::rgb8(0xc0, 0x84, 0xfc));
         }},
        {"FairyDust draws at most 40 sparkles", "bk-fairy-dust", 10, {{"dots", 1e9}, {"dotSize", 3}}, "Magic",
         [](const Line& l, const scene::Scene& s) {
             auto forty = l;
             forty.config["dots"] = 40;
             EXPECT_EQ(s, draw_member("bk-fairy-dust", forty));
             EXPECT_LE(commands_of<scene::BlurredRoundedRect>(s).size(), 40u);
             EXPECT_GT(commands_of<scene::BlurredRoundedRect>(s).size(), 18u);
         }},
        {"VellumCard on an empty text: a card 2 × pad × s wide", "bk-vellum-card", 40, {}, "",
         [](const Line& l, const scene::Scene& s) {
             const double breath = 1 + 0.02 * std::sin(kPi * 40 / 15.0);
             const auto fills = commands_of<scene::Fill>(s);
             ASSERT_EQ(fills.size(), 1u);
             const auto card = std::get<scene::RoundedRect>(fills[0].shape);
             EXPECT_NEAR(card.rect.width(), 2 * 46 * breath, 1e-9);
             EXPECT_NEAR(card.rect.x0 + card.rect.x1, 1920, 1e-9);
             const float size = kit::sized_line(l.ctx(), kBookLook).size;
             EXPECT_NEAR(card.rect.height(), 2 * (0.6 * size + 46) * breath, 1e-9);
             EXPECT_EQ(commands_of<scene::BlurredRoundedRect>(s).size(), 2u);  // shadow and edge shade
         }},
        {"VellumCard grows from one row's height to hold every row when the line wraps", "bk-vellum-card", 40, {},
         "A line long enough that it has to wrap onto a second row of the card",
         [](const Line& l, const scene::Scene& s) {
             const auto line = kit::sized_line(l.ctx(), kBookLook);
             const auto& rows = line.block.layout->lines;
             ASSERT_GT(rows.size(), 1u);
             const double breath = 1 + 0.02 * std::sin(kPi * 40 / 15.0);
             const double between = rows.back().top + rows.back().height / 2.0 - rows[0].height / 2.0;
             const auto card = std::get<scene::RoundedRect>(commands_of<scene::Fill>(s)[0].shape);
             EXPECT_NEAR(card.rect.height(), 2 * (0.6 * line.size + 46 + between / 2) * breath, 1e-9);
             // Both rows' middles lie inside the card, a row's half height clear of its edges.
             EXPECT_LT(card.rect.y0, line.block.y);
             EXPECT_GT(card.rect.y1, line.block.y + line.block.height);
         }},
        {"ChapterHead with ornament size 0 draws no ornaments", "bk-chapter-head", 40, {{"ornSize", 0}}, "Chapter",
         [](const Line&, const scene::Scene& s) { EXPECT_TRUE(commands_of<scene::Fill>(s).empty()); }},
        {"ChapterHead with spin 0 only wobbles", "bk-chapter-head", 5, {{"spin", 0}}, "Chapter",
         [](const Line& l, const scene::Scene& s) {
             const auto line = kit::sized_line(l.ctx(), {1.1f, 0.06f});
             const auto extent = *kit::glyph_extent(line.block, line.glyphs);
             const double theta = 0.18 * std::sin(2 * kPi * 5 / 15.0), cy = 540 - 0.18 * line.size;
             const auto fills = commands_of<scene::Fill>(s);
             ASSERT_EQ(fills.size(), 2u);
             EXPECT_EQ(fills[0].transform,
                       scene::Affine::translate(extent.left - 40, cy) * scene::Affine::rotate(theta + kPi / 4));
             EXPECT_EQ(fills[1].transform,
                       scene::Affine::translate(extent.right + 40, cy) * scene::Affine::rotate(kPi / 4 - theta));
             const double h = 9 / std::numbers::sqrt2;
             EXPECT_EQ(std::get<scene::Rect>(fills[0].shape), (scene::Rect{-h, -h, h, h}));
         }},
        {"Candleglow: the halo is 2 × glow + min(maxw, 6 × glow) wide", "bk-candleglow", 40, {{"flicker", 0}}, "Glow",
         [](const Line& l, const scene::Scene& s) {
             const auto halos = commands_of<scene::BlurredRoundedRect>(s);
             ASSERT_EQ(halos.size(), 1u);
             const auto line = kit::sized_line(l.ctx(), kBookLook);
             EXPECT_EQ(halos[0].rect.width(), 2 * 60 + 360);
             EXPECT_NEAR(halos[0].rect.height(), line.block.height + 120, 1e-9);
             EXPECT_EQ(halos[0].radius, 30);
             EXPECT_EQ(halos[0].std_dev, 60);
             const double m = kit::entrance(l.ctx());
             EXPECT_EQ(halos[0].color, hex(0xf59e0b, m * 0.7 * 0.5));  // steady without flicker
         }},
        {"Candleglow with warmth 0 still submits the halo", "bk-candleglow", 40, {{"warmth", 0}}, "Glow",
         [](const Line&, const scene::Scene& s) {
             const auto halos = commands_of<scene::BlurredRoundedRect>(s);
             ASSERT_EQ(halos.size(), 1u);
             EXPECT_EQ(halos[0].color.a, 0);
         }},
        {"Candleglow with glow 0 draws the text alone", "bk-candleglow", 40, {{"glow", 0}}, "Glow",
         [](const Line&, const scene::Scene& s) {
             EXPECT_TRUE(commands_of<scene::BlurredRoundedRect>(s).empty());
             EXPECT_FALSE(s.empty());
         }},
        {"Candleglow on a narrow canvas: maxw + 2 × glow", "bk-candleglow", 40, {{"glow", 100}}, "Glow",
         [](const Line& l, const scene::Scene&) {
             auto narrow = l;
             narrow.width = 600;
             narrow.height = 300;  // landscape: maxw = 380, below 6 × glow
             const auto halos = commands_of<scene::BlurredRoundedRect>(draw_member("bk-candleglow", narrow));
             ASSERT_EQ(halos.size(), 1u);
             EXPECT_EQ(halos[0].rect.width(), 380 + 200);
         }},
        {"WhisperItalic with contrast 0.2 never exceeds 0.2", "bk-whisper-italic", 60, {{"contrast", 0.2}}, "hush now",
         [](const Line&, const scene::Scene& s) {
             const auto runs = commands_of<scene::DrawGlyphs>(s);
             ASSERT_FALSE(runs.empty());
             for (const auto& r : runs) EXPECT_LE(std::get<scene::Color>(r.run.brush).a, kit::quantize_opacity(0.2));
         }},
        {"PageTurn from the right enters from the right", "bk-page-turn", 3, {{"fromRight", true}}, "Page",
         [](const Line& l, const scene::Scene& s) {
             const double v = spring(16, 130, 3, 20), sx = 0.2 + 0.8 * v, dx = 240 * (1 - v);
             const auto line = kit::sized_line(l.ctx(), kBookLook);
             const auto runs = commands_of<scene::DrawGlyphs>(s);
             ASSERT_EQ(runs.size(), line.glyphs.size());
             for (std::size_t i = 0; i < runs.size(); ++i) {
                 const double rest = line.block.x + line.glyphs[i].x;
                 EXPECT_NEAR(runs[i].run.transform.e, 960 + sx * (rest - 960) + dx, 1e-9);
                 EXPECT_EQ(runs[i].run.transform.a, sx);
             }
         }},
        {"PageTurn with sweep 0 only unsqueezes about the centre", "bk-page-turn", 3, {{"sweep", 0}}, "Page",
         [](const Line& l, const scene::Scene& s) {
             const double v = spring(16, 130, 3, 20), sx = 0.2 + 0.8 * v;
             const auto line = kit::sized_line(l.ctx(), kBookLook);
             const auto runs = commands_of<scene::DrawGlyphs>(s);
             ASSERT_EQ(runs.size(), line.glyphs.size());
             for (std::size_t i = 0; i < runs.size(); ++i)
                 EXPECT_NEAR(runs[i].run.transform.e, 960 + sx * (line.block.x + line.glyphs[i].x - 960), 1e-9);
         }},
        {"A colour that does not parse draws black", "bk-vellum-card", 40, {{"accentColor", "#abcde"}}, "Card",
         [](const Line&, const scene::Scene& s) {
             const auto fills = commands_of<scene::Fill>(s);
             ASSERT_EQ(fills.size(), 1u);
             EXPECT_EQ(std::get<scene::Color>(fills[0].brush).with_alpha(1), scene::Color::rgb8(0, 0, 0));
             EXPECT_GT(std::get<scene::Color>(fills[0].brush).a, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.id, c.frame, c.text);
        if (!c.settings.is_null()) l.config.update(c.settings);
        c.check(l, draw_member(c.id, l));
    }
}

// The members whose letters move or whose devices are placed from the rows,
// on every frame of a long word and of a long wrapped line.
TEST(BookEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"bk-drop-cap", "bk-end-flourish", "bk-whisper-italic"})
        template_test::expect_shown_letters_inside(fonts, id);
    // The cap at its largest bloom, settling slowly.
    template_test::expect_inside_on_long_lines(fonts, "bk-drop-cap", {{"capScale", 3}, {"settle", 40}});
    // A line filling the frame, rising from its full rise below its place:
    // set with room for the rise, its last row stays inside as it comes.
    template_test::expect_inside_on_long_lines(fonts, "bk-fairy-dust", {{"rise", 80}});
    // Each letter drifting in from the right and below at its steepest lean,
    // at full strength and slowly staggered: a row's last letter still
    // drifting in stays inside.
    template_test::expect_inside_on_long_lines(fonts, "bk-whisper-italic",
                                               {{"lean", 0.2}, {"contrast", 1}, {"stagger", 6}});
}

// Whisper Italic's letters drift in from the right and from below, leaning:
// a line whose rows reach the side of the safe area at rest (a portrait
// frame's narrow rows) is set with room for the drift, so each row's last
// letter stays inside as it comes, at 60 bpm over four and a half seconds.
TEST(BookEveryFrame, WhisperDriftStaysInsideTheSafeArea) {
    text::FontCtx fonts;
    const auto t = component::template_by_id("bk-whisper-italic");
    ASSERT_TRUE(t);
    for (const auto& [w, h] : {std::pair{1080u, 1920u}, std::pair{1920u, 1080u}, std::pair{1080u, 1080u}}) {
        Line l{fonts, template_test::timed("Don't you remember the summer we ran out of road", model::LineKind::Verse, 135)};
        l.config = t->schema().default_config();
        l.line_frames = 135, l.frames_per_beat = 30, l.width = w, l.height = h;
        const auto out = template_test::outside_safe_area_every_frame("bk-whisper-italic", l);
        EXPECT_LE(out.most, 0.5) << w << "x" << h << ": on " << out.frames << " frames";
    }
}

TEST(BookEveryFrame, DevicesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"bk-end-flourish", "bk-chapter-head", "bk-vellum-card"})
        template_test::expect_devices_inside(fonts, id);
    // The card at its widest padding and deepest breath, its shadow under it.
    template_test::expect_devices_inside(fonts, "bk-vellum-card", {{"pad", 120}, {"breathe", 0.08}});
    // The heaviest flourish, drawn from early on, under lines of large type
    // from one row to as many as fill the frame.
    std::string text;
    for (int rows = 1; rows <= 8; ++rows) {
        text += "Tides turn over silver water ";
        for (const auto& [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            template_test::Line l{fonts, template_test::timed(text, model::LineKind::Verse, 45)};
            l.config = component::template_by_id("bk-end-flourish")->schema().default_config();
            l.config["ruleWidth"] = 8;
            l.config["flourishAt"] = 0.3;
            l.config["fontScale"] = 1.6;
            l.line_frames = 45, l.width = w, l.height = h;
            EXPECT_LE(template_test::devices_outside_every_frame("bk-end-flourish", l), 0.5)
                << w << "x" << h << " " << text.size() << " characters";
        }
    }
}

}  // namespace
