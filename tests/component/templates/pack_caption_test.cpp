// Caption pack: the manifest of the ten members and tables of cases on the
// recorded scene.
#include "component/templates/pack_caption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "line_fixture.h"
#include "long_lines.h"
#include "pack_manifest.h"
#include "../registered.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::color_row;
using component::slider_row;
using component::testing::registered_template;
using model::LineKind;
using template_test::glyph_runs;
using template_test::Line;
using template_test::timed;

// The ids follow the order of the manifest entries below, and the section test loops over them.
// Nothing compares the two lists, so a member added to the manifest has to be added here as well,
// or the section, first-frame and empty-text checks pass it by.
const char* const kIds[] = {"cp-pill-caption", "cp-lower-third",    "cp-speaker-chip",  "cp-soft-card",
                            "cp-underline-caption", "cp-stacked-duo", "cp-edge-accent", "cp-ghost-backdrop",
                            "cp-tick-caption", "cp-notch-caption"};

TEST(CaptionPackManifest, MembersMatchTheTables) {
    // The first number of each slider row is the default, and the drawing tests further down lean
    // on it without setting it: the edge is 8 wide, the underline 5 thick with a gap of 14, the
    // tick 4 high, the notch 40 long, and the pill and card paddings are 28 and 30. A changed
    // default therefore has to be changed there too.
    const std::vector<template_test::ManifestEntry> entries = {
        {"cp-pill-caption", "Pill Caption",
         "The caption sits on a rounded dark pill that scales in softly and breathes barely on the beat. Clean and "
         "legible over any footage.",
         "#38bdf8", "caption", {"mood:calm", "mood:focused", "energy:low", "format:podcast"}, "montserrat", false,
         {color_row("pillColor", "Pill", "#0f172a", "Style"),
          slider_row("pillOpacity", "Pill opacity", "Style", 0.9, 0, 1, 0.05),
          slider_row("pad", "Pill padding", "Style", 28, 8, 80, 2),
          slider_row("breathe", "Beat breathe", "Motion", 0.02, 0, 0.1, 0.005)}},
        {"cp-lower-third", "Lower Third",
         "A broadcast-style bar: an accent edge slides in from the left and the caption fades in behind it. "
         "Professional for interviews and explainers.",
         "#f43f5e", "lower third", {"mood:focused", "mood:elegant", "energy:mid", "format:podcast", "topic:business"},
         "archivo", false,
         {color_row("barColor", "Bar", "#111827", "Style"), slider_row("edge", "Edge width", "Style", 8, 0, 24, 1),
          slider_row("textDelay", "Text delay", "Motion", 6, 0, 20, 1)}},
        {"cp-speaker-chip", "Speaker Chip",
         "A small colored chip sits above the caption like a speaker tag, and the line slides gently up into place. "
         "Ideal for multi-voice podcasts.",
         "#22c55e", "speaker", {"mood:calm", "mood:playful", "energy:low", "format:podcast"}, "poppins", false,
         {slider_row("chipW", "Chip width", "Style", 54, 10, 160, 2),
          slider_row("chipGap", "Chip gap", "Style", 26, 4, 80, 2),
          slider_row("rise", "Rise distance", "Motion", 22, 0, 80, 1)}},
        {"cp-soft-card", "Soft Card",
         "The caption rests on a translucent rounded card with a faint soft shadow, words fading in in clusters. "
         "Warm and editorial.",
         "#a78bfa", "soft card", {"mood:warm", "mood:calm", "energy:low", "format:podcast", "format:music"},
         "poppins", false,
         {color_row("cardColor", "Card", "#1e293b", "Style"), slider_row("pad", "Card padding", "Style", 30, 8, 90, 2),
          slider_row("cluster", "Cluster stagger", "Motion", 1.6, 0, 6, 0.1)}},
        {"cp-underline-caption", "Underline Caption",
         "Clean text with an accent underline that draws itself beneath the line as it appears. Crisp and "
         "confident for tutorials.",
         "#0ea5e9", "underline", {"mood:focused", "mood:elegant", "energy:mid", "format:podcast", "topic:study"},
         "montserrat", false,
         {slider_row("thickness", "Underline px", "Style", 5, 1, 16, 1),
          slider_row("gap", "Underline gap", "Style", 14, 0, 60, 1),
          slider_row("drawSpeed", "Draw speed", "Motion", 1, 0.3, 3, 0.1)}},
        {"cp-stacked-duo", "Stacked Duo",
         "The line is rendered with a soft duplicate offset slightly behind it for depth, the whole thing rising "
         "gently into view. Subtle dimension.",
         "#fb923c", "stacked", {"mood:calm", "mood:dreamy", "energy:low", "format:podcast", "format:music"},
         "archivo", false,
         {slider_row("offset", "Shadow offset", "Style", 7, 0, 24, 1),
          slider_row("ghost", "Shadow opacity", "Style", 0.4, 0, 1, 0.05),
          slider_row("rise", "Rise distance", "Motion", 24, 0, 80, 1)}},
        {"cp-edge-accent", "Edge Accent",
         "A thin vertical accent bar at the caption's left edge pulses on the beat while the text slides in from "
         "it. Minimal and rhythmic.",
         "#eab308", "edge", {"mood:focused", "mood:gritty", "energy:mid", "format:podcast"}, "montserrat", false,
         {slider_row("barWidth", "Bar width", "Style", 6, 1, 20, 1),
          slider_row("slide", "Slide distance", "Motion", 26, 0, 90, 1),
          slider_row("pulse", "Beat pulse", "Motion", 0.4, 0, 1, 0.05)}},
        {"cp-ghost-backdrop", "Ghost Backdrop",
         "A very soft blurred backdrop glow sits behind the caption for legibility over busy footage; the text "
         "fades in cleanly. Unobtrusive and reliable.",
         "#64748b", "backdrop", {"mood:calm", "mood:focused", "energy:low", "format:podcast"}, "poppins", false,
         {color_row("glowColor", "Backdrop", "#020617", "Style"),
          slider_row("blur", "Blur amount", "Style", 30, 4, 80, 1),
          slider_row("spread", "Spread", "Style", 1, 0.4, 2.5, 0.1)}},
        {"cp-tick-caption", "Tick Caption",
         "Clean text with a tiny progress tick beneath it that fills across the line's duration like a playback "
         "bar. Great for paced narration.",
         "#14b8a6", "tick", {"mood:focused", "mood:calm", "energy:mid", "format:podcast", "topic:study"},
         "montserrat", false,
         {slider_row("tickH", "Tick height", "Style", 4, 1, 14, 1), slider_row("gap", "Tick gap", "Style", 18, 0, 60, 1),
          slider_row("trackOp", "Track opacity", "Style", 0.25, 0, 1, 0.05)}},
        {"cp-notch-caption", "Notch Caption",
         "The caption sits inside a subtle pair of notch brackets that expand open on entry and close on exit. "
         "Quietly cinematic for quotes.",
         "#c084fc", "notch", {"mood:elegant", "mood:mysterious", "energy:low", "format:podcast", "format:music"},
         "archivo", false,
         {slider_row("notchLen", "Notch length", "Style", 40, 8, 140, 2),
          slider_row("notchW", "Notch weight", "Style", 4, 1, 12, 1),
          slider_row("expand", "Open distance", "Motion", 30, 0, 120, 2)}},
    };
    template_test::expect_manifest(component::templates::pack_caption::members(), "Caption", entries);
}

// The text colour expected of the soft card's letters. The tests replace its alpha with the
// opacity they work out for each run.
const scene::Color kWhite = scene::Color::rgb8(0xf8, 0xfa, 0xfc);

class CaptionDraw : public ::testing::Test {
protected:
    // googletest builds a fresh fixture for every test, so no test sees font state left behind by
    // another.
    text::FontCtx fonts;

    // The default of 120 frames is 4 s at the 30 frames per second used by spring() below, long
    // enough for the entrances to run at full length. Tests that need a short slot pass their own
    // count.
    Line line(const char* id, const char* text, std::uint32_t frame, std::uint32_t frames = 120) {
        return template_test::member_line(fonts, id, text, frame, frames);
    }
    static scene::Scene draw(const char* id, const Line& l) { return template_test::draw_member(id, l); }
    // Lays the text out again, apart from the drawing, to get the size, block and glyph positions
    // the expected geometry is built from. The line height must be the one the member uses: the
    // default of 1.1 serves most tests, but the soft card needs 1.12. With the wrong value the
    // exact comparisons of positions would fail.
    static kit::SizedLine sized(const Line& l, float line_height = 1.1f) {
        return kit::sized_line(l.ctx(), {line_height, 0.01f}, 0.72);
    }
    // The glyph runs among the commands, in order.
    static std::vector<scene::GlyphRun> runs_of(const scene::Scene& s) {
        std::vector<scene::GlyphRun> out;
        for (const auto& g : template_test::commands_of<scene::DrawGlyphs>(s)) out.push_back(g.run);
        return out;
    }
    // The commands that are not glyph runs, in order.
    static std::vector<scene::Command> devices(const scene::Scene& s) {
        // The commands are copied, so callers may pass a temporary scene and keep the result.
        // Drawing order is kept because the tests pick devices by index, for example the lower
        // third's bar at 0 and its edge at 1.
        std::vector<scene::Command> out;
        for (const auto& c : s.commands())
            if (!std::holds_alternative<scene::DrawGlyphs>(c)) out.push_back(c);
        return out;
    }
};

// Gives the expected entrance value for a mass of 1 at 30 frames per second. The result can go
// past 1, so callers clamp or cap it where the drawn value must stop at the full size.
double spring(double damping, double stiffness, double frame, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, 30, frames);
}

TEST_F(CaptionDraw, SectionLinesFirstFrameAndEmptyText) {
    for (const char* id : kIds) {
        SCOPED_TRACE(id);
        template_test::expect_section_and_first_frame(fonts, id);
        // Without glyphs there is no device: only the (empty) text, if anything.
        EXPECT_TRUE(devices(draw(id, line(id, "", 30))).empty());
    }
    // The caption text is 0.72 of a sung line's, the product narrowed once.
    const auto runs = glyph_runs(draw("cp-stacked-duo", line("cp-stacked-duo", "Size", 30)));
    // Stops the test here when nothing was drawn, since back() on an empty vector is undefined.
    ASSERT_FALSE(runs.empty());
    // The product is formed in double, 83.52, and only then turned into a float. Multiplying two
    // floats could round to a neighbouring value and miss this exact comparison. The last run
    // belongs to the line itself, because the stacked duo draws its duplicate first.
    EXPECT_EQ(runs.back().font_size, static_cast<float>(0.72 * 116));
}

TEST_F(CaptionDraw, SoftCardClustersAndShadow) {
    // Ten letters make clusters of ABC, DEF, GHI and a lone J, so both a full and a partial
    // cluster are covered. The line is not const because the stagger is changed later in the test.
    auto l = line("cp-soft-card", "ABCDEFGHIJ", 2);
    const auto s = sized(l, 1.12f);
    const auto scene = draw("cp-soft-card", l);
    const auto& cmds = scene.commands();
    ASSERT_GE(cmds.size(), 2u);
    // The shadow has to come before the card in the command list so that it lies behind it. A
    // different order makes std::get throw and fails the test.
    const auto& shadow = std::get<scene::BlurredRoundedRect>(cmds[0]);
    const auto& card = std::get<scene::Fill>(cmds[1]);
    const auto extent = *kit::glyph_extent(s.block, s.glyphs);
    // The padding of 30 counts in full at the left and right but only by half above and below. At
    // a size of 80 the half height is 0.62 × 80 + 15 = 64.6.
    const double cy = s.block.y + s.block.height / 2, half = 0.62 * s.size + 15;
    const scene::Rect want{extent.left - 30, cy - half, extent.right + 30, cy + half};
    EXPECT_EQ(std::get<scene::RoundedRect>(card.shape).rect, want);
    // The shadow is the card's own rectangle moved down by 8, with no growth; its softness comes
    // from the blur alone.
    EXPECT_EQ(shadow.rect, (scene::Rect{want.x0, want.y0 + 8, want.x1, want.y1 + 8}));
    EXPECT_EQ(shadow.std_dev, 18);
    EXPECT_EQ(shadow.radius, num::min(0.28 * s.size, half));
    // Clusters of three start at frames 0, 1.6 and 3.2; at frame 2 the third has not begun.
    const double s2 = spring(20, 150, 2, 14);
    // Each fade lasts 8 frames from its cluster's start. At frame 2 the first cluster has 2 / 8 =
    // 0.25, and the second, which started at 1.6, has 0.4 / 8 = 0.05.
    const double fades[] = {2 / 8.0, 2 / 8.0, 2 / 8.0, 0.4 / 8, 0.4 / 8, 0.4 / 8};
    const auto runs = runs_of(scene);
    ASSERT_EQ(runs.size(), 6u);
    // Two devices and six letters make eight commands, so the letters of the clusters that have
    // not begun are left out altogether rather than drawn with zero alpha.
    ASSERT_EQ(cmds.size(), 8u);
    for (std::size_t i = 0; i < 6; ++i) {
        // The entrance spring and the cluster's fade are multiplied first and the product is
        // quantized once. Quantizing each factor by itself could land on another step.
        EXPECT_EQ(std::get<scene::Color>(runs[i].brush), kWhite.with_alpha(kit::quantize_opacity(s2 * fades[i]))) << i;
        // Each letter is already at its final place while it fades: the clusters differ in
        // opacity, not in position.
        EXPECT_EQ(runs[i].transform, scene::Affine::translate(s.block.x + s.glyphs[i].x, s.block.y + s.glyphs[i].y));
    }
    // With no stagger every cluster fades together.
    l.config["cluster"] = 0;
    for (const auto& run : runs_of(draw("cp-soft-card", l)))
        EXPECT_EQ(std::get<scene::Color>(run.brush), kWhite.with_alpha(kit::quantize_opacity(s2 * 2 / 8.0)));
    // The loop above would also pass with no runs at all, so the count proves that all ten
    // letters, the lone J included, are now drawn.
    EXPECT_EQ(runs_of(draw("cp-soft-card", l)).size(), 10u);
}

// The delay of 6 and the fade of 10 need 16 frames, and they shrink when a third of the slot is
// shorter than that. With 120 frames nothing shrinks: frame 11 gives (11 - 6) / 10 = 0.5. With 30
// frames, frame 7 gives (7 - 3.75) / 6.25 = 0.52. With 45 frames the factor is 15/16, so the delay
// is 5.625 and the fade 9.375, and frame 9 gives 3.375 / 9.375 = 0.36.
TEST_F(CaptionDraw, LowerThirdTextDelayAndEdge) {
    struct Case {
        std::uint32_t frame, frames;
        double m;  // the text's share of the line opacity
    };
    // In a 1 s slot the delay and the fade shrink by 10/16 into the first
    // third: 3.75 frames of delay, 6.25 of fade (the text was whole only from
    // frame 16 of 30, its letters seen from frame 12).
    const Case cases[] = {{6, 120, 0},  {11, 120, 0.5}, {16, 120, 1},           {40, 120, 1},
                          {3, 30, 0},   {7, 30, 0.52},  {10, 30, 1},            {24, 30, 1},
                          {4, 45, 0},   {9, 45, 0.36},  {15, 45, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " of " << c.frames);
        const auto l = line("cp-lower-third", "Guest speaker", c.frame, c.frames);
        const auto scene = draw("cp-lower-third", l);
        const auto dev = devices(scene);
        // Both devices are expected in every case, including those where the text share is 0: the
        // bar is on screen before its text.
        ASSERT_EQ(dev.size(), 2u);  // bar and edge
        // The opacity of the line as a whole, entrance times what the exit leaves. The clamp is
        // needed because a spring may overshoot 1. The text's alpha is this value times its share
        // m.
        const double o = num::clamp(kit::entrance(l.ctx(), {1, 20, 180, false}, kit::entrance_frames(c.frames, 14)) *
                                        (1 - kit::exit_fade(l.ctx(), 0.86)),
                                    0.0, 1.0);
        const auto s = sized(l);
        const auto extent = *kit::glyph_extent(s.block, s.glyphs);
        const auto bar = std::get<scene::Rect>(std::get<scene::Fill>(dev[0]).shape);
        const auto edge = std::get<scene::Rect>(std::get<scene::Fill>(dev[1]).shape);
        // The bar begins half a font size to the left of the first letter, and the edge covers the
        // first 8 units of the bar instead of being added outside it.
        EXPECT_EQ(bar.x0, extent.left - s.size / 2.0);
        EXPECT_EQ(edge.x0, bar.x0);
        EXPECT_EQ(edge.x1, bar.x0 + 8);
        const auto runs = runs_of(scene);
        // While the delay lasts, no glyph run is emitted, so there is no brush whose alpha could
        // be read.
        if (c.m == 0) {
            EXPECT_TRUE(runs.empty());
        } else {
            ASSERT_FALSE(runs.empty());
            EXPECT_NEAR(std::get<scene::Color>(runs[0].brush).a, kit::quantize_opacity(o * c.m), 1e-6);
        }
    }
    auto l = line("cp-lower-third", "No edge", 30);
    l.config["edge"] = 0;
    // A width of 0 removes the edge's command entirely and leaves the bar alone, rather than
    // drawing an empty rectangle.
    EXPECT_EQ(devices(draw("cp-lower-third", l)).size(), 1u);
}

// The devices' geometry at chosen frames and settings.
TEST_F(CaptionDraw, DeviceGeometry) {
    // Tick: on the last frame of a 120-frame line the fill covers 119/120 of the track.
    {
        const auto l = line("cp-tick-caption", "Progress", 119);
        const auto dev = devices(draw("cp-tick-caption", l));
        ASSERT_EQ(dev.size(), 2u);
        const auto track = std::get<scene::RoundedRect>(std::get<scene::Fill>(dev[0]).shape).rect;
        const auto fill = std::get<scene::RoundedRect>(std::get<scene::Fill>(dev[1]).shape).rect;
        EXPECT_EQ(fill.x0, track.x0);
        // Progress is the frame over the frame count, so the last frame, 119, stops just short of
        // the end: on a track 240 wide the fill would be 238.
        EXPECT_DOUBLE_EQ(fill.x1, track.x0 + (track.x1 - track.x0) * (119 / 120.0));
        EXPECT_EQ(track.height(), 4);
    }
    // Underline at a slow tempo: the entrance's 40 % holds until the beat clock passes it.
    {
        auto l = line("cp-underline-caption", "Slow", 60);
        // The drawn share is the larger of the clock's and 0.4 times the entrance. At the default
        // draw speed the clock needs two beats for the full width, so 60 / 1000 = 0.06 beats
        // yields 0.03 and the entrance's share wins.
        l.frames_per_beat = 1000;  // 0.06 beats: 0.03 of the width by the clock
        const auto s = sized(l);
        const auto extent = *kit::glyph_extent(s.block, s.glyphs);
        const auto dev = devices(draw("cp-underline-caption", l));
        ASSERT_EQ(dev.size(), 1u);
        const auto& stroke = std::get<scene::StrokeCmd>(dev[0]);
        const auto seg = std::get<scene::Line>(stroke.shape);
        const double sv = num::clamp(spring(20, 180, 60, 12), 0.0, 1.0);
        EXPECT_DOUBLE_EQ(seg.p1.x, extent.left + (extent.right - extent.left) * 0.4 * sv);
        // The underline's height is measured from the middle of the block, 0.55 of the size down
        // plus the default gap of 14, and not from the block's lower edge.
        EXPECT_EQ(seg.p0.y, s.block.y + s.block.height / 2 + 0.55 * s.size + 14);
        EXPECT_EQ(stroke.style.width, 5);
        l.frames_per_beat = 15;  // 4 beats: complete
        const auto full = std::get<scene::Line>(std::get<scene::StrokeCmd>(devices(draw("cp-underline-caption", l))[0]).shape);
        // Four beats would give twice the width by the clock, so this also shows that the stroke
        // stops exactly at the last letter's right edge.
        EXPECT_EQ(full.p1.x, extent.right);
    }
    // Notch with expand 0 keeps its brackets 0.3 × size from the text.
    {
        // Frame 3 lies early in the entrance, when an open distance above 0 could still be
        // displacing the brackets. Setting it to 0 leaves only the fixed distance to be measured.
        auto l = line("cp-notch-caption", "Quiet", 3);
        l.config["expand"] = 0;
        const auto s = sized(l);
        const auto extent = *kit::glyph_extent(s.block, s.glyphs);
        const auto dev = devices(draw("cp-notch-caption", l));
        // Six strokes make up the two brackets. Index 0 belongs to the left one, 3 and 4 to the
        // right one, so the indices below depend on the order in which they are drawn.
        ASSERT_EQ(dev.size(), 6u);
        EXPECT_EQ(std::get<scene::Line>(std::get<scene::StrokeCmd>(dev[0]).shape).p0.x, extent.left - 0.3 * s.size);
        EXPECT_EQ(std::get<scene::Line>(std::get<scene::StrokeCmd>(dev[3]).shape).p0.x, extent.right + 0.3 * s.size);
        const auto top = std::get<scene::Line>(std::get<scene::StrokeCmd>(dev[4]).shape);
        // The right bracket's top stroke runs back towards the text by the notch length of 40. At
        // a size of 80 it starts 24 outside the text and ends 16 inside its right edge.
        EXPECT_EQ(top.p1.x, extent.right + 0.3 * s.size - 40);
    }
    // Edge accent at 30 frames per beat: tallest on frame 60, 0.6 × size × (1 + pulse) each way.
    {
        auto l = line("cp-edge-accent", "Edge", 60);
        l.frames_per_beat = 30;
        const auto s = sized(l);
        const auto bar = std::get<scene::RoundedRect>(std::get<scene::Fill>(devices(draw("cp-edge-accent", l))[0]).shape);
        // Frame 60 falls exactly on beat 2, where the pulse is at its peak. With the default pulse
        // of 0.4 and a size of 80, the height is 2 × 48 × 1.4 = 134.4; without the pulse it is 96.
        EXPECT_NEAR(bar.rect.height(), 2 * 0.6 * s.size * 1.4, 1e-9);
        EXPECT_EQ(bar.rect.width(), 6);
        // The radius is half the bar's width of 6, which makes its ends fully round.
        EXPECT_EQ(bar.radii.top_left, 3);
        l.config["pulse"] = 0;
        const auto still = std::get<scene::RoundedRect>(std::get<scene::Fill>(devices(draw("cp-edge-accent", l))[0]).shape);
        EXPECT_NEAR(still.rect.height(), 2 * 0.6 * s.size, 1e-9);
    }
    // Pill with breathe 0 after the entrance: the glyph extent plus the padding, a full pill.
    {
        auto l = line("cp-pill-caption", "Pill", 60);
        l.config["breathe"] = 0;
        // This is not a colour, so the last check of this block expects opaque black and not the
        // manifest's default pill colour.
        l.config["pillColor"] = "oops";
        const auto s = sized(l);
        const auto extent = *kit::glyph_extent(s.block, s.glyphs);
        const auto fill = std::get<scene::Fill>(devices(draw("cp-pill-caption", l))[0]);
        const auto pill = std::get<scene::RoundedRect>(fill.shape);
        const double sv = spring(18, 170, 60, 14);
        // The pill grows from 0.92 to 1 with the spring. Once the spring passes 1 the scale stays
        // at 1, so an overshoot does not swell the pill.
        const double q = sv > 1 ? 1 : 0.92 + 0.08 * sv;
        // The padding of 28 counts on both sides, hence 56 across, but only half of it, 14, goes
        // above and below. The scale applies to the padding as well as to the text's extent.
        EXPECT_NEAR(pill.rect.width(), q * (extent.right - extent.left + 56), 1e-9);
        EXPECT_NEAR(pill.rect.height(), 2 * q * (0.62 * s.size + 14), 1e-9);
        EXPECT_NEAR(pill.radii.top_left, pill.rect.height() / 2, 1e-9);
        EXPECT_EQ(std::get<scene::Color>(fill.brush).with_alpha(1), scene::Color::rgb8(0, 0, 0));
    }
    // Stacked duo: with offset 0 the duplicate lies exactly under the line.
    {
        auto l = line("cp-stacked-duo", "Twin", 40);
        l.config["offset"] = 0;
        const auto runs = glyph_runs(draw("cp-stacked-duo", l));
        // The duplicate's runs fill the first half of the list and the line's own the second, so
        // run i is paired with run n + i. An odd count would break that pairing.
        ASSERT_EQ(runs.size() % 2, 0u);
        const std::size_t n = runs.size() / 2;
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i].transform, runs[n + i].transform);
        // The first run has the member's accent colour, which shows that the duplicate is drawn
        // first and so lies behind the line. Its alpha is set to 1 before comparing because the
        // duplicate is translucent.
        EXPECT_EQ(std::get<scene::Color>(runs[0].brush).with_alpha(1), scene::Color::rgb8(0xfb, 0x92, 0x3c));
    }
}

// The members whose devices take their room from the functions that place
// them (a pill the text grows with, bars, a card, a backdrop, brackets): on
// the lines that press the layout hardest, no shown letter leaves the safe
// area.
TEST(CaptionEveryFrame, DevicesLeaveTheLettersInside) {
    text::FontCtx fonts;
    // The list is kept by hand. A member whose devices start to take room around the text must be
    // added here to be checked on the long lines.
    for (const char* id : {"cp-pill-caption", "cp-lower-third", "cp-soft-card", "cp-edge-accent",
                           "cp-ghost-backdrop", "cp-notch-caption"})
        template_test::expect_inside_on_long_lines(fonts, id);
}

}  // namespace
