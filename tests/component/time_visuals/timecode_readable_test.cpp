// Every registered time visual, at its defaults, in landscape, portrait and
// square frames at the start, middle and end of songs from a jingle to a film
// past two hours: the glyphs of its timecode lie inside the frame and inside
// any clip they are drawn under, are painted at a readable opacity, no opaque
// paint drawn after them covers them, and no other text lies on them; and what
// they read holds the song's time at that frame (elapsed or remaining, in any
// clock format; a counter's digits but its rolling last; for the few whose
// text is drawn from the time but is no clock, what they show instead). A
// member shows a timecode unless it is named as showing none.
//
// The timecode is what the member stops drawing when its "showText" setting
// is off; a member without that setting shows its time in the texts that
// change when the clock moves on, with the characters set beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "component/registry.h"
#include "component/time_visuals/conventions.h"
#include "model/limits.h"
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
// as the seconds tick: their other digits are read and their ink checked.
struct Counter {
    const char* why;
    std::uint32_t (*digits)(const nlohmann::json& cfg, double duration);
};
const std::map<std::string, Counter, std::less<>> kCounters = {
    {"tvr-tape-counter", {"its digits roll vertically through their windows as the seconds tick; a wheel more for "
                          "each digit past four the song's seconds need",
                          [](const nlohmann::json&, double duration) {
                              return num::max(static_cast<std::uint32_t>(
                                                  digits_of(std::to_string(num::sat<std::int64_t>(duration))).size()),
                                              4u);
                          }}},
    {"tvr-odometer", {"its last digit rolls perpetually through its window",
                      [](const nlohmann::json& cfg, double) {
                          return time_visuals::count(time_visuals::number(cfg, "digits"), 3, 7);
                      }}},
};

// Members that draw the time a second time under a clip, over a copy that
// shows it whole: only the first copy is checked.
const std::map<std::string, std::string, std::less<>> kClippedCopy = {
    {"tve-versal", "the solid fill is a second copy clipped to the progress over the translucent whole one"},
};

// Members whose text is drawn from the song's time but is not its clock:
// what they show instead, as the digits it reads at a frame.
struct Shows {
    const char* what;
    std::string (*digits)(const Frame& f);
};
const std::map<std::string, Shows, std::less<>> kShowsOther = {
    {"tvu-loop-brace", {"the loop's out point, the song's length (its in point, 0:00, stands still)",
                        [](const Frame& f) { return digits_of(time_visuals::m_ss(f.duration)); }}},
    {"tvc-countdown-leader", {"a leader's count from 60 down to 1 through every minute",
                              [](const Frame& f) {
                                  const double left = std::ceil(60 - std::fmod(num::max(f.t, 0.0), 60.0));
                                  return std::to_string(num::clamp(num::sat<int>(left), 1, 60));
                              }}},
    {"tvv-super8-counter", {"the feet of film run, one every three seconds",
                            [](const Frame& f) {
                                return time_visuals::fixed(num::max(f.t, 0.0) / 3, 0, time_visuals::Ties::Even, 4,
                                                           time_visuals::Fill::Zeros);
                            }}},
    {"tvdt-bar-fill", {"the progress in percent, riding the fill's edge",
                       [](const Frame& f) { return digits_of(time_visuals::fixed(100 * f.progress, 0)); }}},
};

// Members whose digits stand one over the other: read in columns.
const std::map<std::string, std::string, std::less<>> kInColumns = {
    {"tve-drop-cap", "the minutes in a tall cap, the seconds beside it with their tens over their ones"},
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
// minutes, a podcast past the hour (three minute digits, or an hours field),
// a film of 2:05:00 and the longest song a project accepts.
constexpr double kDurations[] = {4, 100, 185.4, 630, 65 * 60, 125 * 60, model::kMaxSongSeconds};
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

// A run's font size in device pixels.
double em_of(const scene::GlyphRun& r) { return r.font_size * std::sqrt(std::fabs(r.transform.determinant())); }

// The middle of a run's ink, in device pixels (a centred digit's pen and
// block move with its width; its ink stays in its slot).
ink::Point ink_middle(const scene::GlyphRun& r) {
    ink::Outline box;
    for (const auto& g : r.glyphs)
        if (const auto shape = scene::glyph_outline(r.font, r.normalized_coords, g.id); shape && !shape->path.empty())
            for (auto& c : ink::outline(shape->path, ink::glyph_to_device(r, g, shape->units_per_em)).contours)
                box.add(std::move(c));
    return box.x0 <= box.x1 ? box.middle() : r.transform.apply({0, 0});
}

// The indices of the runs of `on` that `later` changes: a run that `later`
// draws in the same place in the same font and size is changed when it reads
// otherwise there (a digit drawn alone changes where it stands); any other is
// changed when `later` draws nothing that reads like it anywhere (a label the
// clock's new width has moved is not).
std::set<std::size_t> changed_in(const std::vector<scene::GlyphRun>& on, const std::vector<scene::GlyphRun>& later) {
    std::vector<ink::Point> middles;
    for (const auto& r : later) middles.push_back(ink_middle(r));
    std::set<std::size_t> out;
    std::vector<std::size_t> unplaced;
    std::vector<bool> placed(later.size(), false);
    for (std::size_t i = 0; i < on.size(); ++i) {
        // Within a quarter of the size of its place, the nearest.
        const auto at = ink_middle(on[i]);
        const double reach = em_of(on[i]) / 4;
        std::optional<std::size_t> same;
        double nearest = INFINITY;
        for (std::size_t j = 0; j < later.size(); ++j) {
            const double d = std::hypot(middles[j].x - at.x, middles[j].y - at.y);
            if (!placed[j] && later[j].font.id == on[i].font.id && later[j].font_size == on[i].font_size &&
                d <= reach && d < nearest)
                same = j, nearest = d;
        }
        if (!same) {
            unplaced.push_back(i);
            continue;
        }
        placed[*same] = true;
        if (ids(later[*same]) != ids(on[i])) out.insert(i);
    }
    std::vector<scene::GlyphRun> moved, rest;
    for (const auto i : unplaced) moved.push_back(on[i]);
    for (std::size_t j = 0; j < later.size(); ++j)
        if (!placed[j]) rest.push_back(later[j]);
    for (const auto k : missing_from(moved, rest)) out.insert(unplaced[k]);
    return out;
}

// A run's place on its line: its baseline's turn, and along its baseline,
// the baseline's height and the span of its glyphs' pens.
struct Span {
    double turn, y, x0, x1;
};
Span span_of(const scene::GlyphRun& r) {
    Span out{baseline_turn(r), 0, INFINITY, -INFINITY};
    for (const auto& g : r.glyphs) {
        const auto p = along_baseline(r.transform.apply({g.x, g.y}), out.turn);
        out.y = p.y, out.x0 = num::min(out.x0, p.x), out.x1 = num::max(out.x1, p.x);
    }
    return out;
}

// Whether two runs are characters of one text: the same font and size, on
// one baseline, the gap between their pens under a size and a fifth.
bool side_by_side(const scene::GlyphRun& a, const scene::GlyphRun& b) {
    if (a.glyphs.empty() || b.glyphs.empty() || a.font.id != b.font.id || a.font_size != b.font_size) return false;
    const Span p = span_of(a), q = span_of(b);
    return std::fabs(p.turn - q.turn) < 1e-6 && std::fabs(p.y - q.y) < em_of(a) / 3 &&
           num::max(p.x0, q.x0) - num::min(p.x1, q.x1) < 1.2 * em_of(a);
}

// The texts the runs `picked` belong to, each as its runs: a clock set a
// character at a time keeps the characters the clock did not change (the
// colon, a digit that is the same in every moment) beside those it did.
std::vector<std::set<std::size_t>> texts_of(const std::set<std::size_t>& picked,
                                            const std::vector<scene::GlyphRun>& all) {
    std::vector<std::set<std::size_t>> out;
    std::vector<bool> taken(all.size(), false);
    for (const auto first : picked) {
        if (taken[first]) continue;
        std::set<std::size_t> text{first};
        std::vector<std::size_t> open{first};
        taken[first] = true;
        while (!open.empty()) {
            const auto i = open.back();
            open.pop_back();
            for (std::size_t j = 0; j < all.size(); ++j)
                if (!taken[j] && side_by_side(all[i], all[j])) taken[j] = true, text.insert(j), open.push_back(j);
        }
        out.push_back(std::move(text));
    }
    return out;
}

// How far the clock and its frame are moved on to find the texts it changes, and the
// song's length with it (the time remaining moves on by the difference):
// every digit of a clock, or of a seconds counter of up to seven digits,
// changes in one of them.
struct MovedOn {
    double t, duration;
};
constexpr MovedOn kMovedOn[] = {{61.37, 127.13}, {671.37, 1342.74}, {1111111.37, 1112382.5}};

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
        // The rest of the frame as it was.
        const auto all = runs(shown);
        std::set<std::size_t> changed;
        for (const auto& moved : kMovedOn) {
            Frame later = f;
            later.t += moved.t;
            later.frame += num::round_to<std::uint32_t>(moved.t * later.fps);
            later.duration += moved.duration;
            changed.merge(changed_in(all, runs(draw(c, cfg, fonts, later))));
        }
        // Counters that also move with the clock (frame numbers) are not the
        // time when a text with a colon is. A colon drawn alone is the
        // clock's but not its time (it may blink).
        const auto is_colon = [&](std::size_t i, const scene::Glyph& g) {
            return colons().contains({all[i].font.id, g.id});
        };
        std::set<std::size_t> with_colon, every;
        for (auto text : texts_of(changed, all)) {
            const bool colon = std::ranges::any_of(
                text, [&](std::size_t i) { return std::ranges::any_of(all[i].glyphs, std::bind_front(is_colon, i)); });
            std::erase_if(text, [&](std::size_t i) {
                return std::ranges::all_of(all[i].glyphs, std::bind_front(is_colon, i));
            });
            (colon ? with_colon : every).merge(text);
        }
        return with_colon.empty() ? every : with_colon;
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
    // A counter's wheels but its last, as the runs of the digits they show
    // in their windows: the rolling digit, and the digits turned out of the
    // windows, are not the counter's ink.
    std::set<std::size_t> still_wheels(const scene::Scene& s, const std::set<std::size_t>& checked, const Size& size) {
        const auto seen = seen_glyphs(
            fonts, s, [&](std::size_t run) { return checked.contains(run); }, size.width, size.height, kFaintest);
        double last = -INFINITY;
        for (const auto& g : seen) last = num::max(last, g.at.x);
        std::set<std::size_t> out;
        for (const auto& g : seen)
            if (g.at.x < last - g.em / 2) out.insert(g.run);
        return out;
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
// a counter's digits but its last; what a member shows in the clock's stead.
std::optional<std::string> misread(std::string_view id, const nlohmann::json& cfg, const std::vector<std::string>& rows,
                                   const Frame& f) {
    std::string shown, digits;
    for (const auto& row : rows) shown += (shown.empty() ? "" : " | ") + row, digits += digits_of(row);
    if (const auto counter = kCounters.find(id); counter != kCounters.end()) {
        // The counter's row holds the most glyphs; its rolling digit stands
        // above or below it while it rolls.
        const std::size_t n = counter->second.digits(cfg, f.duration);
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
    if (const auto other = kShowsOther.find(id); other != kShowsOther.end())
        return digits.find(other->second.digits(f)) == std::string::npos ? std::optional(shown) : std::nullopt;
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
                const auto inked = kCounters.contains(id) ? still_wheels(s, checked, size) : checked;
                const auto lost =
                    ink_checked(duration, p)
                        ? ink::lost_glyphs(s, [&](std::size_t run) { return inked.contains(run); },
                                           {.width = double(size.width), .height = double(size.height), .faint = faint})
                        : std::vector<ink::Lost>{};
                for (const auto& l : lost)
                    ADD_FAILURE() << id << " at " << size.width << "x" << size.height << ", a " << duration
                                  << " s song at progress " << p << ": glyph " << l.glyph << " of timecode run "
                                  << l.run << " " << int(100 * l.fraction) << "% " << l.why << " (command "
                                  << l.command
                                  << (l.why.starts_with("covered") ? ", by command " + std::to_string(l.cover) : "")
                                  << ")";
                if (checked.empty() || kNoTime.contains(id)) continue;
                const auto rows =
                    shown_rows(fonts, s, [&](std::size_t run) { return checked.contains(run); }, size.width,
                               size.height, faint, kInColumns.contains(id) ? Reading::Columns : Reading::Rows);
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
