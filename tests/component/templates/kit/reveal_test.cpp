// The reveal rule: every per-letter, per-word or typing reveal is complete,
// each letter at full opacity, a few frames before three quarters of the
// line, whatever its length and slot, and the whole line is held there; a
// read-along front reads the rows in order and passes the last letter before
// the line fades out.
#include "component/templates/kit/reveal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "component/templates/kit/kit.h"
#include "../pack_manifest.h"
#include "scene/glyph_outlines.h"

namespace {

namespace kit = component::templates::kit;
using model::LineKind;
using template_test::Line;
using template_test::timed;

// 70 characters, no ligatures in any of the fonts.
constexpr const char* kLong = "Every single window on this street is shining like a silver coin today";
constexpr const char* kWrapped = "Tonight I keep running back to you, running back to you";

TEST(RevealRule, StaggersAndDelaysFitTheLine) {
    struct Case {
        double stagger;
        std::size_t count;
        std::uint32_t line_frames;
        double item_frames, want;
    };
    const Case cases[] = {
        {2, 10, 100, 14, 2},                // 18 + 14 <= 72: kept
        {2, 70, 90, 16, (64.5 - 16) / 69},  // a 70-letter line in a 3 s slot: closer together
        {2, 70, 10, 16, 0},                 // not even one letter fits: all at once
        {2, 1, 10, 16, 2},                  // one letter: nothing to stagger
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.line_frames));
        EXPECT_DOUBLE_EQ(kit::fitted_stagger(c.stagger, c.count, c.line_frames, c.item_frames), c.want);
    }
    EXPECT_EQ(kit::delay_scale(40, 100, 20), 1);
    EXPECT_DOUBLE_EQ(kit::delay_scale(110, 100, 20), 52.0 / 110);
    EXPECT_EQ(kit::delay_scale(0, 100, 20), 1);
}

TEST(RevealRule, TheLineIsHeldWholeBeforeThreeQuarters) {
    EXPECT_EQ(kit::revealed_by(100), 72);
    EXPECT_EQ(kit::revealed_by(45), 30.75);
    EXPECT_EQ(kit::revealed_by(2), 0);  // too short for a hold: in at once
    text::FontCtx fonts;
    Line l{fonts, timed(kLong, LineKind::Verse, 45)};
    l.line_frames = 45;
    // Frames 31 to 33 of a 45-frame line: three whole frames by frame 33.
    for (std::uint32_t f = 0; f < 45; ++f) {
        l.frame_in_line = f;
        EXPECT_EQ(kit::in_hold(l.ctx()), f >= 31 && f <= 33) << f;
    }
}

TEST(RevealRule, LeadInsFitTheSlot) {
    text::FontCtx fonts;
    Line l{fonts, timed(kLong, LineKind::Verse, 100)};
    l.line_frames = 100;
    EXPECT_EQ(kit::fitted_lead(l.ctx(), 30, 16), 30);  // 30 + 16 <= 72: kept
    EXPECT_DOUBLE_EQ(kit::fitted_lead(l.ctx(), 60, 16), 56);  // two beats of dots at 60 bpm: shortened
    l.line_frames = 20;
    EXPECT_EQ(kit::fitted_lead(l.ctx(), 60, 16), 0);  // the text alone takes longer than the slot: no lead-in
}

TEST(RevealRule, ASweepLightsTheLineInTime) {
    text::FontCtx fonts;
    Line l{fonts, timed(kLong, LineKind::Verse, 36)};
    l.frames_per_beat = 30;  // 60 bpm
    struct Case {
        std::uint32_t line_frames;
        double speed, want;
    };
    const Case cases[] = {
        {300, 1, 30},   // a beat a pass, done long before three quarters: kept
        {300, 2, 15},   // two passes a beat
        {36, 1, 24},    // 1.2 s at 60 bpm: the first pass ends at revealed_by, not a beat in
        {36, 0, 24},    // no speed: the floor of the speed, fitted alike
        {2, 1, 0},      // no time for a pass: lit at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line_frames) + " frames at speed " + std::to_string(c.speed));
        l.line_frames = c.line_frames;
        EXPECT_DOUBLE_EQ(kit::sweep_period(l.ctx(), c.speed), c.want);
    }
}

TEST(RevealRule, AWipeRunsPastTheLastLetterByItsSoftEdge) {
    std::vector<text::PlacedGlyph> glyphs(2);
    glyphs[0].x = 0, glyphs[0].advance = 40;
    glyphs[1].x = 40, glyphs[1].advance = 60;
    EXPECT_EQ(kit::wipe_reach(100, glyphs, 30), 130);  // the last letter's right + the soft edge
    EXPECT_EQ(kit::wipe_reach(200, glyphs, 30), 200);  // a wider layout: its width
    EXPECT_EQ(kit::wipe_reach(100, {}, 30), 100);
}

TEST(RevealRule, TypingFinishesByThreeQuarters) {
    text::FontCtx fonts;
    Line l{fonts, timed(kLong, LineKind::Verse, 90)};
    l.line_frames = 90;
    const auto typed = [&](std::uint32_t frame, double per_char) {
        l.frame_in_line = frame;
        return kit::typed_count(l.ctx(), per_char, 70);
    };
    EXPECT_EQ(typed(0, 2), 0u);    // none on the first frame
    EXPECT_EQ(typed(65, 2), 70u);  // two frames a character would need 140: typed faster, done at 64.5
    EXPECT_LT(typed(64, 2), 70u);
    EXPECT_EQ(typed(89, 2), 70u);
    l.line_frames = 900;  // time enough: the member's own rate
    EXPECT_EQ(typed(20, 2), 10u);
    EXPECT_EQ(typed(400, 2), 70u);
}

// How many inked glyphs a scene draws at full opacity.
int full_glyphs(const scene::Scene& s) {
    int n = 0;
    for (const auto& cmd : s.commands()) {
        const auto* glyphs = std::get_if<scene::DrawGlyphs>(&cmd);
        if (!glyphs) continue;
        const auto* colour = std::get_if<scene::Color>(&glyphs->run.brush);
        if (!colour || colour->a * glyphs->run.brush_alpha < 0.999f) continue;
        for (const auto& g : glyphs->run.glyphs) {
            const auto outline = scene::glyph_outline(glyphs->run.font, glyphs->run.normalized_coords, g.id);
            if (outline && !outline->path.empty()) ++n;
        }
    }
    return n;
}

// The members whose letters, words or typing were timed by a fixed stagger:
// a 70-character line in a 3 s slot shows every letter at full opacity by
// three quarters of it, in every frame shape.
TEST(RevealRule, StaggeredMembersShowTheWholeLineByThreeQuarters) {
    const char* const ids[] = {
        "typewriter",     "im-hammer",      "mi-baseline-settle", "mi-kerning-pop",  "d3-flip-y",
        "d3-tumble",      "d3-iso-bob",     "d3-zoom-tunnel",     "lc-chalk-write",  "lc-bullet-pop",
        "qt-italic-drift", "dc-ledger-fade", "nt-marker-write",   "nt-ruled-settle", "tk-reply-indent",
        "tk-group-stack", "bk-drop-cap",    "letter-dance",       "cp-soft-card",
    };
    const int letters = static_cast<int>(std::count_if(kLong, kLong + 70, [](char c) { return c != ' '; }));
    text::FontCtx fonts;
    for (const char* id : ids) {
        if (!component::template_by_id(id)) {
            ADD_FAILURE() << id << " is not registered";
            continue;
        }
        for (const auto& [w, h] : {std::pair{1920u, 1080u}, {1080u, 1920u}, {1080u, 1080u}}) {
            SCOPED_TRACE(std::string(id) + " " + std::to_string(w) + "x" + std::to_string(h));
            for (const std::uint32_t frames : {90u, 180u}) {
                auto l = template_test::member_line(fonts, id, kLong, (frames * 3 + 3) / 4, frames);
                l.width = w;
                l.height = h;
                EXPECT_GE(full_glyphs(template_test::draw_member(id, l)), letters) << frames << " frames";
            }
        }
    }
}

// Members whose reveal has beats of its own (typing dots, a power-on, a
// flicker, a wipe, a badge, typed groups) show every letter at full opacity on
// the three frames up to three quarters of the line, in short slots and at
// slow tempos, and so do those read along (a pointer, a spotlight, a trail)
// once their front has passed the end there.
TEST(RevealRule, LeadInsFlickersAndWipesHoldTheWholeLine) {
    struct Member {
        const char* id;
        bool along;
        const char* settings = "{}";
    };
    const Member members[] = {
        {"typewriter", false},
        {"tk-typing-dots", false},
        {"gl-hologram", false},
        {"ne-bulb-sign", false},
        {"ne-bulb-sign", false, R"({"powerOnSpeed": 0.4})"},  // a power-on of four beats
        {"mi-wipe-reveal", false},
        {"lc-step-number", false},
        {"nw-wire-type", false},
        {"cp-soft-card", false},
        {"dc-ledger-fade", false},
        {"lc-pointer-sweep", true},
        {"qt-spotlight-fade", true},
        {"sb-fade-trail", true},
    };
    text::FontCtx fonts;
    for (const auto& [id, along, settings] : members)
        for (const char* text : {kLong, "Oh", "Stay with me tonight"})
            for (const std::uint32_t frames : {45u, 90u})
                for (const float per_beat : {30.0f, 10.0f})
                    for (const auto& [w, h] : {std::pair{1920u, 1080u}, {1080u, 1920u}}) {
                        SCOPED_TRACE(std::string(id) + " '" + text + "' " + std::to_string(frames) + " frames, " +
                                     std::to_string(per_beat) + " a beat, " + std::to_string(w) + "x" +
                                     std::to_string(h));
                        const int letters = static_cast<int>(
                            std::count_if(text, text + std::strlen(text), [](char c) { return c != ' '; }));
                        auto l = template_test::member_line(fonts, id, text, 0, frames);
                        l.config.update(nlohmann::json::parse(settings));
                        l.frames_per_beat = per_beat;
                        l.width = w;
                        l.height = h;
                        // Three frames up to three quarters of the line; read along, the frame after.
                        const std::uint32_t by = frames * 3 / 4;
                        for (std::uint32_t f = along ? by + 1 : by - 2; f <= by + along; ++f) {
                            l.frame_in_line = f;
                            EXPECT_GE(full_glyphs(template_test::draw_member(id, l)), letters) << "frame " << f;
                        }
                    }
}

// The group chat pops its words in reading order: early on, only the first word shows.
TEST(RevealRule, GroupStackPopsTheFirstWordFirst) {
    text::FontCtx fonts;
    const auto l = template_test::member_line(
        fonts, "tk-group-stack", "Oh, every single window on this street is shining like a silver coin tonight", 2, 90);
    const auto scene = template_test::draw_member("tk-group-stack", l);
    int inked = 0;
    for (const auto& g : template_test::commands_of<scene::DrawGlyphs>(scene))
        for (const auto& glyph : g.run.glyphs) {
            const auto outline = scene::glyph_outline(g.run.font, g.run.normalized_coords, glyph.id);
            if (outline && !outline->path.empty()) ++inked;
        }
    EXPECT_EQ(inked, 3);  // "Oh,", not "tonight"
}

// ---- The unit revealed: a letter with its marks ----------------------------------------

constexpr const char* kTamil = "உன்னை நினைத்து நான் வாழ்கிறேன்";

TEST(RevealUnit, LettersEndAfterTheirMarks) {
    struct Case {
        const char* text;
        std::vector<std::size_t> ends;
    };
    const Case cases[] = {
        {"னை", {6}},                  // a vowel sign written before its consonant
        {"கிறேன்", {6, 12, 18}},      // கி | றே | ன்
        {"e\u0301a", {3, 4}},          // a combining accent stays with its letter
        {"ငါ မ", {6, 7, 10}},          // Myanmar's tall aa, which ICU sets apart, stays with its consonant
        {"ខ្ញុំស្រឡា", {15, 24, 30}},   // ខ្ញុំ | ស្រ | ឡា: a coeng keeps the consonant set under its letter
        {"ab", {1, 2}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kit::letter_ends(c.text), c.ends);
    }
}

// A line typed so far keeps the signs at its cut where the whole line sets
// them: a zero-width mark of the way the letters either side of them run
// follows them, where that is against the line's direction.
TEST(RevealUnit, ATypedCutKeepsItsSignsWhereTheWholeLineSetsThem) {
    const std::string lrm = "\u200E", rlm = "\u200F";
    struct Case {
        const char* name;
        std::string text;
        std::size_t end;
        std::string typed;
    };
    const Case cases[] = {
        {"an apostrophe in English in an Urdu line", "ہے you'll", 9, "ہے you'" + lrm},
        {"a comma in Hebrew in an English line, a space after it", "I שלום, בוקר", 12, "I שלום," + rlm + " "},
        {"a sign's own mark stays on it", "ہے x'\u0301y", 9, "ہے x'\u0301" + lrm},
        {"letters either side run different ways", "دل 'that'", 6, "دل '"},
        {"the way the line runs", "Paper cuts, on", 11, "Paper cuts,"},
        {"a cut after a letter", "ہے that", 7, "ہے th"},
        {"a cut after a space alone", "ہے that you", 10, "ہے that "},
        {"past the end", "ab", 5, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kit::typed_text(c.text, c.end), c.typed);
    }
}

// The glyph pairs of the Tamil line laid out that belong to one letter while
// standing apart on screen (a vowel sign set left of its consonant).
struct TamilLine {
    text::FontCtx fonts;
    Line l{fonts, timed(kTamil, LineKind::Chorus, 120)};
    std::vector<text::PlacedGlyph> glyphs;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    TamilLine() {
        l.config = {{"fontScale", 1.0}};
        l.line_frames = 120;
        const auto line = kit::sized_line(l.ctx(), {1.1f, 0.01f});
        glyphs.assign(line.glyphs.begin(), line.glyphs.end());
        for (std::size_t i = 0; i + 1 < glyphs.size(); ++i)
            if (glyphs[i].cluster == glyphs[i + 1].cluster && glyphs[i].row == glyphs[i + 1].row &&
                !glyphs[i].space && glyphs[i].advance > 0 && glyphs[i + 1].advance > 0)
                pairs.emplace_back(i, i + 1);
    }
};

// A stagger and a reading front take a letter's glyphs together: a Tamil
// vowel sign written before its consonant starts, and is lit, with it.
TEST(RevealUnit, AVowelSignBeforeItsConsonantComesInWithIt) {
    TamilLine t;
    ASSERT_GE(t.pairs.size(), 2u) << "the line has vowel signs set before their consonants";
    const kit::Stagger stagger = kit::stagger_for(t.l.ctx(), 2, t.glyphs, 10);
    const kit::ReadingPath path(t.glyphs, kTamil);
    for (const auto& [a, b] : t.pairs) {
        SCOPED_TRACE(a);
        EXPECT_EQ(stagger.start(a), stagger.start(b));
        EXPECT_EQ(path.at(t.glyphs[a]), path.at(t.glyphs[b]));
    }
    // The letters still come one after another.
    EXPECT_LT(stagger.start(0), stagger.start(t.glyphs.size() - 1));
}

// The read-along members light a letter's glyphs as one on every frame.
TEST(RevealUnit, ReadAlongMembersLightALetterAsOne) {
    TamilLine t;
    ASSERT_FALSE(t.pairs.empty());
    for (const char* id : {"sb-word-brighten", "sb-sweep-tint", "sb-soft-wipe", "sb-fade-trail", "sb-pop-read",
                           "sb-karaoke-underline", "sb-dot-tracker", "sb-block-highlight", "sb-beat-meter"}) {
        SCOPED_TRACE(id);
        auto l = template_test::member_line(t.fonts, id, kTamil, 0, 120, LineKind::Chorus);
        int apart = 0;
        for (std::uint32_t f = 1; f < 98; ++f) {
            l.frame_in_line = f;
            const auto runs = template_test::commands_of<scene::DrawGlyphs>(template_test::draw_member(id, l));
            ASSERT_GE(runs.size(), t.glyphs.size());
            for (const auto& [a, b] : t.pairs)
                apart += std::get<scene::Color>(runs[a].run.brush) != std::get<scene::Color>(runs[b].run.brush);
        }
        EXPECT_EQ(apart, 0);
    }
}

// ---- Read-along ----------------------------------------------------------------------

TEST(ReadingPath, RowsInReadingOrder) {
    text::FontCtx fonts;
    Line l{fonts, timed(kWrapped, LineKind::Chorus)};
    l.config = {{"fontScale", 1.0}};
    l.width = 1080;
    l.height = 1920;
    const auto line = kit::sized_line(l.ctx(), {1.1f, 0.01f});
    ASSERT_GT(line.block.layout->lines.size(), 1u);
    const kit::ReadingPath path(line.glyphs);
    ASSERT_EQ(path.rows(), line.block.layout->lines.size());
    double last = -1;
    for (const auto& g : line.glyphs) {
        const double at = path.at(g);
        EXPECT_GT(at, last);  // every glyph after the one before it, row after row
        EXPECT_GE(at, path.row_start(g.row));
        EXPECT_LE(at, path.row_end(g.row));
        EXPECT_EQ(path.place(at).row, g.row);
        EXPECT_NEAR(path.place(at).x, g.x + g.advance / 2, 1e-9);
        last = at;
    }
    EXPECT_LT(last, 1);
    EXPECT_EQ(path.row_start(0), 0);
    EXPECT_EQ(path.row_end(path.rows() - 1), 1);
    EXPECT_EQ(path.place(-1).row, 0u);
    EXPECT_EQ(path.place(2).row, path.rows() - 1);
}

TEST(ReadingPath, AMembersOwnFrontIsKeptWhereItIsInTime) {
    text::FontCtx fonts;
    Line l{fonts, timed(kWrapped, LineKind::Chorus)};
    l.line_frames = 100;
    l.frame_in_line = 30;
    EXPECT_DOUBLE_EQ(kit::reading_front(l.ctx(), 0.1, 0.02), 0.6);  // own pace, ahead of the kit's 0.44
    EXPECT_DOUBLE_EQ(kit::reading_front(l.ctx(), 0.1, 0.01), 0.44);  // too slow: the kit's
    EXPECT_DOUBLE_EQ(kit::reading_front(l.ctx(), 0.1, -1), 0.44);
}

TEST(ReadingPath, FrontPassesTheEndByThreeQuarters) {
    text::FontCtx fonts;
    Line l{fonts, timed(kWrapped, LineKind::Chorus)};
    l.line_frames = 100;
    EXPECT_EQ(kit::reading_front(l.ctx(), 0.1), 0);
    l.frame_in_line = 75;
    EXPECT_DOUBLE_EQ(kit::reading_front(l.ctx(), 0.1), 1.1);
    l.frame_in_line = 99;
    EXPECT_DOUBLE_EQ(kit::reading_front(l.ctx(), 0.1), 1.1);
    l.frame_in_line = 30;
    EXPECT_DOUBLE_EQ(kit::reading_front(l.ctx(), 0), 0.4);
}

// A run set the other way inside a row is read in its own direction: the
// digits in a Hebrew row from their left, a Hebrew word in an English row
// from its right. Along the path every letter comes after the one before it
// in the text.
TEST(ReadingPath, ARunSetTheOtherWayIsReadItsOwnWay) {
    text::FontCtx fonts;
    for (const char* text : {"אני 24/7 איתך", "Hold שלום me"}) {
        SCOPED_TRACE(text);
        Line l{fonts, timed(text, LineKind::Chorus)};
        l.config = {{"fontScale", 1.0}};
        const auto line = kit::sized_line(l.ctx(), {1.1f, 0.01f});
        ASSERT_EQ(line.block.layout->lines.size(), 1u);
        const kit::ReadingPath path(line.glyphs, text);
        std::vector<text::PlacedGlyph> read(line.glyphs.begin(), line.glyphs.end());
        std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.cluster < b.cluster; });
        double last = -1;
        for (const auto& g : read) {
            EXPECT_GT(path.at(g), last) << "cluster " << g.cluster;
            last = path.at(g);
        }
    }
}

// On a wrapped line the read-along members light the first row's last
// letter before the second row's first, and light the last letter fully
// before the exit fade begins.
TEST(ReadingPath, ReadAlongMembersReadRowByRow) {
    text::FontCtx fonts;
    for (const char* id : {"sb-word-brighten", "sb-sweep-tint", "sb-soft-wipe", "sb-fade-trail", "sb-pop-read",
                           "sb-karaoke-underline", "sb-dot-tracker", "sb-block-highlight", "sb-beat-meter"}) {
        SCOPED_TRACE(id);
        auto l = template_test::member_line(fonts, id, kWrapped, 0, 120, LineKind::Chorus);
        l.width = 1080;
        l.height = 1920;
        const auto line = kit::sized_line(l.ctx(), {1.1f, 0.01f});
        ASSERT_GT(line.block.layout->lines.size(), 1u);
        // The glyphs are drawn one run each, in order.
        std::size_t start_of_first = line.glyphs.size(), end_of_first = 0, start_of_second = 0;
        for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
            if (line.glyphs[i].space) continue;
            if (line.glyphs[i].row == 0) end_of_first = i, start_of_first = std::min(start_of_first, i);
            if (line.glyphs[i].row == 1 && start_of_second == 0) start_of_second = i;
        }
        // The first frame on which each is fully lit.
        std::uint32_t start_lit = 999, first_lit = 999, second_lit = 999, last_lit = 999;
        for (std::uint32_t f = 1; f < 98; ++f) {  // the fade starts at floor(0.82 × 120) = 98
            l.frame_in_line = f;
            const auto runs = template_test::commands_of<scene::DrawGlyphs>(template_test::draw_member(id, l));
            ASSERT_GE(runs.size(), line.glyphs.size());
            const auto lit = [&](std::size_t i) { return std::get<scene::Color>(runs[i].run.brush).a >= 0.999f; };
            if (lit(start_of_first)) start_lit = std::min(start_lit, f);
            if (lit(end_of_first)) first_lit = std::min(first_lit, f);
            if (lit(start_of_second)) second_lit = std::min(second_lit, f);
            if (lit(line.glyphs.size() - 1)) last_lit = std::min(last_lit, f);
        }
        // The first row is read before the second: it starts lighting
        // earlier, and its last letter is lit by the time the second row's
        // first is.
        EXPECT_LT(start_lit, second_lit);
        EXPECT_LE(first_lit, second_lit);
        EXPECT_LT(last_lit, 98u);
    }
}

}  // namespace
