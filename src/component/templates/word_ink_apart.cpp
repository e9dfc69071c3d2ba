#include "component/templates/word_ink_apart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "component/templates/kit.h"
#include "component/templates/motion_reach.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Each glyph's ink on the laid-out line (the block at 0, 0). A mark the
// shaper put in a space's cluster is inked, though it counts as white space.
struct Inks {
    std::vector<std::optional<scene::Rect>> box;
    Inks(std::span<const text::PlacedGlyph> glyphs, bool marks_in_spaces) {
        box.reserve(glyphs.size());
        for (const auto& g : glyphs)
            box.push_back(g.space && !marks_in_spaces ? std::nullopt : glyph_ink(LineBlock{}, g));
    }
};

GlyphPose shortened(const GlyphPose& p, double f) {
    GlyphPose out = p;
    out.dx = p.dx * f;
    out.dy = p.dy * f;
    out.sx = 1 + (p.sx - 1) * f;
    out.sy = 1 + (p.sy - 1) * f;
    out.angle = p.angle * f;
    return out;
}

// Across, the ink of glyph g (its box `ink`) as pose p draws it: where it
// may reach (the box's corners), and where it surely reaches (the ink
// touches each side of its box, somewhere along it), for a letter turned.
struct Across {
    double x0, x1;              // the most it may reach
    double inner_x0, inner_x1;  // the least it surely reaches
};
Across posed_across(const text::PlacedGlyph& g, const scene::Rect& ink, const GlyphPose& p) {
    const scene::Affine m = glyph_pivot_transform(LineBlock{}, g, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx,
                                                  p.pivot_dy);
    // The transform takes the glyph's own outline space (its pen at 0, 0).
    const auto x = [&](double cx, double cy) { return m.apply({cx - g.x, cy - g.y}).x; };
    const double a = x(ink.x0, ink.y0), b = x(ink.x1, ink.y0), c = x(ink.x0, ink.y1), d = x(ink.x1, ink.y1);
    Across out{num::min(num::min(a, b), num::min(c, d)), num::max(num::max(a, b), num::max(c, d)), 0, 0};
    // Each side's nearest end bounds where the ink on it reaches.
    const std::pair<double, double> sides[] = {{a, c}, {b, d}, {a, b}, {c, d}};
    bool first = true;
    for (const auto& [u, v] : sides) {
        const double lo = num::max(u, v), hi = num::min(u, v);
        out.inner_x0 = first ? lo : num::min(out.inner_x0, lo);
        out.inner_x1 = first ? hi : num::max(out.inner_x1, hi);
        first = false;
    }
    if (out.inner_x0 > out.inner_x1) out.inner_x0 = out.inner_x1 = (out.inner_x0 + out.inner_x1) / 2;
    return out;
}

// One word's ink across: its span and the widest hole inside it.
struct WordInk {
    double x0 = 0, x1 = 0, hole = 0, scale = 0;
    bool shown = false;
};

class Gaps {
public:
    // The words as their ink shows them at rest: on each row, as many as
    // its spaces part, cut at the row's widest gaps between inks (a script
    // font's swash can reach over a space, and an apostrophe can leave a
    // gap as wide as one).
    Gaps(std::span<const text::PlacedGlyph> glyphs, const Inks& inks) : glyphs_(glyphs), inks_(inks) {
        std::map<std::size_t, std::size_t> words_in_row;
        for (const GlyphSpan& w : word_spans(glyphs))
            for (std::size_t i = w.first; i <= w.last && i < glyphs.size(); ++i)
                if (inks.box[i]) {
                    ++words_in_row[glyphs[i].row];
                    break;
                }
        for (const auto& [row, count] : words_in_row) {
            std::vector<std::size_t> inked;
            for (std::size_t i = 0; i < glyphs.size(); ++i)
                if (inks.box[i] && glyphs[i].row == row) inked.push_back(i);
            std::sort(inked.begin(), inked.end(),
                      [&](std::size_t a, std::size_t b) { return inks.box[a]->x0 < inks.box[b]->x0; });
            // The gaps between the row's inks, widest first.
            std::vector<std::pair<double, double>> gaps;  // width, middle
            double reach = inks.box[inked.front()]->x1;
            for (const std::size_t i : inked) {
                const scene::Rect& b = *inks.box[i];
                if (b.x0 > reach) gaps.emplace_back(b.x0 - reach, (b.x0 + reach) / 2);
                reach = num::max(reach, b.x1);
            }
            std::sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            std::vector<double> cuts;
            for (std::size_t k = 0; k + 1 < count && k < gaps.size(); ++k) cuts.push_back(gaps[k].second);
            std::sort(cuts.begin(), cuts.end());
            std::vector<std::vector<std::size_t>> row_words(cuts.size() + 1);
            for (const std::size_t i : inked) {
                const double middle = (inks.box[i]->x0 + inks.box[i]->x1) / 2;
                row_words[static_cast<std::size_t>(std::count_if(cuts.begin(), cuts.end(),
                                                                 [&](double c) { return c < middle; }))]
                    .push_back(i);
            }
            bool first = true;
            for (auto& w : row_words) {
                if (w.empty()) continue;
                words_.push_back(std::move(w));
                first_in_row_.push_back(first);
                first = false;
            }
        }
        const std::vector<GlyphPose> still(glyphs.size(), GlyphPose{.opacity = 1});
        for (std::size_t w = 1; w < words_.size(); ++w) {
            const WordInk a = ink_of(words_[w - 1], still, 1), b = ink_of(words_[w], still, 1);
            rest_.push_back(first_in_row_[w] ? -1 : b.x0 - a.x1);
            lead_.push_back(b.x0 - a.x1 - num::max(a.hole, b.hole));
        }
    }

    // Whether the poses, shortened by f, keep every gap.
    bool kept(std::span<const GlyphPose> poses, double f, double share, double widest) const {
        std::optional<WordInk> before;
        for (std::size_t w = 0; w < words_.size(); ++w) {
            const WordInk now = ink_of(words_[w], poses, f);
            if (w > 0 && before && before->shown && now.shown && rest_[w - 1] > 0) {
                const double gap = now.x0 - before->x1;
                // For the size the two words are drawn at: a gap keeps more
                // of itself beside letters grown, and opens less beside letters shrunk.
                const double size = (before->scale + now.scale) / 2;
                // By how much the gap is wider than the holes inside the two
                // words: at least half of that at rest. (A gap that marks
                // piled beside their letters close at rest tells no words apart.)
                const double lead = gap - num::max(before->hole, now.hole);
                if (gap < share * rest_[w - 1] * num::max(size, 1.0) ||
                    gap > widest * rest_[w - 1] * num::min(size, 1.0) ||
                    (lead_[w - 1] > 0 && lead < kLeadKept * lead_[w - 1]))
                    return false;
            }
            before = now;
        }
        return true;
    }

private:
    WordInk ink_of(const std::vector<std::size_t>& word, std::span<const GlyphPose> poses, double f) const {
        WordInk out;
        // The word's reach from the most its letters may reach; the holes
        // inside it from the least they surely do.
        std::vector<std::pair<double, double>> inner;
        double scale = 0;
        for (const std::size_t i : word) {
            if (i >= poses.size() || !(poses[i].opacity >= kReadOpacity)) continue;
            const GlyphPose p = shortened(poses[i], f);
            const Across a = posed_across(glyphs_[i], *inks_.box[i], p);
            out.x0 = inner.empty() ? a.x0 : num::min(out.x0, a.x0);
            out.x1 = inner.empty() ? a.x1 : num::max(out.x1, a.x1);
            inner.emplace_back(a.inner_x0, a.inner_x1);
            scale += std::sqrt(std::abs(p.sx * p.sy));
        }
        if (inner.empty()) return out;
        std::sort(inner.begin(), inner.end());
        out.shown = true;
        double reach = inner.front().second;
        for (const auto& [x0, x1] : inner) {
            out.hole = num::max(out.hole, x0 - reach);
            reach = num::max(reach, x1);
        }
        out.scale = scale / static_cast<double>(inner.size());
        return out;
    }

    std::span<const text::PlacedGlyph> glyphs_;
    const Inks& inks_;
    std::vector<std::vector<std::size_t>> words_;  // each word's inked glyphs, row by row
    std::vector<bool> first_in_row_;
    std::vector<double> rest_;  // the ink gap before word w + 1 at rest; < 0 across rows
    std::vector<double> lead_;  // by how much it is wider at rest than the holes inside the words either side
};

}  // namespace

void keep_word_ink_apart(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, double kept,
                         double widest) {
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    if (n == 0) return;
    const auto line = glyphs.first(n);
    const Inks inks(line, false);
    const Gaps gaps(line, inks);
    const auto mine = poses.first(n);
    if (gaps.kept(mine, 1, kept, widest)) return;
    // The longest reach that keeps them, found by halving; at rest when none does.
    double lo = 0, hi = 1;
    for (int step = 0; step < 12; ++step) {
        const double mid = (lo + hi) / 2;
        (gaps.kept(mine, mid, kept, widest) ? lo : hi) = mid;
    }
    for (auto& p : mine) p = shortened(p, lo);
}

void pose_with_ink_carriers(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses) {
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    const Inks inks(glyphs.first(n), true);
    // The letter each glyph is drawn on, where it is drawn on one.
    std::vector<std::size_t> on(n);
    for (std::size_t m = 0; m < n; ++m) {
        on[m] = m;
        if (!inks.box[m]) continue;
        const scene::Rect& a = *inks.box[m];
        const double middle = (a.x0 + a.x1) / 2, high = a.y1 - a.y0;
        double nearest = 0;
        for (std::size_t c = 0; c < n; ++c) {
            if (c == m || !inks.box[c] || glyphs[c].row != glyphs[m].row || glyphs[c].glyph_id == glyphs[m].glyph_id)
                continue;
            const scene::Rect& b = *inks.box[c];
            if (!(middle > b.x0 && middle < b.x1) || !(a.x1 - a.x0 < 0.7 * (b.x1 - b.x0))) continue;
            if (num::min(a.y1, b.y1) - num::max(a.y0, b.y0) > 0.5 * high) continue;
            const double apart = std::abs((b.x0 + b.x1) / 2 - middle);
            if (on[m] == m || apart < nearest) on[m] = c, nearest = apart;
        }
    }
    // Followed to the letter that is drawn on nothing (a few steps at most).
    const std::vector<GlyphPose> own(poses.begin(), poses.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t m = 0; m < n; ++m) {
        std::size_t c = m;
        for (int step = 0; step < 4 && on[c] != c; ++step) c = on[c];
        if (c == m || on[c] != c) continue;
        // About the carrier's pivot.
        poses[m] = own[c];
        poses[m].pivot_dx += (glyphs[c].x + glyphs[c].advance / 2) - (glyphs[m].x + glyphs[m].advance / 2);
        poses[m].pivot_dy += glyphs[c].y - glyphs[m].y;
    }
}

}  // namespace component::templates::kit
