#include "component/templates/kit/stacked_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "component/templates/kit/layout_facts.h"
#include "component/templates/kit/motion_reach.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// A glyph narrower than this share of another's ink, reaching across it, is
// set on it, where they share at most this share of its own height.
constexpr double kNarrower = 0.7;
constexpr double kSideBySide = 0.5;
// How near across, in ems, a glyph set above or below another counts as on
// it: a mark hung just past the letter beside its own (a Thai vowel under
// the next consonant's foot) is read with either as they move.
constexpr double kNearAcross = 0.25;

// Whether the ink `a` lies over or under the ink `b` (of a glyph of size
// `em`): narrower than it, reaching across it, and above or below it rather
// than beside it. Where `near_ok`, it may reach a little past b rather
// than across it.
bool lies_on(const scene::Rect& a, const scene::Rect& b, double em, bool near_ok) {
    const double near = near_ok ? kNearAcross * em : 0;
    if (!(a.x1 - a.x0 < kNarrower * (b.x1 - b.x0)) || !(a.x0 < b.x1 + near && b.x0 - near < a.x1)) return false;
    const double shared = num::min(a.y1, b.y1) - num::max(a.y0, b.y0);
    return !(shared > kSideBySide * (a.y1 - a.y0));
}

// What the line's stacking is asked as (layout_facts.h).
constexpr char kDrawnOn = 0, kStacked = 0, kCarried = 0;

std::vector<DrawnOn> find_drawn_on(std::span<const text::PlacedGlyph> glyphs) {
    // White space has no ink, but a mark typed after a space does.
    const auto found = rest_inks(glyphs);
    const RestInks& inks = *found;
    // Each row's glyphs, in order: a glyph is only ever drawn on its own row's.
    std::map<std::uint32_t, std::vector<std::size_t>> rows;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (inks[i]) rows[glyphs[i].row].push_back(i);
    // Each glyph's place among the text's clusters, to tell the glyph
    // written next to another from one the line's direction sets beside it.
    std::vector<std::int32_t> clusters;
    for (const auto& g : glyphs) clusters.push_back(g.cluster);
    std::sort(clusters.begin(), clusters.end());
    clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
    const auto written_at = [&](std::size_t i) {
        return std::lower_bound(clusters.begin(), clusters.end(), glyphs[i].cluster) - clusters.begin();
    };
    std::vector<DrawnOn> on(glyphs.size());
    for (std::size_t m = 0; m < glyphs.size(); ++m) {
        if (!inks[m]) continue;
        const scene::Rect& a = *inks[m];
        const double middle = (a.x0 + a.x1) / 2;
        // A mark typed after a space is shaped with the space, as wide as
        // the overlay or line it draws: it is on whichever glyph holds its
        // middle, however narrow that glyph.
        const bool stray = glyphs[m].space;
        struct Found {
            bool held;
            double apart;
            std::size_t c;
        };
        std::vector<Found> found;
        for (const std::size_t c : rows[glyphs[m].row]) {
            if (c == m) continue;
            const scene::Rect& b = *inks[c];
            const bool held = middle > b.x0 && middle < b.x1;
            // A glyph that takes its own room on the row (a comma, an
            // apostrophe) reaches past only the glyph written next to it (a
            // closing quote): one the line's direction sets beside it (a
            // comma after a time in a right-to-left line, beside the time's
            // first digit and the next word's last letter) is read well apart.
            const bool near_ok = !(glyphs[m].advance > 0) || std::abs(written_at(m) - written_at(c)) <= 1;
            if (!lies_on(a, b, glyphs[c].font_size, near_ok) && !(stray && held)) continue;
            found.push_back({held, std::fabs((b.x0 + b.x1) / 2 - middle), c});
        }
        std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            return x.held != y.held ? x.held : x.apart < y.apart;
        });
        for (const Found& f : found) on[m].glyphs.push_back(f.c);
        on[m].held = !found.empty() && found.front().held;
    }
    return on;
}

std::shared_ptr<const std::vector<DrawnOn>> drawn_on_once(std::span<const text::PlacedGlyph> glyphs) {
    return layout_fact<std::vector<DrawnOn>>(&kDrawnOn, {}, glyphs, [&] { return find_drawn_on(glyphs); });
}

MovingPieces find_stacked_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    MovingPieces out = moving_pieces(text, glyphs);
    if (joins_letters(text)) return out;
    const auto found = drawn_on_once(glyphs);
    const std::vector<DrawnOn>& on = *found;
    // The pieces, by their leads, joined where a glyph is drawn on another.
    std::vector<std::size_t> joined(glyphs.size());
    std::iota(joined.begin(), joined.end(), std::size_t{0});
    const auto root = [&](std::size_t i) {
        while (joined[i] != i) i = joined[i] = joined[joined[i]];
        return i;
    };
    bool any = false;
    for (std::size_t m = 0; m < glyphs.size(); ++m)
        for (const std::size_t c : on[m].glyphs) {
            const std::size_t from = root(out.lead[m]), to = root(out.lead[c]);
            if (from == to) continue;
            joined[from] = to;
            any = true;
        }
    if (!any) return out;
    // Each glyph of a joined piece takes its new lead and that piece's pivot.
    const auto pivot_of = [&](std::size_t lead) {
        const auto& g = glyphs[lead];
        return scene::Point{out.pivot[lead].x + g.x + g.advance / 2, out.pivot[lead].y + g.y};
    };
    std::vector<scene::Point> pivots(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) pivots[i] = pivot_of(out.lead[i]);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t lead = root(out.lead[i]);
        if (lead == out.lead[i]) continue;
        const scene::Point at = pivots[lead];
        const auto& g = glyphs[i];
        out.lead[i] = lead;
        out.pivot[i] = {at.x - (g.x + g.advance / 2), at.y - g.y};
    }
    return out;
}

// The glyph each glyph is posed as (itself where it is drawn across the
// middle of none): `drawn_on`'s first holding it, followed to the end.
std::vector<std::size_t> find_carried_by(std::span<const text::PlacedGlyph> glyphs) {
    const auto found = drawn_on_once(glyphs);
    const std::vector<DrawnOn>& on = *found;
    std::vector<std::size_t> out(glyphs.size());
    for (std::size_t m = 0; m < glyphs.size(); ++m) {
        // Followed to the glyph drawn on nothing: each step is to a wider
        // glyph but from a mark typed after a space, so the walk is cut
        // short only where such marks hold each other.
        std::size_t c = m;
        for (std::size_t steps = 0; on[c].held && steps < glyphs.size(); ++steps) c = on[c].glyphs.front();
        out[m] = c;
    }
    return out;
}

std::shared_ptr<const std::vector<std::size_t>> carried_by_once(std::span<const text::PlacedGlyph> glyphs) {
    return layout_fact<std::vector<std::size_t>>(&kCarried, {}, glyphs, [&] { return find_carried_by(glyphs); });
}

}  // namespace

std::vector<DrawnOn> drawn_on(std::span<const text::PlacedGlyph> glyphs) { return *drawn_on_once(glyphs); }

MovingPieces stacked_pieces(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    return *layout_fact<MovingPieces>(&kStacked, text, glyphs, [&] { return find_stacked_pieces(text, glyphs); });
}

std::vector<std::size_t> ink_carriers(std::span<const text::PlacedGlyph> glyphs) { return *carried_by_once(glyphs); }

void pose_with_ink_carriers(std::span<const text::PlacedGlyph> glyphs, std::span<GlyphPose> poses) {
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    const auto line = glyphs.first(n);
    const auto found = carried_by_once(line);
    const std::vector<GlyphPose> own(poses.begin(), poses.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t m = 0; m < n; ++m) {
        const std::size_t c = (*found)[m];
        if (c == m) continue;
        // About the carrier's pivot.
        const scene::Point to = carrier_pivot(line[c], line[m]);
        poses[m] = own[c];
        poses[m].pivot_dx += to.x;
        poses[m].pivot_dy += to.y;
    }
}

}  // namespace component::templates::kit
