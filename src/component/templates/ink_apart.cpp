#include "component/templates/ink_apart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The span across of glyph g's ink box as pose p draws it.
std::pair<double, double> posed_across(const text::PlacedGlyph& g, const scene::Rect& ink, const GlyphPose& p) {
    const scene::Affine m = glyph_pivot_transform(LineBlock{}, g, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx,
                                                  p.pivot_dy);
    double lo = 0, hi = 0;
    bool first = true;
    for (const scene::Point corner : {scene::Point{ink.x0, ink.y0}, scene::Point{ink.x1, ink.y0},
                                      scene::Point{ink.x0, ink.y1}, scene::Point{ink.x1, ink.y1}}) {
        // The transform takes the glyph's own outline space (its pen at 0, 0).
        const double x = m.apply({corner.x - g.x, corner.y - g.y}).x;
        lo = first ? x : num::min(lo, x);
        hi = first ? x : num::max(hi, x);
        first = false;
    }
    return {lo, hi};
}

// One word's ink across: its span and the widest hole inside it.
struct WordInk {
    double x0 = 0, x1 = 0, hole = 0, scale = 0;
    bool shown = false;
};

class Gaps {
public:
    Gaps(std::span<const text::PlacedGlyph> glyphs, const Inks& inks) : glyphs_(glyphs), inks_(inks) {
        const auto spans = word_spans(glyphs);
        for (const GlyphSpan& w : spans) {
            std::vector<std::size_t> inked;
            for (std::size_t i = w.first; i <= w.last && i < glyphs.size(); ++i)
                if (inks.box[i]) inked.push_back(i);
            if (!inked.empty()) words_.push_back(std::move(inked));
        }
        const std::vector<GlyphPose> still(glyphs.size(), GlyphPose{.opacity = 1});
        for (std::size_t w = 1; w < words_.size(); ++w) {
            // A gap no wider at rest than a hole inside either word (marks
            // piled beside their letters) does not tell the words apart: it
            // is not kept.
            const WordInk a = ink_of(words_[w - 1], still, 1), b = ink_of(words_[w], still, 1);
            const double gap = b.x0 - a.x1;
            const bool told = gap > kInkGapOverHole * num::max(a.hole, b.hole);
            rest_.push_back(glyphs[words_[w - 1].front()].row == glyphs[words_[w].front()].row && told ? gap : -1);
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
                if (gap < share * rest_[w - 1] * num::max(size, 1.0) ||
                    gap > widest * rest_[w - 1] * num::min(size, 1.0) ||
                    gap <= kInkGapOverHole * before->hole || gap <= kInkGapOverHole * now.hole)
                    return false;
            }
            before = now;
        }
        return true;
    }

private:
    WordInk ink_of(const std::vector<std::size_t>& word, std::span<const GlyphPose> poses, double f) const {
        WordInk out;
        std::vector<std::pair<double, double>> spans;
        double scale = 0;
        for (const std::size_t i : word) {
            if (i >= poses.size() || !(poses[i].opacity >= kReadOpacity)) continue;
            const GlyphPose p = shortened(poses[i], f);
            spans.push_back(posed_across(glyphs_[i], *inks_.box[i], p));
            scale += std::sqrt(std::abs(p.sx * p.sy));
        }
        if (spans.empty()) return out;
        std::sort(spans.begin(), spans.end());
        out.shown = true;
        out.x0 = spans.front().first;
        out.x1 = spans.front().second;
        for (const auto& [x0, x1] : spans) {
            out.hole = num::max(out.hole, x0 - out.x1);
            out.x1 = num::max(out.x1, x1);
        }
        out.scale = scale / static_cast<double>(spans.size());
        return out;
    }

    std::span<const text::PlacedGlyph> glyphs_;
    const Inks& inks_;
    std::vector<std::vector<std::size_t>> words_;  // each word's inked glyphs
    std::vector<double> rest_;  // the ink gap before word w + 1 at rest; < 0 across rows or where none is told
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
        if (std::getenv("INKDBG") && inks.box[m]) std::fprintf(stderr, "glyph %zu id %u ink %.1f..%.1f on %zu root %zu\n", m, glyphs[m].glyph_id, inks.box[m]->x0, inks.box[m]->x1, on[m], c);
        if (c == m || on[c] != c) continue;
        // About the carrier's pivot.
        poses[m] = own[c];
        poses[m].pivot_dx += (glyphs[c].x + glyphs[c].advance / 2) - (glyphs[m].x + glyphs[m].advance / 2);
        poses[m].pivot_dy += glyphs[c].y - glyphs[m].y;
    }
}

}  // namespace component::templates::kit
