// Every registered time visual, at its defaults, in landscape, portrait and
// square frames at the start, middle and end of songs from a jingle to a film
// past two hours: the glyphs of its timecode lie inside the frame and inside
// any clip they are drawn under, are painted at a readable opacity, no opaque
// paint drawn after them covers them, and no other text lies on them; and what
// they read holds the song's time at that frame (elapsed or remaining, in any
// clock format). A member shows a timecode unless it is named as showing none.
//
// The timecode is what the member stops drawing when its "showText" setting
// is off; a member without that setting shows its time in the texts that
// change when the clock moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "component/registry.h"
#include "component/time_visuals/conventions.h"
#include "text/font_table.h"
#include "util/numeric.h"
#include "../members.h"
#include "../registered.h"
#include "ink_check.h"
#include "time_read.h"
#include "tv_scene.h"

namespace component::testing::tv {
namespace {

// Counters of the elapsed seconds whose last digit rolls through its window
// as the seconds tick: their other digits are read.
struct Counter {
    const char* why;
    std::uint32_t (*digits)(const nlohmann::json& cfg);
};
const std::map<std::string, Counter, std::less<>> kCounters = {
    {"tvr-tape-counter", {"its digits roll vertically through their windows as the seconds tick",
                          [](const nlohmann::json&) { return 4u; }}},
    {"tvr-odometer", {"its last digit rolls perpetually through its window",
                      [](const nlohmann::json& cfg) {
                          return time_visuals::count(time_visuals::number(cfg, "digits"), 3, 7);
                      }}},
};

// Members that draw the time a second time under a clip, over a copy that
// shows it whole: only the first copy is checked.
const std::map<std::string, std::string, std::less<>> kClippedCopy = {
    {"tve-versal", "the solid fill is a second copy clipped to the progress over the translucent whole one"},
};

// Members whose time the reader does not read yet: the runs picked as their
// timecode are not the digits (the total beside digit cards or tubes, a
// counter's digits in their windows, a slot's reels), or their digits are
// drawn in pieces. Their time is checked by their scene tests.
const std::set<std::string, std::less<>> kNotReadYet = {
    "flip-clock",          "nixie-tubes",         "tve-drop-cap",          "tvr-tape-counter", "tvr-pager-lcd",
    "tvr-odometer",        "tvu-loop-brace",      "tvx-halo-digits",       "tvp-slot-window",
    "tvc-countdown-leader", "tvc-film-strip-edge", "tvv-super8-counter",   "tvdt-bar-fill",
};

// Members that show no timecode in glyphs.
const std::map<std::string, std::string, std::less<>> kNoTime = {
    {"none", "draws nothing"},
    {"seven-seg", "its digits are segment shapes, not glyphs"},
    {"tve-index", "a column of percentages, no clock"},
    {"tvs-holo-dial", "a dial with a percent readout, no clock"},
};

// Digits painted fainter than this do not read on a busy backdrop.
constexpr double kFaintest = 0.4;
// Members whose description promises a barely-there time: they are held to a
// floor of their own, so that they never vanish.
const std::map<std::string, std::string, std::less<>> kFaintByDesign = {
    {"tvam-ghost-numerals", "a very low-alpha timecode, present but barely there"},
    {"tvam-shadow-time", "the clock as a soft shadow only"},
    {"tvlv-watermark-time", "a translucent ghosted watermark"},
};
constexpr double kFaintestGhost = 0.1;

struct Size {
    std::uint32_t width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
// Elapsed and remaining differ at 0.37.
constexpr double kProgress[] = {0, 0.37, 0.5, 1};
// A jingle, a song, 3:05.4 (every clock digit inked), ten and a half
// minutes, a podcast past the hour (three minute digits, or an hours field)
// and a film of 2:05:00.
constexpr double kDurations[] = {4, 100, 185.4, 630, 65 * 60, 125 * 60};
// The ink is checked on the jingle, the songs and the podcast at the start,
// middle and end; the time read on every song and moment.
bool ink_checked(double duration, double p) { return duration != 630 && duration != 125 * 60 && p != 0.37; }

// A run as the glyphs it reads in its font at its size, wherever it stands.
using RunKey = std::tuple<std::uint64_t, float, std::vector<std::uint32_t>>;
RunKey key(const scene::GlyphRun& r) { return {r.font.id, r.font_size, ids(r)}; }

std::vector<scene::GlyphRun> runs(const scene::Scene& s) {
    std::vector<scene::GlyphRun> out;
    for (const auto& g : glyphs(s)) out.push_back(g.run);
    return out;
}

// The indices of the runs of `on` that show the time: those that `off` does
// not draw (a multiset difference, by what the runs read).
std::set<std::size_t> missing_from(const std::vector<scene::GlyphRun>& on, const std::vector<scene::GlyphRun>& off) {
    std::multiset<RunKey> rest;
    for (const auto& r : off) rest.insert(key(r));
    std::set<std::size_t> out;
    for (std::size_t i = 0; i < on.size(); ++i) {
        const auto it = rest.find(key(on[i]));
        if (it == rest.end()) {
            out.insert(i);
        } else {
            rest.erase(it);
        }
    }
    return out;
}

Frame frame_at(const Size& size, double duration, double p) {
    const double t = p * duration;
    return {.t = t,
            .duration = duration,
            .progress = p,
            .width = size.width,
            .height = size.height,
            .frame = static_cast<std::uint32_t>(std::lround(t * 30)),
            .fps = 30,
            .fpb = 15};
}

class TimecodeReadable : public ::testing::TestWithParam<Member> {
protected:
    text::FontCtx fonts;

    // The timecode's runs among the runs of `shown`.
    std::set<std::size_t> timecode(const TimeVisual& c, const nlohmann::json& cfg, const Frame& f,
                                   const scene::Scene& shown) {
        if (cfg.contains("showText")) {
            auto off = cfg;
            off["showText"] = false;
            return missing_from(runs(shown), runs(draw(c, off, fonts, f)));
        }
        // Moved on by 61.37 s (every digit changes), the rest of the frame as it was.
        Frame later = f;
        later.t += 61.37;
        later.duration += 127.13;
        const auto all = runs(shown);
        auto changed = missing_from(all, runs(draw(c, cfg, fonts, later)));
        // Counters that also move with the clock (frame numbers) are not the
        // time when a text with a colon is.
        std::set<std::size_t> with_colon;
        for (const auto i : changed)
            for (const auto& g : all[i].glyphs)
                if (colons().contains({all[i].font.id, g.id})) with_colon.insert(i);
        return with_colon.empty() ? changed : with_colon;
    }

    // The colon of each embedded font, as (font, glyph).
    const std::set<std::pair<std::uint64_t, std::uint32_t>>& colons() {
        static const auto set = [this] {
            std::set<std::pair<std::uint64_t, std::uint32_t>> out;
            for (const auto& entry : text::kFontTable)
                for (const auto& line : time_visuals::lay_out(fonts, ":", {entry.key, text::Align::Start, 40, 1, 0, 400}).lines)
                    for (const auto& run : line.runs)
                        for (const auto& g : run.glyphs) out.insert({run.font.id, g.id});
            return out;
        }();
        return set;
    }
};

// The runs after the first of each text: the clipped copies.
std::set<std::size_t> without_copies(const std::set<std::size_t>& checked, const std::vector<scene::GlyphRun>& all) {
    std::set<std::size_t> out;
    std::set<RunKey> seen;
    for (const auto i : checked)
        if (seen.insert(key(all[i])).second) out.insert(i);
    return out;
}

// What the timecode reads on the frame (its rows apart) when it does not show
// the song's time there: a clock text of the elapsed or the remaining time;
// a counter's digits but its last.
std::optional<std::string> misread(std::string_view id, const nlohmann::json& cfg, const std::vector<std::string>& rows,
                                   const Frame& f) {
    std::string shown, digits;
    for (const auto& row : rows) shown += (shown.empty() ? "" : " | ") + row, digits += digits_of(row);
    if (const auto counter = kCounters.find(id); counter != kCounters.end()) {
        // The counter's row holds the most glyphs; its rolling digit stands
        // above or below it while it rolls.
        const std::size_t n = counter->second.digits(cfg);
        std::string row;
        for (const auto& r : rows)
            if (digits_of(r).size() > row.size()) row = digits_of(r);
        std::int64_t wrap = 1;
        for (std::size_t i = 0; i < n; ++i) wrap *= 10;
        const auto seconds = num::sat<std::int64_t>(std::floor(num::max(f.t, 0.0)));
        const auto want = time_visuals::padded(seconds % wrap, static_cast<int>(n)).substr(0, n - 1);
        if (row.size() + 1 < n || row.size() > n || !row.starts_with(want)) return shown;
        return std::nullopt;
    }
    if (!shows_any(digits, {clock_digits(f.t, f.fps), clock_digits(time_visuals::remaining(f.t, f.duration), f.fps)}))
        return shown;
    return std::nullopt;
}

TEST_P(TimecodeReadable, InsideTheFrameAndNotCovered) {
    const auto& id = GetParam().id;
    const auto& c = registered_time_visual(id);
    const auto cfg = c.schema().default_config();
    const double faint = kFaintByDesign.contains(id) ? kFaintestGhost : kFaintest;
    bool any = false;
    for (const double duration : kDurations)
        for (const auto& size : kSizes)
            for (const double p : kProgress) {
                const Frame f = frame_at(size, duration, p);
                const auto s = draw(c, cfg, fonts, f);
                auto checked = timecode(c, cfg, f, s);
                if (kClippedCopy.contains(id)) checked = without_copies(checked, runs(s));
                any = any || !checked.empty();
                const auto lost =
                    ink_checked(duration, p) && !kCounters.contains(id)
                        ? ink::lost_glyphs(s, [&](std::size_t run) { return checked.contains(run); },
                                           {.width = double(size.width), .height = double(size.height), .faint = faint})
                        : std::vector<ink::Lost>{};
                for (const auto& l : lost)
                    ADD_FAILURE() << id << " at " << size.width << "x" << size.height << ", a " << duration
                                  << " s song at progress " << p << ": glyph " << l.glyph << " of timecode run "
                                  << l.run << " " << int(100 * l.fraction) << "% " << l.why << " (command "
                                  << l.command
                                  << (l.why.starts_with("covered") ? ", by command " + std::to_string(l.cover) : "")
                                  << ")";
                if (checked.empty() || kNoTime.contains(id) || kNotReadYet.contains(id)) continue;
                const auto rows = shown_rows(
                    fonts, s, [&](std::size_t run) { return checked.contains(run); }, size.width, size.height, faint);
                if (const auto read = misread(id, cfg, rows, f))
                    ADD_FAILURE() << id << " at " << size.width << "x" << size.height << ", a " << duration
                                  << " s song at progress " << p << " (" << f.t << " s) reads \"" << *read
                                  << "\", not the song's time";
            }
    if (kNoTime.contains(id)) {
        EXPECT_FALSE(any) << id << " shows a timecode: it is no longer one that "
                          << kNoTime.find(id)->second;
    } else {
        EXPECT_TRUE(any) << id << " shows no timecode in any frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, TimecodeReadable,
                         ::testing::ValuesIn(registered_members(Family::TimeVisual)), member_test_name);

}  // namespace
}  // namespace component::testing::tv
