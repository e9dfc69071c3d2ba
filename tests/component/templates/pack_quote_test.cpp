// Quote pack: the manifest of the ten members, the quote mark and tables of
// cases on the recorded scene.
#include "component/templates/pack_quote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/words_box.h"
#include "line_fixture.h"
#include "pack_manifest.h"
#include "../registered.h"
#include "inside_every_frame.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
namespace pq = component::templates::pack_quote;
using component::slider_row;
using component::toggle_row;
using component::testing::registered_template;
using model::LineKind;
using template_test::Line;
using template_test::timed;

constexpr double kPi = std::numbers::pi;

const char* const kIds[] = {"qt-big-quotes",  "qt-serif-center", "qt-attribution-rule", "qt-side-bars",
                            "qt-letterpress", "qt-italic-drift", "qt-echo-ghost",       "qt-card-rule",
                            "qt-spotlight-fade", "qt-closing-mark"};

TEST(QuotePackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"qt-big-quotes", "Big Quotes",
         "Two oversized quotation marks fade in to flank the line, breathing softly on the beat. The classic "
         "pull-quote frame for podcast clips.",
         "#e2b04a", "\u201c\u201d", {"mood:elegant", "mood:focused", "energy:low", "format:podcast", "topic:story"},
         "montserrat", false,
         {slider_row("markScale", "Mark size", "Style", 1, 0.4, 2.2, 0.05),
          slider_row("markGap", "Mark gap", "Style", 40, 0, 220, 5),
          slider_row("breathe", "Beat breathe", "Motion", 0.05, 0, 0.25, 0.01),
          toggle_row("markFill", "Solid marks", true, "Style")}},
        {"qt-serif-center", "Serif Center",
         "A slow, classy center fade where the letters gently track apart as they settle. Elegant and unhurried "
         "for reflective quotes.",
         "#cbd5e1", "quote", {"mood:elegant", "mood:nostalgic", "energy:low", "format:podcast", "format:music"},
         "poppins", false,
         {slider_row("spread", "Letter spread", "Motion", 14, 0, 50, 1),
          slider_row("settle", "Settle frames", "Motion", 26, 6, 60, 1),
          slider_row("drift", "Idle drift", "Motion", 2, 0, 12, 0.5)}},
        {"qt-attribution-rule", "Attribution Rule",
         "The line fades up, then a short em-dash rule grows outward beneath it like a byline. Documentary and "
         "editorial.",
         "#f59e0b", "\u2014", {"mood:focused", "mood:elegant", "energy:low", "format:podcast", "topic:story"},
         "montserrat", false,
         {slider_row("ruleWidth", "Rule width", "Style", 160, 30, 500, 10),
          slider_row("ruleGap", "Rule gap", "Style", 36, 0, 140, 2),
          slider_row("ruleWeight", "Rule weight", "Style", 3, 1, 10, 0.5)}},
        {"qt-side-bars", "Side Bars",
         "Two vertical bars bracket the quote at its left and right edges, pulsing softly to the beat. Clean "
         "magazine pull-quote styling.",
         "#38bdf8", "|  |", {"mood:focused", "mood:elegant", "energy:mid", "format:podcast"}, "montserrat", false,
         {slider_row("barWeight", "Bar weight", "Style", 6, 1, 24, 1),
          slider_row("barGap", "Bar gap", "Style", 34, 0, 160, 2),
          slider_row("pulse", "Beat pulse", "Motion", 0.35, 0, 1, 0.05)}},
        {"qt-letterpress", "Letterpress",
         "The line starts large and faint, then presses down into place over a dark inner-shadow duplicate. "
         "Tactile and premium.",
         "#9ca3af", "press", {"mood:elegant", "mood:gritty", "energy:mid", "format:podcast", "topic:luxury"},
         "poppins", false,
         {slider_row("press", "Press scale", "Motion", 0.12, 0, 0.4, 0.01),
          slider_row("shadow", "Shadow depth", "Style", 4, 0, 16, 0.5),
          slider_row("shadowDark", "Shadow darkness", "Style", 0.55, 0, 1, 0.05)}},
        {"qt-italic-drift", "Italic Drift",
         "Each letter leans and drifts with a faux-italic shear that breathes on the beat. Soft and literary for "
         "spoken-word quotes.",
         "#c4b5fd", "italic", {"mood:romantic", "mood:dreamy", "energy:low", "format:podcast", "format:music"},
         "poppins", false,
         {slider_row("lean", "Lean angle", "Motion", 9, 0, 28, 1),
          slider_row("breathe", "Beat breathe", "Motion", 3, 0, 14, 0.5),
          slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1)}},
        {"qt-echo-ghost", "Echo Ghost",
         "A faint, oversized copy of the line lingers behind the crisp one, slowly swelling apart on the beat. "
         "Atmospheric and cinematic.",
         "#64748b", "echo", {"mood:dreamy", "mood:mysterious", "energy:low", "format:podcast", "format:music"},
         "montserrat", false,
         {slider_row("ghostScale", "Ghost scale", "Style", 1.35, 1, 2.2, 0.05),
          slider_row("ghostAlpha", "Ghost opacity", "Style", 0.22, 0, 0.6, 0.02),
          slider_row("diverge", "Beat diverge", "Motion", 0.12, 0, 0.5, 0.01)}},
        {"qt-card-rule", "Card Rule",
         "The quote sits inside a thin rounded card whose outline draws itself in around the text. Polished and "
         "contained for social cards.",
         "#f8fafc", "card", {"mood:elegant", "mood:focused", "energy:low", "format:podcast"}, "montserrat", false,
         {slider_row("pad", "Card padding", "Style", 48, 10, 160, 2),
          slider_row("radius", "Corner radius", "Style", 18, 0, 80, 1),
          slider_row("border", "Border weight", "Style", 2.5, 0.5, 8, 0.5)}},
        {"qt-spotlight-fade", "Spotlight Fade",
         "A soft spotlight sweeps across the line, lifting each letter from dim to bright as it passes. "
         "Motivational and warm.",
         "#fcd34d", "light", {"mood:uplifting", "mood:warm", "energy:mid", "format:podcast", "format:music"},
         "poppins", false,
         {slider_row("beam", "Beam width", "Motion", 0.35, 0.05, 1.0, 0.05),
          slider_row("dim", "Dim level", "Style", 0.3, 0, 0.8, 0.05),
          slider_row("speed", "Sweep speed", "Motion", 0.5, 0.1, 2.0, 0.1)}},
        {"qt-closing-mark", "Closing Mark",
         "The line fades up calmly, then on exit a single large quotation mark sweeps across and wipes it out. A "
         "decisive sign-off.",
         "#fb7185", "\u201d", {"mood:elegant", "mood:melancholy", "energy:low", "format:podcast", "topic:story"},
         "montserrat", false,
         {slider_row("markScale", "Mark size", "Style", 1.2, 0.4, 2.6, 0.05),
          slider_row("sweepStart", "Sweep start", "Motion", 0.7, 0.4, 0.95, 0.01),
          toggle_row("markFill", "Solid mark", true, "Style")}},
    };
    template_test::expect_manifest(pq::members(), "Quote", entries);
}

// The highest and lowest y a cubic path reaches (sampled finely).
std::pair<double, double> y_range(const scene::Path& path) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    std::size_t p = 0;
    scene::Point at{};
    for (const auto verb : path.verbs) {
        if (verb == scene::Path::Verb::Move) {
            at = path.points[p++];
        } else if (verb == scene::Path::Verb::Cubic) {
            const auto c1 = path.points[p], c2 = path.points[p + 1], end = path.points[p + 2];
            p += 3;
            for (int i = 0; i <= 10000; ++i) {
                const double t = i / 10000.0, u = 1 - t;
                const double y = u * u * u * at.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y;
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
            at = end;
        }
    }
    return {lo, hi};
}

TEST(QuoteMark, SizeFiftyAtOneHundred) {
    const auto red = scene::Color::rgb8(255, 0, 0);
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing);
        scene::Scene filled;
        pq::draw_quote_mark(filled, closing, true, red, 100, 200, 50);
        ASSERT_EQ(filled.size(), 2u);
        const double centres[] = {closing ? 123.75 : 76.25, closing ? 76.25 : 123.75};
        const double d = closing ? -1 : 1;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& fill = std::get<scene::Fill>(filled.commands()[i]);
            EXPECT_EQ(fill.rule, scene::FillRule::NonZero);
            EXPECT_EQ(std::get<scene::Color>(fill.brush), red);
            const auto& path = std::get<scene::Path>(fill.shape);
            ASSERT_EQ(path.verbs.size(), 5u);
            EXPECT_EQ(path.verbs.back(), scene::Path::Verb::Close);
            EXPECT_DOUBLE_EQ(path.points[0].x, centres[i] + d * 21);  // the head's right (opening) edge
            // The tail's point, 0.2 × r to the left of the centre for an opening pair:
            // it hangs 0.95 × size below y from a closing mark's head, and rises to the
            // top of the same box from an opening mark's, the comma turned half round.
            EXPECT_DOUBLE_EQ(path.points[6].x, centres[i] - d * 0.2 * 21);
            EXPECT_NEAR(path.points[6].y, closing ? 247.5 : 200 - 20.475, 1e-9);
            const auto [top, bottom] = y_range(path);
            EXPECT_NEAR(top, 200 - 20.475, 1e-6);
            EXPECT_NEAR(bottom, 247.5, 1e-6);
        }
        scene::Scene rings;
        pq::draw_quote_mark(rings, closing, false, red, 100, 200, 50);
        ASSERT_EQ(rings.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& stroke = std::get<scene::StrokeCmd>(rings.commands()[i]);
            EXPECT_DOUBLE_EQ(stroke.style.width, 7);
            EXPECT_EQ(stroke.style.join, scene::Join::Round);
            const auto& path = std::get<scene::Path>(stroke.shape);
            EXPECT_EQ(path.verbs.size(), 3u);  // no close
            EXPECT_EQ(path.points[0], (scene::Point{centres[i] + 21, 200}));
            EXPECT_EQ(path.points[3], (scene::Point{centres[i] - 21, 200}));
        }
    }
    // A size below 0.1, or not a number, draws at 0.1.
    for (const double bad : {0.0, -5.0, std::nan("")}) {
        scene::Scene s, want;
        pq::draw_quote_mark(s, false, false, red, 0, 0, bad);
        pq::draw_quote_mark(want, false, false, red, 0, 0, 0.1);
        EXPECT_EQ(s, want);
    }
}

const scene::Color kWhite = scene::Color::rgb8(0xf8, 0xfa, 0xfc);

class QuoteDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;

    Line line(const char* id, const char* text, std::uint32_t frame, std::uint32_t frames = 120) {
        return template_test::member_line(fonts, id, text, frame, frames);
    }
    static scene::Scene draw(const char* id, const Line& l) { return template_test::draw_member(id, l); }
    static kit::SizedLine sized(const Line& l, kit::LineLook look = {1.1f, 0.015f}) {
        return kit::sized_line(l.ctx(), look);
    }
};

double spring(double damping, double stiffness, double frame, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, 30, frames);
}

TEST_F(QuoteDraw, SectionLinesAndTheFirstFrame) {
    for (const char* id : kIds) template_test::expect_section_and_first_frame(fonts, id);
}

// BigQuotes flanks the text itself: at the defaults on 1920 × 1080 both marks
// of each pair stay inside the frame.
TEST_F(QuoteDraw, BigQuotesFlankTheGlyphs) {
    const auto l = line("qt-big-quotes", "Keep going", 45);  // a beat: sin is 0, the size rests
    const auto s = sized(l);
    const auto extent = *kit::glyph_extent(s.block, s.glyphs);
    const double ms = 0.55 * s.size;
    scene::Scene want;
    const double m = spring(20, 130, 45, 20);
    const auto colour = scene::Color::rgb8(0xe2, 0xb0, 0x4a).with_alpha(kit::quantize_opacity(0.92 * (m > 0.7 ? 1 : m / 0.7)));
    pq::draw_quote_mark(want, false, true, colour, extent.left - 40 - ms, s.block.y + 0.45 * ms, ms);
    pq::draw_quote_mark(want, true, true, colour, extent.right + 40 + ms, s.block.y + 0.45 * ms, ms);
    const auto got = draw("qt-big-quotes", l);
    ASSERT_GT(got.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(got.commands()[i], want.commands()[i]) << i;
    for (const auto& fill : template_test::commands_of<scene::Fill>(got))
        for (const auto& p : std::get<scene::Path>(fill.shape).points) {
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, 1920);
        }
}

TEST_F(QuoteDraw, ClosingMarkWipesLeftToRight) {
    struct Case {
        std::uint32_t frame;
        bool mark, wiped;
    };
    // The sweep starts at floor(0.7 × 120) = 84, one size left of the text box.
    const Case cases[] = {{60, false, false}, {84, false, false}, {90, true, false}, {100, true, true},
                          {110, true, true}, {119, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const auto l = line("qt-closing-mark", "Goodbye for now", c.frame);
        const auto s = sized(l);
        const double sw = kit::exit_fade(l.ctx(), 0.7);
        const double sx = s.block.x - s.size + sw * (s.block.width + 2.0 * s.size);
        std::size_t kept = 0;
        for (const auto& g : s.glyphs) kept += s.block.x + g.x + g.advance / 2 >= sx;
        const auto got = draw("qt-closing-mark", l);
        const auto runs = template_test::commands_of<scene::DrawGlyphs>(got);
        EXPECT_EQ(runs.size(), kept);
        if (!c.mark) {
            EXPECT_EQ(kept, s.glyphs.size());
            EXPECT_EQ(got.size(), kept);
            continue;
        }
        EXPECT_EQ(kept < s.glyphs.size(), c.wiped);
        scene::Scene mark;
        const double ms = 0.6 * s.size * 1.2;
        pq::draw_quote_mark(mark, true, true,
                            scene::Color::rgb8(0xfb, 0x71, 0x85).with_alpha(kit::quantize_opacity(num::min(4 * sw, 1.0))),
                            sx, s.block.y + 0.45 * ms, ms);
        // The mark rides the wipe's edge behind the letters still to go.
        ASSERT_EQ(got.size(), kept + 2);
        EXPECT_EQ(got.commands()[0], mark.commands()[0]);
        EXPECT_EQ(got.commands()[1], mark.commands()[1]);
    }
}

// Closing Mark wipes a letter out whole, with the marks it carries: on every
// frame of the sweep each Thai letter's marks are drawn while it is and only then.
TEST_F(QuoteDraw, ClosingMarkWipesEachLetterWhole) {
    const char* text = "ที่นี่คือบ้านของเรา";
    for (std::uint32_t f = 84; f < 120; ++f) {
        const auto l = line("qt-closing-mark", text, f);
        const auto s = sized(l);
        std::vector<bool> drawn(s.glyphs.size(), false);
        for (const auto& shown : template_test::shown_glyphs(draw("qt-closing-mark", l)))
            for (std::size_t i = 0; i < s.glyphs.size(); ++i)
                drawn[i] = drawn[i] || (shown.id == s.glyphs[i].glyph_id &&
                                        std::hypot(shown.at.x - (s.block.x + s.glyphs[i].x),
                                                   shown.at.y - (s.block.y + s.glyphs[i].y)) < 0.01);
        for (const kit::Piece& letter : kit::reading_letters(text, s.glyphs))
            for (std::size_t i = letter.first; i <= letter.last; ++i)
                EXPECT_EQ(drawn[i], drawn[letter.first]) << "frame " << f << ", glyph " << i;
    }
}

// Serif Center pulls the letters in towards the frame's centre by the
// tracking times the glyph count, as a share of each one's distance from it;
// a long line no more than 8 % of it, so that its words stay apart.
TEST_F(QuoteDraw, SerifCenterPullsALongLineInNoTighterThanItsWordsAllow) {
    struct Case {
        const char* text;
        bool capped;
    };
    const Case cases[] = {
        {"Still waters", false},
        {"I walked along the empty road and every window on the street was dark, but I kept the light on in the "
         "hall for you, the way I always have",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto l = line("qt-serif-center", c.text, 2);
        l.width = l.height = 1080;
        l.config["drift"] = 0;
        const auto s = sized(l, {1.15f, 0.015f});
        const double v = spring(24, 120, 2, 26), sc = 0.96 + 0.04 * v;
        const double part = -14 * (1 - v) / (s.block.width / 2) * static_cast<double>(s.glyphs.size()) * 0.06;
        const double pull = c.capped ? -0.08 * (1 - v) : part;
        EXPECT_EQ(part < pull, c.capped);
        const auto shown = template_test::shown_glyphs(draw("qt-serif-center", l));
        ASSERT_EQ(shown.size(), s.glyphs.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& g = s.glyphs[i];
            const double pivot = s.block.x + g.x + g.advance / 2;
            EXPECT_NEAR(shown[i].at.x, pivot + pull * (pivot - 540) - sc * g.advance / 2, 1e-6) << i;
        }
    }
}

// Serif Center tracks the pieces a reader reads: each is pulled in and
// scaled whole, so a joined word keeps its joins however long it is (a
// Sanskrit word wider than half the frame) and a mark stays on its letter
// as the line drifts. Every glyph of a piece is drawn as the piece is: its
// pen moved from the piece's others' by its layout offset at the piece's scale.
TEST_F(QuoteDraw, SerifCenterTracksAJoinedWordAndAMarkWhole) {
    const char* const texts[] = {"मलयजशीतलाम्", "กันต์ ฉันรัก"};
    for (const char* text : texts)
        for (const std::uint32_t frame : {2u, 9u, 20u}) {
            SCOPED_TRACE(std::string(text) + ", frame " + std::to_string(frame));
            auto l = line("qt-serif-center", text, frame);
            l.width = l.height = 1080;
            const auto s = sized(l, {1.15f, 0.015f});
            const auto runs = template_test::commands_of<scene::DrawGlyphs>(draw("qt-serif-center", l));
            ASSERT_EQ(runs.size(), s.glyphs.size());
            std::size_t together = 0;
            for (const kit::Piece& piece : kit::reading_pieces(text, s.glyphs))
                for (std::size_t i = piece.first + 1; i <= piece.last; ++i) {
                    const auto &a = runs[piece.first].run.transform, &b = runs[i].run.transform;
                    EXPECT_NEAR(b.e - a.e, a.a * (s.glyphs[i].x - s.glyphs[piece.first].x), 1e-6) << i;
                    EXPECT_NEAR(b.f - a.f, a.d * (s.glyphs[i].y - s.glyphs[piece.first].y), 1e-6) << i;
                    ++together;
                }
            EXPECT_GT(together, 2u);  // the word and the marks make pieces of more than one glyph
        }
}

TEST_F(QuoteDraw, SpotlightBeamAndDim) {
    // At frame 15 with 15 frames per beat and speed 0.5 the beam is halfway
    // along the line, a one-row line: the letters it has passed stay lifted,
    // those ahead of it are dim (here not drawn) until it reaches them.
    auto l = line("qt-spotlight-fade", "Swept by a beam", 15);
    l.config["dim"] = 0;
    l.config["beam"] = 0.1;
    const auto s = sized(l, {1.12f, 0.015f});
    ASSERT_EQ(s.block.layout->lines.size(), 1u);
    const auto extent = *kit::glyph_extent(s.block, s.glyphs);
    const double m = kit::entrance(l.ctx()) * (1 - kit::exit_fade(l.ctx(), 0.82));
    const double bx = extent.left + 0.5 * (extent.right - extent.left);
    const double bw = 0.1 * s.block.width;
    const auto runs = template_test::commands_of<scene::DrawGlyphs>(draw("qt-spotlight-fade", l));
    std::size_t r = 0;
    for (const auto& g : s.glyphs) {
        const double past = bx - (s.block.x + g.x + g.advance / 2);
        const double beam = num::clamp(1 - std::fabs(past) / bw, 0.0, 1.0);
        const double a = num::clamp(m * (past >= 0 ? 1 : beam), 0.0, 1.0);
        if (!(a > 0)) continue;
        ASSERT_LT(r, runs.size());
        EXPECT_EQ(runs[r].run.glyphs[0].id, g.glyph_id);
        const auto got = std::get<scene::Color>(runs[r].run.brush);
        const auto want = kit::mix_rgb({0xf8, 0xfa, 0xfc}, {0xfc, 0xd3, 0x4d}, 0.6 * beam);
        EXPECT_NEAR(got.r, want.r, 1e-6);
        EXPECT_NEAR(got.g, want.g, 1e-6);
        EXPECT_NEAR(got.b, want.b, 1e-6);
        EXPECT_EQ(got.a, kit::quantize_opacity(a));
        ++r;
    }
    EXPECT_EQ(r, runs.size());
    EXPECT_LT(r, s.glyphs.size());  // the glyphs ahead of the beam are not drawn
    EXPECT_GT(r, s.glyphs.size() / 3);  // the first half is lifted
}

TEST_F(QuoteDraw, AttributionRuleGrowsOnItsOwnSpring) {
    // A 30-frame line: 0.45 × 30 is below 20, so the rule's spring takes 20 frames.
    for (const std::uint32_t frame : {2u, 6u, 12u, 20u, 26u}) {
        SCOPED_TRACE(frame);
        const auto l = line("qt-attribution-rule", "Anonymous", frame, 30);
        const auto s = sized(l);
        const double s3 = spring(22, 110, frame, 20);
        const double g = s3 < 0.4 ? 0 : s3 > 1 ? 1 : (s3 - 0.4) / 0.6;
        const double w = num::clamp(g * (1 - kit::exit_fade(l.ctx(), 0.86)), 0.0, 1.0);
        const auto strokes = template_test::commands_of<scene::StrokeCmd>(draw("qt-attribution-rule", l));
        if (!(w > 0)) {
            EXPECT_TRUE(strokes.empty());
            continue;
        }
        ASSERT_EQ(strokes.size(), 1u);
        const auto seg = std::get<scene::Line>(strokes[0].shape);
        const double cx = s.block.x + s.block.width / 2, y = s.block.y + s.block.height + 36;
        EXPECT_EQ(seg, (scene::Line{{cx - 0.5 * 160 * g, y}, {cx + 0.5 * 160 * g, y}}));
        EXPECT_EQ(strokes[0].style.width, 3);
        EXPECT_EQ(std::get<scene::Color>(strokes[0].brush).a, kit::quantize_opacity(w));
    }
    // The rule's spring is not the 13.5 frames of 0.45 × 30.
    const auto l = line("qt-attribution-rule", "Anonymous", 4, 30);
    const auto strokes = template_test::commands_of<scene::StrokeCmd>(draw("qt-attribution-rule", l));
    ASSERT_EQ(strokes.size(), 1u);
    const double g20 = (spring(22, 110, 4, 20) - 0.4) / 0.6, g13 = (spring(22, 110, 4, 13.5) - 0.4) / 0.6;
    const auto seg = std::get<scene::Line>(strokes[0].shape);
    EXPECT_NEAR(seg.p1.x - seg.p0.x, 160 * g20, 1e-9);
    EXPECT_NE(seg.p1.x - seg.p0.x, 160 * g13);
}

TEST_F(QuoteDraw, QuietSettings) {
    // EchoGhost without ghost opacity: only the crisp text.
    {
        auto l = line("qt-echo-ghost", "Echo", 40);
        l.config["ghostAlpha"] = 0;
        auto plain = l;
        scene::Scene want;
        const auto s = sized(l);
        const double op = kit::entrance(l.ctx()) * (1 - kit::exit_fade(l.ctx(), 0.82));
        text::draw(want, s.block.layout, scene::Affine::translate(s.block.x, s.block.y),
                   kWhite.with_alpha(kit::quantize_opacity(op)));
        EXPECT_EQ(draw("qt-echo-ghost", l), want);
    }
    // Letterpress without press: the glyphs keep scale 1, the shadow still slides to (−0.4 × shadow) × w.
    {
        auto l = line("qt-letterpress", "Press", 60);
        l.config["press"] = 0;
        const auto s = sized(l);
        const auto runs = template_test::commands_of<scene::DrawGlyphs>(draw("qt-letterpress", l));
        ASSERT_EQ(runs.size(), 2 * s.glyphs.size());
        const double w = num::clamp(kit::entrance(l.ctx(), {1, 22, 140, false}), 0.0, 1.0);
        for (std::size_t i = 0; i < s.glyphs.size(); ++i) {
            const auto& shadow = runs[2 * i].run.transform;
            const auto& glyph = runs[2 * i + 1].run.transform;
            EXPECT_EQ(glyph.a, 1);
            EXPECT_NEAR(shadow.e - glyph.e, -1.6 * w, 1e-9);
            EXPECT_NEAR(shadow.f - glyph.f, -1.6 * w, 1e-9);
            EXPECT_EQ(std::get<scene::Color>(runs[2 * i].run.brush).with_alpha(1), scene::Color::rgb8(0, 0, 0));
        }
    }
    // ItalicDrift: glyph 0 on the first frame is not drawn; with lean 0 nothing rotates.
    {
        auto l = line("qt-italic-drift", "Lean", 30);
        l.config["lean"] = 0;
        for (const auto& r : template_test::commands_of<scene::DrawGlyphs>(draw("qt-italic-drift", l))) EXPECT_EQ(r.run.transform.b, 0);
        auto lean = line("qt-italic-drift", "Lean", 30);
        const auto tilted = template_test::commands_of<scene::DrawGlyphs>(draw("qt-italic-drift", lean));
        ASSERT_FALSE(tilted.empty());
        EXPECT_LT(tilted[0].run.transform.b, 0);  // tops to the left: a back-slant
    }
    // SerifCenter with spread 0 does not track.
    {
        auto l = line("qt-serif-center", "Still", 5);
        l.config["spread"] = 0;
        l.config["drift"] = 0;
        const auto s = sized(l, {1.15f, 0.015f});
        const double v = spring(24, 120, 5, 26);
        const double sc = 0.96 + 0.04 * v;
        const auto runs = template_test::commands_of<scene::DrawGlyphs>(draw("qt-serif-center", l));
        ASSERT_EQ(runs.size(), s.glyphs.size());
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i].run.transform, kit::glyph_pivot_transform(s.block, s.glyphs[i], 0, 0, sc, sc, 0, 0, 0));
    }
}

TEST_F(QuoteDraw, CardAndBarsStandAtTheTextBox) {
    // The card: no outline until the growth passes 0.2; at full growth the words' box plus pad each side (not
    // the 1700 pixels the line was broken at).
    {
        EXPECT_TRUE(template_test::commands_of<scene::StrokeCmd>(draw("qt-card-rule", line("qt-card-rule", "Card", 1))).empty());
        auto l = line("qt-card-rule", "Card", 60);
        l.config["radius"] = -500;
        const auto s = sized(l, {1.15f, 0.015f});
        const auto strokes = template_test::commands_of<scene::StrokeCmd>(draw("qt-card-rule", l));
        ASSERT_EQ(strokes.size(), 1u);
        const auto card = std::get<scene::RoundedRect>(strokes[0].shape);
        const double w = num::clamp(spring(20, 130, 60, 18), 0.0, 1.0), sc = 0.6 + 0.4 * w;
        const auto words = kit::words_box(s.block, s.glyphs);
        ASSERT_LT(words.width(), 1700 / 2);
        EXPECT_NEAR(card.rect.width(), sc * (words.width() + 96), 1e-9);
        EXPECT_NEAR((card.rect.x0 + card.rect.x1) / 2, (words.x0 + words.x1) / 2, 1e-9);
        EXPECT_NEAR(card.rect.height(), sc * (s.block.height + 96), 1e-9);
        EXPECT_NEAR(card.radii.top_left, card.rect.height() / 2, 1e-9);  // |−500| capped at half the smaller side
        EXPECT_EQ(strokes[0].style.width, 2.5);
    }
    // The bars, with no pulse: beside the words, half as tall as the grown text.
    {
        auto l = line("qt-side-bars", "Hi", 45);
        l.config["pulse"] = 0;
        const auto s = sized(l);
        const auto fills = template_test::commands_of<scene::Fill>(draw("qt-side-bars", l));
        ASSERT_EQ(fills.size(), 2u);
        const double g = num::clamp(spring(20, 130, 45, 16), 0.0, 1.0), hh = g * s.block.height / 2;
        const auto words = kit::words_box(s.block, s.glyphs);
        ASSERT_GT(words.x0, 110 + 500);
        EXPECT_EQ(std::get<scene::Rect>(fills[0].shape),
                  (scene::Rect{words.x0 - 34 - 3, 540 - hh, words.x0 - 34 + 3, 540 + hh}));
        EXPECT_EQ(std::get<scene::Rect>(fills[1].shape),
                  (scene::Rect{words.x1 + 34 - 3, 540 - hh, words.x1 + 34 + 3, 540 + hh}));
        const double op = kit::entrance(l.ctx()) * (1 - kit::exit_fade(l.ctx(), 0.82));
        EXPECT_EQ(std::get<scene::Color>(fills[0].brush).a, kit::quantize_opacity(op));
    }
}

// The bars stand beside the row's ink, not only its advances, and stay clear
// of it on every frame: where a mark hangs past the last letter of a row
// (stacked combining marks, in the slot and tempo the fault was seen at), and
// where a "j" hooks left of its advance under a bar set close to the words.
TEST_F(QuoteDraw, BarsStayClearOfTheRowsInk) {
    struct Case {
        const char* text;
        LineKind kind;
        std::uint32_t frames;
        float frames_per_beat;
        double bar_gap;
    };
    const Case cases[] = {
        {"D\u0309\u031a\u032aa\u0304\u0323r\u0318\u0326k\u0321\u030d w\u0305\u031ca\u0304"
         "\u030f\u0305t\u0303\u0325\u0307e\u0329\u0329r\u0325\u0326 c\u0303\u030e\u0302a\u0312"
         "\u031bl\u0323\u0307l\u0324\u032c\u030bs\u0326\u0325 m\u0318\u0306y\u0325\u0303 n"
         "\u0320\u032ca\u0332\u0314\u031em\u0318\u0313\u030fe\u032d\u0332",
         LineKind::Chorus, 105, 18.75, 34},
        {"jump", LineKind::Verse, 45, 15, 6},
    };
    for (const Case& c : cases) {
        auto l = template_test::member_line(fonts, "qt-side-bars", c.text, 0, c.frames, c.kind);
        l.frames_per_beat = c.frames_per_beat;
        l.config["barGap"] = c.bar_gap;
        int overlaps = 0;
        std::string first;
        for (std::uint32_t f = 0; f < l.line_frames; ++f) {
            l.frame_in_line = f;
            const auto s = draw("qt-side-bars", l);
            const auto inks = template_test::shown_inks(s);
            for (const auto& bar : template_test::commands_of<scene::Fill>(s)) {
                const auto r = std::get<scene::Rect>(bar.shape);
                for (const auto& ink : inks) {
                    const auto [x0, x1] = std::minmax({ink[0].x, ink[1].x, ink[2].x, ink[3].x});
                    const auto [y0, y1] = std::minmax({ink[0].y, ink[1].y, ink[2].y, ink[3].y});
                    if (!(x0 < r.x1 && r.x0 < x1 && y0 < r.y1 && r.y0 < y1)) continue;
                    if (overlaps++ == 0)
                        first = "frame " + std::to_string(f) + ": bar [" + std::to_string(r.x0) + ", " +
                                std::to_string(r.x1) + "] over ink [" + std::to_string(x0) + ", " +
                                std::to_string(x1) + "]";
                }
            }
        }
        EXPECT_EQ(overlaps, 0) << c.text << ": " << first;
    }
}

// The members whose letters move, on every frame of a long word and of a
// long wrapped line.
TEST(QuoteEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"qt-italic-drift", "qt-letterpress"}) template_test::expect_shown_letters_inside(fonts, id);
}

// The attribution rule and the side bars take the room they reach past the
// rows from where they are drawn: on every frame of a long word and a long
// wrapped line, they stay inside the safe area.
TEST(QuoteEveryFrame, TheRuleAndTheBarsStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"qt-attribution-rule", "qt-side-bars"}) template_test::expect_devices_inside(fonts, id);
}

}  // namespace
