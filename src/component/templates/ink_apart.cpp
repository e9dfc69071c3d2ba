#include "component/templates/ink_apart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "component/templates/kit.h"
#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// A gap must stay this much wider than a gap inside either of its words.
constexpr double kWiderThanInside = 1.1;
// Halvings of the share searched for.
constexpr int kShareSteps = 10;

using Points = std::vector<scene::Point>;

double cross(const scene::Point& o, const scene::Point& a, const scene::Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The corners of the convex hull of `p`: the points any transform of the
// glyph takes its ink's box from.
Points hull_of(Points p) {
    std::sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    Points h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

// Glyph g's outline points in pixels about its pen position (y down), hulled.
Points ink_points(const text::PlacedGlyph& g) {
    const auto outline = scene::glyph_outline(g.font, text::normalized_coords(g.variation_coords), g.glyph_id);
    if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) return {};
    const double k = g.font_size / outline->units_per_em;
    Points p;
    p.reserve(outline->path.points.size());
    for (const auto& q : outline->path.points) p.push_back({q.x * k, -q.y * k});
    return hull_of(std::move(p));
}

// A word's letters read on the frame, as one span of a row.
struct Span {
    double x0 = 0, x1 = 0;
    double hole = 0;  // the widest gap between its letters' inks
    double em = 0;    // its letters' mean size
};

class Words {
public:
    Words(std::span<const text::PlacedGlyph> glyphs, std::span<const GlyphPose> poses)
        : glyphs_(glyphs), poses_(poses), words_(word_spans(glyphs)), points_(glyphs.size()) {
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            if (read(i)) points_[i] = ink_points(glyphs[i]);
    }

    // Whether the poses damped to `share` keep the words apart, on every
    // pair of words kept apart at rest.
    bool apart(double share, const GapBand& band) const {
        for (std::size_t w = 1; w < words_.size(); ++w) {
            if (glyphs_[words_[w - 1].first].row != glyphs_[words_[w].first].row) continue;
            const auto a = span_of(words_[w - 1], share), b = span_of(words_[w], share);
            if (!a || !b) continue;
            const auto ra = span_of(words_[w - 1], 0), rb = span_of(words_[w], 0);
            const double at_rest = rb->x0 - ra->x1;
            if (!(at_rest > 0)) continue;
            const double scale = (a->em + b->em) / (ra->em + rb->em);
            const double gap = b->x0 - a->x1, kept = gap / (at_rest * scale);
            if (kept < band.narrowest || kept > band.widest) return false;
            // Gaps inside the words, where at rest they are told from this one.
            const double inside = kWiderThanInside * num::max(a->hole, b->hole);
            if (at_rest > kWiderThanInside * num::max(ra->hole, rb->hole) && !(gap > inside)) return false;
        }
        return true;
    }

private:
    bool read(std::size_t i) const { return i < poses_.size() && poses_[i].opacity >= kReadOpacity; }

    // The letters of `word` read on the frame, posed at `share` of their poses.
    std::optional<Span> span_of(const GlyphSpan& word, double share) const {
        std::vector<std::pair<double, double>> inks;
        double em = 0;
        for (std::size_t i = word.first; i <= word.last && i < glyphs_.size(); ++i) {
            if (!read(i) || points_[i].empty()) continue;
            const GlyphPose p = damped(poses_[i], share);
            const auto& g = glyphs_[i];
            const scene::Affine t =
                glyph_pivot_transform(LineBlock{}, g, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy);
            double x0 = 0, x1 = 0;
            for (std::size_t k = 0; k < points_[i].size(); ++k) {
                const double x = t.apply(points_[i][k]).x;
                x0 = k == 0 ? x : num::min(x0, x);
                x1 = k == 0 ? x : num::max(x1, x);
            }
            inks.emplace_back(x0, x1);
            em += g.font_size * std::sqrt(std::fabs(p.sx * p.sy));
        }
        if (inks.empty()) return std::nullopt;
        std::sort(inks.begin(), inks.end());
        Span s{inks[0].first, inks[0].second, 0, em / static_cast<double>(inks.size())};
        for (const auto& [x0, x1] : inks) {
            s.hole = num::max(s.hole, x0 - s.x1);
            s.x1 = num::max(s.x1, x1);
        }
        return s;
    }

    std::span<const text::PlacedGlyph> glyphs_;
    std::span<const GlyphPose> poses_;
    std::vector<GlyphSpan> words_;
    std::vector<Points> points_;
};

}  // namespace

double ink_apart_share(std::span<const text::PlacedGlyph> glyphs, std::span<const GlyphPose> poses,
                       const GapBand& band) {
    const Words words(glyphs, poses);
    if (words.apart(1, band)) return 1;
    double kept = 0, too_much = 1;
    for (int step = 0; step < kShareSteps; ++step) {
        const double share = (kept + too_much) / 2;
        (words.apart(share, band) ? kept : too_much) = share;
    }
    return kept;
}

void keep_ink_apart(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, const GapBand& band) {
    const double share = ink_apart_share(glyphs, poses, band);
    if (!(share < 1)) return;
    for (std::size_t i = 0; i < glyphs.size() && i < poses.size(); ++i)
        if (poses[i].opacity >= kReadOpacity) poses[i] = damped(poses[i], share);
}

}  // namespace component::templates::kit
