/*
 * Checks how raw lyrics become typed lines. classify_lines() yields a kind and a cleaned text per
 * line, remembering whether a chorus block is open; parse_lyrics() gives the lines ids and leaves
 * them untimed; parse_lyrics_to_import() returns an error when the text passes the project limits.
 * Most tests go through classify_lines(), where blank lines and repeat marks leave no trace and
 * the kind of a sung line depends on the section above it.
 */
#include "lyrics/parse_lyrics.h"

#include <gtest/gtest.h>

#include <set>

#include "model/limits.h"

namespace {

using lyrics::classify_lines;
using model::LineKind;

// "kind:text" per yielded line, to compare whole texts at once.
std::vector<std::string> render(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& l : classify_lines(text)) out.push_back(std::string(model::json_name(l.kind)) + ":" + l.text);
    return out;
}

using Lines = std::vector<std::string>;

TEST(ParseLyrics, WorkedExampleAsOneText) {
    // `Ooooh` appears twice to show the effect of the block: chorus under `[Chorus x2]`, ad-lib
    // under the verse. `[x2]` between them doesn't close the block, but `[Pre-Chorus]` closes the
    // one `[Hook]` opened, so `I` is an ad-lib. An unclosed bracket takes the rest of its line
    // with it, and a line of nothing but two brackets yields nothing.
    const std::string text =
        "[Intro]\n"
        "Walking down an empty road\n"
        "\n"
        "  \t \n"
        "[Chorus x2]\n"
        "We light the night [sing it]\n"
        "Ooooh\n"
        "[x2]\n"
        "[Verse   2]\n"
        "Ooooh\n"
        "HEY\n"
        "HEY YOU THERE\n"
        "  Under   the  lights  \n"
        "[Hook]\n"
        "[Pre-Chorus]\n"
        "I\n"
        "[Bridge]\r\n"
        "Go now [yeah\n"
        "[Verse] [Chorus]\n";
    // Inner spaces survive in a section label (`Verse   2`) but are squeezed to one in a sung
    // line.
    EXPECT_EQ(render(text), (Lines{
                                "section:Intro",
                                "verse:Walking down an empty road",
                                "section:Chorus x2",
                                "chorus:We light the night",
                                "chorus:Ooooh",
                                "section:Verse   2",
                                "adlib:Ooooh",
                                "adlib:HEY",
                                "verse:HEY YOU THERE",
                                "verse:Under the lights",
                                "section:Hook",
                                "section:Pre-Chorus",
                                "adlib:I",
                                "section:Bridge",
                                "verse:Go now",
                            }));
}

TEST(ParseLyrics, RepeatMarksAndSectionLabels) {
    // A repeat mark is a number with at most one x, of either case, directly before or after it;
    // spaces just inside the brackets don't count.
    for (const char* mark : {"[2]", "[x2]", "[2x]", "[X3]", "[ 2x ]", "[12]"}) {
        EXPECT_EQ(render(mark), Lines{}) << mark;
    }
    // Near misses remain section headers: no digit, too many x's, a space between x and number, or
    // a number on both sides.
    for (const char* label : {"x", "x2x", "xx2", "x 2", "2x2"}) {
        EXPECT_EQ(render(std::string("[") + label + "]"), Lines{std::string("section:") + label}) << label;
    }
}

TEST(ParseLyrics, WhichSectionNamesOpenAChorusBlock) {
    struct Case {
        const char* label;
        bool opens;
    };
    // These cases turn on the whole first word of the label, in any case: `CHORUS 2` opens a
    // block, but `Choruses` doesn't, nor does `Chorus:` with its colon attached.
    for (const Case& c : {Case{"Chorus:", false}, Case{"Choruses", false}, Case{"CHORUS 2", true},
                          Case{"Refrain (last)", true}, Case{"hook", true}, Case{"Pre-Chorus", false},
                          Case{"Verse", false}}) {
        // `walking home` passes neither ad-lib test, so its kind shows only whether a block is
        // open.
        const auto lines = classify_lines(std::string("[") + c.label + "]\nwalking home");
        ASSERT_EQ(lines.size(), 2u) << c.label;
        EXPECT_EQ(lines[1].kind, c.opens ? LineKind::Chorus : LineKind::Verse) << c.label;
    }
}

TEST(ParseLyrics, ChorusBlockSurvivesRepeatMarksAndInlineBrackets) {
    // The bracket before `la la la` shares its line with sung words, so it is removed as an inline
    // remark and makes no section line.
    EXPECT_EQ(render("[Chorus]\nfirst\n[x2]\nsecond\n[Chorus] la la la\nthird\n[Verse]\nfourth"),
              (Lines{"section:Chorus", "chorus:first", "chorus:second", "chorus:la la la", "chorus:third",
                     "section:Verse", "verse:fourth"}));
    // An inline bracket does not open a block either.
    EXPECT_EQ(render("[Chorus] la la la\nwalking"), (Lines{"verse:la la la", "verse:walking"}));
    // Lines before any section are never chorus.
    EXPECT_EQ(render("walking\nHEY\n[Chorus]\nwalking"),
              (Lines{"verse:walking", "adlib:HEY", "section:Chorus", "chorus:walking"}));
    // Inside a chorus block the ad-lib tests are not made.
    EXPECT_EQ(render("[Hook]\nHEY\nYeahhh"), (Lines{"section:Hook", "chorus:HEY", "chorus:Yeahhh"}));
}

TEST(ParseLyrics, AdlibTests) {
    struct Case {
        const char* text;
        LineKind kind;
    };
    // Two tests make an ad-lib: the same letter three times running, with ASCII case ignored, or a
    // text equal to its own upper case that holds an ASCII capital. `Letting go` has only a double
    // t, and digits or dots don't count as letters. The `STRASSE` spelling with ß is split into
    // two literals because the E would otherwise be read as part of the hex escape.
    for (const Case& c : {
             Case{"Yeahhh", LineKind::Adlib},
             Case{"Mmm", LineKind::Adlib},
             Case{"mMm", LineKind::Adlib},
             Case{"Letting go", LineKind::Verse},
             Case{"1112", LineKind::Verse},
             Case{"...!!!", LineKind::Verse},
             Case{"\xC3\x89\xC3\x89\xC3\x89", LineKind::Adlib},  // ÉÉÉ
             Case{"\xC3\x89\xC3\xA9\xC3\xA9", LineKind::Verse},  // Ééé: only ASCII letters fold
             Case{"OK!", LineKind::Adlib},
             Case{"OH NO", LineKind::Adlib},
             Case{"123", LineKind::Verse},
             Case{"Oh No", LineKind::Verse},
             Case{"\xC3\x89T\xC3\x89", LineKind::Adlib},  // ÉTÉ: upper case with an ASCII capital
             Case{"\xC3\x89\xC3\x89", LineKind::Verse},   // ÉÉ: no ASCII capital
             Case{"STRASSE", LineKind::Adlib},
             Case{"STRA\xC3\x9F" "E", LineKind::Verse},  // ß upper-cases to SS, so not its own upper case
         }) {
        // No section precedes the text, so no chorus block can hide the ad-lib tests.
        const auto lines = classify_lines(c.text);
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].kind, c.kind) << c.text;
    }
}

TEST(ParseLyrics, LineEndsAndBlankTexts) {
    EXPECT_EQ(render(""), Lines{});
    EXPECT_EQ(render("\n\n \r\n\t\n"), Lines{});
    // Brackets with nothing inside are neither a section nor a sung line.
    EXPECT_EQ(render("[]\n[   ]"), Lines{});
    // Every carriage return at a line's end goes; a lone one is no line break.
    EXPECT_EQ(render("[Bridge]\r\r\r\nwalk\r\r"), (Lines{"section:Bridge", "verse:walk"}));
    // Inside a line the carriage return acts as white space and becomes a single space.
    EXPECT_EQ(render("one\rtwo\rthree"), Lines{"verse:one two three"});
    // Non-breaking and ideographic spaces are white space too.
    EXPECT_EQ(render("\xC2\xA0walk\xE3\x80\x80" "far\xC2\xA0"), Lines{"verse:walk far"});
    // A stray closing bracket is dropped by itself, while the words around it stay.
    EXPECT_EQ(render("a ] b [c] d"), Lines{"verse:a b d"});
    EXPECT_EQ(render("no trailing line feed"), Lines{"verse:no trailing line feed"});
}

TEST(ParseLyrics, EveryLineGetsAFreshIdAndNoTimes) {
    const std::string text = "[Intro]\nwalk\nHEY";
    const auto a = lyrics::parse_lyrics(text);
    // The same text is parsed twice to show that ids are not derived from the content.
    const auto b = lyrics::parse_lyrics(text);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    std::set<std::string> ids;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_FALSE(a[i].start_sec.has_value());
        EXPECT_FALSE(a[i].end_sec.has_value());
        ids.insert(a[i].id);
        ids.insert(b[i].id);
    }
    // Three lines from each of two parses: six distinct ids, so none is shared within a parse or
    // between them.
    EXPECT_EQ(ids.size(), 6u);
}

// Text from outside must fit a project. A text of millions of lines is
// refused without making a record for each of them.
TEST(ParseLyrics, TextPastTheProjectLimitsIsRefused) {
    std::string lines_at_limit;
    // Each round adds three raw lines but only one that counts, so the text has three times the
    // limit in raw lines and must still be accepted.
    for (std::size_t i = 0; i < model::kMaxLines; ++i) lines_at_limit += "la\n\n[x2]\n";
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: parsed
    };
    // The length limit counts bytes, not visible characters: one `a` and 100,000 two-byte marks
    // make 200,001 bytes though they show as a single letter. In the case before it, the short
    // first line shows that the message names the offending line.
    const std::vector<Case> cases{
        {"lines at the limit, blank lines and repeat marks aside", lines_at_limit, ""},
        {"one line more", lines_at_limit + "la", "too many lyric lines: a project holds at most 10000"},
        {"a line at the limit", std::string(model::kMaxLineBytes, 'a'), ""},
        {"a line past it", "short\n" + std::string(model::kMaxLineBytes + 1, 'a'),
         "lyric line 2 is 4097 bytes long; a line holds at most 4096 bytes"},
        // One letter with 100,000 combining marks (two bytes each).
        {"a letter buried in marks", "a" + [] {
             std::string marks;
             for (int i = 0; i < 100'000; ++i) marks += "\xCC\x81";
             return marks;
         }(),
         "lyric line 1 is 200001 bytes long; a line holds at most 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = lyrics::parse_lyrics_to_import(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(lines) << lines.error().full();
        } else {
            // Must stop the test on an unexpected success, since the next line reads the error.
            ASSERT_FALSE(lines);
            EXPECT_EQ(lines.error().full(), c.error);
        }
    }
    std::string million;
    for (int i = 0; i < 1'000'000; ++i) million += "a\n";
    const auto refused = lyrics::parse_lyrics_to_import(million);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().full(), "too many lyric lines: a project holds at most 10000");
    // The second argument caps the lines yielded: 3 come back from a million.
    EXPECT_EQ(lyrics::classify_lines(million, 3).size(), 3u) << "parsing stops at the limit it is given";
}

}  // namespace
