#include "component/templates/kit/ink_apart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "component/templates/kit/kit.h"
#include "component/templates/kit/layout_facts.h"
#include "component/templates/kit/motion_reach.h"
#include "text/draw.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Halvings of the share searched for.
constexpr int kShareSteps = 12;

// Across, the ink of glyph g (its box `ink` on the line at rest) as pose p
// draws it: where it may reach (the box's corners), and where it surely
// reaches (the ink touches each side of its box, somewhere along it), for a
// letter turned. A gap is read by the first, a hole inside a word by the
// second, so that neither is read wider than any reader sees it.
struct Across {
    double x0, x1;              // the most it may reach
    double inner_x0, inner_x1;  // the least it surely reaches
};
Across posed_across(const text::PlacedGlyph& g, const scene::Rect& ink, const GlyphPose& p) {
    const scene::Affine m =
        glyph_pivot_transform(LineBlock{}, g, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy);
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

// What the gaps are read from that the poses do not change: the words,
// which glyphs are letters rather than marks riding on one, and each inked
// glyph's ink across at rest (any pose damped to none leaves it there).
struct RestWords {
    std::vector<GlyphSpan> words;
    std::vector<bool> letter;  // by glyph
    std::vector<Across> rest;  // by glyph, where it has ink
};

constexpr char kRestWords = 0;

std::shared_ptr<const RestWords> rest_words(std::span<const text::PlacedGlyph> glyphs) {
    return layout_fact<RestWords>(&kRestWords, {}, glyphs, [&] {
        RestWords out{word_spans(glyphs), std::vector<bool>(glyphs.size()), std::vector<Across>(glyphs.size())};
        const auto inks = rest_inks(glyphs);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            out.letter[i] = carrier_of(glyphs, i) == i;
            if ((*inks)[i]) out.rest[i] = posed_across(glyphs[i], *(*inks)[i], GlyphPose{});
        }
        return out;
    });
}

// A word's letters read on the frame, as one span of a row.
struct Span {
    double x0 = 0, x1 = 0;              // the most its ink may reach
    double inner_x0 = 0, inner_x1 = 0;  // the least it surely reaches
    double hole = 0;  // the widest gap between its letters' inks
    double em = 0;    // its letters' mean size
};

class Words {
public:
    Words(std::span<const text::PlacedGlyph> glyphs, std::span<const GlyphPose> poses)
        : glyphs_(glyphs), poses_(poses), inks_(rest_inks(glyphs)), rest_words_(rest_words(glyphs)) {
        // A word's ink is its letters' and their marks': white space (and
        // a mark the shaper put in a space's cluster) stands in the gap.
        for (const GlyphSpan& w : rest_words_->words) {
            std::vector<std::size_t> read;
            for (std::size_t i = w.first; i <= w.last && i < glyphs.size(); ++i) {
                if (glyphs[i].space || i >= poses.size() || !(poses[i].opacity >= kReadOpacity)) continue;
                if ((*inks_)[i]) read.push_back(i);
            }
            rest_.push_back(span_from(read, [&](std::size_t i) { return Posed{rest_words_->rest[i], 1}; }));
            row_.push_back(glyphs[w.first].row);
            still_.push_back(std::all_of(read.begin(), read.end(), [&](std::size_t i) { return at_rest(poses[i]); }));
            words_.push_back(std::move(read));
        }
    }

    // Whether the poses damped to `share` keep the words apart by `rules`,
    // on every pair of words apart at rest. Each word is posed once; the
    // pair that last kept them from it is read first, as the halving asks
    // again and again of much the same share.
    bool apart(double share, const GapRules& rules) const {
        if (failed_ > 0 && !pair_apart(failed_, posed(failed_ - 1, share), posed(failed_, share), rules))
            return false;
        std::optional<Span> before;  // word w - 1's, where it was read for the pair before
        std::size_t before_of = 0;
        for (std::size_t w = 1; w < words_.size(); ++w) {
            if (!compared(w)) continue;
            const auto a = before_of == w ? before : posed(w - 1, share);
            const auto b = posed(w, share);
            if (!pair_apart(w, a, b, rules)) {
                failed_ = w;
                return false;
            }
            before = b, before_of = w + 1;
        }
        return true;
    }

private:
    // Whether a pose leaves its glyph where it rests: damped to any share, it
    // is the very pose it is damped to at none.
    static bool at_rest(const GlyphPose& p) {
        return p.dx == 0 && p.dy == 0 && p.sx == 1 && p.sy == 1 && p.angle == 0;
    }

    // Word w's ink posed at `share`: as at rest where none of its letters moves.
    std::optional<Span> posed(std::size_t w, double share) const {
        return still_[w] ? rest_[w] : span_of(words_[w], share);
    }

    // Whether words w - 1 and w are read as a pair: on one row, apart at rest.
    bool compared(std::size_t w) const {
        return row_[w - 1] == row_[w] && rest_[w - 1] && rest_[w] && rest_[w]->x0 - rest_[w - 1]->x1 > 0;
    }

    // Whether words w - 1 and w, posed as `a` and `b`, stay apart by `rules`.
    bool pair_apart(std::size_t w, const std::optional<Span>& a, const std::optional<Span>& b,
                    const GapRules& rules) const {
        const Span &ra = *rest_[w - 1], &rb = *rest_[w];
        const double at_rest = rb.x0 - ra.x1;
        const double scale = (a->em + b->em) / (ra.em + rb.em);
        // The gap closes by where the ink may reach, and opens by where
        // it surely does.
        const double gap = b->x0 - a->x1, open = b->inner_x0 - a->inner_x1;
        if (gap < rules.narrowest * at_rest * scale || open > rules.widest * at_rest * scale) return false;
        // Wider than the holes inside the words, where at rest it is.
        const auto keeps_lead = [&](double hole_at_rest, double hole) {
            const double lead = at_rest - hole_at_rest;
            return !(lead > 0 && gap - hole < rules.lead * lead);
        };
        if (rules.each_word) return keeps_lead(ra.hole, a->hole) && keeps_lead(rb.hole, b->hole);
        return keeps_lead(num::max(ra.hole, rb.hole), num::max(a->hole, b->hole));
    }

    // The ink of the letters `word`, posed at `share` of their poses.
    std::optional<Span> span_of(const std::vector<std::size_t>& word, double share) const {
        return span_from(word, [&](std::size_t i) {
            const GlyphPose p = damped(poses_[i], share);
            return Posed{posed_across(glyphs_[i], *(*inks_)[i], p), std::sqrt(std::fabs(p.sx * p.sy))};
        });
    }

    // A glyph's ink across as posed, and the scale the pose sets it at.
    struct Posed {
        Across across;
        double scale;
    };

    // The ink of the letters `word` as `posed(i)` sets each: its reach from
    // the most its glyphs may reach, the holes inside it from the least its
    // letters surely do (a mark set over a hole does not close it).
    template <class Pose>
    std::optional<Span> span_from(const std::vector<std::size_t>& word, Pose&& posed) const {
        if (word.empty()) return std::nullopt;
        std::vector<std::pair<double, double>>& inner = inner_;
        inner.clear();
        Span s;
        double em = 0;
        for (const std::size_t i : word) {
            const auto [a, scale] = posed(i);
            const bool first = i == word.front();
            s.x0 = first ? a.x0 : num::min(s.x0, a.x0);
            s.x1 = first ? a.x1 : num::max(s.x1, a.x1);
            s.inner_x0 = first ? a.inner_x0 : num::min(s.inner_x0, a.inner_x0);
            s.inner_x1 = first ? a.inner_x1 : num::max(s.inner_x1, a.inner_x1);
            if (rest_words_->letter[i]) inner.emplace_back(a.inner_x0, a.inner_x1);
            em += glyphs_[i].font_size * scale;
        }
        std::sort(inner.begin(), inner.end());
        double reach = inner.empty() ? 0 : inner.front().second;
        for (const auto& [x0, x1] : inner) {
            s.hole = num::max(s.hole, x0 - reach);
            reach = num::max(reach, x1);
        }
        s.em = em / static_cast<double>(word.size());
        return s;
    }

    std::span<const text::PlacedGlyph> glyphs_;
    std::span<const GlyphPose> poses_;
    std::shared_ptr<const RestInks> inks_;         // by glyph: its ink at rest
    std::shared_ptr<const RestWords> rest_words_;
    std::vector<std::vector<std::size_t>> words_;  // each word's letters read, by `word_spans`
    std::vector<std::optional<Span>> rest_;        // each word's ink at rest
    std::vector<std::uint32_t> row_;               // each word's row
    std::vector<bool> still_;                      // each word's: none of its letters read moves
    mutable std::size_t failed_ = 0;               // the last pair (by its second word) not kept apart
    mutable std::vector<std::pair<double, double>> inner_;  // span_of's, kept for its next word
};

}  // namespace

double ink_apart_share(std::span<const text::PlacedGlyph> glyphs, std::span<const GlyphPose> poses,
                       const GapRules& rules) {
    const Words words(glyphs, poses);
    if (words.apart(1, rules)) return 1;
    // The longest reach that keeps them, found by halving; at rest when none does.
    double kept = 0, too_much = 1;
    for (int step = 0; step < kShareSteps; ++step) {
        const double share = (kept + too_much) / 2;
        (words.apart(share, rules) ? kept : too_much) = share;
    }
    return kept;
}

void keep_ink_apart(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, const GapRules& rules) {
    const double share = ink_apart_share(glyphs, poses, rules);
    if (!(share < 1)) return;
    for (std::size_t i = 0; i < glyphs.size() && i < poses.size(); ++i)
        if (rules.faint_too || poses[i].opacity >= kReadOpacity) poses[i] = damped(poses[i], share);
}

}  // namespace component::templates::kit
