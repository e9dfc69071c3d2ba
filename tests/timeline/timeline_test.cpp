/*
 * Checks how lyric lines, timed or not, become frame ranges. Most cases run through spans(), which
 * reduces the result to half-open ranges that a table can list. Separate tests cover copied fields
 * and extreme numbers, where the raw start and length are compared instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "timeline/timeline.h"

namespace {

using model::LineKind;
using model::LyricLine;

// The counter gives each line its own id across the whole run; leaving out start or end makes that
// time unset.
LyricLine line(LineKind kind, std::optional<double> start = {}, std::optional<double> end = {}) {
    static int n = 0;
    return LyricLine{"id" + std::to_string(n++), "text", kind, start, end};
}

struct Span {
    std::uint32_t first, end;  // [first, end)
    bool operator==(const Span&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Span& s) { return os << '[' << s.first << ", " << s.end << ')'; }

std::vector<Span> spans(const std::vector<LyricLine>& lines, std::uint32_t fps, std::uint32_t total,
                        const model::MaxSecondsByKind& max = model::default_max_seconds_by_kind()) {
    std::vector<Span> out;
    // The sum is cut to 32 bits, so a start near the maximum would wrap to a small end. The
    // saturation test therefore reads the fields directly.
    for (const auto& t : timeline::compute_timed_lines(lines, fps, max, total))
        out.push_back({t.first_frame, static_cast<std::uint32_t>(t.first_frame + t.length_frames)});
    return out;
}

TEST(Timeline, EmptyListGivesEmptyResult) {
    EXPECT_TRUE(timeline::compute_timed_lines({}, 30, {}, 900).empty());
}

TEST(Timeline, CopiesIdTextAndKindUnchanged) {
    const std::vector<LyricLine> lines{{"a1", "  Hello, World ", LineKind::Adlib, 1.0, 2.0},
                                       {"b2", "", LineKind::Section, std::nullopt, std::nullopt}};
    const auto timed = timeline::compute_timed_lines(lines, 30, model::default_max_seconds_by_kind(), 900);
    ASSERT_EQ(timed.size(), 2u);
    EXPECT_EQ(timed[0], (model::TimedLine{"a1", "  Hello, World ", 30, 30, LineKind::Adlib}));
    // The second line has no times, so only its copied fields are checked here; the placing of
    // untimed lines belongs to the table below.
    EXPECT_EQ(timed[1].id, "b2");
    EXPECT_EQ(timed[1].text, "");
    EXPECT_EQ(timed[1].kind, LineKind::Section);
}

struct Case {
    const char* name;
    std::vector<LyricLine> lines;
    std::uint32_t fps;
    std::uint32_t total;
    std::vector<Span> expected;
    // A row that leaves this out gets the default maxima, while an explicit {} gives an empty map,
    // which the 5 s fallback case relies on.
    model::MaxSecondsByKind max = model::default_max_seconds_by_kind();
};

TEST(Timeline, PlacesLinesOnTheFrameGrid) {
    // In the first row the verse starts at 1 s, frame 30, and its 5 s maximum ends it at 180,
    // before the next start. The untimed chorus is placed 2 s before the next timed line, 300 - 60
    // = 240, and runs up to it. The last line ends at 12.5 s, frame 375. Where the next line
    // starts no later than the current one, as in the short song (30, then 0), one frame is left,
    // because no line may have length 0.
    const std::vector<Case> cases{
        {"capped by kind maximum, next start, explicit end",
         {line(LineKind::Verse, 1.0), line(LineKind::Chorus), line(LineKind::Verse, 10.0, 12.5)},
         30, 900, {{30, 180}, {240, 300}, {300, 375}}},
        {"untimed lines spread evenly", {line(LineKind::Verse), line(LineKind::Verse), line(LineKind::Verse)},
         30, 900, {{0, 150}, {300, 450}, {600, 750}}},
        {"untimed after the last timed line starts 4 s before the end",
         {line(LineKind::Verse, 1.0), line(LineKind::Verse)}, 30, 900, {{30, 180}, {780, 900}}},
        {"short song: the estimate is raised to 0", {line(LineKind::Verse, 1.0), line(LineKind::Verse)}, 30, 90,
         {{30, 31}, {0, 90}}},
        {"untimed lines in a row share one start",
         {line(LineKind::Verse), line(LineKind::Verse), line(LineKind::Verse, 10.0)}, 30, 900,
         {{240, 241}, {240, 300}, {300, 450}}},
        {"end rounding to the start frame is ignored", {line(LineKind::Verse, 2.0, 2.01)}, 30, 900,
         {{60, 210}}},
        {"end before start is ignored", {line(LineKind::Chorus, 2.0, 1.0)}, 30, 900, {{60, 180}}},
        {"explicit end past the next start stays", {line(LineKind::Verse, 1.0, 9.0), line(LineKind::Verse, 2.0)},
         30, 900, {{30, 270}, {60, 210}}},
        {"non-finite end is ignored", {line(LineKind::Verse, 1.0, std::numeric_limits<double>::infinity())}, 30,
         900, {{30, 180}}},
        {"last line after the total gets one frame", {line(LineKind::Verse, 40.0)}, 30, 900, {{1200, 1201}}},
        {"negative start shows from 0 for its whole length", {line(LineKind::Verse, -1.0, 2.0)}, 30, 900,
         {{0, 90}}},
        {"kind missing from the map uses 5 s", {line(LineKind::Adlib, 0.0)}, 30, 900, {{0, 150}},
         {{LineKind::Verse, 1.0f}}},
        {"empty map uses 5 s for every kind", {line(LineKind::Section, 0.0), line(LineKind::Chorus, 10.0)}, 30,
         900, {{0, 150}, {300, 450}}, {}},
        {"halves round away from zero", {line(LineKind::Verse, 0.25, 0.45)}, 10, 100, {{3, 5}}},
        {"f32 maximum widened", {line(LineKind::Verse, 0.0)}, 10, 100, {{0, 1}}, {{LineKind::Verse, 0.1f}}},
    };
    for (const auto& c : cases) EXPECT_EQ(spans(c.lines, c.fps, c.total, c.max), c.expected) << c.name;
}

// A zero or absurd frame rate, huge times or totals must give defined,
// saturated results (the sanitizer build checks there is no overflow).
TEST(Timeline, DegenerateRatesAndTimesSaturate) {
    constexpr auto u32max = std::numeric_limits<std::uint32_t>::max();
    const std::vector<LyricLine> untimed{line(LineKind::Verse), line(LineKind::Verse)};
    // With 0 fps every time falls on frame 0, yet each line must still get one frame.
    for (const auto& t : timeline::compute_timed_lines(untimed, 0, {}, 1)) {
        EXPECT_EQ(t.first_frame, 0u);
        EXPECT_EQ(t.length_frames, 1u);
    }

    // The first line's end lies before its start and is ignored, and the next line starts at 0, so
    // one frame remains. The second start is raised to 0 and its huge maximum saturates the
    // length. For the third, 5 s times the largest rate already exceeds 32 bits, so its start
    // saturates, and its far end saturates the length too.
    const std::vector<LyricLine> wild{line(LineKind::Verse, 1e300, -1e300), line(LineKind::Verse, -1e300),
                                      line(LineKind::Verse, 5.0, 1e300), line(LineKind::Verse)};
    const auto timed = timeline::compute_timed_lines(wild, u32max, {{LineKind::Verse, 3.4e38f}}, u32max);
    ASSERT_EQ(timed.size(), 4u);
    EXPECT_EQ(timed[0].first_frame, u32max);
    EXPECT_EQ(timed[0].length_frames, 1u);
    EXPECT_EQ(timed[1].first_frame, 0u);
    EXPECT_EQ(timed[1].length_frames, u32max);
    EXPECT_EQ(timed[2].first_frame, u32max);
    EXPECT_EQ(timed[2].length_frames, u32max);
    // For the untimed last line only the minimum of one frame is required, not an exact place.
    EXPECT_GE(timed[3].length_frames, 1u);
}

}  // namespace
