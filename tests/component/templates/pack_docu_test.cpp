// Documentary pack: the manifest of the ten members and a table of edge cases
// on the recorded scene.
#include "component/templates/pack_docu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "centred_line.h"
#include "line_fixture.h"
#include "inside_every_frame.h"
#include "long_lines.h"
#include "marks_coming_in.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::slider_row;
using template_test::commands_of;
using template_test::Laid;
using template_test::laid;
using template_test::Line;

// Multiplied by frame / 15, this gives the sines below a half turn a beat at the fixture's 15
// frames a beat, so a full swing takes 30 frames, or two beats.
constexpr double kPi = std::numbers::pi;

// Read by the section-line and first-frame test alone. The manifest test keeps its own rows, so a
// member added to the pack has to be entered in both places.
const char* const kIds[] = {"dc-title-rule", "dc-kicker-stack", "dc-archive-stamp", "dc-slow-push",
                            "dc-dateline",   "dc-cut-reveal",   "dc-ledger-fade",   "dc-witness-quiet",
                            "dc-index-mark", "dc-closing-card"};

// Builds the tag list in the order the manifest rows expect: two moods, the energy, the podcast
// format shared by all ten members, then the topic. A null topic adds nothing, as for
// dc-cut-reveal, which ends at the format tag.
std::vector<std::string> tags(const char* a, const char* b, const char* energy, const char* topic = nullptr) {
    std::vector<std::string> out{a, b, energy, "format:podcast"};
    if (topic) out.push_back(topic);
    return out;
}

TEST(DocumentaryPackManifest, MembersMatchTheTables) {
    // Each slider row reads key, label, group, default, minimum, maximum, step. The drawing tests
    // further down write many of these defaults as bare numbers (a rule 320 wide, a gap of 38), so
    // a default changed here has to be changed in their expectations too.
    const std::vector<template_test::ManifestEntry> entries = {
        {"dc-title-rule", "Title Rule",
         "Centered text with a thin rule that extends outward from center above it; both fade in with gravitas. The "
         "classic doc title card.",
         "#cbd5e1", "title", tags("mood:elegant", "mood:focused", "energy:low", "topic:story"), "oswald", true,
         {slider_row("ruleWidth", "Rule width", "Style", 320, 60, 900, 10),
          slider_row("ruleGap", "Rule gap", "Style", 38, 6, 140, 2),
          slider_row("ruleThick", "Rule thickness", "Style", 2, 0.5, 8, 0.5),
          slider_row("rise", "Text rise", "Motion", 18, 0, 80, 1)}},
        {"dc-kicker-stack", "Kicker Stack",
         "A small accent rule with end tick marks arrives first, then the main line settles beneath it in sequence. "
         "Editorial and structured.",
         "#f59e0b", "kicker", tags("mood:focused", "mood:elegant", "energy:mid", "topic:business"), "archivo", true,
         {slider_row("kickWidth", "Kicker width", "Style", 120, 30, 400, 5),
          slider_row("kickGap", "Kicker gap", "Style", 34, 6, 120, 2),
          slider_row("tickLen", "Tick length", "Style", 12, 0, 40, 1),
          slider_row("stagger", "Sequence delay", "Motion", 6, 0, 30, 1)}},
        {"dc-archive-stamp", "Archive Stamp",
         "Text appears as a thin rectangular border stamps in around it, scaling down into place with a single beat "
         "thunk. Like a case-file label.",
         "#e2e8f0", "archive", tags("mood:nostalgic", "mood:gritty", "energy:mid", "topic:story"), "archivo", true,
         {slider_row("padX", "Border pad X", "Style", 46, 8, 160, 2),
          slider_row("padY", "Border pad Y", "Style", 26, 4, 120, 2),
          slider_row("border", "Border thickness", "Style", 2, 0.5, 8, 0.5),
          slider_row("stampScale", "Stamp overshoot", "Motion", 1.18, 1, 1.6, 0.02)}},
        {"dc-slow-push", "Slow Push",
         "A very slow, steady scale-up of the text across the whole line, with soft fades at each end. The patient "
         "documentary zoom.",
         "#94a3b8", "push", tags("mood:calm", "mood:focused", "energy:low", "topic:story"), "oswald", false,
         {slider_row("startScale", "Start scale", "Motion", 0.94, 0.7, 1, 0.01),
          slider_row("endScale", "End scale", "Motion", 1.08, 1, 1.4, 0.01),
          slider_row("drift", "Beat drift", "Motion", 3, 0, 20, 0.5)}},
        {"dc-dateline", "Dateline",
         "Text slides up over a wide, thin baseline rule capped at both ends, like a location chyron in a news doc.",
         "#38bdf8", "dateline", tags("mood:focused", "mood:gritty", "energy:mid", "topic:city"), "archivo", true,
         {slider_row("ruleWidth", "Rule width", "Style", 620, 120, 1200, 10),
          slider_row("ruleGap", "Baseline gap", "Style", 30, 4, 120, 2),
          slider_row("capLen", "End-cap length", "Style", 16, 0, 50, 1),
          slider_row("slide", "Slide distance", "Motion", 40, 0, 120, 2)}},
        {"dc-cut-reveal", "Cut Reveal",
         "Text snaps in over two or three hard steps quantized to the half-beat \xe2\x80\x94 no easing, like edit "
         "cuts \xe2\x80\x94 and leaves the same way. Stark and rhythmic.",
         "#f43f5e", "cut", tags("mood:gritty", "mood:aggressive", "energy:high"), "archivo", true,
         {slider_row("steps", "Reveal steps", "Motion", 3, 2, 4, 1),
          slider_row("stepBeat", "Beats per step", "Motion", 0.5, 0.25, 1, 0.25),
          slider_row("jump", "Step offset", "Motion", 10, 0, 40, 1)}},
        {"dc-ledger-fade", "Ledger Fade",
         "Words fade in one at a time on an even quarter-beat meter, detected via gaps between glyphs. Measured, "
         "narrated pacing for verses.",
         "#a3e635", "ledger", tags("mood:focused", "mood:calm", "energy:mid", "topic:story"), "oswald", false,
         {slider_row("wordBeats", "Beats per word", "Motion", 0.5, 0.1, 2, 0.05),
          slider_row("fadeBeats", "Fade length", "Motion", 0.4, 0.05, 1.5, 0.05),
          slider_row("rise", "Word rise", "Motion", 14, 0, 60, 1)}},
        {"dc-witness-quiet", "Witness Quiet",
         "Small, dim, lower-positioned text that breathes with a very subtle beat-synced scale. The restrained "
         "interview caption.",
         "#64748b", "witness", tags("mood:calm", "mood:melancholy", "energy:low", "topic:story"), "montserrat", false,
         {slider_row("dim", "Dimness", "Style", 0.78, 0.2, 1, 0.02),
          slider_row("drop", "Lower offset", "Style", 130, 0, 360, 5),
          slider_row("breathe", "Breathe amount", "Motion", 0.015, 0, 0.08, 0.005)}},
        {"dc-index-mark", "Index Mark",
         "A small square accent marker sits beside the steady line and fills in over the line's duration, like a "
         "progress index in a chapter card.",
         "#fbbf24", "index", tags("mood:focused", "mood:gritty", "energy:mid", "topic:business"), "archivo", true,
         {slider_row("markSize", "Marker size", "Style", 22, 6, 80, 1),
          slider_row("markGap", "Marker gap", "Style", 28, 4, 120, 2),
          slider_row("border", "Marker border", "Style", 2, 0.5, 6, 0.5)}},
        {"dc-closing-card", "Closing Card",
         "Text fades up while a soft full-width dark band deepens behind it, as if everything else is dimming away. "
         "The end-of-chapter card.",
         "#0f172a", "the end", tags("mood:melancholy", "mood:elegant", "energy:low", "topic:story"), "oswald", true,
         {slider_row("bandHeight", "Band height", "Style", 240, 60, 700, 10),
          slider_row("bandDepth", "Band darkness", "Style", 0.55, 0, 0.9, 0.05),
          slider_row("blur", "Band softness", "Style", 60, 0, 160, 5),
          slider_row("rise", "Text rise", "Motion", 16, 0, 70, 1)}},
    };
    template_test::expect_manifest(component::templates::pack_docu::members(), "Documentary", entries);
}


// Returns the spring as it comes, unclamped. Callers clamp to 0..1 where the member does, and the
// ArchiveStamp case needs the raw value to find a frame where it exceeds 1. Note the order:
// damping, stiffness, the frame asked for, then the spring's length in frames.
double spring(double damping, double stiffness, double frame, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, 30, frames);
}

// The ink width as the pack measures it: all glyphs, kept to 1..the box width.
double ink_width(const Laid& t) {
    // An empty line has no glyph to measure, so the whole box counts as its width. The two cases
    // with empty text rely on this and write that width out as 1700.
    if (t.line.glyphs.empty()) return t.line.block.width;
    // Both ends start from the first glyph and not from 0, because a centred row begins well
    // inside the box; a lower end of 0 would count the empty margin as ink.
    double lo = t.line.glyphs[0].x, hi = lo + t.line.glyphs[0].advance;
    for (const auto& g : t.line.glyphs) {
        // The extremes run over the glyphs of all rows, so a wrapped line measures from its
        // leftmost glyph to its rightmost, even when those stand on different rows. Advances are
        // used, not outlines, so a space takes part as well.
        lo = num::min(lo, g.x);
        hi = num::max(hi, g.x + g.advance);
    }
    // The lower limit of 1 keeps a line of zero-advance glyphs from measuring 0; the upper one
    // keeps the result from exceeding the box.
    return num::clamp(hi - lo, 1.0, t.line.block.width);
}

// Where the run's local (0, 0) lands on the frame. For members that draw a run per glyph this is
// that letter's pen position, scale and shift included.
scene::Point origin_of(const scene::GlyphRun& run) { return run.transform.apply({0, 0}); }
// Expects a plain colour brush: std::get throws on any other kind, which fails the test instead of
// reading a wrong alpha.
float alpha_of(const scene::GlyphRun& run) { return std::get<scene::Color>(run.brush).a; }

// Adds nothing to its base; it gives these tests a suite name of their own.
class DocumentaryDraw : public template_test::MemberDraw {};

TEST_F(DocumentaryDraw, SectionLinesAndFirstFrame) {
    for (const char* id : kIds) template_test::expect_section_and_first_frame(fonts, id);
}

// CutReveal at 20 frames a beat and half a beat a step (L = 10) on a
// 100-frame line: in by thirds, out by thirds, each step 10 / 3 pixels higher.
TEST_F(DocumentaryDraw, CutRevealStepsAtTenFrames) {
    // in and out are the shares of the entrance and exit steps already taken, each from 0 to 1.
    // The expected opacity and height are both worked out from these two numbers.
    struct Case {
        std::uint32_t frame;
        double in, out;
    };
    // Frames come in pairs around the cuts. The entrance waits a full step, so 9 is still empty
    // and 10 shows a third. The exit fills the last three steps, from 100 - 3 * 10 = 70, and its
    // first cut falls on frame 70 itself, so the line is gone from 90 on, before its last frame.
    const Case cases[] = {{0, 0, 0},           {9, 0, 0},           {10, 1 / 3.0, 0}, {19, 1 / 3.0, 0},
                          {20, 2 / 3.0, 0},    {30, 1, 0},          {69, 1, 0},       {70, 1, 1 / 3.0},
                          {80, 1, 2 / 3.0},    {89, 1, 2 / 3.0},    {90, 1, 1},       {99, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        auto l = line("dc-cut-reveal", "Cut", c.frame, 100);
        // With the fixture's 15 frames a beat a step would last 7.5 frames; 20 makes it a whole
        // 10, so each cut falls exactly on a frame.
        l.frames_per_beat = 20;
        const auto scene = draw("dc-cut-reveal", l);
        // At frame 80, for example, in is 1 and out is 2/3, which leaves an opacity of 1/3.
        const double o = c.in * (1 - c.out);
        // Frames 0, 9, 90 and 99 end here. The scene must hold no command at all, not text drawn
        // at opacity 0.
        if (!(o > 1e-9)) {
            EXPECT_TRUE(scene.empty());
            continue;
        }
        const auto text = runs(scene);
        ASSERT_EQ(text.size(), 1u);
        // Lays the line out again to learn where its block stands at rest. The two numbers have to
        // match those the member lays out with, or block.y differs and the height check fails; the
        // same holds for each laid call below.
        const Laid t = laid(l, 1.05f, 0.04f);
        EXPECT_EQ(alpha_of(text[0]), kit::quantize_opacity(o));
        // y grows downwards, so the line starts low and leaves upwards: at frame 20 it stands 10 /
        // 3 below its place, at rest on it, and at frame 80 it is 20 / 3 above.
        EXPECT_NEAR(text[0].transform.f, t.line.block.y + (1 - c.in) * 10 - c.out * 10, 1e-9);
    }
    // A floating step count rounds half away from zero and is kept to 2..4.
    for (const auto& [steps, n] : std::vector<std::pair<double, double>>{{2.5, 3}, {2, 2}, {9, 4}, {0, 2}}) {
        auto l = line("dc-cut-reveal", "Cut", 10, 100);
        l.frames_per_beat = 20;
        l.config["steps"] = steps;
        const auto text = runs(draw("dc-cut-reveal", l));
        ASSERT_EQ(text.size(), 1u) << steps;
        // Frame 10 is the first cut, so the opacity is one step's share and reveals the step count
        // used: 2.5 becomes 3 and gives 1/3, 9 is held to 4 and gives 1/4, 0 is raised to 2 and
        // gives 1/2.
        EXPECT_EQ(alpha_of(text[0]), kit::quantize_opacity(1 / n)) << steps;
    }
}

// Edge cases of the other members, each on the scene it records.
TEST_F(DocumentaryDraw, EdgeCases) {
    struct Case {
        const char* name;
        const char* id;
        const char* text;
        std::uint32_t frame;
        nlohmann::json config;  // merged over the defaults
        // Receives the line with the case's settings merged in, and the scene drawn from it. A
        // failed ASSERT inside leaves only this function, so the cases after it still run.
        std::function<void(const Line&, const scene::Scene&)> check;
    };
    // The first frame on which ArchiveStamp's spring is above 1.
    std::uint32_t overshooting = 1;
    while (overshooting < 14 && !(spring(11, 200, overshooting, 14) > 1)) ++overshooting;
    const Case cases[] = {
        {"KickerStack before stagger: only the kicker and its ticks", "dc-kicker-stack", "Breaking", 5, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.05f);
             // Frame 5 is one short of the default stagger of 6. Counting all commands, not only
             // strokes, also rules out an invisible text run.
             ASSERT_EQ(s.size(), 3u);
             const auto strokes = commands_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 3u);
             const double r = num::clamp(spring(22, 150, 5, 12), 0.0, 1.0) * 120 * 0.5;
             const double y = t.line.block.y - 34;
             EXPECT_EQ(std::get<scene::Line>(strokes[0].shape), (scene::Line{{t.cx - r, y}, {t.cx + r, y}}));
             // The rule is recorded first and the right-hand tick last. The default tick length of
             // 12 is split evenly, 6 above the rule and 6 below.
             EXPECT_EQ(std::get<scene::Line>(strokes[2].shape), (scene::Line{{t.cx + r, y - 6}, {t.cx + r, y + 6}}));
             EXPECT_EQ(strokes[0].style.width, 2);
         }},
        {"KickerStack on frame stagger: the text's spring is still 0", "dc-kicker-stack", "Breaking", 6, {},
         [](const Line&, const scene::Scene& s) { EXPECT_TRUE(commands_of<scene::DrawGlyphs>(s).empty()); }},
        {"KickerStack after stagger: the text rises 22 pixels into place", "dc-kicker-stack", "Breaking", 9, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.05f);
             // The text's spring counts from the stagger, not from the start of the line: frame 9
             // less 6 is its frame 3.
             const double st = spring(20, 130, 3, 16);
             const auto runs = commands_of<scene::DrawGlyphs>(s);
             ASSERT_EQ(runs.size(), 1u);
             // The fade is complete once the spring reaches 0.8, while the rise below runs until
             // 1, so the text is fully opaque before it has settled.
             EXPECT_EQ(std::get<scene::Color>(runs[0].run.brush).a,
                       kit::quantize_opacity(num::clamp(st / 0.8, 0.0, 1.0)));
             EXPECT_NEAR(runs[0].run.transform.f, t.line.block.y + 22 * (1 - num::clamp(st, 0.0, 1.0)), 1e-9);
         }},
        {"KickerStack with no delay shows both from frame 1", "dc-kicker-stack", "Breaking", 1, {{"stagger", 0}},
         [](const Line&, const scene::Scene& s) { EXPECT_EQ(commands_of<scene::DrawGlyphs>(s).size(), 1u); }},
        {"IndexMark on the last frame: filled to 119/120", "dc-index-mark", "Chapter", 119, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.05f, 0.04f);
             // Counts leftwards from the centre: half the ink, the gap of 28, then the marker's
             // own 22. Using the ink and not the box keeps the marker beside a short line.
             // Vertically, 11 is half the marker.
             const double mx = t.cx - ink_width(t) * 0.5 - 28 - 22, my = t.cy - 11;
             const auto square = std::get<scene::Rect>(commands_of<scene::StrokeCmd>(s).at(0).shape);
             EXPECT_EQ(square, (scene::Rect{mx, my, mx + 22, my + 22}));
             const auto fill = std::get<scene::Rect>(commands_of<scene::Fill>(s).at(0).shape);
             // The fill grows up from the bottom edge by frame / line_frames. On frame 119 of 120
             // it is 22 * 119 / 120, about 21.82 high, which leaves about 0.18 open at the top.
             EXPECT_EQ(fill, (scene::Rect{mx, my + 22 - 22 * (119 / 120.0), mx + 22, my + 22}));
             EXPECT_GT(fill.y0, my);  // never completely filled while the line shows
         }},
        {"IndexMark without glyphs sits left of the whole box", "dc-index-mark", "", 30, {},
         [](const Line&, const scene::Scene& s) {
             const auto square = std::get<scene::Rect>(commands_of<scene::StrokeCmd>(s).at(0).shape);
             // With no ink to stand beside, the marker falls back to the 1700-wide box: 960 - 850
             // - 28 - 22 puts its left edge at 60, still on the frame.
             EXPECT_EQ(square.x0, 960 - 1700 * 0.5 - 28 - 22);
         }},
        {"ArchiveStamp holds its rest size while the spring overshoots", "dc-archive-stamp", "Exhibit A",
         overshooting, {},
         [overshooting](const Line& l, const scene::Scene& s) {
             // The search for this frame gives up at 14 whether or not it found one. Without this
             // check the case could pass on a frame where nothing overshoots and the clamp is not
             // put to use.
             ASSERT_GT(spring(11, 200, overshooting, 14), 1);
             const Laid t = laid(l, 1.1f, 0.04f);
             const auto border = std::get<scene::Rect>(commands_of<scene::StrokeCmd>(s).at(0).shape);
             // This is the border at scale exactly 1. Unclamped, a spring above 1 would carry 1.18
             // + s * (1 - 1.18) below 1 and draw the border smaller than its rest size.
             EXPECT_NEAR(border.width(), 2 * (ink_width(t) * 0.5 + 46), 1e-9);
             EXPECT_NEAR(border.height(), 2 * (t.line.block.height * 0.5 + 26), 1e-9);
         }},
        {"ArchiveStamp with stampScale below 1 keeps it (crossed clamp)", "dc-archive-stamp", "Exhibit A", 3,
         {{"stampScale", 0.8}},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.04f);
             const auto border = std::get<scene::Rect>(commands_of<scene::StrokeCmd>(s).at(0).shape);
             // The scale is clamped between 1 and stampScale, and at 0.8 those limits are crossed;
             // the upper one has to win, whatever the spring's value. std::clamp would not do
             // here, since its behaviour is undefined when the limits cross.
             EXPECT_NEAR(border.width(), 2 * 0.8 * (ink_width(t) * 0.5 + 46), 1e-9);
         }},
        {"ArchiveStamp without glyphs spans the whole box", "dc-archive-stamp", "", 30, {},
         [](const Line&, const scene::Scene& s) {
             // The scale falls from 1.18 to 1 as the spring goes from 0 to 1; halfway it is 1.09.
             const double k = num::clamp(1.18 + spring(11, 200, 30, 14) * (1 - 1.18), 1.0, 1.18);
             const auto border = std::get<scene::Rect>(commands_of<scene::StrokeCmd>(s).at(0).shape);
             EXPECT_NEAR(border.width(), 2 * k * (1700 * 0.5 + 46), 1e-9);
         }},
        {"LedgerFade: words fade in a word step apart", "dc-ledger-fade", "Hold on to me", 10, {},
         [](const Line& l, const scene::Scene& s) {
             // W = 7.5 and fade 6 frames at 15 frames a beat: "Hold " is in, "on " 2.5 frames into its fade.
             const Laid t = laid(l, 1.1f, 0.03f);
             const auto runs = template_test::glyph_runs(s);
             // Spaces have runs too: five glyphs for the first word and its space, three for the
             // second. The third word starts at frame 15, and a word still to come records
             // nothing. Index 5 is therefore the first letter of the second word.
             ASSERT_EQ(runs.size(), 8u);
             const double r = 2.5 / 6;
             EXPECT_EQ(alpha_of(runs[0]), 1.0f);
             EXPECT_EQ(alpha_of(runs[5]), kit::quantize_opacity(r));
             // The word rises as it fades: with r about 0.42, some 8.2 of the 14 pixels are still
             // to go.
             EXPECT_NEAR(origin_of(runs[5]).y, t.line.block.y + t.line.glyphs[5].y + 14 * (1 - r), 1e-9);
             EXPECT_NEAR(origin_of(runs[0]).y, t.line.block.y + t.line.glyphs[0].y, 1e-9);
         }},
        {"LedgerFade: one word fades as one", "dc-ledger-fade", "Tonight", 3, {},
         [](const Line&, const scene::Scene& s) {
             const auto runs = template_test::glyph_runs(s);
             ASSERT_EQ(runs.size(), 7u);
             // Half of the 6-frame fade has passed, so all seven letters stand at the same half
             // opacity; a split inside the word would give them different ones.
             for (const auto& run : runs) EXPECT_EQ(alpha_of(run), kit::quantize_opacity(3 / 6.0));
         }},
        {"SlowPush grows about the centre with a two-beat drift", "dc-slow-push", "Slowly", 50, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.03f);
             // After 50 of 120 frames the scale is about 0.998. The drift's sine is about -0.87
             // here, which lifts the line by some 2.6 pixels.
             const double k = 0.94 + 50 / 120.0 * (1.08 - 0.94), d = 3 * std::sin(kPi * 50 / 15);
             const auto runs = template_test::glyph_runs(s);
             ASSERT_EQ(runs.size(), t.line.glyphs.size());
             const auto& g = t.line.glyphs[0];
             EXPECT_EQ(runs[0].transform.a, k);
             EXPECT_NEAR(origin_of(runs[0]).x, t.cx + k * (t.line.block.x + g.x - t.cx), 1e-9);
             // The drift is added after scaling and to y alone, so it is not magnified by the push
             // and x stays a pure scaling about the centre.
             EXPECT_NEAR(origin_of(runs[0]).y, t.cy + k * (t.line.block.y + g.y - t.cy) + d, 1e-9);
         }},
        {"WitnessQuiet is small, dim and lowered", "dc-witness-quiet", "I saw it", 60, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.15f, 0.02f, 0.62);
             EXPECT_EQ(t.line.size, static_cast<float>(0.62 * 116));
             const double sv = spring(24, 120, 60, 18);
             const auto runs = template_test::glyph_runs(s);
             ASSERT_FALSE(runs.empty());
             EXPECT_EQ(alpha_of(runs[0]), kit::quantize_opacity(num::clamp(sv * 0.78, 0.0, 1.0)));
             // Frame 60 is exactly four beats, two full swings, so the sine is 0 but for rounding
             // and k is practically 1.
             const double k = 1 + 0.015 * std::sin(kPi * 60 / 15);
             const auto& g = t.line.glyphs[0];
             // The drop of 130 is added outside the scaling, so breathing moves the letters about
             // the line's own centre and not the drop itself. The 12 pixels are an entrance rise
             // that goes to 0 as the spring settles.
             EXPECT_NEAR(origin_of(runs[0]).y,
                         t.cy + k * (t.line.block.y + g.y - t.cy) + 130 + 12 * (1 - num::clamp(sv, 0.0, 1.0)), 1e-9);
         }},
        {"TitleRule: the rule grows over the text box", "dc-title-rule", "Chapter one", 4, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.04f);
             const double r = num::clamp(spring(20, 130, 4, 20), 0.0, 1.0) * 320 * 0.5;
             const auto rule = commands_of<scene::StrokeCmd>(s).at(0);
             // The rule is placed from the top of the text box, not from the letters, and grows
             // evenly to both sides of the centre.
             EXPECT_EQ(std::get<scene::Line>(rule.shape),
                       (scene::Line{{t.cx - r, t.line.block.y - 38}, {t.cx + r, t.line.block.y - 38}}));
             EXPECT_EQ(rule.style.width, 2);
         }},
        {"Dateline: a capped rule below the text box", "dc-dateline", "Berlin", 40, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.05f, 0.04f);
             const double r = 620 * 0.5 * num::clamp(spring(22, 150, 40, 16), 0.0, 1.0);
             // Measured from the bottom of the whole block, so on a wrapped line the rule stands
             // under the last row.
             const double y = t.line.block.y + t.line.block.height + 30;
             const auto strokes = commands_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 3u);
             EXPECT_EQ(std::get<scene::Line>(strokes[0].shape), (scene::Line{{t.cx - r, y}, {t.cx + r, y}}));
             EXPECT_EQ(std::get<scene::Line>(strokes[1].shape), (scene::Line{{t.cx - r, y - 8}, {t.cx - r, y + 8}}));
             // A fixed thickness: this member's sliders set the rule's width, gap, caps and slide,
             // but not this.
             EXPECT_EQ(strokes[0].style.width, 1.5);
         }},
        {"ClosingCard: a full-width band overhanging both sides", "dc-closing-card", "The end", 40, {},
         [](const Line& l, const scene::Scene& s) {
             const Laid t = laid(l, 1.1f, 0.04f);
             const auto band = commands_of<scene::BlurredRoundedRect>(s);
             ASSERT_EQ(band.size(), 1u);
             // The blur softens the ends as well as the long edges. With 240 of overhang and a
             // deviation of 60, the frame's sides lie four deviations inside the band, so the
             // ends' fading stays out of view.
             EXPECT_EQ(band[0].rect, (scene::Rect{-240, t.cy - 120, 1920 + 240, t.cy + 120}));
             EXPECT_EQ(band[0].std_dev, 60);
             EXPECT_EQ(band[0].radius, 0);
             const double o = num::clamp(spring(26, 120, 40, 20), 0.0, 1.0);
             EXPECT_EQ(band[0].color.a,
                       kit::quantize_opacity(o * (0.85 + 0.05 * std::sin(kPi * 40 / 15)) * 0.55));
             // Alpha was checked above, so it is set to 1 here to compare the colour alone, the
             // accent listed in the manifest.
             EXPECT_EQ(band[0].color.with_alpha(1), scene::Color::rgb8(0x0f, 0x17, 0x2a));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.id, c.text, c.frame);
        // A case written with {} holds a null value, not an empty object, and update throws on
        // anything but an object.
        if (c.config.is_object()) l.config.update(c.config);
        const scene::Scene s = draw(c.id, l);
        c.check(l, s);
    }
}

// Witness Quiet's line, dropped below the centre and breathing, keeps room
// for both: its letters stay inside the safe area on every frame.
TEST(DocumentaryEveryFrame, WitnessQuietStaysInsideTheSafeAreaOnEveryFrame) {
    text::FontCtx fonts;
    template_test::expect_inside_on_long_lines(fonts, "dc-witness-quiet");
}

// Slow Push's push and drift, at their default and at their furthest, keep
// the room they take (or, on a line too long for it, push in less).
TEST(DocumentaryEveryFrame, SlowPushStaysInsideTheSafeAreaOnEveryFrame) {
    text::FontCtx fonts;
    template_test::expect_inside_on_long_lines(fonts, "dc-slow-push");
    template_test::expect_inside_on_long_lines(fonts, "dc-slow-push", {{"endScale", 1.3}, {"drift", 12}});
}

// The cards whose rule or border stands past the rows keep room for it,
// read from where it is drawn: on every frame of the long lines, at its
// default and at its deepest, the device stays inside the safe area and the
// card is drawn at the size its line was set at, not shrunk to make room
// (the long wrapped line's rows fill the height in one shape or another).
TEST(DocumentaryEveryFrame, RulesAndBordersTakeTheirRoomFromWhereTheyAreDrawn) {
    struct Case {
        const char* id;
        // Laid over the schema's defaults, so a setting not named here keeps its default and {}
        // tests the defaults themselves.
        nlohmann::json settings;
    };
    const Case cases[] = {
        {"dc-title-rule", {}},
        {"dc-title-rule", {{"ruleGap", 140}, {"ruleThick", 8}}},
        {"dc-kicker-stack", {{"kickGap", 120}, {"tickLen", 40}}},
        {"dc-dateline", {{"ruleGap", 120}, {"capLen", 50}}},
        {"dc-archive-stamp", {}},
        {"dc-archive-stamp", {{"padX", 120}, {"padY", 60}, {"border", 8}, {"stampScale", 1.6}}},
    };
    text::FontCtx fonts;
    for (const Case& c : cases)
        for (const std::string& text :
             {template_test::long_word(), template_test::long_wrapped_line(), template_test::frame_filling_line()})
            for (const auto& [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
                // Names the member, settings, frame size and text length, since a failure could
                // come from any of 6 * 3 * 3 = 54 combinations.
                SCOPED_TRACE(std::string(c.id) + " " + c.settings.dump() + " " + std::to_string(w) + "x" +
                             std::to_string(h) + " " + std::to_string(text.size()) + " characters");
                Line l{fonts, template_test::timed(text, model::LineKind::Verse, 45)};
                l.config = component::template_by_id(c.id)->schema().default_config();
                if (c.settings.is_object()) l.config.update(c.settings);
                l.line_frames = 45, l.width = w, l.height = h;
                EXPECT_LE(template_test::devices_outside_every_frame(c.id, l), 0.5);
                // Keeps the worst shrinkage over all frames and runs. Starting from 0 and taking
                // the maximum ignores runs drawn larger than 1, such as a stamp on its way in; a
                // run at scale 0.97 gives 0.03 and fails.
                double shrunk = 0;
                // The line's own frame number is the loop counter, so each draw sees the next
                // frame without copying the line.
                for (l.frame_in_line = 0; l.frame_in_line < l.line_frames; ++l.frame_in_line)
                    for (const auto& run : commands_of<scene::DrawGlyphs>(template_test::draw_member(c.id, l)))
                        shrunk = std::max(shrunk, 1 - run.run.transform.a);
                EXPECT_LE(shrunk, 1e-9);
            }
}

// Ledger Fade fades a stroke typed after a space in with the word whose
// letter it is drawn on, not with the word before (whose space it is shaped
// with): else it stood on a letter still to come.
TEST(DocumentaryEveryFrame, LedgerFadeFadesAMarkInWithTheLetterItLiesOn) {
    text::FontCtx fonts;
    template_test::expect_marks_kept_coming_in(fonts, "dc-ledger-fade", 75, 24, false);
}

}  // namespace
