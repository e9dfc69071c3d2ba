// Reading the time a time visual shows from its recorded scene: the glyphs
// of the timecode's runs that are seen (painted at a readable opacity, mostly
// inside the frame and their clips) are mapped back to characters and read in
// rows, top to bottom and left to right; and what a clock may show at a
// moment of a song, as the digits of each of its formats.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "text/font_table.h"
#include "util/numeric.h"
#include "../ink_reader.h"

namespace component::testing::tv {

// The character each glyph of the embedded fonts stands for, for the
// characters a clock is written in.
inline const std::map<std::pair<std::uint64_t, std::uint32_t>, char>& clock_characters(text::FontCtx& fonts) {
    static const auto map = [&fonts] {
        std::map<std::pair<std::uint64_t, std::uint32_t>, char> out;
        for (const auto& entry : text::kFontTable)
            for (const char c : std::string_view("0123456789:./-%")) {
                const auto layout =
                    time_visuals::lay_out(fonts, std::string(1, c), {entry.key, text::Align::Start, 40, 1, 0, 400});
                for (const auto& line : layout.lines)
                    for (const auto& run : line.runs)
                        for (const auto& g : run.glyphs) out.emplace(std::pair{run.font.id, g.id}, c);
            }
        return out;
    }();
    return map;
}

// The turn of a run's baseline from the horizontal, in radians.
inline double baseline_turn(const scene::GlyphRun& r) { return std::atan2(r.transform.b, r.transform.a); }

// A point in the frame turned back by `turn`: along a turned baseline, x
// grows as the text reads and y is the same for every glyph on it.
inline ink::Point along_baseline(ink::Point p, double turn) {
    return {p.x * std::cos(turn) + p.y * std::sin(turn), p.y * std::cos(turn) - p.x * std::sin(turn)};
}

// The turn of each glyph run's baseline.
inline std::vector<double> run_turns(const scene::Scene& s) {
    std::vector<double> out;
    for (const auto& c : s.commands())
        if (const auto* g = std::get_if<scene::DrawGlyphs>(&c)) out.push_back(baseline_turn(g->run));
    return out;
}

// How the text is read: in rows, each left to right, the rows top to bottom;
// or in columns, each top to bottom, the columns left to right (digits set
// one over the other).
enum class Reading { Rows, Columns };

// A glyph seen: where it stands along its baseline (in columns, across it),
// its size, the clock character it reads as ('?' for none) and its run.
struct Seen {
    ink::Point at;
    double em;
    char c;
    std::size_t run;
};

// The glyphs of the runs `is_checked` picks that are seen: painted at
// `faint` or more, with at least half their ink inside the frame and their
// clips. A run set at a turn (a timecode reading upwards) is read along its
// baseline.
inline std::vector<Seen> seen_glyphs(text::FontCtx& fonts, const scene::Scene& s,
                                     const std::function<bool(std::size_t)>& is_checked, double width, double height,
                                     double faint, Reading order = Reading::Rows) {
    const auto& characters = clock_characters(fonts);
    const ink::Reading reading = ink::read(s);
    const auto turns = run_turns(s);
    std::vector<Seen> seen;
    for (const auto& g : reading.glyphs) {
        if (!is_checked(g.run) || g.alpha < faint) continue;
        const auto samples = ink::samples_of(g.outline, 8);
        const auto in = std::count_if(samples.begin(), samples.end(), [&](const ink::Point& p) {
            return p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height && reading.in_clips(g.clips, p);
        });
        if (samples.empty() || 2 * in < static_cast<std::ptrdiff_t>(samples.size())) continue;
        const auto it = characters.find({g.font, g.id});
        auto at = along_baseline(g.origin, turns[g.run]);
        if (order == Reading::Columns) at = {at.y, at.x};
        seen.push_back({at, g.em, it == characters.end() ? '?' : it->second, g.run});
    }
    return seen;
}

// The rows (or columns) of text the seen glyphs of the runs `is_checked`
// picks show.
inline std::vector<std::string> shown_rows(text::FontCtx& fonts, const scene::Scene& s,
                                           const std::function<bool(std::size_t)>& is_checked, double width,
                                           double height, double faint, Reading order = Reading::Rows) {
    auto seen = seen_glyphs(fonts, s, is_checked, width, height, faint, order);
    // Rows by baseline: a glyph within a third of its size of a row's baseline is on it.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.at.y < b.at.y; });
    std::vector<std::vector<Seen>> rows;
    for (const auto& g : seen) {
        if (rows.empty() || g.at.y - rows.back().front().at.y > g.em / 3) rows.emplace_back();
        rows.back().push_back(g);
    }
    std::vector<std::string> out;
    for (auto& row : rows) {
        std::sort(row.begin(), row.end(), [](const Seen& a, const Seen& b) { return a.at.x < b.at.x; });
        // A copy of a glyph where it stands (a glow, a shadow) reads once.
        std::string text;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (i == 0 || row[i].c != row[i - 1].c || row[i].at.x - row[i - 1].at.x > row[i].em / 5) text += row[i].c;
        out.push_back(std::move(text));
    }
    return out;
}

// The digits of a text, in order.
inline std::string digits_of(std::string_view s) {
    std::string out;
    for (const char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

// The digits of every format a clock value is shown in: minutes and
// seconds (padded or not), with hundredths, with an hours field, and the
// film timecode of its frames at `fps`.
inline std::vector<std::string> clock_digits(double v, std::uint32_t fps) {
    namespace tvs = time_visuals;
    const auto parts = tvs::clock_parts(v);
    std::vector<std::string> out = {
        tvs::m_ss(v), tvs::mm_ss(v), tvs::m_ss_cc(v), tvs::h_mm_ss(v), tvs::fmt_tc(num::round_to<std::int64_t>(v * fps), fps),
        tvs::padded(parts.hours, 2) + tvs::padded(parts.hour_minutes, 2) + tvs::padded(parts.seconds, 2),
        tvs::padded(parts.hours, 1) + tvs::padded(parts.hour_minutes, 2),
    };
    for (auto& s : out) s = digits_of(s);
    return out;
}

// Whether `digits` holds the digits of a clock text of one of `values`.
inline bool shows_any(std::string_view digits, const std::vector<std::vector<std::string>>& values) {
    for (const auto& formats : values)
        for (const auto& d : formats)
            if (!d.empty() && digits.find(d) != std::string_view::npos) return true;
    return false;
}

}  // namespace component::testing::tv
