// Lecture pack: the manifest of the ten members and a table of cases on the
// recorded scene.
#include "component/templates/pack_lecture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>

#include "../ink_reader.h"
#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "frames_read.h"
#include "inside_every_frame.h"
#include "scene/content_bounds.h"
#include "line_fixture.h"
#include "long_lines.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::slider_row;
using template_test::commands_of;
using template_test::Line;

const char* const kIds[] = {"lc-highlighter",  "lc-chalk-write", "lc-rule-reveal",     "lc-flashcard",
                            "lc-bullet-pop",   "lc-marker-circle", "lc-lesson-slab",   "lc-step-number",
                            "lc-definition-card", "lc-pointer-sweep"};

std::vector<std::string> tags(const char* a, const char* b, const char* energy) {
    return {a, b, energy, "format:podcast", "topic:study"};
}

TEST(LecturePackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"lc-highlighter", "Highlighter",
         "A translucent highlighter stroke sweeps across behind the words as they appear, like a teacher marking a "
         "key point. Calm and emphatic.",
         "#fde047", "key idea", tags("mood:focused", "mood:calm", "energy:mid"), "montserrat", false,
         {slider_row("sweep", "Sweep speed", "Motion", 1.0, 0.3, 3.0, 0.1),
          slider_row("padY", "Highlight height", "Style", 0.62, 0.2, 1.0, 0.02),
          slider_row("markAlpha", "Highlight alpha", "Style", 0.45, 0.1, 0.9, 0.05)}},
        {"lc-chalk-write", "Chalk Write",
         "Letters fade in one after another with a faint chalk jitter, as if drawn on a board, then soften into dust "
         "on exit. Warm and handmade.",
         "#e2e8f0", "write", tags("mood:warm", "mood:nostalgic", "energy:low"), "archivo", false,
         {slider_row("stagger", "Write stagger", "Motion", 1.6, 0, 5, 0.1),
          slider_row("jitter", "Chalk jitter", "Style", 2.4, 0, 8, 0.2),
          slider_row("dust", "Dust spread", "Motion", 18, 0, 60, 2)}},
        {"lc-rule-reveal", "Rule Reveal",
         "A horizontal rule draws itself across first, then the text rises into place from beneath it. Orderly and "
         "authoritative for headings.",
         "#38bdf8", "reveal", tags("mood:focused", "mood:elegant", "energy:mid"), "oswald", false,
         {slider_row("ruleWidth", "Rule thickness", "Style", 4, 1, 14, 0.5),
          slider_row("rise", "Rise distance", "Motion", 46, 0, 140, 2),
          slider_row("gap", "Rule gap", "Style", 0.62, 0.3, 1.2, 0.02)}},
        {"lc-flashcard", "Flashcard",
         "The line rides a card that flips in with a vertical squash and flips back out at the end, like turning a "
         "study card. Crisp and rhythmic.",
         "#fb7185", "card", tags("mood:playful", "mood:focused", "energy:mid"), "poppins", false,
         {slider_row("cardPad", "Card padding", "Style", 38, 8, 90, 2),
          slider_row("cardAlpha", "Card alpha", "Style", 0.16, 0, 0.6, 0.02),
          slider_row("flip", "Flip strength", "Motion", 1, 0.2, 1, 0.05)}},
        {"lc-bullet-pop", "Bullet Pop",
         "A bullet dot pops onto the beat, then the words spring in beside it letter by letter. Punchy and clear for "
         "list points.",
         "#34d399", "point", tags("mood:playful", "mood:uplifting", "energy:high"), "montserrat", false,
         {slider_row("stagger", "Word stagger", "Motion", 1.4, 0, 5, 0.1),
          slider_row("dotSize", "Bullet size", "Style", 0.42, 0.1, 1, 0.02),
          slider_row("pulse", "Beat pulse", "Motion", 0.2, 0, 0.6, 0.02)}},
        {"lc-marker-circle", "Marker Circle",
         "The words appear, then a hand-drawn elliptical marker ring strokes itself around the whole line. Emphatic, "
         "like circling the answer.",
         "#f97316", "circle", tags("mood:focused", "mood:playful", "energy:mid"), "archivo", false,
         {slider_row("ringWidth", "Ring thickness", "Style", 5, 1, 16, 0.5),
          slider_row("padX", "Ring width pad", "Style", 50, 0, 160, 2),
          slider_row("wobble", "Hand wobble", "Style", 5, 0, 20, 0.5)}},
        {"lc-lesson-slab", "Lesson Slab",
         "A bold slab title drops in with a soft board-shadow and settles with a single bounce. Heavy and confident "
         "for chapter titles.",
         "#a78bfa", "LESSON", tags("mood:epic", "mood:focused", "energy:high"), "anton", true,
         {slider_row("drop", "Drop height", "Motion", 70, 0, 220, 5),
          slider_row("bounce", "Bounce", "Motion", 9, 3, 18, 0.5),
          slider_row("shadow", "Board shadow", "Style", 0.5, 0, 1, 0.05)}},
        {"lc-step-number", "Step Number",
         "A circled index badge pulses on the beat while the line slides in beside it, like a numbered step in a "
         "tutorial. Structured and lively.",
         "#22d3ee", "step", tags("mood:uplifting", "mood:focused", "energy:mid"), "oswald", false,
         {slider_row("badge", "Badge size", "Style", 0.78, 0.3, 1.4, 0.02),
          slider_row("slide", "Text slide", "Motion", 40, 0, 140, 2),
          slider_row("pulse", "Beat pulse", "Motion", 0.22, 0, 0.6, 0.02)}},
        {"lc-definition-card", "Definition Card",
         "The term appears, a thin baseline rule draws beneath it, then a dimmer echo of the same line slides up "
         "below \xe2\x80\x94 like a term and its definition. Scholarly.",
         "#94a3b8", "term", tags("mood:elegant", "mood:focused", "energy:low"), "poppins", false,
         {slider_row("ruleWidth", "Rule thickness", "Style", 2.5, 0.5, 8, 0.5),
          slider_row("echoGap", "Echo gap", "Style", 1.1, 0.6, 2, 0.05),
          slider_row("echoAlpha", "Echo alpha", "Style", 0.34, 0.05, 0.8, 0.02)}},
        {"lc-pointer-sweep", "Pointer Sweep",
         "A small triangle pointer glides beneath the line across its duration, and each word brightens as the "
         "pointer passes under it. Guided and deliberate.",
         "#facc15", "follow", tags("mood:focused", "mood:calm", "energy:mid"), "montserrat", false,
         {slider_row("pointer", "Pointer size", "Style", 18, 6, 50, 1),
          slider_row("dim", "Unlit dimness", "Style", 0.32, 0, 0.8, 0.02),
          slider_row("speed", "Sweep speed", "Motion", 1, 0.3, 3, 0.1)}},
    };
    template_test::expect_manifest(component::templates::pack_lecture::members(), "Lecture", entries);
}

class LectureDraw : public template_test::MemberDraw {
protected:
    static kit::SizedLine sized(const Line& l, float line_height = 1.05f) {
        return kit::sized_line(l.ctx(), {line_height, 0.02f});
    }
    // Each glyph of `page` as Highlighter draws `l`: its opacity, none where not drawn.
    std::vector<double> highlighter_alphas(const Line& l, const kit::SizedLine& page) {
        std::vector<double> alpha(page.glyphs.size(), 0);
        std::size_t at = 0;
        for (const auto& r : runs(draw("lc-highlighter", l))) {
            while (at < page.glyphs.size() && page.glyphs[at].glyph_id != r.glyphs[0].id) ++at;
            EXPECT_LT(at, page.glyphs.size()) << "a glyph drawn that the line does not set";
            if (at >= page.glyphs.size()) break;
            alpha[at++] = r.brush_alpha * std::get<scene::Color>(r.brush).a;
        }
        return alpha;
    }
};

double spring(double damping, double stiffness, double frame, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, 30, frames);
}
double alpha_of(const scene::Color& c) { return c.a; }

TEST_F(LectureDraw, SectionLinesAndFirstFrame) {
    for (const char* id : kIds)
        if (std::string(id) != "lc-lesson-slab") template_test::expect_section_and_first_frame(fonts, id);
    // Lesson Slab already shows on the first frame: at a third of full alpha, `drop` pixels low.
    const auto l = line("lc-lesson-slab", "Chapter one", 0);
    const auto scene = draw("lc-lesson-slab", l);
    const auto shadow = commands_of<scene::BlurredRoundedRect>(scene);
    const auto text = runs(scene);
    ASSERT_EQ(shadow.size(), 1u);
    ASSERT_FALSE(text.empty());
    const auto page = sized(l, 1.04f);
    EXPECT_EQ(alpha_of(std::get<scene::Color>(text[0].brush)), kit::quantize_opacity(1 / 3.0));
    ASSERT_EQ(text.size(), page.glyphs.size());
    EXPECT_EQ(text[0].transform, kit::glyph_pivot_transform(page.block, page.glyphs[0], 0, 70, 1, 1, 0, 0, 0));
    EXPECT_EQ(shadow[0].color, scene::Color::rgb8(0, 0, 0).with_alpha(kit::quantize_opacity(0.1)));
    EXPECT_DOUBLE_EQ(shadow[0].std_dev, 0.36 * page.size);
}

// Without glyphs only the card, the rule and the shadow remain.
TEST_F(LectureDraw, EmptyText) {
    for (const char* id : kIds) {
        SCOPED_TRACE(id);
        const auto l = line(id, "", 40);
        const auto scene = draw(id, l);
        const std::string name = id;
        const auto size = sized(l).size;
        const double max_width = 1920 - 220;
        if (name == "lc-flashcard") {
            const auto fills = commands_of<scene::Fill>(scene);
            ASSERT_EQ(scene.commands().size(), 1u);
            EXPECT_DOUBLE_EQ(std::get<scene::Rect>(fills.at(0).shape).width(), 76);
        } else if (name == "lc-rule-reveal") {
            const auto strokes = commands_of<scene::StrokeCmd>(scene);
            ASSERT_EQ(scene.commands().size(), 1u);
            const auto rule = std::get<scene::Line>(strokes.at(0).shape);
            const double r = num::clamp(spring(20, 150, 40, 12), 0.0, 1.0);
            EXPECT_NEAR(rule.p1.x - rule.p0.x, max_width * r, 1e-9);
        } else if (name == "lc-lesson-slab") {
            const auto shadow = commands_of<scene::BlurredRoundedRect>(scene);
            ASSERT_EQ(scene.commands().size(), 1u);
            EXPECT_NEAR(shadow.at(0).rect.width(), 2 * 0.2 * size, 1e-9);
        } else {
            EXPECT_TRUE(scene.empty());
        }
    }
}

// Below 1 the sweep slows the stroke's clock rather than cutting it short; from 1 up it scales the progress.
TEST_F(LectureDraw, HighlighterSweep) {
    struct Case {
        double sweep;
        std::uint32_t frame;
        double prog;
    };
    const Case cases[] = {
        {0.5, 8, num::clamp(spring(18, 150, 4, 16), 0.0, 1.0)},
        {0.5, 90, num::clamp(spring(18, 150, 45, 16), 0.0, 1.0)},
        {1, 6, num::clamp(spring(18, 150, 6, 16), 0.0, 1.0)},
        {2, 4, num::clamp(2 * spring(18, 150, 4, 16), 0.0, 1.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sweep) + " at " + std::to_string(c.frame));
        auto l = line("lc-highlighter", "Key idea here", c.frame);
        l.config["sweep"] = c.sweep;
        const auto page = sized(l);
        const auto extent = *kit::glyph_extent(page.block, page.glyphs);
        const double mx0 = extent.left - 0.18 * page.size, mw = extent.right - extent.left + 0.36 * page.size;
        const auto scene = draw("lc-highlighter", l);
        const auto mark = std::get<scene::Rect>(std::get<scene::Fill>(scene.commands().at(0)).shape);
        EXPECT_NEAR(mark.x0, mx0, 1e-9);
        EXPECT_NEAR(mark.x1, mx0 + mw * c.prog, 1e-9);
        EXPECT_NEAR(mark.height(), 0.62 * page.size, 1e-9);
        // Every glyph whose centre the stroke has passed by 0.02 shows; those 0.06 ahead do not.
        std::size_t shown = 0;
        for (const auto& g : page.glyphs) {
            const double u = (page.block.x + g.x + g.advance / 2 - mx0) / mw;
            if (c.prog > u - 0.06) ++shown;
        }
        EXPECT_EQ(runs(scene).size(), shown);
    }
    // The mend: at 0.5 the whole line is shown once the stroke settles.
    auto late = line("lc-highlighter", "Key idea here", 90);
    late.config["sweep"] = 0.5;
    EXPECT_EQ(runs(draw("lc-highlighter", late)).size(), sized(late).glyphs.size());
}

TEST_F(LectureDraw, StaggeredGlyphsWaitForTheirStart) {
    struct Case {
        const char* id;
        double stagger;
        std::uint32_t frame;
        std::size_t drawn;
    };
    const Case cases[] = {{"lc-chalk-write", 1.6, 3, 2}, {"lc-chalk-write", 10, 21, 3}, {"lc-chalk-write", 0, 2, 5},
                          {"lc-bullet-pop", 1.4, 3, 3},  {"lc-bullet-pop", 10, 21, 3},  {"lc-bullet-pop", 0, 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.frame));
        auto l = line(c.id, "Point", c.frame);
        l.config["stagger"] = c.stagger;
        EXPECT_EQ(runs(draw(c.id, l)).size(), c.drawn);
    }
    // Bullet Pop's letters spring in from 26 pixels left at 0.7 of their size.
    auto l = line("lc-bullet-pop", "Point", 2);
    l.config["stagger"] = 0;
    const auto page = sized(l);
    const double s = spring(12, 170, 2, 12);
    const auto got = runs(draw("lc-bullet-pop", l));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].transform, kit::glyph_pivot_transform(page.block, page.glyphs[0], 26 * s - 26, 0, 0.7 + 0.3 * s,
                                                           0.7 + 0.3 * s, 0, 0, 0));
    EXPECT_EQ(alpha_of(std::get<scene::Color>(got[0].brush)), kit::quantize_opacity(num::min(2 * s, 1.0)));
    // A word's first letter springs from 0.4 of the space before it: from 26
    // pixels it ran into the word already in.
    auto two = line("lc-bullet-pop", "Point at", 2);
    two.config["stagger"] = 0;
    const auto words = sized(two);
    ASSERT_EQ(words.glyphs.size(), 8u);
    ASSERT_TRUE(words.glyphs[5].space);
    const auto drawn = runs(draw("lc-bullet-pop", two));
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[6].transform, kit::glyph_pivot_transform(words.block, words.glyphs[6],
                                                             0.4 * words.glyphs[5].advance * (s - 1), 0, 0.7 + 0.3 * s,
                                                             0.7 + 0.3 * s, 0, 0, 0));
}

// Highlighter shows a letter with its marks and signs at once, and a row's
// letters in reading order: each glyph of a letter drawn at one opacity on
// every frame of the sweep, a Burmese vowel sign with its own width too (by
// its own middle, a sign right of its consonant came in frames later), and a
// run set against the stroke from its start, shown once the stroke has
// passed its far end (the digits of a Hebrew row from their left, though the
// stroke runs from the right).
TEST_F(LectureDraw, HighlighterShowsEachLetterWholeInReadingOrder) {
    struct Case {
        const char* text;
        std::int32_t run_from, run_to;  // the clusters of a run set the other way: "24/7"
    };
    for (const auto& [text, run_from, run_to] : {Case{"ငါ မင်းကို ချစ်တယ်", 0, -1}, Case{"אני 24/7 איתך, baby", 4, 7}}) {
        SCOPED_TRACE(text);
        for (std::uint32_t frame = 0; frame < 30; ++frame) {
            const auto l = line("lc-highlighter", text, frame);
            const auto page = sized(l);
            const auto alpha = highlighter_alphas(l, page);
            for (const auto& p : kit::reading_letters(text, page.glyphs))
                for (std::size_t i = p.first; i <= p.last; ++i)
                    if (!page.glyphs[i].space) EXPECT_EQ(alpha[i], alpha[p.lead]) << "frame " << frame << ", glyph " << i;
            // The run: each glyph at least as far in as the one read after it.
            std::map<std::int32_t, double> run;
            for (std::size_t i = 0; i < page.glyphs.size(); ++i)
                if (page.glyphs[i].cluster >= run_from && page.glyphs[i].cluster <= run_to)
                    run[page.glyphs[i].cluster] = alpha[i];
            for (auto a = run.begin(); a != run.end() && std::next(a) != run.end(); ++a)
                EXPECT_GE(a->second, std::next(a)->second) << "frame " << frame << ", cluster " << a->first;
        }
    }
}

// Chalk Write writes a letter with its marks and a joined word whole: as the
// line comes in unsettled and goes as dust, every glyph of a piece is moved
// alike (each glyph moved on its own tore joins and marks).
TEST_F(LectureDraw, ChalkWriteMovesEachPieceWhole) {
    for (const char* text : {"يَا حَبِيبِي يَا", "আমি তোমাকে"}) {
        SCOPED_TRACE(text);
        for (const std::uint32_t frame : {3u, 6u, 10u, 88u, 94u, 98u}) {
            SCOPED_TRACE(frame);
            const auto l = line("lc-chalk-write", text, frame);
            const auto page = sized(l, 1.06f);
            const auto pieces = kit::find_pieces(text, page.glyphs);
            const auto got = runs(draw("lc-chalk-write", l));
            // Each glyph drawn: where it is drawn from where the sized line
            // sets it (one offset for the whole block), by its piece's lead.
            std::map<std::size_t, std::pair<double, double>> moved;
            std::size_t at = 0;
            for (const auto& r : got) {
                while (at < page.glyphs.size() && page.glyphs[at].glyph_id != r.glyphs[0].id) ++at;
                ASSERT_LT(at, page.glyphs.size());
                const auto rest = kit::glyph_pivot_transform(page.block, page.glyphs[at], 0, 0, 1, 1, 0, 0, 0);
                const std::pair move{r.transform.e - rest.e, r.transform.f - rest.f};
                const auto [it, fresh] = moved.emplace(pieces.lead[at], move);
                if (!fresh) {
                    EXPECT_NEAR(move.first, it->second.first, 1e-9) << at;
                    EXPECT_NEAR(move.second, it->second.second, 1e-9) << at;
                }
                ++at;
            }
            EXPECT_FALSE(moved.empty());
        }
    }
}

// Marker Circle's ring passes clear of every letter's ink, a Burmese line's
// marks stacked above its letters too (a ring as tall as a capital at the
// row's ends ran through them): no glyph's ink lies under the stroke.
TEST_F(LectureDraw, MarkerRingClearsStackedMarks) {
    namespace ink = component::testing::ink;
    for (const char* text : {"ငါ မင်းကို ချစ်တယ်", "Answer"}) {
        SCOPED_TRACE(text);
        for (std::uint32_t frame = 20; frame <= 60; frame += 5) {
            SCOPED_TRACE(frame);
            const auto r = ink::read(draw("lc-marker-circle", line("lc-marker-circle", text, frame)));
            for (const auto& g : r.glyphs) {
                if (g.alpha < 0.5) continue;
                int under = 0;
                for (const auto& p : ink::samples_of(g.outline, 6))
                    under += r.covering(p, g.command, ~std::size_t{0}, 0.5) != nullptr;
                EXPECT_EQ(under, 0) << "glyph " << g.id;
            }
        }
    }
}

TEST_F(LectureDraw, MarkerRingOnTheBeatClock) {
    // 15 frames a beat: 0.9 × 10 / 15 = 0.6 beat, still no ring; on frame 11 it starts, 65 points.
    EXPECT_TRUE(commands_of<scene::StrokeCmd>(draw("lc-marker-circle", line("lc-marker-circle", "Answer", 10))).empty());
    for (std::uint32_t frame : {11u, 60u}) {
        SCOPED_TRACE(frame);
        const auto l = line("lc-marker-circle", "Answer", frame);
        const auto strokes = commands_of<scene::StrokeCmd>(draw("lc-marker-circle", l));
        ASSERT_EQ(strokes.size(), 1u);
        const auto& ring = std::get<scene::Path>(strokes[0].shape);
        ASSERT_EQ(ring.points.size(), 65u);
        EXPECT_EQ(ring.verbs.back(), scene::Path::Verb::Line);  // left open
        const auto page = sized(l);
        const auto extent = *kit::glyph_extent(page.block, page.glyphs);
        const double rx = (extent.right - extent.left) / 2 + 50, cx = page.block.x + page.block.width / 2;
        const double m = 1 + 0.02 * std::sin(-6.6) + 5 * (kit::hash01(0) - 0.5) / rx;
        EXPECT_NEAR(ring.points[0].x, cx + rx * std::cos(-2.2) * m, 1e-9);
        if (frame == 60) {
            // 1.08 turns: the last point runs 0.08 turn past the first.
            const double theta = -2.2 + 2 * std::numbers::pi * 1.08;
            const double ml = 1 + 0.02 * std::sin(3 * theta) + 5 * (kit::hash01(31) - 0.5) / rx;
            EXPECT_NEAR(ring.points[64].x, cx + rx * std::cos(theta) * ml, 1e-9);
        }
    }
}

TEST_F(LectureDraw, FlashcardSquash) {
    struct Case {
        double flip;
        std::uint32_t frame;
    };
    for (const Case c : {Case{0.2, 1}, Case{1, 1}, Case{1, 119}, Case{0.2, 119}}) {
        SCOPED_TRACE(std::to_string(c.flip) + " at " + std::to_string(c.frame));
        auto l = line("lc-flashcard", "Card", c.frame);
        l.config["flip"] = c.flip;
        const auto page = sized(l);
        const double s = num::clamp(spring(18, 140, c.frame, 14), 0.0, 1.0);
        const double x = kit::exit_fade(l.ctx(), 0.84);
        const double sy = num::clamp((1 - (1 - s) * c.flip) * (1 - x * c.flip), 0.02, 1.0);
        const auto fills = commands_of<scene::Fill>(draw("lc-flashcard", l));
        ASSERT_EQ(fills.size(), 1u);
        const double h = std::get<scene::Rect>(fills[0].shape).height();
        EXPECT_NEAR(h, sy * (page.block.height + 1.4 * 38), 1e-9);
        if (c.flip == 0.2) {
            EXPECT_GE(h, 0.8 * (page.block.height + 1.4 * 38) * (1 - x * 0.2) - 1e-9);
        }
    }
}

TEST_F(LectureDraw, BadgeDefinitionAndPointer) {
    // Step Number: the badge ring at R0 × B, left of the text; a bad accent paints it black.
    {
        auto l = line("lc-step-number", "Step", 5);
        l.config["accentColor"] = "nope";
        const auto page = sized(l);
        const double r0 = 0.78 * page.size / 2, b = num::clamp(spring(12, 180, 5, 12), 0.0, 1.3);
        const auto ring = commands_of<scene::StrokeCmd>(draw("lc-step-number", l)).at(0);
        const auto circle = std::get<scene::Circle>(ring.shape);
        EXPECT_NEAR(circle.radius, r0 * b, 1e-9);
        EXPECT_NEAR(circle.center.x, kit::glyph_extent(page.block, page.glyphs)->left - 2.6 * r0, 1e-9);
        EXPECT_EQ(std::get<scene::Color>(ring.brush).with_alpha(1), scene::Color::rgb8(0, 0, 0));
    }
    // Definition Card: the echo only once the rule passes 0.7 of its length.
    {
        const auto early = line("lc-definition-card", "Term", 3);
        const double t = num::clamp(spring(18, 150, 3, 12), 0.0, 1.0);
        ASSERT_LT(t, 0.6 + 0.4 * 0.7);
        EXPECT_EQ(runs(draw("lc-definition-card", early)).size(), 1u);
        const auto l = line("lc-definition-card", "Term", 40);
        const auto page = sized(l);
        const auto got = runs(draw("lc-definition-card", l));
        ASSERT_EQ(got.size(), 2u);
        const double h = page.block.height;
        const double p = (num::clamp(spring(18, 150, 40, 12), 0.0, 1.0) - 0.6) / 0.4;
        const double q = num::min((p - 0.7) / 0.3, 1.0);
        EXPECT_NEAR(got[1].transform.f - got[0].transform.f, 1.1 * h + 0.3 * page.size + 24 * (1 - q), 1e-9);
        EXPECT_EQ(std::get<scene::Color>(got[1].brush), scene::Color::rgb8(0x94, 0xa3, 0xb8).with_alpha(
                                                            kit::quantize_opacity(0.34)));
    }
    // Pointer Sweep: 0.09 of the glyph span a beat × speed, at speed 2 in time
    // on a 120-frame line; the pointer's tip bobs under the block.
    {
        auto l = line("lc-pointer-sweep", "Follow along", 15);
        l.config["speed"] = 2;
        const auto page = sized(l);
        const auto extent = *kit::glyph_extent(page.block, page.glyphs);
        const auto scene = draw("lc-pointer-sweep", l);
        const auto tri = std::get<scene::Path>(commands_of<scene::Fill>(scene).at(0).shape);
        const double px = extent.left + (extent.right - extent.left) * 0.18;
        EXPECT_NEAR(tri.points[0].x, px, 1e-9);
        // Its tip at 0.12 em under the block, or lower where ink hangs there
        // ("g"): the pointer's top, at the highest of its bob, keeps clear of it.
        EXPECT_GE(tri.points[0].y, page.block.y + page.block.height + 0.12 * page.size - 1e-9);
        const auto ink = kit::line_ink(page.block, page.glyphs);
        ASSERT_TRUE(ink);
        EXPECT_GT(tri.points[0].y - 0.12 * 18, ink->y1);
        EXPECT_EQ(tri.verbs.back(), scene::Path::Verb::Close);
        // The last glyph is far past the pointer: unlit, at `dim` of the line opacity.
        const double o = kit::entrance(l.ctx());
        EXPECT_EQ(alpha_of(std::get<scene::Color>(runs(scene).back().brush)), kit::quantize_opacity(0.32 * o));
    }
}

// On a wrapped line the pointer walks under the row being read: in the room
// below the ink of the row that holds the front, above the next row's ink,
// the rows set apart by the room it takes (it walked under the last row
// while the front was on the first). The front lies between the last letter
// lit fully and the last one brightened (letters brighten ahead of it).
TEST_F(LectureDraw, PointerWalksUnderTheRowBeingRead) {
    for (const auto& [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}}) {
        SCOPED_TRACE(w);
        int above_last = 0;
        for (std::uint32_t f = 1; f < 100; ++f) {
            SCOPED_TRACE(f);
            auto l = line("lc-pointer-sweep", "Hold me close tonight and every night until morning", f);
            l.width = w, l.height = h;
            const auto s = draw("lc-pointer-sweep", l);
            const auto fills = commands_of<scene::Fill>(s);
            if (fills.empty()) continue;
            const auto rows = template_test::row_inks(s);
            ASSERT_GE(rows.size(), 2u);
            const auto row_of = [&](double baseline) {
                std::size_t r = 0;
                while (r + 1 < rows.size() && rows[r].y1 < baseline) ++r;
                return r;
            };
            double dimmest = 1, brightest = 0;
            for (const auto& r : runs(s)) {
                const double a = alpha_of(std::get<scene::Color>(r.brush));
                dimmest = std::min(dimmest, a), brightest = std::max(brightest, a);
            }
            if (!(brightest > dimmest + 0.02)) continue;  // none lit yet, or all
            std::size_t bright = 0, full = 0;  // the rows of the last letters brightened and lit fully
            for (const auto& r : runs(s)) {
                const double a = alpha_of(std::get<scene::Color>(r.brush));
                const std::size_t at = row_of(r.transform.apply({r.glyphs[0].x, r.glyphs[0].y}).y);
                if (a > dimmest + 0.02) bright = std::max(bright, at);
                if (a > brightest - 0.02) full = std::max(full, at);
            }
            // The pointer's row: the one whose ink it lies below, above the next.
            const auto box = scene::shape_bounds(fills.at(0).shape);
            std::size_t under = rows.size();
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (rows[r].y1 < box.y0 && (r + 1 == rows.size() || box.y1 < rows[r + 1].y0)) under = r;
            ASSERT_LT(under, rows.size()) << "the pointer lies over a row's ink";
            EXPECT_TRUE(under == bright || under == full) << under << " " << full << " " << bright;
            above_last += under + 1 < rows.size();
        }
        EXPECT_GT(above_last, 0);
    }
}

// The slab's drop and bounce, its board shadow and the walking pointer keep
// the room they take: on every frame of a long word and of a long wrapped
// line, letters and devices stay inside the safe area.
TEST(LectureEveryFrame, MovingLettersAndDevicesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    template_test::expect_shown_letters_inside(fonts, "lc-lesson-slab");
    // Without its shadow, whose room would hold the drop too.
    template_test::expect_inside_on_long_lines(fonts, "lc-lesson-slab", {{"drop", 220}, {"bounce", 3}, {"shadow", 0}});
    for (const char* id : {"lc-lesson-slab", "lc-pointer-sweep"}) template_test::expect_devices_inside(fonts, id);
}

// Lines that press on what the room does not see at rest, each on every frame
// of the slot and tempo it failed at: a 120-letter heading of eight rows that
// fills the square frame's height, whose rise must happen inside it; and
// Vietnamese, whose stacked marks (set in a fallback face) reach above the
// rows of the term that rides half a block up.
TEST(LectureEveryFrame, ShownLettersOfTallAndMarkedLinesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    struct Case {
        const char* member;
        const char* text;
        model::LineKind kind;
        std::uint32_t frames;
        float frames_per_beat;
    };
    const Case cases[] = {
        {"lc-rule-reveal",
         "WE RISE AND WE FALL AND WE RISE AGAIN THROUGH THE FIRE AND THE FLOOD WE CARRY THE SONG OF THE OPEN ROAD "
         "INTO THE WILD ON",
         model::LineKind::Chorus, 36, 10},
        {"lc-definition-card", "Ngưỡng cửa đầu tiên, ta vẫn nhớ mãi "
                               "tiếng cười rộn rã của em",
         model::LineKind::Verse, 120, 30},
    };
    for (const Case& c : cases) {
        auto l = template_test::member_line(fonts, c.member, c.text, 0, c.frames, c.kind);
        l.frames_per_beat = c.frames_per_beat;
        l.width = 1080, l.height = 1080;
        const auto out = template_test::outside_safe_area_every_frame(c.member, l);
        EXPECT_LE(out.most, 0.5) << c.member << ": on " << out.frames << " frames";
    }
}

// The letters spring in from the bullet's side: in a right-to-left line a
// Latin word's last letter comes from the right, towards the word beside it,
// and starts no further into the gap between them than a word's first letter
// does, so the gap stays wider than the room the letter leaves in its word.
TEST(LectureEveryFrame, BulletPopKeepsTheGapBeforeAWordSetTheOtherWay) {
    text::FontCtx fonts;
    auto l = template_test::member_line(fonts, "lc-bullet-pop", "שיר מספר 3 בשעה 22:30, forever", 0, 60,
                                        model::LineKind::Chorus);
    l.frames_per_beat = 18.75f;  // 96 bpm
    l.width = 1080, l.height = 1920;
    const auto read = template_test::frames_read("lc-bullet-pop", l, 45);
    EXPECT_EQ(read.words_together, std::vector<std::uint32_t>{});
}

// Chalk Write's letters scatter as dust on the way out, faint as they are:
// on the last frame of a short chorus the scatter ran "ein" into the word
// after it and opened holes in that word wider than the space. Read as the
// readability check reads it.
TEST(LectureEveryFrame, ChalkWriteKeepsItsWordsApartAsItTurnsToDust) {
    text::FontCtx fonts;
    for (const auto& [width, height] : {std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto l = template_test::member_line(fonts, "lc-chalk-write",
                                            "Ich bin ein Nachtschwärmer, ein Weltverbesserungsvorschlagsschreiber", 0,
                                            36, model::LineKind::Chorus);
        l.frames_per_beat = 10;  // 180 bpm
        l.width = width, l.height = height;
        EXPECT_EQ(template_test::frames_read("lc-chalk-write", l, 26).words_together, std::vector<std::uint32_t>{});
    }
}

}  // namespace
