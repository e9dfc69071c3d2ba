// Newsroom pack: the manifest of the ten members and tables of cases on the
// recorded scene.
#include "component/templates/pack_news.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "../ink_reader.h"
#include "anim/spring.h"
#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/kit.h"
#include "component/templates/enters_from_outside.h"
#include "line_fixture.h"
#include "inside_every_frame.h"
#include "long_lines.h"
#include "first_seen.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::slider_row;
using component::toggle_row;
using scene::Rect;
using template_test::commands_of;
using template_test::draw_member;
using template_test::Line;

const scene::Color kWhite = scene::Color::rgb8(0xf8, 0xfa, 0xfc);

scene::Color hex(std::uint32_t rgb, double opacity) {
    return scene::Color::rgb8(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff).with_alpha(kit::quantize_opacity(opacity));
}

TEST(NewsPackManifest, MembersMatchTheTables) {
    const auto tags = [](const char* a, const char* b, const char* energy, const char* topic) {
        return std::vector<std::string>{a, b, energy, "format:podcast", topic};
    };
    const std::vector<template_test::ManifestEntry> entries = {
        {"nw-ticker-slide", "Ticker Slide",
         "The line glides in horizontally along a footer-style bar, eases to center, then slides out the other "
         "side. Pure news-ticker motion for commentary and current-affairs.",
         "#ef4444", "BREAKING", tags("mood:focused", "mood:gritty", "energy:mid", "topic:business"), "oswald", true,
         {slider_row("travel", "Slide distance", "Motion", 1.0, 0.3, 2.0, 0.05),
          slider_row("ease", "Ease frames", "Motion", 16, 4, 40, 1), toggle_row("showBar", "Footer bar", true, "Style"),
          slider_row("barHeight", "Bar height", "Style", 5.0, 0, 24, 0.5)}},
        {"nw-headline-stamp", "Headline Stamp",
         "A bold uppercase line stamps in with one hard thunk and a tiny settle; an accent underline bar snaps in "
         "just after. Authoritative — built for video-essay headlines.",
         "#f59e0b", "HEADLINE", tags("mood:aggressive", "mood:epic", "energy:high", "topic:business"), "anton", true,
         {slider_row("stampScale", "Stamp scale", "Motion", 1.18, 1.0, 1.6, 0.01),
          slider_row("settle", "Settle frames", "Motion", 9, 3, 24, 1),
          slider_row("underline", "Underline width", "Style", 8.0, 0, 28, 0.5)}},
        {"nw-bulletin-bar", "Bulletin Bar",
         "A thin full-width bar streaks open from a center point, then the text fades up over it. Clean "
         "special-report energy for podcasts and explainers.",
         "#38bdf8", "BULLETIN", tags("mood:focused", "mood:epic", "energy:mid", "topic:business"), "oswald", true,
         {slider_row("barHeight", "Bar height", "Style", 7.0, 1, 30, 0.5),
          slider_row("openFrames", "Open frames", "Motion", 12, 4, 40, 1),
          slider_row("textDelay", "Text delay", "Motion", 0.4, 0, 0.9, 0.05)}},
        {"nw-breaking-pulse", "Breaking Pulse",
         "The line sits beside a rounded accent tag with a lamp dot that pulses on every beat — the on-air 'LIVE' "
         "gesture. Urgent and rhythmic for breaking-news commentary.",
         "#dc2626", "LIVE", tags("mood:aggressive", "mood:gritty", "energy:high", "topic:business"), "archivo", true,
         {slider_row("pulse", "Lamp pulse", "Motion", 0.5, 0, 1, 0.05),
          slider_row("tagSize", "Tag size", "Style", 1.0, 0.4, 2.0, 0.05),
          slider_row("sharp", "Pulse sharpness", "Motion", 4.0, 1, 10, 0.5)}},
        {"nw-two-deck", "Two Deck",
         "The line is doubled: a dimmer 'deck' sits slightly below and behind the main line, the two arriving "
         "offset by a half-beat. Layered lower-third look for analysis pieces.",
         "#a3e635", "REPORT", tags("mood:focused", "mood:elegant", "energy:mid", "topic:business"), "oswald", true,
         {slider_row("deckGap", "Deck offset", "Style", 0.32, 0, 0.9, 0.02),
          slider_row("deckDim", "Deck dimness", "Style", 0.4, 0.05, 1.0, 0.05),
          slider_row("rise", "Rise distance", "Motion", 40, 0, 140, 5)}},
        {"nw-byline-fade", "Byline Fade",
         "An understated lower-third: the text fades up while a hairline rule extends left-to-right beneath it. "
         "Quiet and credible — perfect for narration and bylines.",
         "#94a3b8", "byline", tags("mood:calm", "mood:focused", "energy:low", "topic:business"), "archivo", false,
         {slider_row("ruleFrames", "Rule draw frames", "Motion", 18, 4, 50, 1),
          slider_row("ruleWidth", "Rule thickness", "Style", 2.0, 0.5, 8.0, 0.5),
          slider_row("fadeRise", "Fade rise", "Motion", 14, 0, 60, 1)}},
        {"nw-wire-type", "Wire Type",
         "Glyphs appear in quantized groups on each eighth-beat, with a block cursor riding the front of the feed. "
         "Reads like a live wire dispatch — great for breaking copy.",
         "#22d3ee", "WIRE", tags("mood:focused", "mood:gritty", "energy:mid", "topic:tech"), "oswald", true,
         {slider_row("groupSize", "Glyphs per tick", "Motion", 2, 1, 6, 1),
          slider_row("speed", "Type speed", "Motion", 1.0, 0.25, 3.0, 0.25),
          toggle_row("cursor", "Block cursor", true, "Style")}},
        {"nw-segment-wipe", "Segment Wipe",
         "An accent-colored panel sweeps across the line; each glyph snaps to full as the wipe edge passes it. The "
         "classic segment-transition reveal for chaptered video essays.",
         "#f97316", "SEGMENT", tags("mood:focused", "mood:aggressive", "energy:high", "topic:business"), "anton", true,
         {slider_row("wipeFrames", "Wipe frames", "Motion", 16, 6, 50, 1),
          slider_row("edge", "Edge softness", "Motion", 0.18, 0.02, 0.6, 0.02),
          slider_row("panelWidth", "Panel width", "Style", 0.22, 0.05, 0.6, 0.02)}},
        {"nw-stat-punch", "Stat Punch",
         "The line punches in scaling from 1.15 to 1.0 with a quick, subtle brightness flash toward the accent. The "
         "broadcast 'big number' reveal for data-driven commentary.",
         "#facc15", "47%", tags("mood:epic", "mood:aggressive", "energy:high", "topic:business"), "archivo", true,
         {slider_row("startScale", "Start scale", "Motion", 1.15, 1.0, 1.5, 0.01),
          slider_row("punchFrames", "Punch frames", "Motion", 12, 4, 30, 1),
          slider_row("flash", "Flash amount", "Style", 0.35, 0, 0.7, 0.05)}},
        {"nw-sign-off", "Sign Off",
         "The line rises and holds, then on exit smoothly compresses vertically toward a single bright line — a "
         "slow CRT sign-off collapse. A graceful end-card for the close of a segment.",
         "#e2e8f0", "GOODNIGHT", tags("mood:nostalgic", "mood:melancholy", "energy:low", "topic:retro"), "oswald", true,
         {slider_row("rise", "Entry rise", "Motion", 50, 0, 160, 5),
          slider_row("collapse", "Collapse start", "Motion", 0.78, 0.5, 0.95, 0.01),
          slider_row("lineGlow", "Collapse line", "Style", 1.0, 0, 1, 0.05)}},
    };
    template_test::expect_manifest(component::templates::pack_news::members(), "Newsroom", entries);
}

class NewsDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;

    Line line(const char* id, std::uint32_t frame, const char* text = "Markets close higher") {
        return template_test::member_line(fonts, id, text, frame, 100);
    }
};

// The laid-out line of a member and its block centre.
struct Desk {
    kit::SizedLine line;
    double cx, cy;
};
Desk desk(const Line& l, float spacing, float line_height = 1.05f) {
    auto line = kit::sized_line(l.ctx(), {line_height, spacing});
    const double cx = line.block.x + line.block.width / 2, cy = line.block.y + line.block.height / 2;
    return {std::move(line), cx, cy};
}

double spring(double damping, double stiffness, double frame, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, 30, frames);
}

TEST_F(NewsDraw, SectionLinesAndTheFirstFrame) {
    for (const char* id : {"nw-ticker-slide", "nw-headline-stamp", "nw-breaking-pulse", "nw-two-deck",
                           "nw-byline-fade", "nw-wire-type", "nw-stat-punch", "nw-sign-off"})
        template_test::expect_section_and_first_frame(fonts, id);
}

// Each case gives the scene a member must record on one frame of a 100-frame
// verse (15 frames a beat) with some settings changed.
struct Case {
    const char* name;
    const char* id;
    std::uint32_t frame;
    nlohmann::json settings;
    const char* text;
    std::function<scene::Scene(const Line&)> want;
};

TEST_F(NewsDraw, CasesOnTheRecordedScene) {
    const Case cases[] = {
        {"BulletinBar opens its bar from zero width", "nw-bulletin-bar", 0, {}, "Special report",
         [](const Line& l) {
             const auto d = desk(l, 0.02f);
             scene::Scene s;
             const double top = d.cy + 0.62 * d.line.size;
             kit::fill_shape(s, Rect{960, top, 960, top + 7}, hex(0x38bdf8, 0.95));
             return s;
         }},
        {"BulletinBar with a text delay of 0.55 ramps its text up to s = 1", "nw-bulletin-bar", 5,
         {{"textDelay", 0.55}}, "Special report",
         [](const Line& l) {
             const auto d = desk(l, 0.02f);
             const double s = spring(22, 150, 5, 12);
             EXPECT_GT(s, 0.55);
             EXPECT_LT(s, 1);
             scene::Scene want;
             const double top = d.cy + 0.62 * d.line.size;
             kit::fill_shape(want, Rect{960 - 960 * s, top, 960 + 960 * s, top + 7}, hex(0x38bdf8, 0.95));
             const double end = num::min(0.55 + 0.45, 1.0);
             kit::draw_block_moved(want, d.line.block, kWhite.with_alpha(kit::quantize_opacity((s - 0.55) / (end - 0.55))),
                                   0, 18 * (1 - (s - 0.55) / (1 - 0.55)));
             return want;
         }},
        {"BulletinBar without a delay starts its text at once", "nw-bulletin-bar", 1, {{"textDelay", 0}},
         "Special report",
         [](const Line& l) {
             const auto d = desk(l, 0.02f);
             const double s = spring(22, 150, 1, 12);
             scene::Scene want;
             const double top = d.cy + 0.62 * d.line.size;
             kit::fill_shape(want, Rect{960 - 960 * s, top, 960 + 960 * s, top + 7}, hex(0x38bdf8, 0.95));
             kit::draw_block_moved(want, d.line.block, kWhite.with_alpha(kit::quantize_opacity(s / 0.45)), 0, 18 * (1 - s));
             return want;
         }},
        {"SegmentWipe draws only its panel on the first frame, ending at x0", "nw-segment-wipe", 0, {}, "Part one",
         [](const Line& l) {
             const auto d = desk(l, 0.03f);
             scene::Scene s;
             kit::fill_shape(s, Rect{110 - 0.22 * 1700, d.cy - 0.6 * d.line.size, 110, d.cy + 0.6 * d.line.size},
                             hex(0xf97316, 1));
             return s;
         }},
        {"WireType parks its cursor at cx when there are no glyphs", "nw-wire-type", 30, {}, "",
         [](const Line& l) {
             const auto d = desk(l, 0.02f);
             const double o = kit::entrance(l.ctx());
             scene::Scene s;
             const double size = d.line.size;
             kit::fill_shape(s, Rect::from_xywh(960, d.cy - 0.31 * size, 0.12 * size, 0.62 * size), hex(0x22d3ee, o));
             return s;
         }},
        {"WireType before its first tick shows no glyph, cursor at the first glyph", "nw-wire-type", 30,
         {{"speed", 0.001}}, "Wire",
         [](const Line& l) {
             const auto d = desk(l, 0.02f);
             const double o = kit::entrance(l.ctx());
             scene::Scene s;
             const double size = d.line.size;
             kit::fill_shape(s, Rect::from_xywh(110 + d.line.glyphs[0].x, d.cy - 0.31 * size, 0.12 * size, 0.62 * size),
                             hex(0x22d3ee, o));
             return s;
         }},
        {"SignOff with no collapse line draws only its squashed glyphs", "nw-sign-off", 99, {{"lineGlow", 0}},
         "Goodnight",
         [](const Line& l) {
             const auto d = desk(l, 0.02f);
             const double c = (99.0 - 78) / (100 - 78), o = c * c * (3 - 2 * c);
             const double s = spring(18, 150, 99, 16);
             const double dy = s <= 1 ? 50 * (1 - s) : 0;
             scene::Scene want;
             for (const auto& g : d.line.glyphs)
                 kit::draw_glyph_pivot(want, d.line.block, g, kWhite.with_alpha(kit::quantize_opacity(1 - (o - 0.6) / 0.4)),
                                       0, dy, 1, 1 - 0.95 * o, 0, 0, d.cy - (d.line.block.y + g.y));
             return want;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.id, c.frame, c.text);
        if (!c.settings.is_null()) l.config.update(c.settings);
        EXPECT_EQ(draw_member(c.id, l), c.want(l));
    }
}

// Segment Wipe snaps each letter in whole as the edge passes its middle: a
// Tamil vowel sign written before its consonant with it, and a run read
// against the wipe as it is read, once the edge has passed its far end: the
// digits in a Hebrew row from their left, though the wipe runs from the
// right, and an Arabic word after a Spanish line from its right.
TEST_F(NewsDraw, SegmentWipeShowsEachLetterWholeInReadingOrder) {
    struct Case {
        const char* text;
        std::int32_t run_from, run_to;  // the clusters of a run set the other way: "24/7"
    };
    for (const auto& [text, run_from, run_to] : {Case{"உன்னை நினைக்கிறேன்", 0, -1}, Case{"אני 24/7 איתך", 4, 7},
                                                 Case{"Baila conmigo 夜まで ya habibi حبيبي", 28, 32}}) {
        SCOPED_TRACE(text);
        for (std::uint32_t f = 0; f < 30; ++f) {
            const auto l = template_test::member_line(fonts, "nw-segment-wipe", text, f, 100);
            const auto d = desk(l, 0.03f);
            const auto& glyphs = d.line.glyphs;
            // Each glyph's opacity on this frame, by its place (0 where not drawn).
            std::vector<double> alpha(glyphs.size(), 0);
            for (const auto& shown : template_test::shown_glyphs(template_test::draw_member("nw-segment-wipe", l)))
                for (std::size_t i = 0; i < glyphs.size(); ++i)
                    if (std::hypot(shown.at.x - (d.line.block.x + glyphs[i].x), shown.at.y - (d.line.block.y + glyphs[i].y)) <
                            0.01 &&
                        shown.id == glyphs[i].glyph_id)
                        alpha[i] = shown.alpha;
            for (const kit::Piece& letter : kit::reading_letters(text, glyphs))
                for (std::size_t i = letter.first; i <= letter.last; ++i)
                    EXPECT_EQ(alpha[i], alpha[letter.first]) << "frame " << f << ", glyph " << i;
            // The run: each glyph at least as far in as the one read after it.
            std::map<std::int32_t, double> run;
            for (std::size_t i = 0; i < glyphs.size(); ++i)
                if (glyphs[i].cluster >= run_from && glyphs[i].cluster <= run_to) run[glyphs[i].cluster] = alpha[i];
            for (auto a = run.begin(); a != run.end() && std::next(a) != run.end(); ++a)
                EXPECT_GE(a->second, std::next(a)->second) << "frame " << f << ", cluster " << a->first;
        }
    }
}

TEST_F(NewsDraw, TwoDeckDrawsOnlyItsEchoForHalfABeat) {
    for (std::uint32_t frame = 1; frame <= 9; ++frame) {
        SCOPED_TRACE(frame);
        const auto l = line("nw-two-deck", frame, "Analysis");
        const auto d = desk(l, 0.02f);
        const double sa = spring(16, 150, frame, 14);
        scene::Scene want;
        kit::draw_block_moved(want, d.line.block, hex(0xa3e635, num::clamp(2 * sa, 0.0, 1.0) * 0.4), 0,
                        0.32 * d.line.size + 40 * (1 - num::clamp(sa, 0.0, 1.0)));
        if (frame > 7) {  // half a beat is 7.5 frames
            const double sb = spring(16, 150, frame - 7.5, 14);
            kit::draw_block_moved(want, d.line.block, kWhite.with_alpha(kit::quantize_opacity(2 * sb)), 0, 40 * (1 - sb));
        }
        EXPECT_EQ(draw_member("nw-two-deck", l), want);
    }
}

// Each row's dim deck lies below its own row, clear of the next row's ink:
// of a wrapped line with stacked accents and descenders, the deck of a row
// lay across the accents of the row below (the deck is too faint to count
// as read, so the room kept for the letters' motion left it out).
TEST_F(NewsDraw, TwoDeckKeepsEachDeckOffTheNextRow) {
    int wrapped = 0;
    for (const char* text : {"Người ơi, người ở đừng về, người ở đừng về", "Ты — моё небо, моя весна, моя судьба",
                             "Σ' αγαπώ περισσότερο από τα αστέρια του ουρανού απόψε"})
        for (const auto [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            SCOPED_TRACE(testing::Message() << text << " " << w << "x" << h);
            auto l = line("nw-two-deck", 60, text);
            l.width = w, l.height = h;
            const auto s = draw_member("nw-two-deck", l);
            const auto in = [](const scene::Color& rgb) {
                return [rgb](const scene::GlyphRun& run) {
                    return std::get<scene::Color>(run.brush).with_alpha(1) == rgb.with_alpha(1);
                };
            };
            const auto echo = template_test::row_inks(s, in(hex(0xa3e635, 1))),
                       main = template_test::row_inks(s, in(kWhite));
            ASSERT_EQ(echo.size(), main.size());
            wrapped += main.size() > 1;
            for (std::size_t r = 0; r + 1 < main.size(); ++r) EXPECT_LT(echo[r].y1, main[r + 1].y0) << r;
        }
    EXPECT_GE(wrapped, 4);
}

TEST_F(NewsDraw, SignOffNeverSquashesBelowFivePercent) {
    for (std::uint32_t frame = 78; frame <= 100; ++frame) {
        SCOPED_TRACE(frame);
        const auto l = line("nw-sign-off", frame, "Goodnight");
        const auto got = draw_member("nw-sign-off", l);
        const double c = frame == 100 ? 1 : (frame - 78.0) / 22;
        const double o = c * c * (3 - 2 * c);
        for (const auto& r : commands_of<scene::DrawGlyphs>(got)) {
            EXPECT_GE(r.run.transform.d, 0.05);
            EXPECT_NEAR(r.run.transform.d, num::max(1 - 0.95 * o, 0.05), 1e-12);
        }
        // The collapse line from O > 0.4, a full box wide until O reaches 0.9.
        const auto fills = commands_of<scene::Fill>(got);
        const double g2 = o < 0.9 ? 1 : 1 - (o - 0.9) / 0.1;
        const double alpha = num::clamp((o <= 0.85 ? (o - 0.4) / 0.45 : 1) * g2, 0.0, 1.0);
        if (!(o > 0.4) || !(alpha > 0)) {
            EXPECT_TRUE(fills.empty());
            continue;
        }
        ASSERT_EQ(fills.size(), 1u);
        const auto rect = std::get<Rect>(fills[0].shape);
        const double w = o < 0.9 ? 1 : 1 - 0.8 * (o - 0.9) / 0.1;
        EXPECT_NEAR(rect.width(), 1700 * w, 1e-9);
        EXPECT_GE(rect.width(), 0.2 * 1700 - 1e-9);
    }
}

TEST_F(NewsDraw, ShapesAndColours) {
    // BreakingPulse: the tag stands left of the text, level with it; the lamp pulses on the beat.
    {
        const auto l = line("nw-breaking-pulse", 30, "Live now");  // on a beat: env = 1
        const auto d = desk(l, 0.02f);
        const auto fills = commands_of<scene::Fill>(draw_member("nw-breaking-pulse", l));
        ASSERT_EQ(fills.size(), 2u);
        const double size = d.line.size, h = 0.34 * size, ty = d.cy - 0.18 * size;
        const double xl = kit::glyph_extent(d.line.block, d.line.glyphs)->left - 0.22 * size - 1.7 * h, xr = xl + 1.7 * h;
        const double o = kit::entrance(l.ctx());
        EXPECT_EQ(std::get<scene::RoundedRect>(fills[0].shape),
                  scene::RoundedRect::make({xl, ty - h / 2, xr, ty + h / 2}, 0.28 * h));
        EXPECT_EQ(fills[0].transform, scene::Affine::identity());
        EXPECT_EQ(std::get<scene::Color>(fills[0].brush), hex(0xdc2626, o));
        EXPECT_EQ(std::get<scene::Circle>(fills[1].shape), (scene::Circle{{xl + h / 2, ty}, 1.5 * 0.26 * h}));
        EXPECT_EQ(std::get<scene::Color>(fills[1].brush), hex(0xffffff, o));
    }
    // On a wrapped portrait line the tag stands beside the first row, level
    // with it, inside the safe area and clear of the text.
    {
        auto l = line("nw-breaking-pulse", 30, "Tonight I keep running back to you, running back to you");
        l.width = 1080;
        l.height = 1920;
        const auto d = desk(l, 0.02f);
        const auto fills = commands_of<scene::Fill>(draw_member("nw-breaking-pulse", l));
        ASSERT_EQ(fills.size(), 2u);
        const auto tag = kit::transformed_box(fills[0].transform, std::get<scene::RoundedRect>(fills[0].shape).rect);
        const scene::Rect safe = kit::safe_area(1080, 1920);
        EXPECT_GE(tag.x0, safe.x0 - 1e-9);
        const auto rows = kit::row_extents(d.line.block, d.line.glyphs);
        ASSERT_GT(rows.size(), 1u);
        const auto& t = fills[0].transform;
        EXPECT_LT(tag.x1, t.apply({rows.front()->left, 0}).x);
        EXPECT_NEAR((tag.y0 + tag.y1) / 2, t.apply({0, kit::row_mid(d.line.block, 0) - 0.18 * d.line.size}).y, 1e-6);
    }
    // HeadlineStamp: the underline snaps in only once the spring passes 0.55.
    for (const std::uint32_t frame : {1u, 2u, 3u, 6u}) {
        SCOPED_TRACE(frame);
        const auto l = line("nw-headline-stamp", frame, "Breaking");
        const double s = spring(11, 220, frame, 9);
        const auto fills = commands_of<scene::Fill>(draw_member("nw-headline-stamp", l));
        if (s < 0.55) {
            EXPECT_TRUE(fills.empty());
            continue;
        }
        const auto d = desk(l, 0.03f);
        const double r = s <= 1 ? (s - 0.55) / 0.45 : 1, top = d.cy + 0.66 * d.line.size;
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(std::get<Rect>(fills[0].shape), (Rect{960 - 850 * r, top, 960 + 850 * r, top + 8}));
    }
    // StatPunch flashes toward the accent while the spring is below 0.5; flash 0 keeps the text colour.
    for (const double flash : {0.0, 0.35}) {
        SCOPED_TRACE(flash);
        auto l = line("nw-stat-punch", 1, "47%");
        l.config["flash"] = flash;
        const double s = spring(18, 200, 1, 12);
        ASSERT_LT(s, 0.5);
        const auto d = desk(l, 0.03f);
        const double k = 1.15 + (1 - 1.15) * s, mix = num::clamp((1 - 2 * s) * flash, 0.0, 0.7);
        const auto colour = kit::mix_rgb({0xf8, 0xfa, 0xfc}, {0xfa, 0xcc, 0x15}, mix, kit::MixPrecision::Double)
                                .with_alpha(kit::quantize_opacity(s / 0.3));
        if (flash == 0) {
            EXPECT_EQ(colour, kWhite.with_alpha(colour.a));
        }
        scene::Scene want;
        for (const auto& g : d.line.glyphs) kit::draw_glyph_about(want, d.line.block, g, colour, {d.cx, d.cy}, k, k);
        EXPECT_EQ(draw_member("nw-stat-punch", l), want);
    }
}

// Ticker Slide glides in past the safe area's right edge and slides out
// past its left one (a line read from the right the other way, so that its
// first word shows first): its line is drawn through the safe area as
// through a window on every frame, so no letter is read outside it, and it
// needs no allowance to come in from outside the frame.
TEST(NewsEveryFrame, TickerSlideShowsItsLineOnlyThroughTheSafeArea) {
    EXPECT_TRUE(component::templates::enters_from_outside("nw-ticker-slide").empty());
    text::FontCtx fonts;
    const auto t = component::template_by_id("nw-ticker-slide");
    ASSERT_TRUE(t);
    struct Shape {
        std::uint32_t width, height;
    };
    // Each line with the side its start glides in from: +1 right, -1 left.
    const std::pair<std::string, double> lines[] = {
        {"Yeah", 1}, {template_test::long_word(), 1}, {template_test::frame_filling_line(), 1},
        {"אני אוהב אותך עד סוף הזמן", -1}, {"أحبك أكثر من أي شيء", -1}};
    for (const auto& [text, side] : lines)
        for (const Shape shape : {Shape{1920, 1080}, Shape{1080, 1920}, Shape{1080, 1080}}) {
            // A 2 s line at 60 fps: in over its first 16 frames (its ease), out from frame 98 (0.82 of it).
            template_test::Line l{fonts, template_test::timed(text, model::LineKind::Verse, 120)};
            l.config = t->schema().default_config();
            l.line_frames = 120;
            l.fps = 60;
            l.frames_per_beat = 30;
            l.width = shape.width, l.height = shape.height;
            const auto d = desk(l, 0.02f);
            // Coming in, going out and at rest: the bar, then the line moved
            // by the slide inside a layer clipped to the safe area.
            for (const std::uint32_t f : {2u, 60u, 110u}) {
                l.frame_in_line = f;
                const double s = kit::entrance(l.ctx(), {1, 20, 130, false}, 16);
                const double e = kit::exit_fade(f, 120, 0.82);
                const double opacity = kit::glyph_opacity(s, 0.35, e);
                const double travel = side * shape.width;
                const double shift = (s < 0 ? travel : s <= 1 ? travel * (1 - s) : 0) - e * travel;
                scene::Scene want;
                const double top = kit::row_span(d.line.block).last_mid + 0.62 * d.line.size;
                kit::fill_shape(want, Rect{0, top, static_cast<double>(shape.width), top + 5},
                                hex(0xef4444, num::min(0.9 * opacity, 1.0)));
                want.push_layer(scene::BlendMode{}, 1.0f, scene::Affine::identity(),
                                kit::safe_area(shape.width, shape.height));
                kit::draw_block_moved(want, d.line.block, kWhite.with_alpha(kit::quantize_opacity(opacity)), shift, 0);
                want.pop_layer();
                EXPECT_EQ(template_test::draw_member("nw-ticker-slide", l), want)
                    << shape.width << "x" << shape.height << " " << text.size() << " characters, frame " << f;
            }
            // At rest between, its letters lie inside the safe area unclipped.
            const auto rest = template_test::outside_safe_area_every_frame("nw-ticker-slide", l, 20, 98);
            EXPECT_LE(rest.most, 0.5) << shape.width << "x" << shape.height << " " << text.size()
                                      << " characters: on " << rest.frames << " frames";
        }
}

// A line of mixed direction glides in through the window with its start
// leading, but a run set the other way inside it ("24/7", "baby" in a
// Hebrew line) would come in through the window's edge end first: each
// piece shows only once every piece read before it has come in, so that
// every row's letters are first seen in reading order, read from the
// recorded scene as the readability check reads it (the "7" showed before
// the "2", the "y" of "baby" before its "b", and an Arabic word in a Latin
// line its last letter first).
TEST(NewsEveryFrame, TickerSlideShowsAMixedLineInReadingOrder) {
    text::FontCtx fonts;
    const auto t = component::template_by_id("nw-ticker-slide");
    ASSERT_TRUE(t);
    for (const char* text : {"אני 24/7 איתך, baby", "Baila conmigo 夜まで ya habibi حبيبي", "אני אוהב אותך עד סוף הזמן",
                             "Stay with me tonight"}) {
        SCOPED_TRACE(text);
        Line l{fonts, template_test::timed(text, model::LineKind::Chorus, 180)};
        l.config = t->schema().default_config();
        l.line_frames = 180;
        l.width = l.height = 1080;
        const auto out_of_order = template_test::first_out_of_order(*t, l, 90, 40);
        EXPECT_FALSE(out_of_order.has_value()) << "frame " << out_of_order.value_or(0);
    }
}

// A time in a right-to-left line glides in past the window's edge from its
// end: the rest of it waits until its first digit is half in, so a sliver of
// the "2" at the edge does not let ":30" show first.
TEST(NewsEveryFrame, TickerSlideWaitsForATimesFirstDigitToComeIn) {
    namespace ink = component::testing::ink;
    text::FontCtx fonts;
    const auto t = component::template_by_id("nw-ticker-slide");
    ASSERT_TRUE(t);
    Line l{fonts, template_test::timed("שיר מספר 3 בשעה 22:30, forever", model::LineKind::Chorus, 240)};
    l.config = t->schema().default_config();
    l.line_frames = 240;
    l.frames_per_beat = 30;  // 60 bpm
    l.width = 1080, l.height = 1920;
    const auto read = [&](std::uint32_t f) {
        l.frame_in_line = f;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        return ink::read(s);
    };
    // The time at rest: the last five glyphs of the lowest row, left to right.
    const auto rest = read(120);
    double lowest = -INFINITY;
    for (const auto& g : rest.glyphs) lowest = num::max(lowest, g.origin.y);
    std::vector<const ink::ShownGlyph*> row;
    for (const auto& g : rest.glyphs)
        if (std::fabs(g.origin.y - lowest) < 1) row.push_back(&g);
    std::sort(row.begin(), row.end(), [](const auto* a, const auto* b) { return a->origin.x < b->origin.x; });
    ASSERT_GE(row.size(), 5u);
    const std::vector<const ink::ShownGlyph*> time(row.end() - 5, row.end());
    const ink::ShownGlyph& first = *time.front();
    const ink::ShownGlyph& last = *time.back();  // its "0", drawn once in the line
    const double edge = kit::safe_area(1080, 1920).x0;
    int read_frames = 0;
    for (std::uint32_t f = 0; f < 40; ++f) {
        const auto now = read(f);
        // The line glides as one: the "0" drawn tells how far it stands from rest.
        const auto zero = std::find_if(now.glyphs.begin(), now.glyphs.end(), [&](const auto& g) {
            return g.id == last.id && g.font == last.font && std::fabs(g.origin.y - lowest) < 1 && g.alpha > 0;
        });
        if (zero == now.glyphs.end() || !(zero->outline.x1 > edge)) continue;
        ++read_frames;
        const double dx = zero->origin.x - last.origin.x;
        EXPECT_GT((first.outline.x0 + first.outline.x1) / 2 + dx, edge) << "frame " << f;
    }
    EXPECT_GT(read_frames, 0);
}

// The members whose line scales, rises or squashes keep the room those
// poses take: every shown letter stays inside the safe area.
TEST(NewsEveryFrame, MovingLinesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"nw-headline-stamp", "nw-bulletin-bar", "nw-two-deck", "nw-byline-fade", "nw-stat-punch",
                           "nw-sign-off"})
        template_test::expect_inside_on_long_lines(fonts, id);
}

// Wire Type's cursor takes its room past a full row's end from where it is
// drawn: on every frame of the long lines it stays inside the safe area.
TEST(NewsEveryFrame, TheWireCursorStaysInsideTheSafeArea) {
    text::FontCtx fonts;
    template_test::expect_devices_inside(fonts, "nw-wire-type");
}

// The stamp's underline, the bulletin's bar and the byline's rule take their
// room under the rows from where they are drawn: on every frame of the long
// lines, at the default and the heaviest settings, they stay inside the safe
// area (the bulletin's bar, once open across the whole frame, its height).
TEST(NewsEveryFrame, RulesUnderTheRowsStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"nw-headline-stamp", "nw-bulletin-bar", "nw-byline-fade"})
        template_test::expect_devices_inside(fonts, id);
    template_test::expect_devices_inside(fonts, "nw-bulletin-bar", {{"barHeight", 30}, {"fontScale", 1.6}});
    template_test::expect_devices_inside(fonts, "nw-headline-stamp",
                                         {{"underline", 28}, {"stampScale", 1.6}, {"fontScale", 1.6}});
    template_test::expect_devices_inside(fonts, "nw-byline-fade", {{"ruleWidth", 8}, {"fontScale", 1.6}});
    // Under rows that fill the frame's height at the size asked, without the
    // room a stamp or a rise would keep besides.
    template_test::expect_devices_inside_as_lines_grow(fonts, "nw-headline-stamp",
                                                       {{"underline", 28}, {"stampScale", 1}, {"fontScale", 1.6}});
    template_test::expect_devices_inside_as_lines_grow(fonts, "nw-byline-fade",
                                                       {{"ruleWidth", 8}, {"fadeRise", 0}, {"fontScale", 1.6}});
    template_test::expect_devices_inside_as_lines_grow(fonts, "nw-bulletin-bar",
                                                       {{"barHeight", 30}, {"fontScale", 1.6}});
}

}  // namespace
