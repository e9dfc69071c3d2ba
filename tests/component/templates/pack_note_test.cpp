// Notebook pack: the manifest of the ten members and a table of cases on the
// recorded scene.
#include "component/templates/pack_note.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "../ink_reader.h"
#include "anim/spring.h"
#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "component/templates/kit/motion_room.h"
#include "line_fixture.h"
#include "inside_every_frame.h"
#include "long_lines.h"
#include "pack_manifest.h"
#include "pieces_in_motion.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::color_row;
using component::slider_row;
using template_test::commands_of;
using template_test::Line;

const char* const kIds[] = {"nt-marker-write", "nt-sticky-note",   "nt-margin-note",   "nt-scribble-underline",
                            "nt-tape-label",   "nt-pencil-jitter", "nt-checkbox-done", "nt-spiral-margin",
                            "nt-ruled-settle", "nt-ink-smudge"};

std::vector<std::string> tags(const char* a, const char* b, const char* energy) {
    return {a, b, energy, "format:podcast", "topic:study"};
}

TEST(NotebookPackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"nt-marker-write", "Marker Write",
         "Glyphs land one after another with a quick fade and small rise, like a marker writing the line out. Warm "
         "and hand-made for study-with-me clips.",
         "#f59e0b", "write", tags("mood:warm", "mood:focused", "energy:low"), "pacifico", false,
         {slider_row("rise", "Stroke rise", "Motion", 14, 0, 60, 1),
          slider_row("stagger", "Write speed", "Motion", 1.6, 0.2, 5.0, 0.1),
          slider_row("snap", "Snap", "Motion", 0.4, 0, 1, 0.05)}},
        {"nt-sticky-note", "Sticky Note",
         "The line sits on a slightly tilted pastel sticky note that pops in with a spring and a tiny drop shadow. "
         "Cheerful for casual learning content.",
         "#fde047", "note", tags("mood:playful", "mood:warm", "energy:mid"), "pacifico", false,
         {color_row("noteColor", "Note color", "#fde047", "Style"), slider_row("tilt", "Tilt", "Style", 4, -12, 12, 0.5),
          slider_row("pad", "Padding", "Style", 46, 10, 120, 2),
          slider_row("sway", "Beat sway", "Motion", 1.2, 0, 6, 0.1)},
         "#1f2937"},
        {"nt-margin-note", "Margin Note",
         "The line slides in small from the left next to a thin red margin rule, like a jotted annotation. Intimate "
         "for note-taking videos.",
         "#ef4444", "margin", tags("mood:focused", "mood:calm", "energy:low"), "pacifico", false,
         {color_row("ruleColor", "Margin rule", "#ef4444", "Style"),
          slider_row("slide", "Slide in", "Motion", 70, 0, 240, 5),
          slider_row("ruleGap", "Rule gap", "Style", 28, 0, 120, 2)}},
        {"nt-scribble-underline", "Scribble Underline",
         "The line fades in, then a hand-drawn wobbly underline draws across beneath it on the beat. Emphatic for "
         "highlighting key takeaways.",
         "#f97316", "note", tags("mood:focused", "mood:playful", "energy:mid"), "pacifico", false,
         {color_row("inkColor", "Ink", "#f97316", "Style"), slider_row("wobble", "Wobble", "Style", 4, 0, 16, 0.5),
          slider_row("weight", "Ink weight", "Style", 5, 1, 14, 0.5),
          slider_row("drawSpeed", "Draw beats", "Motion", 1, 0.25, 4, 0.25)}},
        {"nt-tape-label", "Tape Label",
         "The line sits on a paper strip taped at two corners with translucent tape, settling into place with a "
         "single bounce. Scrapbook energy for casual podcasts.",
         "#a3e635", "label", tags("mood:playful", "mood:nostalgic", "energy:mid"), "oswald", true,
         {color_row("stripColor", "Strip", "#1c1917", "Style"), color_row("tapeColor", "Tape", "#a3e635", "Style"),
          slider_row("pad", "Padding", "Style", 38, 8, 120, 2), slider_row("drop", "Drop", "Motion", 60, 0, 200, 5)}},
        {"nt-pencil-jitter", "Pencil Jitter",
         "Each glyph wiggles a hair, re-seeding its sketch position every half beat, like a pencil animation that "
         "never quite holds still. Quietly alive for focus videos.",
         "#64748b", "sketch", tags("mood:playful", "mood:focused", "energy:low"), "pacifico", false,
         {slider_row("jitter", "Jitter px", "Motion", 2.4, 0, 10, 0.2),
          slider_row("rot", "Rot jitter", "Motion", 1.6, 0, 8, 0.2),
          slider_row("reseed", "Reseed/beat", "Motion", 2, 1, 8, 1)}},
        {"nt-checkbox-done", "Checkbox Done",
         "A square checkbox draws beside the line and a check ticks in on the next beat, like crossing an item off a "
         "list. Satisfying for to-do and habit content.",
         "#22c55e", "done", tags("mood:uplifting", "mood:playful", "energy:mid"), "oswald", false,
         {color_row("checkColor", "Check", "#22c55e", "Style"),
          slider_row("boxSize", "Box size", "Style", 0.7, 0.3, 1.4, 0.05),
          slider_row("gap", "Box gap", "Style", 30, 0, 120, 2)}},
        {"nt-spiral-margin", "Spiral Margin",
         "A column of spiral-binding rings runs down the left edge while the line page-flips in with a slight "
         "rotation. Notebook-page feel for lecture clips.",
         "#0ea5e9", "page", tags("mood:focused", "mood:nostalgic", "energy:mid"), "pacifico", false,
         {color_row("ringColor", "Rings", "#94a3b8", "Style"), slider_row("rings", "Ring count", "Style", 7, 3, 16, 1),
          slider_row("flip", "Flip angle", "Motion", 6, 0, 24, 1)}},
        {"nt-ruled-settle", "Ruled Settle",
         "Faint ruled lines sit behind the text while glyphs drop onto the baseline and settle with one small bounce "
         "each. Clean and studious.",
         "#38bdf8", "ruled", tags("mood:focused", "mood:calm", "energy:low"), "poppins", false,
         {color_row("ruleColor", "Rule", "#cbd5e1", "Style"), slider_row("drop", "Drop", "Motion", 36, 0, 120, 2),
          slider_row("stagger", "Stagger", "Motion", 1.4, 0, 5, 0.1),
          slider_row("ruleAlpha", "Rule opacity", "Style", 0.3, 0, 1, 0.05)}},
        {"nt-ink-smudge", "Ink Smudge",
         "The line fades in cleanly, then on the way out each glyph smears sideways its own distance and fades, like "
         "wet ink dragged across the page. Moody for reflective notes.",
         "#475569", "ink", tags("mood:melancholy", "mood:nostalgic", "energy:low"), "pacifico", false,
         {slider_row("smear", "Smear px", "Motion", 120, 0, 400, 10),
          slider_row("stretch", "Smear stretch", "Motion", 0.6, 0, 2, 0.05),
          slider_row("riseIn", "Rise in", "Motion", 18, 0, 80, 1)}},
    };
    template_test::expect_manifest(component::templates::pack_note::members(), "Notebook", entries);
}

class NotebookDraw : public template_test::MemberDraw {
protected:
    static std::vector<scene::StrokeCmd> strokes(const scene::Scene& s) { return commands_of<scene::StrokeCmd>(s); }
    static std::vector<scene::Fill> fills(const scene::Scene& s) { return commands_of<scene::Fill>(s); }
};

double spring(double damping, double stiffness, double frame, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, 30, frames);
}

TEST_F(NotebookDraw, SectionLinesAndFirstFrame) {
    for (const char* id : kIds) template_test::expect_section_and_first_frame(fonts, id);
}

// Staggered glyphs stay hidden until their own start frame, even where their
// appear ramp would already show them (Ruled Settle's starts at half alpha).
TEST_F(NotebookDraw, StaggeredGlyphsWaitForTheirStart) {
    struct Case {
        const char* id;
        double stagger;
        std::uint32_t frame;
        std::size_t drawn;
    };
    const Case cases[] = {
        {"nt-marker-write", 1.6, 3, 2},  {"nt-marker-write", 10, 25, 3}, {"nt-ruled-settle", 1.4, 2, 2},
        {"nt-ruled-settle", 10, 20, 3},  {"nt-ruled-settle", 0, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.frame));
        auto l = line(c.id, "Notebook", c.frame);
        l.config["stagger"] = c.stagger;
        EXPECT_EQ(runs(draw(c.id, l)).size(), c.drawn);
    }
    // Ruled Settle's glyph 1 on its start frame: half alpha, `drop` pixels low.
    auto l = line("nt-ruled-settle", "Notebook", 10);
    l.config["stagger"] = 10;
    const auto line_ = kit::sized_line(l.ctx(), {1.15f, 0.01f});
    const auto got = runs(draw("nt-ruled-settle", l));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<scene::Color>(got[1].brush).a, kit::quantize_opacity(0.5));
    EXPECT_EQ(got[1].transform, kit::glyph_pivot_transform(line_.block, line_.glyphs[1], 0, 36, 1, 1, 0, 0, 0));
    // Marker Write's first glyph on frame 3: its spring's rise, scale and fade.
    auto m = line("nt-marker-write", "Notebook", 3);
    const auto ml = kit::sized_line(m.ctx(), {1.1f, 0.02f});
    const double s = spring(14 * 0.4 + 8, 220, 3, 10);
    const auto mw = runs(draw("nt-marker-write", m));
    ASSERT_FALSE(mw.empty());
    const double k = s <= 1 ? 0.94 + 0.06 * s : 1;
    EXPECT_EQ(mw[0].transform, kit::glyph_pivot_transform(ml.block, ml.glyphs[0], 0, s <= 1 ? 14 * (1 - s) : 0, k,
                                                          k, 0, 0, 0));
    EXPECT_EQ(std::get<scene::Color>(mw[0].brush).a, kit::quantize_opacity(num::min(s / 0.4, 1.0)));
}

// Ruled Settle drops a mark typed after a space with the letter its ink lies
// on (dropped with the space, it stood apart from its letter while they
// fell): on every frame of the drop each glyph of a stacked piece is drawn
// as far from its place and as strong as the piece's lead.
TEST_F(NotebookDraw, RuledSettleDropsAMarkWithTheLetterItLiesOn) {
    const char* text = "To \u0337in \u0337\u0332vade";
    for (std::uint32_t frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE(frame);
        const auto l = line("nt-ruled-settle", text, frame);
        const auto page = kit::sized_line(l.ctx(), {1.15f, 0.01f});
        const auto pieces = kit::find_pieces(text, page.glyphs, kit::PieceSet::Stacked);
        std::map<std::size_t, std::pair<double, float>> by_lead;  // its drop and opacity
        std::size_t at = 0;
        for (const auto& r : runs(draw("nt-ruled-settle", l))) {
            while (at < page.glyphs.size() && page.glyphs[at].glyph_id != r.glyphs[0].id) ++at;
            ASSERT_LT(at, page.glyphs.size());
            const double drop = r.transform.f - kit::glyph_pivot_transform(page.block, page.glyphs[at], 0, 0, 1, 1, 0, 0, 0).f;
            const std::pair drawn{drop, std::get<scene::Color>(r.brush).a};
            const auto [it, fresh] = by_lead.emplace(pieces.lead[at], drawn);
            if (!fresh) EXPECT_EQ(drawn, it->second) << at;
            ++at;
        }
    }
}

TEST_F(NotebookDraw, ScribbleUnderlineDrawsOnTheBeatClock) {
    // Not before 0.6 draw beats; at most 23 points once drawn out.
    EXPECT_TRUE(strokes(draw("nt-scribble-underline", line("nt-scribble-underline", "Key point", 9))).empty());
    const auto l = line("nt-scribble-underline", "Key point", 100);
    const auto page = kit::sized_line(l.ctx(), {1.1f, 0.02f});
    const auto full = strokes(draw("nt-scribble-underline", l));
    ASSERT_EQ(full.size(), 1u);
    const auto& path = std::get<scene::Path>(full[0].shape);
    ASSERT_EQ(path.points.size(), 23u);
    const auto extent = *kit::glyph_extent(page.block, page.glyphs);
    const double length = num::max(extent.right - extent.left, static_cast<double>(page.size));
    EXPECT_NEAR(path.points.front().x, page.block.x + page.block.width / 2 - length / 2, 1e-9);
    EXPECT_NEAR(path.points.back().x, page.block.x + page.block.width / 2 + length / 2, 1e-9);
    EXPECT_EQ(full[0].style.width, 5);
    EXPECT_EQ(std::get<scene::Color>(full[0].brush).with_alpha(1), scene::Color::rgb8(0xf9, 0x73, 0x16));
    // A draw time below 0.25 beat draws as 0.25.
    auto fast = line("nt-scribble-underline", "Key point", 6);
    fast.config["drawSpeed"] = 0.25;
    const auto quarter = draw("nt-scribble-underline", fast);
    fast.config["drawSpeed"] = 0;
    EXPECT_EQ(draw("nt-scribble-underline", fast), quarter);
    // Without glyphs the underline takes the text size.
    const auto empty = strokes(draw("nt-scribble-underline", line("nt-scribble-underline", "", 100)));
    ASSERT_EQ(empty.size(), 1u);
    const auto& pts = std::get<scene::Path>(empty[0].shape).points;
    EXPECT_NEAR(pts.back().x - pts.front().x, static_cast<double>(page.size), 1e-9);
}

// The scribble passes beneath the letters: every point of its stroke, at its
// deepest wobble and heaviest ink, lies below the ink of the descenders.
TEST_F(NotebookDraw, ScribblePassesBelowTheDescenders) {
    for (const char* text : {"Hey nobody", "Higher and higher", "Key point"})
        for (const double wobble : {4.0, 16.0}) {
            SCOPED_TRACE(std::string(text) + ", wobble " + std::to_string(wobble));
            auto l = line("nt-scribble-underline", text, 100);
            l.config["wobble"] = wobble;
            l.config["weight"] = 14;
            const auto page = kit::sized_line(l.ctx(), {1.1f, 0.02f});
            const auto ink = kit::line_ink(page.block, page.glyphs);
            ASSERT_TRUE(ink);
            const auto drawn = strokes(draw("nt-scribble-underline", l));
            ASSERT_EQ(drawn.size(), 1u);
            for (const auto& p : std::get<scene::Path>(drawn[0].shape).points)
                EXPECT_GT(p.y - drawn[0].style.width / 2, ink->y1) << "at x " << p.x;
        }
}

TEST_F(NotebookDraw, CheckboxTicksOneBeatIn) {
    struct Case {
        std::uint32_t frame;
        std::size_t strokes;
        std::size_t tick_points;
    };
    // 15 frames a beat: nothing ticks on frame 15; the tick's first leg starts on 16, its second about 21.
    const Case cases[] = {{10, 1, 0}, {15, 1, 0}, {16, 2, 2}, {20, 2, 2}, {28, 2, 3}, {60, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const auto l = line("nt-checkbox-done", "Done", c.frame);
        const auto got = strokes(draw("nt-checkbox-done", l));
        ASSERT_EQ(got.size(), c.strokes);
        if (c.tick_points == 0) continue;
        const auto page = kit::sized_line(l.ctx(), {1.1f, 0.02f});
        const auto extent = *kit::glyph_extent(page.block, page.glyphs);
        const double side = 0.7 * page.size;
        const double bx = page.block.x + page.block.width / 2 -
                          num::max(extent.right - extent.left, static_cast<double>(page.size)) / 2 - 30 - side / 2;
        const auto& tick = std::get<scene::Path>(got[1].shape);
        ASSERT_EQ(tick.points.size(), c.tick_points);
        EXPECT_NEAR(tick.points[0].x, bx - 0.28 * side, 1e-9);
        EXPECT_EQ(got[1].style.width, num::max(0.13 * side, 3.0));
        if (c.frame == 60) {
            EXPECT_NEAR(tick.points[2].x, bx + 0.32 * side, 1e-3);
        }
    }
}

TEST_F(NotebookDraw, SpiralRingsAndTheirCount) {
    struct Case {
        double rings;
        std::vector<double> ys;  // ring centres, as fractions of the height
    };
    const Case cases[] = {{1, {0.5}}, {2.7, {0.28, 0.72}}, {-3, {0.5}}, {1e9, std::vector<double>(16)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rings);
        auto l = line("nt-spiral-margin", "Page", 40);
        l.config["rings"] = c.rings;
        const auto got = strokes(draw("nt-spiral-margin", l));
        ASSERT_EQ(got.size(), c.ys.size());
        if (c.rings > 1000) continue;
        for (std::size_t j = 0; j < got.size(); ++j) {
            const auto ring = std::get<scene::Circle>(got[j].shape);
            EXPECT_NEAR(ring.center.y, 1080 * c.ys[j], 1e-9);
            EXPECT_NEAR(ring.center.x, 66 + 2 * std::sin(2 * std::numbers::pi * 40 / 15 + 0.6 * j), 1e-9);
        }
    }
}

// The spine keeps its rings inside the safe area (in portrait it moves in
// from the frame's edge), and the rows of a long line or word keep clear of
// them in every shape.
TEST_F(NotebookDraw, SpiralRingsKeepClearOfTheRows) {
    for (const auto& [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
        const scene::Rect safe = kit::safe_area(width, height);
        for (const std::string& text : {std::string("Page"), std::string("Tonight I keep running back to you"),
                                        std::string("Streichholzschachtelsammlung"), template_test::long_word(),
                                        template_test::frame_filling_line()}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + text.substr(0, 20));
            auto l = line("nt-spiral-margin", text.c_str(), 60);
            l.width = width;
            l.height = height;
            const auto s = draw("nt-spiral-margin", l);
            double rings_right = 0;
            for (const auto& stroke : strokes(s)) {
                const auto ring = std::get<scene::Circle>(stroke.shape);
                EXPECT_GE(ring.center.x - ring.radius - 1.5, safe.x0 - 1e-9);
                rings_right = std::max(rings_right, ring.center.x + ring.radius + 1.5);
            }
            ASSERT_GT(rings_right, 0);
            const auto reading = component::testing::ink::read(s);
            ASSERT_FALSE(reading.glyphs.empty());
            double leftmost = 1e9;
            for (const auto& g : reading.glyphs) leftmost = std::min(leftmost, g.outline.x0);
            EXPECT_GE(leftmost, rings_right);
        }
    }
}

TEST_F(NotebookDraw, PencilHoldsStillBetweenReseeds) {
    // Two reseeds a beat at 15 frames a beat: frames 30 to 37 share a sketch, 38 starts the next.
    const auto at = [&](std::uint32_t frame) {
        std::vector<scene::Affine> out;
        for (const auto& r : runs(draw("nt-pencil-jitter", line("nt-pencil-jitter", "Sketch", frame))))
            out.push_back(r.transform);
        return out;
    };
    EXPECT_EQ(at(30), at(37));
    EXPECT_NE(at(37), at(38));
    // Without jitter the glyphs sit at rest.
    auto l = line("nt-pencil-jitter", "Sketch", 31);
    l.config["jitter"] = 0;
    l.config["rot"] = 0;
    const auto page = kit::sized_line(l.ctx(), {1.1f, 0.02f});
    const auto still = runs(draw("nt-pencil-jitter", l));
    ASSERT_EQ(still.size(), page.glyphs.size());
    for (std::size_t i = 0; i < still.size(); ++i)
        EXPECT_EQ(still[i].transform, kit::glyph_pivot_transform(page.block, page.glyphs[i], 0, 0, 1, 1, 0, 0, 0));
}

// Paper and rules keep to the frame's safe area, the paper shrinking with
// its text where it would not fit.
TEST_F(NotebookDraw, PaperStaysOnTheCanvas) {
    const char* long_text = "A long note that would run wider than a narrow frame";
    const scene::Rect safe = kit::safe_area(400, 900);
    for (const char* id : {"nt-sticky-note", "nt-tape-label"}) {
        SCOPED_TRACE(id);
        auto l = line(id, long_text, 60);
        l.width = 400;
        l.height = 900;
        l.config["pad"] = 120;
        const bool note = std::string(id) == "nt-sticky-note";
        // On every frame: the note pops past its size on the spring's overshoot.
        double closest = 1e9;
        for (l.frame_in_line = 1; l.frame_in_line < 60; ++l.frame_in_line) {
            const auto f = fills(draw(id, l));
            ASSERT_FALSE(f.empty());
            const scene::Rect paper = kit::transformed_box(
                f[note ? 1 : 0].transform,
                note ? std::get<scene::RoundedRect>(f[note ? 1 : 0].shape).rect : std::get<scene::Rect>(f[0].shape));
            EXPECT_GE(paper.x0, safe.x0 - 1e-9) << l.frame_in_line;
            EXPECT_LE(paper.x1, safe.x1 + 1e-9) << l.frame_in_line;
            closest = std::min({closest, paper.x0 - safe.x0, safe.x1 - paper.x1});
        }
        // Shrunk only as far as it must: at its widest the paper or its tape reaches a side.
        EXPECT_LT(closest, note ? 20 : 40);
        // The text shrinks with it and stays on the paper.
        l.frame_in_line = 59;
        for (const auto& run : runs(draw(id, l))) EXPECT_LT(run.transform.a, 1);
    }
    // The margin rule stops at the safe area's edge while it slides in.
    auto l = line("nt-margin-note", "Aside", 1);
    l.config["slide"] = 240;
    l.width = 400;
    l.height = 900;
    const auto rule = std::get<scene::Line>(strokes(draw("nt-margin-note", l)).at(0).shape);
    EXPECT_EQ(rule.p0.x, safe.x0 + 1.5);
    EXPECT_EQ(rule.p1.x, safe.x0 + 1.5);
}

TEST_F(NotebookDraw, TapeAndNoteShapes) {
    // Tape Label: the strip, then two tape pieces turned about their own centres, at 0.55 of the opacity.
    const auto l = line("nt-tape-label", "Label", 60);
    const auto f = fills(draw("nt-tape-label", l));
    ASSERT_EQ(f.size(), 3u);
    const auto strip = std::get<scene::Rect>(f[0].shape);
    const auto first = std::get<scene::Rect>(f[1].shape), second = std::get<scene::Rect>(f[2].shape);
    const double tape = num::min(strip.width() / 4, 70.0);
    EXPECT_NEAR(first.x0, strip.x0 - 0.4 * tape, 1e-9);
    EXPECT_NEAR(second.x1, strip.x1 + 0.4 * tape, 1e-9);
    EXPECT_EQ(first.height(), 22);
    EXPECT_NEAR((first.y0 + first.y1) / 2, strip.y0, 1e-9);
    EXPECT_EQ(f[1].transform, scene::Affine::rotate_about(-0.4, {(first.x0 + first.x1) / 2, (first.y0 + first.y1) / 2}));
    EXPECT_EQ(f[2].transform,
              scene::Affine::rotate_about(0.4, {(second.x0 + second.x1) / 2, (second.y0 + second.y1) / 2}));
    const double s = spring(7, 150, 60, 22);
    const double o = num::clamp(num::min(s / 0.3, 1.0), 0.0, 1.0);
    EXPECT_EQ(std::get<scene::Color>(f[1].brush), scene::Color::rgb8(0xa3, 0xe6, 0x35).with_alpha(kit::quantize_opacity(0.55 * o)));
    // Sticky Note: the shadow 7 right and 9 down, in black, then the note; a bad note colour is black.
    auto n = line("nt-sticky-note", "Note", 60);
    n.config["noteColor"] = "#12345";
    const auto nf = fills(draw("nt-sticky-note", n));
    ASSERT_EQ(nf.size(), 2u);
    const auto shadow = std::get<scene::RoundedRect>(nf[0].shape), note = std::get<scene::RoundedRect>(nf[1].shape);
    EXPECT_EQ(shadow.rect.x0, note.rect.x0 + 7);
    EXPECT_EQ(shadow.rect.y1, note.rect.y1 + 9);
    EXPECT_EQ(note.radii.top_left, 10);
    EXPECT_EQ(nf[0].transform, nf[1].transform);
    EXPECT_EQ(std::get<scene::Color>(nf[1].brush).with_alpha(1), scene::Color::rgb8(0, 0, 0));
}

TEST_F(NotebookDraw, InkSmearsOnTheWayOut) {
    // Before the smear ramp (0.7 of the line) the glyphs sit at rest; on the last frame they still show.
    const auto rest = line("nt-ink-smudge", "Ink", 60);
    const auto page = kit::sized_line(rest.ctx(), {1.1f, 0.02f});
    const auto at_rest = runs(draw("nt-ink-smudge", rest));
    ASSERT_EQ(at_rest.size(), 3u);
    const double s = spring(18, 150, 60, 16);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(at_rest[i].transform,
                  kit::glyph_pivot_transform(page.block, page.glyphs[i], 0, s <= 1 ? 18 * (1 - s) : 0, 1, 1, 0, 0, 0));
    const auto last = runs(draw("nt-ink-smudge", line("nt-ink-smudge", "Ink", 119)));
    ASSERT_EQ(last.size(), 3u);
    // Glyph 0 is c = 35/36 through its smear: it held within half of a tenth
    // of the word gap (a quarter of the size for one word, over 1.2) while it
    // read, up to c = 0.5, and has made up the rest of its way since.
    const double c = 35.0 / 36, size = page.glyphs[0].font_size;
    const double full = 120 + 0.6 * size / 2, held = 0.1 * 0.25 * size / 1.2 / 2 / full;
    const double m = held + (c - 0.5) / 0.5 * (1 - held), d = m * (0.4 + 0.6 * kit::hash01(0)) * 120;
    const double s119 = spring(18, 150, 119, 16), dy = s119 <= 1 ? 18 * (1 - s119) : 0;
    const scene::Affine want = kit::glyph_pivot_transform(page.block, page.glyphs[0], kit::hash01(0) > 0.4 ? d : -d, dy,
                                                          1 + m * 0.6, 1, 0, 0, 0);
    for (const double v : {want.a - last[0].transform.a, want.e - last[0].transform.e, want.f - last[0].transform.f})
        EXPECT_NEAR(v, 0, 1e-9);
    EXPECT_EQ(std::get<scene::Color>(last[0].brush).a, kit::quantize_opacity(1 - c));
}

// Ink Smudge reads for the first half of its fade: on a 3 s line a letter
// fades nearly in place, at half strength or more, until half its smear
// (frame 76 for the first letter); then it smears off as it fades out. It
// used to show faintly from the smear's first frame: the last 0.9 s (from
// frame 63) could not be read.
TEST_F(NotebookDraw, InkSmudgeReadsForHalfItsFade) {
    const char* text = "Hold me tonight";
    const auto rest = runs(draw("nt-ink-smudge", line("nt-ink-smudge", text, 60, 90)));
    ASSERT_FALSE(rest.empty());
    for (std::uint32_t f = 63; f <= 76; ++f) {
        SCOPED_TRACE(f);
        const auto now = runs(draw("nt-ink-smudge", line("nt-ink-smudge", text, f, 90)));
        ASSERT_EQ(now.size(), rest.size());
        const double c = (f - 62) / 28.0;  // the smear ramp from frame floor(0.7 × 90) = 62
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_GE(std::get<scene::Color>(now[i].brush).a, kit::quantize_opacity(1 - c)) << i;
            EXPECT_GE(std::get<scene::Color>(now[i].brush).a, 0.5) << i;
            EXPECT_NEAR(now[i].transform.e, rest[i].transform.e, 2) << i;
        }
    }
    // On the last frame the letters have smeared off, faint.
    const auto last = runs(draw("nt-ink-smudge", line("nt-ink-smudge", text, 89, 90)));
    ASSERT_EQ(last.size(), rest.size());
    double most = 0;
    for (std::size_t i = 0; i < last.size(); ++i) {
        most = std::max(most, std::fabs(last[i].transform.e - rest[i].transform.e));
        EXPECT_LT(std::get<scene::Color>(last[i].brush).a, 0.5) << i;
    }
    EXPECT_GT(most, 40);
}

// The members whose letters move (popped and swayed, dropped, slid, risen,
// flipped about the spine, smeared) keep the room their poses take: their
// shown letters, and the devices they place from the rows, stay inside the
// safe area on every frame.
TEST(NotebookEveryFrame, ShownLettersStayInsideTheSafeAreaOnEveryFrame) {
    text::FontCtx fonts;
    for (const char* id : {"nt-sticky-note", "nt-ruled-settle", "nt-margin-note", "nt-checkbox-done",
                           "nt-spiral-margin", "nt-ink-smudge"})
        template_test::expect_inside_on_long_lines(fonts, id);
    // At their furthest flip, rise and smear.
    template_test::expect_inside_on_long_lines(fonts, "nt-spiral-margin", {{"flip", 24}});
    template_test::expect_inside_on_long_lines(fonts, "nt-ink-smudge", {{"smear", 400}, {"stretch", 2}, {"riseIn", 80}});
    template_test::expect_inside_on_long_lines(fonts, "nt-margin-note", {{"slide", 240}});
    for (const char* id : {"nt-margin-note", "nt-checkbox-done", "nt-spiral-margin", "nt-scribble-underline"})
        template_test::expect_devices_inside(fonts, id);
    // The scribble at its deepest wobble and heaviest ink, under rows
    // without descenders (it hangs below their ink) that reach near the
    // bottom of the safe area in one shape or another.
    for (const int lines : {4, 8, 10})
        for (const auto& [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            std::string text;
            for (int k = 0; k < lines; ++k) text += "Blue moon over the water and stars above the dark sea at last ";
            Line l{fonts, template_test::timed(text, model::LineKind::Verse, 45)};
            l.config = component::template_by_id("nt-scribble-underline")->schema().default_config();
            l.config.update({{"wobble", 16}, {"weight", 14}});
            l.line_frames = 45, l.width = width, l.height = height;
            EXPECT_LE(template_test::devices_outside_every_frame("nt-scribble-underline", l), 0.5)
                << width << "x" << height << ", " << text.size() << " characters";
        }
}

// A mark drops with the letter it sits on: on a Thai line, every glyph of a
// cluster is drawn in the same place relative to its rest on every frame.
TEST(NotebookEveryFrame, RuledSettleDropsAMarkWithItsLetter) {
    text::FontCtx fonts;
    template_test::Line l{fonts, template_test::timed("ที่นี่คือบ้านของเรา", model::LineKind::Verse, 45)};
    l.config = component::template_by_id("nt-ruled-settle")->schema().default_config();
    l.line_frames = 45;
    l.width = 1080, l.height = 1920;
    const auto line = kit::sized_line(l.ctx(), {1.15f, 0.01f});
    int marks = 0;
    for (std::uint32_t f = 0; f < 20; ++f) {
        l.frame_in_line = f;
        std::vector<kit::GlyphPose> unused;
        const auto got = commands_of<scene::DrawGlyphs>(template_test::draw_member("nt-ruled-settle", l));
        // Each glyph's run is moved from rest by its pose's drop only.
        std::map<std::uint32_t, double> drop_of;  // glyph id → drop, by cluster
        for (std::size_t i = 0, k = 0; i < line.glyphs.size() && k < got.size(); ++i) {
            if (got[k].run.glyphs[0].id != line.glyphs[i].glyph_id) continue;
            const double dy = got[k].run.transform.f - (line.block.y + line.glyphs[i].y);
            const std::size_t base = kit::carrier_of(line.glyphs, i);
            if (base != i) {
                ++marks;
                ASSERT_TRUE(drop_of.contains(static_cast<std::uint32_t>(base))) << "frame " << f << " glyph " << i;
                EXPECT_NEAR(dy, drop_of[static_cast<std::uint32_t>(base)], 1e-9) << "frame " << f << " glyph " << i;
            }
            drop_of[static_cast<std::uint32_t>(i)] = dy;
            ++k;
        }
    }
    EXPECT_GT(marks, 0);
}

// The members that move letters one by one move them in the pieces a reader
// reads: a Hindi vowel sign stays on its letter and a Hindi or Arabic word
// moves whole as the letters land, drop, wiggle and smear; every glyph of a
// piece drawn where its lead's motion puts it, at its lead's opacity.
TEST(NotebookEveryFrame, LettersMoveWithTheirMarksAndJoinedWordsWhole) {
    text::FontCtx fonts;
    struct Case {
        const char* id;
        const char* rest;          // settings that hold the line still
        std::int64_t rest_frame;   // the frame it rests on (-1: the same frame)
        std::uint32_t first, last;  // the frames read
    };
    const Case cases[] = {
        {"nt-marker-write", "{}", 60, 0, 60},                       // letters land in turn
        {"nt-ruled-settle", "{}", 60, 0, 60},                       // and drop in turn
        {"nt-pencil-jitter", R"({"jitter": 0, "rot": 0})", -1, 10, 80},  // a wiggle re-seeded every half beat
        {"nt-ink-smudge", "{}", 60, 70, 100},                       // each letter smears its own way out
    };
    for (const Case& c : cases)
        for (const std::string text : {"तुम्हारे बिना यह रात", "يَا حَبِيبِي"}) {
            SCOPED_TRACE(std::string(c.id) + " " + text);
            Line l{fonts, template_test::timed(text, model::LineKind::Verse, 100)};
            l.config = component::template_by_id(c.id)->schema().default_config();
            const auto read = template_test::pieces_in_motion(c.id, l, nlohmann::json::parse(c.rest), c.rest_frame,
                                                              c.first, c.last);
            EXPECT_GE(read.moving, 2);
            EXPECT_LT(read.most_apart, 0.01);
            EXPECT_LT(read.most_fainter, 1e-9);
        }
}

// Pencil Jitter wiggles a hair and Ink Smudge smears on its way out, never
// so far that two words read as one while their letters still read: a gap
// between words keeps half its width at rest and stays wider than any gap
// inside a word (the script font's apostrophes and narrow spaces leave
// little between the two), on every frame of a 6 s chorus. Pencil Jitter
// keeps them so for every letter drawn, however faint, as it fades in and out.
TEST(NotebookEveryFrame, WigglesAndSmearsKeepWordsApart) {
    text::FontCtx fonts;
    struct Case {
        const char* id;
        const char* text;
        const char* rest;         // settings that hold the line still
        std::uint32_t rest_frame;  // a frame it rests on
        std::uint32_t frames = 180;
        float frames_per_beat = 15;
        double seen = 0.5;  // the opacity a letter is read from
        std::uint32_t width = 0, height = 0;  // a frame of its own, or the usual two
    };
    const Case cases[] = {
        {"nt-pencil-jitter", "Je t'attendrai jusqu'à la fin de l'été", R"({"jitter": 0, "rot": 0})", 105},
        {"nt-pencil-jitter", "We were dancing in the kitchen at three", R"({"jitter": 0, "rot": 0})", 105},
        {"nt-pencil-jitter", "We were dancing in the kitchen at three", R"({"jitter": 0, "rot": 0})", 105, 180, 15, 0.1},
        {"nt-pencil-jitter", "a b c d e f g h i j k l m n o p q r s t u v w x y z", R"({"jitter": 0, "rot": 0})",
         120, 240, 15, 0.1, 1080, 1080},
        {"nt-ink-smudge", "Hold me", "{}", 100},
        {"nt-ink-smudge", "Je t'attendrai jusqu'à la fin de l'été", "{}", 100, 300, 30},
        {"nt-ink-smudge", "La la la, la la la, here we go around again", "{}", 100},
    };
    for (const Case& c : cases)
        for (const auto& [width, height] : c.width > 0 ? std::vector{std::pair{c.width, c.height}}
                                                       : std::vector{std::pair{1920u, 1080u}, std::pair{1080u, 1920u}}) {
            Line l{fonts, template_test::timed(c.text, model::LineKind::Chorus, c.frames)};
            l.config = component::template_by_id(c.id)->schema().default_config();
            l.line_frames = c.frames, l.width = width, l.height = height;
            l.frames_per_beat = c.frames_per_beat;
            const auto frames =
                template_test::words_run_together(c.id, l, nlohmann::json::parse(c.rest), c.rest_frame, 0, c.frames,
                                                  c.seen);
            EXPECT_TRUE(frames.empty()) << c.id << " '" << c.text << "' " << width << "x" << height << ": "
                                        << frames.size() << " frames from " << frames.front();
        }
}

}  // namespace
