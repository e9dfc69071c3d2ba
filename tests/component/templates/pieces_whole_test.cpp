// Members of the calm, cinematic, minimal, impact, lecture and quote packs
// that move, track, scale or reveal letters one by one: a mark stays on its
// letter and a word of a script that joins its letters keeps its letters
// together on every frame, against the same line with the member's motion
// at rest. Tracking opens only between such words. Members that sweep
// their letters in show each letter whole, in reading order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/moving_pieces.h"
#include "component/templates/kit/reading_order.h"
#include "line_fixture.h"
#include "words_in_motion.h"

namespace {

using model::LineKind;
using template_test::Line;
using template_test::timed;

struct Case {
    const char* member;
    const char* rest;  // the member's motion settings at rest
    const char* text;
};

// The Hindi line's vowel signs and conjuncts, and an Arabic line with its
// vowel marks set above and below the letters.
constexpr const char* kHindi = "तुम्हारे बिना यह रात बहुत लंबी है";
constexpr const char* kArabic = "يَا حَبِيبِي يَا نُورَ عَيْنِي";
const Case kCases[] = {
    {"ci-elegant-rise", R"({"rise": 0})", kHindi},
    {"ci-title-card", R"({"spacing": 0})", kHindi},
    {"ci-title-card", R"({"spacing": 0})", kArabic},
    {"cm-mist-assemble", R"({"scatter": 0})", kHindi},
    {"cm-twilight-track", R"({"startTrack": 0.22, "endTrack": 0.22})", kHindi},
    {"mi-fade-tracking", R"({"trackingWide": 0})", kHindi},
    {"mi-kerning-pop", R"({"tightSpacing": 0, "beatMicro": 0})", kHindi},
    {"im-bass-drop", R"({"squash": 0, "jolt": 0})", kArabic},
    {"lc-bullet-pop", R"({"stagger": 0})", kHindi},
    {"qt-italic-drift", R"({"lean": 0, "breathe": 0})", kHindi},
};

TEST(PiecesWhole, MarksAndJoinedWordsKeepTheirPlaces) {
    text::FontCtx fonts;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.text);
        const auto t = component::template_by_id(c.member);
        ASSERT_TRUE(t);
        Line l{fonts, timed(c.text, LineKind::Chorus, 90)};
        l.config = t->schema().default_config();
        l.line_frames = 90;
        const auto w = template_test::words_in_motion(c.member, l, nlohmann::json::parse(c.rest), 0, 90, true);
        EXPECT_GT(w.frames, 10);
        EXPECT_LE(w.most_drift, 0.02);
    }
}

// Letters that drift or close in one by one keep the gaps between words open
// and wider than any gap inside a word, on every frame of a long line.
TEST(PiecesWhole, WordsStayApartWhileLettersComeIn) {
    text::FontCtx fonts;
    template_test::expect_words_held(fonts, "cm-mist-assemble", R"({"scatter": 0})");
    template_test::expect_words_held(fonts, "mi-kerning-pop", R"({"tightSpacing": 0, "beatMicro": 0})");
}

// A sweep (a wipe, a bar) shows a letter with its marks and signs (a vowel
// sign written before its consonant too), and a row's letters in reading
// order: digits in a line read from the right come in whole once the sweep
// has passed them. Each glyph's opacity is read by its pen (moved a little
// where its piece swells on the beat).
TEST(PiecesWhole, SweptLettersComeWholeInReadingOrder) {
    text::FontCtx fonts;
    for (const char* member : {"mi-wipe-reveal", "ci-reveal-bar"})
        for (const char* text : {"আমি তোমাকে ভালোবাসি", "אני 24/7 איתך"}) {
            SCOPED_TRACE(std::string(member) + " " + text);
            const auto t = component::template_by_id(member);
            ASSERT_TRUE(t);
            Line l{fonts, timed(text, LineKind::Chorus, 100)};
            l.config = t->schema().default_config();
            const auto b = component::templates::kit::line_block(l.ctx());
            const auto glyphs = text::placed_glyphs(b.layout);
            const auto lead = component::templates::kit::letter_leads(text, glyphs);
            const component::templates::kit::ReadingOrder order(glyphs);
            int partly = 0;
            for (std::uint32_t frame = 0; frame < 20; ++frame) {
                SCOPED_TRACE(frame);
                l.frame_in_line = frame;
                scene::Scene s;
                t->draw_line(s, l.ctx());
                std::vector<double> shown(glyphs.size(), 0);
                for (const auto& command : s.commands()) {
                    const auto* d = std::get_if<scene::DrawGlyphs>(&command);
                    const auto* colour = d ? std::get_if<scene::Color>(&d->run.brush) : nullptr;
                    if (!colour || d->run.glyphs.size() != 1) continue;
                    const auto& g = d->run.glyphs[0];
                    const scene::Point pen = d->run.transform.apply({g.x, g.y});
                    for (std::size_t i = 0; i < glyphs.size(); ++i)
                        if (glyphs[i].glyph_id == g.id &&
                            std::hypot(pen.x - b.x - glyphs[i].x, pen.y - b.y - glyphs[i].y) < 0.05 * b.size)
                            shown[i] = colour->a * d->run.brush_alpha;
                }
                std::size_t some = 0, all = 0;
                for (std::size_t i = 0; i < glyphs.size(); ++i) {
                    if (glyphs[i].space) continue;
                    some += shown[i] > 0, all += shown[i] > 0.99;
                    EXPECT_NEAR(shown[i], shown[lead[i]], 1e-3) << "glyph " << i << " apart from its letter";
                    for (std::size_t j = 0; j < glyphs.size(); ++j)
                        if (!glyphs[j].space && glyphs[j].row == glyphs[i].row && order[j] < order[i])
                            EXPECT_GE(shown[j] + 1e-3, shown[i]) << "glyph " << i << " shown before " << j << ", read before it";
                }
                partly += some > all;
            }
            EXPECT_GT(partly, 1);
        }
}

}  // namespace
