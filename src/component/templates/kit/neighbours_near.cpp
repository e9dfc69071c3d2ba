/*
 * Shortens one frame's moves by a single factor, so that letters neither run into their neighbours
 * nor drift away from them. keep_neighbours_near gets the factor from neighbour_factor, which
 * compares each visible letter with the one before it and takes its allowance from
 * narrowest_word_gap. Poses are changed in place and only in dx and dy; scale and opacity are read
 * but kept.
 */
#include "component/templates/kit/neighbours_near.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "util/numeric.h"

namespace component::templates::kit {

double narrowest_word_gap(std::span<const text::PlacedGlyph> glyphs) {
    double out = std::numeric_limits<double>::infinity();
    const auto words = word_spans(glyphs);
    for (std::size_t w = 1; w < words.size(); ++w) {
        std::size_t a = words[w - 1].last;
        while (a > words[w - 1].first && glyphs[a].space) --a;
        const std::size_t b = words[w].first;
        if (glyphs[a].space || glyphs[b].space || glyphs[a].row != glyphs[b].row) continue;
        // A mark at the word's end is measured by its carrier's advance, since the mark itself may
        // stand elsewhere over the letter.
        const std::size_t ca = carrier_of(glyphs, a);
        out = num::min(out, glyphs[b].x - (glyphs[ca].x + glyphs[ca].advance));
    }
    // Still infinite means that no two words shared a row. Words that overlap give 0 rather than a
    // negative gap.
    if (std::isfinite(out)) return num::max(out, 0.0);
    for (const auto& g : glyphs)
        if (!g.space) return 0.25 * g.font_size;
    return 0;
}

double neighbour_factor(std::span<const text::PlacedGlyph> glyphs, std::span<const GlyphPose> poses, double share) {
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    const double room = num::max(share, 0.0) * narrowest_word_gap(std::span(glyphs.data(), n));
    double factor = 1;
    // Each letter against the next letter shown on its row, by their advances.
    std::size_t prev = n;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& g = glyphs[i];
        // Marks, white space and unseen letters leave `prev` alone, so the letters on either side
        // of a space are compared as neighbours too.
        if (g.space || carrier_of(glyphs, i) != i || !(poses[i].opacity > 0)) continue;
        if (prev < n && glyphs[prev].row == g.row) {
            const GlyphPose &a = poses[prev], &b = poses[i];
            // How the gap between them changes: by the moves (scaled by the
            // factor) and by the swells about the middles of their advances.
            const double moved = b.dx - a.dx;
            // Growth eats into the gap from both sides: two advances of 20 at scale 1.2 give -2 -
            // 2 = -4.
            const double swelled = -(std::abs(b.sx) - 1) * g.advance / 2 - (std::abs(a.sx) - 1) * glyphs[prev].advance / 2;
            const double limit = num::max(room, std::abs(swelled));
            if (std::abs(moved + swelled) > limit && moved != 0) {
                // With room 3, no swell and moved 10, the bound is 3 and the factor 0.3. As the
                // limit is at least the swell's size, a factor of 0 satisfies every pair, and
                // lowering the factor for one pair never breaks another.
                const double bound = moved > 0 ? limit - swelled : -limit - swelled;
                factor = num::min(factor, num::max(bound / moved, 0.0));
            }
        }
        prev = i;
    }
    return factor;
}

void keep_neighbours_near(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses, double share) {
    const double factor = neighbour_factor(glyphs, poses, share);
    if (!(factor < 1)) return;
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    for (std::size_t i = 0; i < n; ++i) {
        poses[i].dx *= factor;
        poses[i].dy *= factor;
    }
}

}  // namespace component::templates::kit
