// A line as the layout sets it, read from a frame on which the line is shown
// whole: its rows, and for a glyph drawn on any other frame its counterpart
// there, so its row. The counterpart is the glyph at the same place in the
// drawing when the frame draws the same glyphs in the same order, else the
// nearest glyph of its font and id. So a letter in flight, squashed on a
// fill or a landing, or lagging behind its neighbours stays of its own row,
// however far from it it is drawn.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "../ink_reader.h"
#include "row_lines.h"
#include "util/numeric.h"

namespace template_test {

// The glyphs of each drawing of the line on `r`. A line drawn several times
// over (colour layers, a shadow, a glow) repeats its glyphs, each copy by
// its glyph or drawn otherwise; the text is its last drawing, on top. A line
// that repeats its words ("(Yeah!) (Yeah!) (Yeah!)") sets them apart.
inline std::size_t drawing_length(const component::testing::ink::Reading& r) {
    const auto& g = r.glyphs;
    const auto copy = [](const auto& a, const auto& b) {
        return a.id == b.id && a.font == b.font &&
               (std::hypot(a.origin.x - b.origin.x, a.origin.y - b.origin.y) < num::max(a.em, b.em) ||
                std::fabs(a.alpha - b.alpha) > 0.05 || a.clips != b.clips || a.plain != b.plain);
    };
    for (std::size_t p = 1; p < g.size(); ++p) {
        if (g.size() % p != 0) continue;
        bool repeats = true;
        for (std::size_t i = p; i < g.size() && repeats; ++i) repeats = copy(g[i], g[i - p]);
        if (repeats) return p;
    }
    return g.size();
}

// Whether `r` draws every glyph lit at `lit` or more as its font draws it,
// at most turned and grown alike across and up: none squashed, stretched or
// sheared. A line caught squashing on a landing or turning edge-on in a flip
// is shown whole but not at rest: its letters stand wider or narrower than
// their places, into the gaps between words or away from them.
inline bool drawn_upright(const component::testing::ink::Reading& r, double lit) {
    // Across and up alike within about one and a half per cent.
    constexpr double kAlike = 0.03;
    return std::all_of(r.glyphs.begin(), r.glyphs.end(), [&](const auto& g) {
        if (!(g.alpha >= lit)) return true;
        const auto& p = g.pose;
        const double across = p.a * p.a + p.b * p.b, up = p.c * p.c + p.d * p.d, both = across + up;
        return both > 0 && std::fabs(across - up) <= kAlike * both && std::fabs(p.a * p.c + p.b * p.d) <= kAlike * both;
    });
}

// The frame a line rests on, read frame by frame from its start: the last of
// the first `hold` frames in a row that show it whole drawn upright
// (drawn_upright); failing that, the last of the first `hold` in a row that
// show it whole however drawn; failing that, the first that shows it whole.
class RestChoice {
public:
    explicit RestChoice(std::uint32_t hold) : hold_(hold) {}

    void add(std::uint32_t frame, bool whole, bool upright) {
        whole_run_ = whole ? whole_run_ + 1 : 0;
        upright_run_ = whole && upright ? upright_run_ + 1 : 0;
        if (whole && !first_whole_) first_whole_ = frame;
        if (whole_run_ >= hold_ && !held_) held_ = frame;
        if (upright_run_ >= hold_ && !upright_) upright_ = frame;
    }
    // Whether the line has come to rest upright: no later frame can change the choice.
    bool settled() const { return upright_.has_value(); }
    std::optional<std::uint32_t> frame() const { return upright_ ? upright_ : held_ ? held_ : first_whole_; }

private:
    std::uint32_t hold_;
    std::uint32_t whole_run_ = 0, upright_run_ = 0;
    std::optional<std::uint32_t> first_whole_, held_, upright_;
};

class RestRows {
public:
    using Reading = component::testing::ink::Reading;

    // The rows of `rest`'s glyphs drawn at `lit` opacity or more. A row
    // follows its own line as drawn, turned, curved or stepped: each letter
    // is of the row of the nearest letter ahead of it along its own
    // baseline, where each stands within `apart` × the line's em of the
    // other's baseline, so that a tilted row is not cut by a level band, nor
    // two rows joined by one. A mark, and a glyph not lit, is of the row of
    // the letter it stands on (rows_by_letters). The line's em is its
    // largest glyph's, so a glyph squashed on this frame does not split its row.
    RestRows(Reading rest, double lit, double apart) : rest_(std::move(rest)) {
        const auto& g = rest_.glyphs;
        std::vector<std::size_t> letters, lit_glyphs;
        double em = 0;
        for (std::size_t i = 0; i < g.size(); ++i)
            if (g[i].alpha >= lit) {
                lit_glyphs.push_back(i), em = num::max(em, g[i].em);
                if (g[i].advance > 0.02 * g[i].size) letters.push_back(i);
            }
        if (letters.empty()) letters = lit_glyphs;
        const RowLines lines(g, letters, apart * em);
        baselines_ = lines.baselines();
        for (std::size_t i = 0; i < g.size(); ++i) {
            rows_.push_back(lines.row_of(i));
            like_[{g[i].font, g[i].id}].push_back(i);
        }
        for (const auto& [key, same] : like_) {
            auto& along = across_[key];
            for (const std::size_t k : same) along.push_back({g[k].origin.x, k});
            std::sort(along.begin(), along.end());
        }
    }

    std::size_t count() const { return baselines_.size(); }
    const Reading& reading() const { return rest_; }
    // The row of the rest frame's glyph i.
    std::size_t row(std::size_t i) const { return rows_[i]; }
    // The baseline of row `r`: its letters' mean pen height.
    double baseline(std::size_t r) const { return baselines_[r]; }

    // The rest frame's glyphs of `font` and `id`.
    const std::vector<std::size_t>& like(std::uint64_t font, std::uint32_t id) const {
        static const std::vector<std::size_t> none;
        const auto it = like_.find({font, id});
        return it == like_.end() ? none : it->second;
    }

    // The row whose baseline (its letters' mean pen height) is nearest to y.
    std::size_t nearest(double y) const {
        std::size_t best = 0;
        for (std::size_t r = 1; r < baselines_.size(); ++r)
            if (std::fabs(baselines_[r] - y) < std::fabs(baselines_[best] - y)) best = r;
        return best;
    }

    // Whether `r` draws the same glyphs in the same order as the rest frame:
    // then each glyph's counterpart is the glyph at its place in the drawing.
    bool same_drawing(const Reading& r) const {
        const auto alike = [](const auto& a, const auto& b) { return a.font == b.font && a.id == b.id; };
        return r.glyphs.size() == rest_.glyphs.size() &&
               std::equal(r.glyphs.begin(), r.glyphs.end(), rest_.glyphs.begin(), alike);
    }

    // Each glyph of `r`'s counterpart among the rest frame's glyphs; none
    // for a glyph whose font and id the line does not draw at rest.
    std::vector<std::optional<std::size_t>> counterparts(const Reading& r) const {
        const auto& at = rest_.glyphs;
        std::vector<std::optional<std::size_t>> out(r.glyphs.size());
        const bool same = same_drawing(r);
        for (std::size_t i = 0; i < r.glyphs.size(); ++i) {
            if (same) {
                out[i] = i;
                continue;
            }
            const auto& g = r.glyphs[i];
            const auto it = across_.find({g.font, g.id});
            if (it == across_.end()) continue;
            // The nearest, the first at rest where two are as near: searched
            // outwards across from where the glyph stands, up to where a
            // glyph is further across than the nearest yet found is in all.
            const auto& along = it->second;
            const auto from = std::lower_bound(along.begin(), along.end(), std::pair{g.origin.x, std::size_t{0}});
            double closest = std::numeric_limits<double>::infinity();
            const auto consider = [&](const std::pair<double, std::size_t>& c) {
                if (std::fabs(c.first - g.origin.x) > closest) return false;
                // One further up or down than the nearest yet is further in all.
                const double dy = at[c.second].origin.y - g.origin.y;
                if (std::fabs(dy) > closest) return true;
                const double d = std::hypot(at[c.second].origin.x - g.origin.x, dy);
                if (d < closest || (d == closest && out[i] && c.second < *out[i])) closest = d, out[i] = c.second;
                return true;
            };
            for (auto k = from; k != along.end() && consider(*k); ++k) {
            }
            for (auto k = from; k != along.begin() && consider(*(k - 1)); --k) {
            }
        }
        return out;
    }

private:
    Reading rest_;
    std::vector<double> baselines_;
    std::vector<std::size_t> rows_;  // of each glyph of rest_
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::vector<std::size_t>> like_;
    // The same glyphs by where they stand across, left to right.
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::vector<std::pair<double, std::size_t>>> across_;
};

}  // namespace template_test
