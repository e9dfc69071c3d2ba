/*
 * Checks how timings survive an edit of the lyrics. Old lines are parsed and given times, the
 * edited text is parsed afresh, and keep_times() then writes the old times into the fresh lines
 * that match, returning how many timed lines were kept and dropped. Matches follow the order of
 * both texts, so kept times don't run backwards.
 */
#include "lyrics/keep_times.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lyrics/parse_lyrics.h"

namespace {

using Starts = std::vector<std::optional<double>>;

// The lines of `text`, the n-th timed at n seconds (ends one second later).
std::vector<model::LyricLine> timed_lines(std::string_view text) {
    // Section headers are lines as well and take a number: in `[Verse]`, `one`, the header starts
    // at 0 and `one` at 1.
    auto lines = lyrics::parse_lyrics(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].start_sec = double(i);
        lines[i].end_sec = double(i) + 1;
    }
    return lines;
}

Starts starts_of(const std::vector<model::LyricLine>& lines) {
    Starts out;
    for (const auto& l : lines) out.push_back(l.start_sec);
    return out;
}

// `starts` follows the lines of `after`, while `kept` and `dropped` count the old timed lines and
// so add up to five in the table below.
struct Case {
    const char* what;
    const char* after;
    Starts starts;
    std::size_t kept, dropped;
};

TEST(KeepTimes, UnchangedLinesKeepTheirTimesInOrder) {
    const char* before = "[Verse]\none\ntwo\nthree\nfour\n";
    const std::optional<double> none;
    // In the swapped case `three` keeps 3 and `two` loses its time, because pairing both would
    // cross over and put 2 after 3.
    const std::vector<Case> cases = {
        {"the same text again", "[Verse]\none\ntwo\nthree\nfour\n", {0, 1, 2, 3, 4}, 5, 0},
        {"one typo mended", "[Verse]\none\ntwo!\nthree\nfour\n", {0, 1, none, 3, 4}, 4, 1},
        {"a line inserted", "[Verse]\none\nnew\ntwo\nthree\nfour\n", {0, 1, none, 2, 3, 4}, 5, 0},
        {"a line removed", "[Verse]\none\nthree\nfour\n", {0, 1, 3, 4}, 4, 1},
        {"a header renamed", "[Intro]\none\ntwo\nthree\nfour\n", {none, 1, 2, 3, 4}, 4, 1},
        {"lines swapped", "[Verse]\none\nthree\ntwo\nfour\n", {0, 1, 3, none, 4}, 4, 1},
        {"a text all new", "five\nsix\n", {none, none}, 0, 5},
        {"spacing and brackets read away", "[Verse]\n  one  [ooh]\ntwo\nthree\nfour\n", {0, 1, 2, 3, 4}, 5, 0},
    };
    for (const auto& c : cases) {
        const auto old = timed_lines(before);
        // Parsed anew for each case, since keep_times() changes these lines in place.
        auto fresh = lyrics::parse_lyrics(c.after);
        const auto counts = lyrics::keep_times(old, fresh);
        EXPECT_EQ(starts_of(fresh), c.starts) << c.what;
        EXPECT_EQ(counts.kept, c.kept) << c.what;
        EXPECT_EQ(counts.dropped, c.dropped) << c.what;
    }
}

TEST(KeepTimes, AKeptLineKeepsItsIdEndAndTakesItsNewKind) {
    // Before any section the line is a verse; under `[Chorus]` its kind changes, yet its text
    // still matches.
    const auto old = timed_lines("hello there\n");
    auto fresh = lyrics::parse_lyrics("[Chorus]\nhello there\n");
    lyrics::keep_times(old, fresh);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[1].id, old[0].id);
    EXPECT_EQ(fresh[1].end_sec, 1.0);
    EXPECT_EQ(fresh[1].kind, model::LineKind::Chorus);
    EXPECT_FALSE(fresh[0].start_sec);
}

TEST(KeepTimes, UntimedLinesCountNeitherWay) {
    auto old = timed_lines("a\nb\nc\n");
    // Only `a` and `c` remain timed, so replacing all three lines drops 2, not 3.
    old[1].start_sec.reset();
    old[1].end_sec.reset();
    auto fresh = lyrics::parse_lyrics("x\ny\nz\n");
    const auto counts = lyrics::keep_times(old, fresh);
    EXPECT_EQ(counts.kept, 0u);
    EXPECT_EQ(counts.dropped, 2u);
}

// A section header and a sung line of the same words are different lines.
TEST(KeepTimes, AHeaderNeverTakesASungLinesTime) {
    const auto old = timed_lines("Chorus\n");
    auto fresh = lyrics::parse_lyrics("[Chorus]\n");
    const auto counts = lyrics::keep_times(old, fresh);
    EXPECT_FALSE(fresh[0].start_sec);
    EXPECT_EQ(counts.dropped, 1u);
}

// Repeated lines (a chorus sung twice) match in order, as a diff pairs them.
TEST(KeepTimes, RepeatedLinesPairInOrderAroundAChange) {
    std::string before, after;
    for (int i = 0; i < 300; ++i) {
        const std::string line = i % 3 == 0 ? "la la\n" : "line " + std::to_string(i) + "\n";
        before += line;
        after += i == 150 ? "mended\n" : line;
    }
    after.insert(0, "new first\n");
    const auto old = timed_lines(before);
    auto fresh = lyrics::parse_lyrics(after);
    const auto counts = lyrics::keep_times(old, fresh);
    EXPECT_EQ(counts.kept, 299u);
    EXPECT_EQ(counts.dropped, 1u);
    // Starts at 1 to skip the added first line, which has no old counterpart.
    for (std::size_t i = 1; i < fresh.size(); ++i) {
        const auto want = i == 151 ? std::nullopt : std::optional<double>(double(i - 1));
        EXPECT_EQ(fresh[i].start_sec, want) << i;
    }
}

}  // namespace
