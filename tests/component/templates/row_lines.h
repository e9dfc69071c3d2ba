// The rows a frame's letters stand on, each read along its own line as
// drawn: a letter is of the row of the nearest letter ahead of it along its
// own baseline, no further than a word's space past its pen, where each of
// the two stands near the other's baseline. A row turned, curved along a
// path or stepped word by word stays one row, and two rows stay two however
// they are turned. Any other glyph (a mark, a letter not lit) is of the row
// of the letter it stands on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include "../ink_reader.h"

namespace template_test {

class RowLines {
public:
    using Glyph = component::testing::ink::ShownGlyph;

    // The rows of `letters` among `glyphs`: two letters that stand within
    // `near` of each other's baseline, one the nearest ahead of the other
    // along its own within kReach × `near` past its pen, are of one row.
    RowLines(const std::vector<Glyph>& glyphs, const std::vector<std::size_t>& letters, double near)
        : row_(glyphs.size(), 0) {
        std::vector<Pen> pens;
        for (const Glyph& g : glyphs) pens.push_back(pen_of(g));
        std::vector<std::size_t> parent(letters.size());
        std::iota(parent.begin(), parent.end(), std::size_t{0});
        const auto root = [&](std::size_t a) {
            while (parent[a] != a) a = parent[a] = parent[parent[a]];
            return a;
        };
        std::vector<bool> leads(letters.size(), false);
        for (std::size_t a = 0; a < letters.size(); ++a) {
            const Pen& p = pens[letters[a]];
            std::size_t ahead = a;
            double nearest = std::numeric_limits<double>::infinity();
            for (std::size_t b = 0; b < letters.size(); ++b) {
                const Pen& q = pens[letters[b]];
                const double along = p.along(q.at);
                if (b == a || !(std::fabs(p.across(q.at)) <= near && std::fabs(q.across(p.at)) <= near)) continue;
                // A copy drawn straight over or under the letter (a shadow) is of its row.
                if (along == 0) parent[root(b)] = root(a);
                else if (along > 0 && along < nearest && along <= p.length + kReach * near) nearest = along, ahead = b;
            }
            parent[root(a)] = root(ahead);
            leads[a] = ahead != a;
        }
        // A row riding a wave steps further from letter to letter than rows
        // stand apart, and is cut where it does: a letter with none ahead of
        // it so, and the nearest ahead of it by a step less than a line, each
        // the other's nearest along the row, are of one row where their
        // pieces stand on one line (their pens' middles within `near` of
        // each other across it, where two rows' stand a line apart).
        const double step = kWave * near;
        const auto next = [&](std::size_t a, double way) {
            const Pen& p = pens[letters[a]];
            std::optional<std::size_t> out;
            double nearest = std::numeric_limits<double>::infinity();
            for (std::size_t b = 0; b < letters.size(); ++b) {
                const Pen& q = pens[letters[b]];
                const double along = way * p.along(q.at);
                if (b == a || !(along > 0 && along < nearest) ||
                    !(std::fabs(p.across(q.at)) <= step && std::fabs(q.across(p.at)) <= step))
                    continue;
                nearest = along, out = b;
            }
            return out;
        };
        std::vector<scene::Point> sum(letters.size(), {0, 0});
        std::vector<double> count(letters.size(), 0);
        for (std::size_t a = 0; a < letters.size(); ++a) {
            scene::Point& s = sum[root(a)];
            s = {s.x + pens[letters[a]].at.x, s.y + pens[letters[a]].at.y}, count[root(a)] += 1;
        }
        const auto middle = [&](std::size_t r) { return scene::Point{sum[r].x / count[r], sum[r].y / count[r]}; };
        for (std::size_t a = 0; a < letters.size(); ++a) {
            if (leads[a]) continue;
            const auto b = next(a, 1);
            if (!b || root(*b) == root(a) || next(*b, -1) != a) continue;
            const Pen& p = pens[letters[a]];
            const std::size_t from = root(a), to = root(*b);
            if (!(p.along(pens[letters[*b]].at) <= p.length + kReach * near) ||
                !(std::fabs(p.across(middle(from)) - p.across(middle(to))) <= near))
                continue;
            parent[from] = to;
            sum[to] = {sum[to].x + sum[from].x, sum[to].y + sum[from].y}, count[to] += count[from];
        }
        // The rows top to bottom, across the line's mean direction.
        scene::Point dir{0, 0};
        for (const std::size_t k : letters) dir = {dir.x + pens[k].dir.x, dir.y + pens[k].dir.y};
        const double length = std::hypot(dir.x, dir.y);
        dir = length > 0 ? scene::Point{dir.x / length, dir.y / length} : scene::Point{1, 0};
        struct Row {
            double across = 0, y = 0, n = 0;
        };
        std::vector<Row> rows(letters.size());
        for (std::size_t a = 0; a < letters.size(); ++a) {
            Row& r = rows[root(a)];
            const auto& at = pens[letters[a]].at;
            r.across += at.y * dir.x - at.x * dir.y, r.y += at.y, r.n += 1;
        }
        std::vector<std::size_t> order;
        for (std::size_t a = 0; a < letters.size(); ++a)
            if (rows[a].n > 0) order.push_back(a);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return rows[a].across / rows[a].n < rows[b].across / rows[b].n;
        });
        std::vector<std::size_t> rank(letters.size(), 0);
        for (std::size_t r = 0; r < order.size(); ++r) {
            rank[order[r]] = r;
            baselines_.push_back(rows[order[r]].y / rows[order[r]].n);
        }
        std::vector<bool> letter(glyphs.size(), false);
        for (std::size_t a = 0; a < letters.size(); ++a) row_[letters[a]] = rank[root(a)], letter[letters[a]] = true;
        if (letters.empty()) return;
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            if (!letter[i]) row_[i] = row_[stands_on(glyphs[i], pens, letters)];
    }

    // Each row's mean pen height, top row first.
    const std::vector<double>& baselines() const { return baselines_; }
    // The row of glyph i.
    std::size_t row_of(std::size_t i) const { return row_[i]; }

private:
    // Further past its pen a letter's own turn (a letter swinging on its
    // row) points at other rows rather than its neighbours.
    static constexpr double kReach = 3;
    // A wave's step between neighbouring letters, in `near`s (half an em):
    // up to 0.85 em, as near as two rows may stand, which their pieces'
    // middles tell apart.
    static constexpr double kWave = 1.7;

    // Where a glyph's pen stands and runs.
    struct Pen {
        scene::Point at, dir;  // its origin, and its baseline's direction
        double length = 0;     // its advance as drawn

        // How far p stands along the baseline from the pen.
        double along(const scene::Point& p) const { return (p.x - at.x) * dir.x + (p.y - at.y) * dir.y; }
        // How far p stands off the baseline.
        double across(const scene::Point& p) const { return (p.y - at.y) * dir.x - (p.x - at.x) * dir.y; }
    };

    static Pen pen_of(const Glyph& g) {
        const scene::Point end = g.pose.apply({g.advance, 0});
        scene::Point run{end.x - g.origin.x, end.y - g.origin.y};
        double length = std::hypot(run.x, run.y);
        // A mark's baseline runs as its pose turns it.
        if (!(length > 0)) run = {g.pose.a, g.pose.b}, length = 0;
        const double unit = std::hypot(run.x, run.y);
        const scene::Point dir = unit > 0 ? scene::Point{run.x / unit, run.y / unit} : scene::Point{1, 0};
        return {g.origin, dir, std::isfinite(length) ? length : 0};
    }

    // The letter `g` stands on: the one whose pen's run its ink lies over
    // (nearest where beside every run), its pen nearest that letter's baseline.
    static std::size_t stands_on(const Glyph& g, const std::vector<Pen>& pens, const std::vector<std::size_t>& letters) {
        scene::Point ink = g.outline.middle();
        if (!std::isfinite(ink.x) || !std::isfinite(ink.y)) ink = g.origin;
        std::size_t best = letters.front();
        double least = std::numeric_limits<double>::infinity();
        for (const std::size_t k : letters) {
            const Pen& p = pens[k];
            const double along = (ink.x - p.at.x) * p.dir.x + (ink.y - p.at.y) * p.dir.y;
            const double beside = along < 0 ? -along : along > p.length ? along - p.length : 0;
            const double d = std::hypot(beside, p.across(g.origin));
            if (d < least) least = d, best = k;
        }
        return best;
    }

    std::vector<std::size_t> row_;  // of each glyph
    std::vector<double> baselines_;
};

}  // namespace template_test
