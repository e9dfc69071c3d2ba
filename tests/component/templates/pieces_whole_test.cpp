// Members of the calm, cinematic, minimal, impact, lecture and quote packs
// that move, track, scale or reveal letters one by one: a mark stays on its
// letter and a word of a script that joins its letters keeps its letters
// together on every frame, against the same line with the member's motion
// at rest. Tracking opens only between such words.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "component/registry.h"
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

}  // namespace
