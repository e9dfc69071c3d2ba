// Talk pack: the manifest of the ten members and a table of edge cases on the
// recorded scene.
#include "component/templates/pack_talk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "scene/content_bounds.h"
#include "../ink_reader.h"
#include "centred_line.h"
#include "every_frame.h"
#include "line_fixture.h"
#include "long_lines.h"
#include "pack_manifest.h"
#include "pieces_in_motion.h"
#include "scene/glyph_outlines.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::color_row;
using component::select_row;
using component::slider_row;
using template_test::commands_of;
using template_test::draw_member;
using template_test::Laid;
using template_test::laid;
using template_test::Line;

constexpr double kPi = std::numbers::pi;

// Feeds the sweep in SectionLinesAndFirstFrame. The manifest table below spells its ids out
// separately, so a new member has to be entered in both places to be covered by both tests.
const char* const kIds[] = {"tk-bubble-pop",     "tk-typing-dots",  "tk-slide-thread", "tk-voice-note",
                            "tk-reply-indent",   "tk-sticker-slap", "tk-reaction-pulse", "tk-read-receipt",
                            "tk-group-stack",    "tk-mention-glow"};

// The first string of a pair is the value held in the config, the second the label shown. The
// match is by value and exact: an edge case below sets "Star", the label, and gets the heart.
constexpr schema::Choice kShapes[] = {{"heart", "Heart"}, {"star", "Star"}};

// The expected table is written out by hand, so a changed default, range or wording in the pack
// fails here until both agree. In a slider row the first number is the default, followed by
// minimum, maximum and step; EdgeCases relies on these defaults (34 for the bubble padding, 9 for
// its bounce) wherever a case leaves the config alone.
TEST(TalkPackManifest, MembersMatchTheTables) {
    const std::vector<template_test::ManifestEntry> entries = {
        {"tk-bubble-pop", "Bubble Pop",
         "The line drops into a rounded chat bubble with a little tail and springs to life. Friendly and instantly "
         "readable \xe2\x80\x94 perfect for conversational clips.",
         "#22c55e", "hey!", {"mood:playful", "mood:warm", "energy:mid", "format:podcast"}, "poppins", false,
         {color_row("bubbleColor", "Bubble", "#1f2937"), slider_row("padding", "Bubble padding", "Style", 34, 8, 80, 1),
          slider_row("bounce", "Pop bounce", "Motion", 9, 3, 18, 0.5)}},
        {"tk-typing-dots", "Typing Dots",
         "Three beat-locked dots pulse like someone's typing, then the line lands in their place. A clever reveal "
         "for question-and-answer moments.",
         "#38bdf8", "...", {"mood:playful", "mood:focused", "energy:mid", "format:podcast"}, "poppins", false,
         {slider_row("typeBeats", "Typing beats", "Motion", 2, 0.5, 6, 0.5),
          slider_row("dotSize", "Dot size", "Style", 16, 6, 40, 1),
          slider_row("dotBob", "Dot bob", "Motion", 10, 0, 30, 1)}},
        {"tk-slide-thread", "Slide Thread",
         "Lines alternate sliding in from the left and right like a two-person text thread, each nudged to its own "
         "side. Tells a back-and-forth story at a glance.",
         "#a78bfa", "you", {"mood:playful", "mood:warm", "energy:mid", "format:podcast", "topic:story"},
         "montserrat", false,
         {slider_row("slide", "Slide distance", "Motion", 360, 0, 900, 10),
          slider_row("offset", "Side offset", "Style", 90, 0, 300, 5),
          slider_row("damp", "Settle bounce", "Motion", 16, 5, 30, 0.5)}},
        {"tk-voice-note", "Voice Note",
         "The line sits in a rounded voice-message bar with a row of waveform bars that dance on the beat. Great for "
         "spoken-word and podcast highlights.",
         "#f472b6", "listen", {"mood:playful", "mood:focused", "energy:mid", "format:podcast", "format:music"},
         "poppins", false,
         {color_row("barColor", "Bar", "#111827"), slider_row("bars", "Waveform bars", "Style", 7, 3, 16, 1),
          slider_row("dance", "Bar dance", "Motion", 1, 0, 1, 0.05)}},
        {"tk-reply-indent", "Reply Indent",
         "A thin accent thread-line draws downward on the left while the indented line types into being. Feels like "
         "a quoted reply in a chat.",
         "#34d399", "re:", {"mood:focused", "mood:calm", "energy:low", "format:podcast"}, "montserrat", false,
         {slider_row("indent", "Indent", "Style", 70, 0, 220, 5),
          slider_row("thickness", "Thread width", "Style", 6, 1, 20, 0.5),
          slider_row("stagger", "Reveal stagger", "Motion", 1.6, 0, 5, 0.1)}},
        {"tk-sticker-slap", "Sticker Slap",
         "The line slaps onto the screen oversized and rotated, bounces once, and settles at a jaunty tilt like a "
         "slapped-on sticker. Big, fun energy.",
         "#fb923c", "LOL", {"mood:playful", "mood:euphoric", "energy:high", "format:podcast"}, "anton", true,
         {slider_row("tilt", "Held tilt", "Style", 7, -20, 20, 0.5),
          slider_row("overshoot", "Slap overshoot", "Motion", 1, 0, 1, 0.05),
          slider_row("bounce", "Bounce", "Motion", 8, 3, 16, 0.5)}},
        {"tk-reaction-pulse", "Reaction Pulse",
         "The line fades in, then a little heart (or star) pops above its end and pulses on every beat like a tapped "
         "reaction. Sweet and lively.",
         "#f43f5e", "love", {"mood:playful", "mood:romantic", "energy:mid", "format:podcast", "topic:love"},
         "poppins", false,
         {select_row("shape", "Reaction", "heart", kShapes, "Style"),
          slider_row("reactSize", "Reaction size", "Style", 38, 12, 90, 2),
          slider_row("pop", "Beat pop", "Motion", 0.4, 0, 1, 0.05)}},
        {"tk-read-receipt", "Read Receipt",
         "The line fades in, then two little check ticks draw themselves at its end and flash to the accent color "
         "\xe2\x80\x94 message seen. Subtle and knowing.",
         "#0ea5e9", "seen", {"mood:playful", "mood:focused", "energy:low", "format:podcast"}, "montserrat", false,
         {slider_row("tickSize", "Tick size", "Style", 22, 8, 60, 1),
          slider_row("tickWidth", "Tick stroke", "Style", 5, 1, 14, 0.5),
          slider_row("drawBeats", "Draw beats", "Motion", 1, 0.25, 4, 0.25)}},
        {"tk-group-stack", "Group Stack",
         "The line splits into word clusters that pop in one after another and rise like a flurry of rapid-fire "
         "group-chat messages. Busy, energetic, fun.",
         "#eab308", "guys", {"mood:playful", "mood:euphoric", "energy:high", "format:podcast"}, "poppins", false,
         {color_row("bubbleColor", "Bubble", "#1f2937"), slider_row("rise", "Rise per cluster", "Motion", 18, 0, 80, 2),
          slider_row("clusterBeats", "Beats apart", "Motion", 0.5, 0.1, 2, 0.05)}},
        {"tk-mention-glow", "Mention Glow",
         "The line fades in with its first word wrapped in a softly pulsing accent backdrop, like an @mention "
         "lighting up. Draws the eye to the name.",
         "#6366f1", "@you", {"mood:playful", "mood:warm", "energy:mid", "format:podcast"}, "montserrat", false,
         {slider_row("glow", "Glow amount", "Style", 14, 0, 40, 1),
          slider_row("pulse", "Pulse depth", "Motion", 0.35, 0, 1, 0.05),
          slider_row("padding", "Pill padding", "Style", 16, 2, 50, 1)}},
    };
    template_test::expect_manifest(component::templates::pack_talk::members(), "Talk", entries);
}


// The ink of glyphs first..last, white space left out.
std::optional<kit::GlyphExtent> ink(const Laid& t, std::size_t first, std::size_t last) {
    // Stays empty when the range holds nothing but white space, so callers that dereference the
    // result need at least one visible glyph. Both ends are included and must be valid indices: on
    // a line without glyphs, size() - 1 would wrap round to a huge number.
    std::optional<kit::GlyphExtent> out;
    for (std::size_t i = first; i <= last; ++i) {
        const auto& g = t.line.glyphs[i];
        if (g.space) continue;
        // The extent is built from pen position and advance, not from the glyph's outline, so a
        // letter that reaches past its advance is not counted in full. ReplyIndent below uses
        // kit::line_ink instead.
        const double left = t.line.block.x + g.x, right = left + g.advance;
        // The first visible glyph seeds both edges, so the minimum and maximum never start from a
        // made-up value such as 0. Later glyphs may lie further left, since a wrapped row starts
        // over.
        if (!out) out = kit::GlyphExtent{left, right};
        out->left = num::min(out->left, left);
        out->right = num::max(out->right, right);
    }
    return out;
}

// Fixes the arguments the expectations share and leaves damping, stiffness, frame and length to
// each case. The frame may be fractional: GroupStack asks for 60 - 7.5 = 52.5 for its second word.
double spring(double damping, double stiffness, double frame, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, 30, frames);
}

// The side SlideThread gives a line id, by the pack's own formula.
double side_of(const std::string& id) {
    // Each byte is weighted by its place, so the same letters in another order give another seed.
    // For "l1" the sum is 1 × (108 + 1) + 2 × (49 + 1) = 209, and 209 × 17.31 = 3617.79. The cast
    // to unsigned char keeps bytes above 127 from counting as negative. An empty id leaves the
    // seed at 0.
    double seed = 0;
    for (std::size_t i = 0; i < id.size(); ++i)
        seed += ((i + 1.0) * (static_cast<unsigned char>(id[i]) + 1.0)) * 17.31;
    // The result is a sign that multiplies horizontal distances: -1 moves a line left, 1 moves it
    // right.
    return component::hash01(seed) < 0.5 ? -1 : 1;
}

// Reads where the run's transform puts its own origin. Offsets of glyphs inside the run are not
// added, unlike in letters_of below, so this suits runs that are placed entirely by their
// transform.
scene::Point origin_of(const scene::GlyphRun& run) { return run.transform.apply({0, 0}); }

// Takes the font context and the line and draw helpers from the shared fixture; the subclass only
// gives these tests a suite name of their own.
class TalkDraw : public template_test::MemberDraw {};

TEST_F(TalkDraw, SectionLinesAndFirstFrame) {
    for (const char* id : kIds) template_test::expect_section_and_first_frame(fonts, id);
}

// Reply Indent's thread stands left of the ink of every row, not only the
// first: wrapped rows are centred, and a wider row starts further left.
TEST_F(TalkDraw, ReplyThreadLeftOfEveryRow) {
    // Both texts are long enough to wrap on the 1080 wide portrait frame set below, which is what
    // makes the rows start at different places.
    for (const char* text : {"Honestly I think we should all just go home early today and rest a little while",
                             "ok but what about the rest of the weekend plans everyone"}) {
        SCOPED_TRACE(text);
        auto l = line("tk-reply-indent", text, 80);
        l.width = 1080;
        l.height = 1920;
        const auto r = component::testing::ink::read(draw("tk-reply-indent", l));
        ASSERT_FALSE(r.paint.empty());
        ASSERT_FALSE(r.glyphs.empty());
        // The thread is taken to be the first shape painted. If the member ever painted something
        // before it, this would measure the wrong shape.
        const auto& thread = *r.paint.front().shape;
        // One pass finds the leftmost ink of all rows and the highest glyph top. The top serves
        // the check that some glyph starts more than one em lower; without that check a line that
        // stayed on one row would pass and prove nothing about the later rows.
        double left = r.glyphs.front().outline.x0, top = r.glyphs.front().outline.y0;
        for (const auto& g : r.glyphs) left = std::min(left, g.outline.x0), top = std::min(top, g.outline.y0);
        EXPECT_LT(thread.x1, left);
        // Wrapped: some glyph lies on a row below the first.
        EXPECT_TRUE(std::any_of(r.glyphs.begin(), r.glyphs.end(),
                                [&](const auto& g) { return g.outline.y0 > top + g.em; }));
    }
}

// Edge cases of every member, each on the scene it records.
TEST_F(TalkDraw, EdgeCases) {
    // One row of the table: what to draw and how to judge it. The loop at the end of the test
    // builds the line, merges the config, draws once and hands both to check.
    struct Case {
        const char* name;
        const char* id;
        const char* text;
        std::uint32_t frame;
        nlohmann::json config;  // merged over the defaults
        // Receives the line exactly as it was drawn, so that a check can lay it out again and
        // derive its expected numbers from that layout instead of from fixed pixels.
        std::function<void(const Line&, const scene::Scene&)> check;
        // The formulas in the checks write the beat as a literal 15, so a row that sets another
        // value needs a check that uses it as well.
        float frames_per_beat = 15;
    };
    // The cases store only the c_str() pointer, so this string has to outlive the table.
    const std::string kLong = "Hold on to me tonight and never let me go again my love";
    const Case cases[] = {
        {"BubblePop on a wrapped line spans the widest row", "tk-bubble-pop", kLong.c_str(), 60, {},
         [](const Line& l, const scene::Scene& s) {
             // Lays the line out again outside the member. The three numbers have to match the
             // ones the member itself lays out with, otherwise every edge computed from t is off.
             // The other checks call laid in the same way with their own member's numbers.
             const Laid t = laid(l, 1.1f, 0.01f, 0.88);
             // A line that fitted on one row would make the comparison of widths below
             // meaningless, so the wrap is asserted first.
             ASSERT_GT(t.line.block.layout->lines.size(), 1u);
             const auto span = *ink(t, 0, t.line.glyphs.size() - 1);
             // Wider than from the first glyph to the end of the last, which the second row's narrower ink gives.
             const auto& last = t.line.glyphs.back();
             // Measuring from the first glyph to the end of the last would take the left edge of
             // one row and the right edge of another. Rows are centred, so a narrower last row
             // ends short of the widest one and gives too small a width.
             EXPECT_GT(span.right - span.left, last.x + last.advance - t.line.glyphs.front().x);
             // The pop's scale at frame 60, kept at 0.01 or more. It multiplies the half width,
             // the half height and the drop of the tail alike, so the bubble and its tail grow
             // together.
             const double k = num::max(spring(9, 180, 60, 20), 0.01);
             // The padding is added before scaling and is smaller vertically: 34 to each side, but
             // 0.7 × 34 = 23.8 above and below.
             const double hw = k * ((span.right - span.left) / 2 + 34), hh = k * (t.line.block.height / 2 + 0.7 * 34);
             const auto fills = commands_of<scene::Fill>(s);
             ASSERT_EQ(fills.size(), 2u);
             // The order of the fills matters: the bubble's body is painted first, its tail
             // second.
             const auto bubble = std::get<scene::RoundedRect>(fills[0].shape);
             EXPECT_EQ(bubble.rect, (scene::Rect{t.cx - hw, t.cy - hh, t.cx + hw, t.cy + hh}));
             // The corner radius is 85 % of the half height, at least 2, and never more than the
             // half height. A half height of 100 gives 85; a half height of 1 gives 2 at first and
             // is then cut to 1.
             EXPECT_EQ(bubble.radii.top_left, num::min(num::max(0.85 * hh, 2.0), hh));
             // The tail's tip hangs 22 × k below the bubble's bottom edge.
             const auto& tail = std::get<scene::Path>(fills[1].shape);
             // Point 1 of the path is the tip. It lies a twentieth of the half width in from the
             // left edge, so 10 pixels in when the half width is 200.
             EXPECT_EQ(tail.points.at(1), (scene::Point{t.cx - hw + 0.05 * hw, t.cy + hh + 22 * k}));
         }},
        {"BubblePop without glyphs sits on the canvas centre", "tk-bubble-pop", "", 60, {},
         [](const Line& l, const scene::Scene& s) {
             // ink is not called here, because an empty text has no glyph range to pass to it. The
             // layout is needed only for its vertical centre.
             const Laid t = laid(l, 1.1f, 0.01f, 0.88);
             const double k = spring(9, 180, 60, 20);
             const auto bubble = std::get<scene::RoundedRect>(commands_of<scene::Fill>(s).at(0).shape);
             // With no ink the width is padding alone, 2 × 34 × k, spread evenly about 960, the
             // middle of a 1920 wide canvas.
             EXPECT_NEAR(bubble.rect.x0, 960 - k * 34, 1e-9);
             EXPECT_NEAR(bubble.rect.x1, 960 + k * 34, 1e-9);
             EXPECT_EQ(t.cy, 540);
         }},
        {"TypingDots with typeBeats 0: nothing on frame 0", "tk-typing-dots", "Who?", 0, {{"typeBeats", 0}},
         [](const Line&, const scene::Scene& s) { EXPECT_TRUE(s.empty()); }},
        {"TypingDots with typeBeats 0: the text starts at spring 0 on frame 1", "tk-typing-dots", "Who?", 1,
         {{"typeBeats", 0}}, [](const Line&, const scene::Scene& s) { EXPECT_TRUE(s.empty()); }},
        {"TypingDots with typeBeats 0: the text lands from frame 2", "tk-typing-dots", "Who?", 2, {{"typeBeats", 0}},
         [](const Line& l, const scene::Scene& s) {
             // With no typing beats the landing counts from frame 1: nothing on frame 0, a spring
             // at 0 on frame 1, and so on frame 2 the spring is read at its own frame 1.
             const Laid t = laid(l, 1.05f, 0.02f, 1);
             // The clamp keeps an overshooting spring from pushing the scale or the opacity above
             // 1.
             const double c = num::clamp(spring(14, 170, 1, 16), 0.0, 1.0);
             const auto runs = template_test::glyph_runs(s);
             // The member draws a run of its own for each glyph, which is what lets every glyph
             // grow about its own pivot.
             ASSERT_EQ(runs.size(), t.line.glyphs.size());
             // Each glyph grows from 85 % to full size while it rises from 26 pixels below its
             // place. At c = 0.4 the scale is 0.91 and the glyph is still 15.6 pixels low.
             const double k = 0.85 + 0.15 * c;
             EXPECT_EQ(runs[0].transform, kit::glyph_pivot_transform(t.line.block, t.line.glyphs[0], 0, 26 * (1 - c),
                                                                     k, k, 0, 0, 0));
             EXPECT_EQ(std::get<scene::Color>(runs[0].brush).a, kit::quantize_opacity(c));
         }},
        {"TypingDots: three dots a third of a beat apart", "tk-typing-dots", "Who?", 9, {},
         [](const Line&, const scene::Scene& s) {
             const auto fills = commands_of<scene::Fill>(s);
             // Counts every command in the scene, not only fills, so it also shows that no text is
             // drawn while the dots are typing.
             ASSERT_EQ(s.size(), 3u);
             ASSERT_EQ(fills.size(), 3u);
             for (int i = 0; i < 3; ++i) {
                 // Frame 9 of a 15 frame beat is a phase of 216 degrees, and each dot lags the one
                 // before by 120. The sines are about -0.59, 0.99 and -0.41, and negative ones are
                 // cut to 0, so only the middle dot is up, by nearly the full 10 pixels, while the
                 // outer two rest.
                 const double b = num::max(std::sin(2 * kPi * 9 / 15 - i * 2 * kPi / 3), 0.0);
                 const auto dot = std::get<scene::Circle>(fills[i].shape);
                 // Centres are 2.8 × 16 = 44.8 pixels apart about 960, which puts the dots at
                 // 915.2, 960 and 1004.8. Screen y grows downward, so the bob is subtracted.
                 EXPECT_EQ(dot.center, (scene::Point{960 + (i - 1) * 2.8 * 16, 540 - b * 10}));
                 EXPECT_EQ(dot.radius, 16);
                 // A resting dot is drawn at 0.55 and rises to full opacity at the top of its bob.
                 // The expected value goes through the same quantizing as the drawn one, or the
                 // two could differ by a rounding step.
                 EXPECT_EQ(std::get<scene::Color>(fills[i].brush).a, kit::quantize_opacity(0.55 + 0.45 * b));
             }
         }},
        {"VoiceNote bars are bounded at 16", "tk-voice-note", "Listen", 40, {{"bars", 1e9}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.01f, 0.8);
             const auto fills = commands_of<scene::Fill>(s);
             // The config is merged without passing through the slider, so the member has to hold
             // the count to the slider's maximum itself; a billion bars would otherwise be a
             // billion commands.
             ASSERT_EQ(fills.size(), 17u);  // the pill and 16 bars
             // The wave area is 1.6 times the font size and is shared out evenly, so with 16 bars
             // each slot is a tenth of the font size and the bar fills it.
             const double step = 1.6 * t.line.size / 16;
             EXPECT_NEAR(std::get<scene::RoundedRect>(fills[1].shape).rect.width(), step, 1e-9);
         }},
        {"VoiceNote with no bars draws one bar across the wave area", "tk-voice-note", "Listen", 40, {{"bars", 0}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.01f, 0.8);
             const auto span = *ink(t, 0, t.line.glyphs.size() - 1);
             const auto fills = commands_of<scene::Fill>(s);
             // The pill and a single bar: a count of 0 is raised to 1, which also keeps the width
             // of a slot from being a division by zero.
             ASSERT_EQ(fills.size(), 2u);
             // The wave area lies left of the text with a gap of 28, and the pill adds another 28
             // outside both. With text starting at 800 and a font size of 100, the wave is 160
             // wide and starts at 612, and the pill starts at 584.
             const double ww = 1.6 * t.line.size, wl = span.left - ww - 28;
             const auto pill = std::get<scene::RoundedRect>(fills[0].shape).rect;
             EXPECT_EQ(pill.x0, wl - 28);
             EXPECT_EQ(pill.x1, span.right + 28);
             const auto bar = std::get<scene::RoundedRect>(fills[1].shape).rect;
             EXPECT_NEAR(bar.x0, wl, 1e-9);
             EXPECT_NEAR(bar.x1, wl + ww, 1e-9);
         }},
        {"ReadReceipt at progress 0.5: exactly the short leg", "tk-read-receipt", "Seen", 24, {{"drawBeats", 2}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.05f, 0.02f, 0.95);
             const auto& g = t.line.glyphs.back();
             // The ticks hang on the end of the last glyph's advance and on that glyph's baseline,
             // so on a wrapped line they follow the last row.
             const double xe = t.line.block.x + g.x + g.advance, yb = t.line.block.y + g.y;
             const auto strokes = commands_of<scene::StrokeCmd>(s);
             // Drawing lasts 2 × 15 = 30 frames, so the 15 frames between this case and the next,
             // on frame 39, are the second half of it. At the halfway point neither tick has begun
             // its long leg.
             ASSERT_EQ(strokes.size(), 2u);  // the first tick's short leg, the second's part of it
             // The first tick's anchor is 1.4 × 22 = 30.8 right of the text. Its short leg starts
             // 22 left of the anchor and 5.5 above the baseline, and ends at the elbow, 11 left of
             // the anchor and 3.3 below the baseline.
             const double x = xe + 1.4 * 22;
             const auto short_leg = std::get<scene::Line>(strokes[0].shape);
             EXPECT_EQ(short_leg.p0, (scene::Point{x - 22, yb - 0.25 * 22}));
             EXPECT_NEAR(short_leg.p1.x, x - 0.5 * 22, 1e-9);
             EXPECT_NEAR(short_leg.p1.y, yb + 0.15 * 22, 1e-9);
             EXPECT_EQ(strokes[0].style.width, 5);
             // The second tick stands 0.7 × 22 = 15.4 further right and starts later: at progress
             // 0.5 it has done (0.5 - 0.2) / 0.8 = 0.375 of its path. The short leg is the first
             // half of the path, so 0.75 of that leg is drawn.
             const double x2 = xe + 2.1 * 22, t2 = 2 * (0.3 / 0.8);
             const auto leg = std::get<scene::Line>(strokes[1].shape);
             EXPECT_NEAR(leg.p1.x, x2 - 22 + 0.5 * 22 * t2, 1e-9);
             // Three quarters of the leg's drop of 8.8 is 6.6, from 5.5 above the baseline to 1.1
             // below it. The colour check that follows resets alpha to 1, so that it compares the
             // hue alone and not the opacity.
             EXPECT_NEAR(leg.p1.y, yb - 0.25 * 22 + 0.4 * 22 * t2, 1e-9);
             // Still in the text colour while drawing.
             EXPECT_EQ(std::get<scene::Color>(strokes[0].brush).with_alpha(1), scene::Color::rgb8(0xf8, 0xfa, 0xfc));
         }},
        {"ReadReceipt at progress 1: both legs, flashed toward the accent", "tk-read-receipt", "Seen", 39,
         {{"drawBeats", 2}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.05f, 0.02f, 0.95);
             const auto& g = t.line.glyphs.back();
             const double x = t.line.block.x + g.x + g.advance + 1.4 * 22, y = t.line.block.y + g.y;
             const auto strokes = commands_of<scene::StrokeCmd>(s);
             // Two legs for each of the two ticks, with the first tick's pair ahead of the
             // second's.
             ASSERT_EQ(strokes.size(), 4u);
             const auto long_leg = std::get<scene::Line>(strokes[1].shape);
             // The long leg has to start exactly where the short one ended, or the tick would show
             // a break at its elbow.
             EXPECT_EQ(long_leg.p0, (scene::Point{x - 0.5 * 22, y + 0.15 * 22}));
             EXPECT_NEAR(long_leg.p1.x, x + 0.4 * 22, 1e-9);
             EXPECT_NEAR(long_leg.p1.y, y - 0.65 * 22, 1e-9);
             // The flash fades with the square of what is left of the beat: (1 - 0.6)² = 0.16 of
             // the way from the text colour to the accent.
             const double f = std::pow(1 - 9 / 15.0, 2);  // frame 39 is 9 frames into a beat
             // Truncates instead of rounding. Red goes from 248 toward 14: 248 - 234 × 0.16 =
             // 210.56, which becomes 210.
             const auto mix = [f](int a, int b) { return static_cast<int>(a + (b - a) * f); };
             EXPECT_EQ(std::get<scene::Color>(strokes[0].brush).with_alpha(1),
                       scene::Color::rgb8(mix(0xf8, 0x0e), mix(0xfa, 0xa5), mix(0xfc, 0xe9)));
         }},
        {"ReactionPulse star with both radii at their floor", "tk-reaction-pulse", "Love", 30,
         {{"shape", "star"}, {"reactSize", 0}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.05f, 0.02f, 1);
             const auto& g = t.line.glyphs.back();
             // The star's centre: the end of the last glyph's advance, raised from its baseline by
             // 0.55 of the block's height.
             const double ax = t.line.block.x + g.x + g.advance, ay = t.line.block.y + g.y - 0.55 * t.line.block.height;
             const auto star = std::get<scene::Path>(commands_of<scene::Fill>(s).at(0).shape);
             // Five tips and five notches. A size of 0 lies below the slider's minimum and would
             // shrink the star to a point; both radii stop at 0.01 instead, so all ten points lie
             // at the same distance from the centre.
             ASSERT_EQ(star.points.size(), 10u);
             for (std::size_t k = 0; k < 10; ++k)
                 EXPECT_NEAR(std::hypot(star.points[k].x - ax, star.points[k].y - ay), 0.01, 1e-12) << k;
             EXPECT_NEAR(star.points[0].x, ax, 1e-12);  // the first point straight up
             EXPECT_NEAR(star.points[0].y, ay - 0.01, 1e-12);
         }},
        {"ReactionPulse draws the heart for any other shape", "tk-reaction-pulse", "Love", 30, {{"shape", "Star"}},
         [](const Line&, const scene::Scene& s) {
             // The config holds the label "Star" instead of the value "star", so the comparison is
             // sensitive to case and anything it does not know falls back to the heart. The point
             // count tells the shapes apart: 1 + 2 × 3 = 7 here against the star's 10.
             const auto heart = std::get<scene::Path>(commands_of<scene::Fill>(s).at(0).shape);
             EXPECT_EQ(heart.points.size(), 7u);  // a move and two cubics
         }},
        {"SlideThread: the side comes from the line id", "tk-slide-thread", "Your turn", 12, {},
         [](const Line& l, const scene::Scene&) {
             const Laid t = laid(l, 1.1f, 0.02f, 0.92);
             // Read at frame 12, while the slide may still be under way, so that the slide
             // distance and the side offset both enter the expected position.
             const double sv = spring(16, 170, 12, 20);
             const auto& g = t.line.glyphs[0];
             std::vector<double> sides;
             // The empty id comes first and "l1" appears twice, the second time at the end; the
             // checks after the loop depend on those positions.
             for (const char* id : {"", "l1", "l2", "l3", "l4", "l5", "l6", "l1"}) {
                 Line other = l;
                 other.line.id = id;
                 // The scene passed to the check is not used. Each id needs a drawing of its own,
                 // made from a copy of the line in which nothing but the id differs.
                 const scene::Scene drawn = draw_member("tk-slide-thread", other);
                 const auto runs = template_test::glyph_runs(drawn);
                 ASSERT_EQ(runs.size(), t.line.glyphs.size());
                 const double side = side_of(id);
                 // The sign steers two parts: what remains of the 360 pixel slide, and the 90
                 // pixel offset the line keeps at rest. With the spring at 0.75, a line on the
                 // left stands 90 + 90 = 180 pixels left of its laid-out place.
                 EXPECT_NEAR(origin_of(runs[0]).x, t.line.block.x + g.x + side * (1 - sv) * 360 + side * 90, 1e-9)
                     << id;
                 sides.push_back(side);
             }
             EXPECT_EQ(sides.front(), -1);  // an empty id goes left
             // The same id drawn again takes the same side, so the side depends on the id and not
             // on the order of drawing.
             EXPECT_EQ(sides[1], sides.back());
             // Both sides have to occur among the ids. If they all fell on one side, the loop
             // above could not tell the formula from a constant.
             EXPECT_NE(std::count(sides.begin(), sides.end(), 1.0), 0);
             EXPECT_NE(std::count(sides.begin(), sides.end(), -1.0), 0);
         }},
        {"GroupStack: one bubble per word, trailing spaces left out", "tk-group-stack", "Hold on to me", 60, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.02f, 0.82);
             const auto words = kit::word_spans(t.line.glyphs);
             ASSERT_EQ(words.size(), 4u);
             const auto fills = commands_of<scene::Fill>(s);
             ASSERT_EQ(fills.size(), 4u);
             // Word k pops 7.5 k frames in; each word that pops lifts those before it by 18.
             const auto popped = [](std::size_t k) { return num::clamp(spring(14, 170, 60 - k * 7.5, 16), 0.0, 1.0); };
             for (std::size_t k = 0; k < 4; ++k) {
                 // The text of a word grows from 70 % to full size as the word pops.
                 const double c = popped(k), m = 0.7 + 0.3 * c;
                 // Sums the pops of all later words. Once all four have settled, the first word
                 // has been lifted by 3 × 18 = 54 pixels and the last by nothing, which keeps the
                 // newest word lowest.
                 double lift = 0;
                 for (std::size_t later = 3; later > k; --later) lift += popped(later);
                 // ink passes over any white space the span holds, so the bubble is centred on the
                 // letters alone.
                 const auto word = *ink(t, words[k].first, words[k].last);
                 // Only the width of the letters is scaled by the pop; the padding of 18 on each
                 // side stays whole.
                 const double hw = (word.right - word.left) / 2 * m + 18;
                 // A word starts 30 pixels below its place and rises as it pops, on top of the
                 // lift that later words give it.
                 const double ym = t.cy + 30 * (1 - c) - 18 * lift;
                 const auto bubble = std::get<scene::RoundedRect>(fills[k].shape).rect;
                 EXPECT_NEAR(bubble.x0, (word.left + word.right) / 2 - hw, 1e-9) << k;
                 EXPECT_NEAR(bubble.x1, (word.left + word.right) / 2 + hw, 1e-9) << k;
                 EXPECT_NEAR((bubble.y0 + bubble.y1) / 2, ym, 1e-9) << k;
             }
         }},
        {"GroupStack: the first word pops first", "tk-group-stack", "Hold on to me", 3, {},
         [](const Line& l, const scene::Scene& s) {
             // At frame 3 with clusters 7.5 frames apart only the first word has started.
             const Laid t = laid(l, 1.1f, 0.02f, 0.82);
             const auto first = kit::word_spans(t.line.glyphs).at(0);
             EXPECT_EQ(commands_of<scene::Fill>(s).size(), 1u);
             const auto runs = commands_of<scene::DrawGlyphs>(s);
             // One run for each glyph of the first span, both ends included. Together with the
             // single bubble above, this shows that later words draw neither shape nor text before
             // their turn.
             ASSERT_EQ(runs.size(), first.last - first.first + 1);
             EXPECT_EQ(runs[0].run.glyphs[0].id, t.line.glyphs[0].glyph_id);
         }},
        {"GroupStack: a mark typed after a space pops with the word it lies on", "tk-group-stack",
         "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind", 3, {},
         [](const Line& l, const scene::Scene& s) {
             // The first word's span ends in the space and the stroke typed after it, of
             // the space's cluster, over the "i".
             const Laid t = laid(l, 1.1f, 0.02f, 0.82);
             const auto first = kit::word_spans(t.line.glyphs).at(0);
             const auto& stroke = t.line.glyphs[first.last];
             // This and the next check pin down how the text is shaped: a space, then a stroke in
             // the same cluster. If shaping gave something else, the counts below would no longer
             // test the stray mark.
             ASSERT_TRUE(t.line.glyphs[first.last - 1].space);
             ASSERT_EQ(stroke.cluster, t.line.glyphs[first.last - 1].cluster);
             const auto runs = commands_of<scene::DrawGlyphs>(s);
             // One fewer than the span's length: everything in the first span is drawn except the
             // stroke, which waits for the word it lies on.
             EXPECT_EQ(runs.size(), first.last - first.first);
             for (const auto& r : runs) EXPECT_NE(r.run.glyphs[0].id, stroke.glyph_id);
         }},
        {"MentionGlow: the pill covers the first word only", "tk-mention-glow", "Sam, are you there", 30,
         {{"glow", 0}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.05f, 0.02f, 1);
             const auto words = kit::word_spans(t.line.glyphs);
             const auto first = *ink(t, words[0].first, words[0].last);
             // With the glow at 0 the blurred shape is left out altogether instead of being drawn
             // with no blur.
             ASSERT_TRUE(commands_of<scene::BlurredRoundedRect>(s).empty());  // no glow at glow 0
             const auto pill = std::get<scene::RoundedRect>(commands_of<scene::Fill>(s).at(0).shape).rect;
             EXPECT_EQ(pill.x0, first.left - 16);
             EXPECT_EQ(pill.x1, first.right + 16);
             // The pill reaches 16 pixels past the first word and must still end before the second
             // begins, so the gap between the words has to be wider than the padding.
             EXPECT_LT(pill.x1, t.line.block.x + t.line.glyphs[words[1].first].x);
         }},
        {"MentionGlow: the glow's deviation follows the pulse", "tk-mention-glow", "Sam, are you there", 30, {},
         [](const Line&, const scene::Scene& s) {
             const auto glow = commands_of<scene::BlurredRoundedRect>(s);
             ASSERT_EQ(glow.size(), 1u);
             // Frame 30 is two whole beats, where the sine is 0 and the pulse sits at its middle:
             // p = 0.35 × 0.5 = 0.175, and the deviation is (0.175 + 0.6) × 14 = 10.85.
             const double p = 0.35 * (0.5 + 0.5 * std::sin(2 * kPi * 30 / 15));
             EXPECT_NEAR(glow[0].std_dev, (p + 0.6) * 14, 1e-12);
         }},
        {"ReplyIndent: glyphs start one stagger apart", "tk-reply-indent", "Agreed", 3, {{"stagger", 2}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.02f, 0.92);
             const auto runs = commands_of<scene::DrawGlyphs>(s);
             ASSERT_EQ(runs.size(), 2u);  // glyphs 0 and 1 have started; glyph 2 starts on frame 4
             // The indent of 70 moves the text bodily to the right of where the layout put it.
             EXPECT_NEAR(origin_of(runs[0].run).x, t.line.block.x + t.line.glyphs[0].x + 70, 1e-9);
             const auto thread = std::get<scene::RoundedRect>(commands_of<scene::Fill>(s).at(0).shape).rect;
             const auto ink = kit::line_ink(t.line.block, t.line.glyphs);
             ASSERT_TRUE(ink);
             // The thread's centre stands 26 left of the indented ink, so 70 - 26 = 44 right of
             // where the ink began before the indent. This measures real ink and not advances, and
             // half a pixel of slack is allowed.
             EXPECT_NEAR((thread.x0 + thread.x1) / 2, ink->x0 + 70 - 26, 0.5);
             EXPECT_NEAR(thread.y0, t.cy - t.line.block.height / 2 - 10, 1e-9);
             // The thread grows from a fixed top edge, so only its height follows the spring. The
             // full height is the block's plus 10 above and 10 below: 120 for a block of 100.
             EXPECT_NEAR(thread.height(), 2 * (t.line.block.height / 2 + 10) * spring(18, 150, 3, 18), 1e-9);
         }},
        {"StickerSlap with no overshoot enters at full size", "tk-sticker-slap", "LOL", 4, {{"overshoot", 0}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.05f, 0.03f, 1);
             // The turn follows the spring as well: the line enters level and swings to the held
             // tilt of 7 degrees.
             const double sv = spring(8, 200, 4, 20), theta = sv * 7 * kPi / 180;
             const auto& g = t.line.glyphs[0];
             const auto runs = template_test::glyph_runs(s);
             ASSERT_FALSE(runs.empty());
             // Both scales are exactly 1 although the spring is still moving, so with no overshoot
             // the entrance is a turn alone. The last two arguments carry the pivot from the
             // glyph's middle on its baseline to the centre of the line, so that all glyphs turn
             // about one point instead of each about its own.
             EXPECT_EQ(runs[0].transform,
                       kit::glyph_pivot_transform(t.line.block, g, 0, 0, 1, 1, theta,
                                                  t.cx - (t.line.block.x + g.x + g.advance / 2),
                                                  t.cy - (t.line.block.y + g.y)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.id, c.text, c.frame);
        l.frames_per_beat = c.frames_per_beat;
        // A row with empty braces holds a null config, and update accepts nothing but an object,
        // so those rows keep the defaults. For the others the merge replaces the named keys and
        // leaves the rest as they were.
        if (c.config.is_object()) l.config.update(c.config);
        const scene::Scene s = draw(c.id, l);
        // A failed ASSERT inside a check leaves that lambda only, so the remaining cases still
        // run; the trace above names the one that failed.
        c.check(l, s);
    }
}

// The letters of a scene in order: each glyph's id and where its origin lands.
std::vector<std::tuple<std::uint32_t, double, double>> letters_of(const scene::Scene& s) {
    std::vector<std::tuple<std::uint32_t, double, double>> out;
    for (const auto& cmd : commands_of<scene::DrawGlyphs>(s))
        for (const auto& g : cmd.run.glyphs) {
            // Adds the glyph's place inside its run to the run's transform, so letters compare by
            // where they land, however they are grouped into runs.
            const scene::Point at = cmd.run.transform.apply({g.x, g.y});
            out.emplace_back(g.id, at.x, at.y);
        }
    return out;
}

// White space a lyric ends with moves nothing: the heart and the ticks stand
// after the last letter, and the rows break where they break without it (the
// room kept for a heart set further out broke the line sooner).
// The gaps between the ink of neighbouring rows of a line drawn turned as a
// whole, read across the rows' own turn: each glyph's ink box projected on
// the turned "down", rows told apart by their baselines there.
std::vector<double> turned_row_gaps(const scene::Scene& s) {
    // Top and bottom are distances along the turned "down", not screen y. The infinities let the
    // first corner set both.
    struct Row {
        double top = INFINITY, bottom = -INFINITY;
    };
    // The map is ordered by baseline, so walking through it visits the rows from top to bottom
    // whatever order the glyphs were drawn in.
    std::map<long, Row> rows;
    for (const auto& d : commands_of<scene::DrawGlyphs>(s)) {
        const auto& run = d.run;
        const auto& t = run.transform;
        // (c, d) is where the transform sends a step of one unit down, so its direction is the
        // rows' "down" and its length the vertical scale. A run scaled to nothing has no direction
        // and is skipped, which also avoids dividing by zero.
        const double len = std::hypot(t.c, t.d);
        if (!(len > 0)) continue;
        const double nx = t.c / len, ny = t.d / len;  // the turned "down"
        for (const auto& g : run.glyphs) {
            const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
            // Glyphs without an outline, such as spaces, are skipped before a row is looked up, so
            // they cannot create an empty row with infinite edges.
            if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
            const double k = run.font_size / outline->units_per_em;
            const auto& b = outline->bounds;
            const auto origin = t.apply({g.x, g.y});
            // Dividing by 4 before rounding puts baselines that differ by a tiny amount into one
            // row: 400.9 and 399.2 both give 100, while a row 80 pixels lower gives 120.
            Row& row = rows[std::lround((origin.x * nx + origin.y * ny) / 4)];
            // All four corners are projected, because in a turned box any of them may be the
            // highest or the lowest. Outlines have y pointing up and the screen has it pointing
            // down, which is why the vertical bounds are subtracted and swapped.
            for (const double x : {g.x + b.x0 * k, g.x + b.x1 * k})
                for (const double y : {g.y - b.y1 * k, g.y - b.y0 * k}) {
                    const auto p = t.apply({x, y});
                    const double down = p.x * nx + p.y * ny;
                    row.top = std::min(row.top, down), row.bottom = std::max(row.bottom, down);
                }
        }
    }
    std::vector<double> gaps;
    const Row* above = nullptr;
    for (const auto& [at, row] : rows) {
        // The gap is negative when two rows overlap, so touching rows show up as a failed limit
        // and are not hidden. A single row gives no gap at all.
        if (above) gaps.push_back(row.top - above->bottom);
        above = &row;
    }
    return gaps;
}

// Sticker Slap's wrapped rows, turned as one by the held tilt, keep twice
// |sin tilt| of half an em between them besides what the layout keeps, as
// read across their turn: closely set Cyrillic capitals stood 3 to 7 px
// apart and read as touching once turned.
TEST(TalkEveryFrame, StickerRowsKeepRoomForTheirTilt) {
    text::FontCtx fonts;
    for (const char* text : {"Достопримечательности ночного города сверкают", "Ты — моё небо, моя весна, моя судьба"})
        for (const auto [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            SCOPED_TRACE(testing::Message() << text << " " << w << "x" << h);
            const auto l = template_test::member_line(fonts, "tk-sticker-slap", text, 60, 120);
            auto at = l;
            at.width = w, at.height = h;
            const auto s = draw_member("tk-sticker-slap", at);
            const auto runs = commands_of<scene::DrawGlyphs>(s);
            ASSERT_FALSE(runs.empty());
            // The size drawn: the run's font size grown by its transform.
            const auto& t = runs.front().run.transform;
            // (c, d) carries the vertical scale even when the line is turned, so its length times
            // the font size is the size seen on screen.
            const double size = runs.front().run.font_size * std::hypot(t.c, t.d);
            const auto gaps = turned_row_gaps(s);
            // No gaps would mean the line did not wrap, and the loop below would then pass without
            // checking anything.
            ASSERT_FALSE(gaps.empty());
            // The limit is 2 × 0.5 × sin 7°, about 0.122 of the drawn size, so roughly 12 pixels
            // for letters of 100.
            for (const double gap : gaps) EXPECT_GT(gap, 2 * 0.5 * std::sin(7 * std::numbers::pi / 180) * size);
        }
}

TEST(TalkLineEnd, TrailingWhiteSpaceMovesNothing) {
    text::FontCtx fonts;
    const std::string lines[] = {"Love you", "Tides turn over silver water and carry me home tonight, my love"};
    // A single space, a long run of them, and a no-break space between two plain ones, which code
    // looking only for the ASCII space would stop at.
    const char* const tails[] = {" ", "            ", " \u00a0 "};
    for (const char* id : {"tk-reaction-pulse", "tk-read-receipt"})
        for (const std::string& text : lines)
            for (const char* tail : tails)
                for (const auto& [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}}) {
                    SCOPED_TRACE(std::string(id) + " \"" + text + "\" + " + std::to_string(std::string(tail).size()) +
                                 " bytes of white space, " + std::to_string(width) + "x" + std::to_string(height));
                    Line plain = template_test::member_line(fonts, id, text.c_str(), 60, 120);
                    plain.width = width, plain.height = height;
                    // Copied from the plain line, so the two differ in nothing but the text's
                    // tail.
                    Line spaced = plain;
                    spaced.line.text = text + tail;
                    const scene::Scene a = draw_member(id, plain), b = draw_member(id, spaced);
                    const auto letters = letters_of(a), spaced_letters = letters_of(b);
                    ASSERT_FALSE(letters.empty());
                    // The white space may be drawn after the letters; nothing else changes.
                    ASSERT_GE(spaced_letters.size(), letters.size());
                    // Compares ids and positions exactly, with no tolerance, so a different size
                    // or row break shows up as well as a shifted letter.
                    EXPECT_EQ(std::vector(spaced_letters.begin(), spaced_letters.begin() + letters.size()), letters);
                    EXPECT_EQ(commands_of<scene::Fill>(b), commands_of<scene::Fill>(a));
                    EXPECT_EQ(commands_of<scene::StrokeCmd>(b), commands_of<scene::StrokeCmd>(a));
                    // The heart is made of fills and the ticks of strokes, so one list is normally
                    // empty. If both were, the two comparisons above would hold without any mark
                    // having been drawn.
                    EXPECT_FALSE(commands_of<scene::Fill>(a).empty() && commands_of<scene::StrokeCmd>(a).empty());
                }
}

// The heart and the ticks stand after the line's end in its reading
// direction: right of a left-to-right row, left of a row read from the right,
// clear of its ink either way (they stood at a right-to-left row's start).
TEST(TalkLineEnd, MarksStandAtTheEndOfARowReadFromTheRight) {
    text::FontCtx fonts;
    struct Case {
        const char* text;
        // Set by hand for each text: true where the row is read from the right, so that its end is
        // its left side.
        bool leftwards;
    };
    for (const char* id : {"tk-reaction-pulse", "tk-read-receipt"})
        for (const Case c : {Case{"Hold me", false}, Case{"شمس الصباح تضيء قلبي", true},
                             Case{"אני אוהב אותך", true}}) {
            SCOPED_TRACE(std::string(id) + " " + c.text);
            const scene::Scene s = draw_member(id, template_test::member_line(fonts, id, c.text, 60, 120));
            double ink0 = INFINITY, ink1 = -INFINITY;
            for (const auto& quad : template_test::shown_inks(s))
                for (const auto& p : quad) ink0 = std::min(ink0, p.x), ink1 = std::max(ink1, p.x);
            // With no ink shown the two infinities keep their starting order and this fails, so
            // the checks on the marks cannot pass against an empty line.
            ASSERT_LT(ink0, ink1);
            std::vector<scene::Rect> marks;
            for (const auto& f : commands_of<scene::Fill>(s)) marks.push_back(scene::shape_bounds(f.shape));
            for (const auto& k : commands_of<scene::StrokeCmd>(s)) marks.push_back(scene::shape_bounds(k.shape));
            ASSERT_FALSE(marks.empty());
            // Every mark is tested and the comparison is strict, so a single tick touching the
            // letters is enough to fail.
            for (const auto& m : marks) {
                if (c.leftwards) {
                    EXPECT_LT(m.x1, ink0);
                } else {
                    EXPECT_GT(m.x0, ink1);
                }
            }
        }
}

// The members whose chat shapes take their room from where the draw places
// them (a bubble, word bubbles, a reaction, ticks, a pill): on the lines
// that press the layout hardest, no shown letter leaves the safe area.
TEST(TalkEveryFrame, ChatShapesLeaveTheLettersInside) {
    text::FontCtx fonts;
    for (const char* id : {"tk-bubble-pop", "tk-group-stack", "tk-reaction-pulse", "tk-read-receipt",
                           "tk-mention-glow"})
        template_test::expect_inside_on_long_lines(fonts, id);
}

// A line that fills the frame keeps room for Typing Dots' landing: its last
// row's descenders, landing from 26 pixels lower, hung below the safe area.
TEST(TalkEveryFrame, TypingDotsLandsInsideTheSafeArea) {
    text::FontCtx fonts;
    template_test::expect_inside_on_long_lines(fonts, "tk-typing-dots");
}

// Slide Thread settles a wide line against the side it slides from by its
// ink, not only its advances: the 'j' opening a row reaches left of its own
// advance and stood past the safe area's left edge (a line with the id
// "line" takes the left side).
TEST(TalkEveryFrame, SlideThreadKeepsALetterReachingPastItsAdvanceInside) {
    text::FontCtx fonts;
    Line l{fonts, template_test::timed("Je t'attendrai jusqu'à la fin de l'été", model::LineKind::Verse, 90)};
    // The id decides the side, so it has to be set before drawing. The line is built by hand here
    // because it also needs its own length and a square frame.
    l.line.id = "line";
    l.config = component::template_by_id("tk-slide-thread")->schema().default_config();
    l.line_frames = 90;
    l.width = 1080, l.height = 1080;
    const auto out = template_test::outside_safe_area_every_frame("tk-slide-thread", l);
    // Half a pixel of overshoot is tolerated; the worst reach outside decides, not an average.
    EXPECT_LE(out.most, 0.5) << "on " << out.frames << " frames";
}

// Typing Dots' line lands in the pieces a reader reads, each grown from
// 85 % about its middle: a Hindi vowel sign stays on its letter and a Hindi or
// Arabic word lands whole.
TEST(TalkEveryFrame, TypingDotsLandsLettersWithTheirMarks) {
    text::FontCtx fonts;
    for (const std::string text : {"तुम्हारे बिना यह रात", "يَا حَبِيبِي"}) {
        SCOPED_TRACE(text);
        Line l{fonts, template_test::timed(text, model::LineKind::Verse, 100)};
        l.config = component::template_by_id("tk-typing-dots")->schema().default_config();
        // The dots type for two beats (30 frames); the line lands over the next 16.
        const auto read = template_test::pieces_in_motion("tk-typing-dots", l, nlohmann::json::object(), 70, 0, 60);
        // The next two limits are upper bounds, which a reading that caught nothing in motion
        // would meet trivially, so enough moving pieces are required first.
        EXPECT_GT(read.moving, 3);
        EXPECT_LT(read.most_apart, 0.01);
        EXPECT_LT(read.most_fainter, 1e-9);
    }
}

}  // namespace
