#include "component/templates/motion_reach.h"

#include <cmath>
#include <numbers>

#include "component/templates/device_fit.h"
#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// A mark has no advance of its own; letter spacing may give it a little.
// The narrowest letters (i, l, a full stop) take a fifth of an em or more.
constexpr double kMarkAdvance = 0.12;

bool is_mark(const text::PlacedGlyph& g) { return !g.space && g.advance < kMarkAdvance * g.font_size; }

}  // namespace

std::optional<scene::Rect> glyph_ink(const LineBlock& block, const text::PlacedGlyph& g) {
    const auto outline = scene::glyph_outline(g.font, text::normalized_coords(g.variation_coords), g.glyph_id);
    if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) return std::nullopt;
    const double k = g.font_size / outline->units_per_em, x = block.x + g.x, y = block.y + g.y;
    // Font units are y-up; the frame is y-down.
    return scene::Rect{x + outline->bounds.x0 * k, y - outline->bounds.y1 * k, x + outline->bounds.x1 * k,
                       y - outline->bounds.y0 * k};
}

std::optional<scene::Rect> line_ink(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    std::optional<scene::Rect> out;
    for (const auto& g : glyphs)
        if (const auto ink = glyph_ink(block, g)) out = out ? united(*out, *ink) : *ink;
    return out;
}

scene::Point fit_flight(const LineBlock& block, const text::PlacedGlyph& g, scene::Point move, double scale,
                        bool turns, const scene::Rect& area) {
    const auto at_rest = glyph_ink(block, g);
    if (!at_rest) return move;
    // The ink about the pivot, grown by the scale.
    const scene::Point pivot{block.x + g.x + g.advance / 2, block.y + g.y};
    const double k = num::max(std::fabs(scale), 0.0);
    scene::Rect ink{(at_rest->x0 - pivot.x) * k, (at_rest->y0 - pivot.y) * k, (at_rest->x1 - pivot.x) * k,
                    (at_rest->y1 - pivot.y) * k};
    if (turns) {
        const double r = num::max(num::max(std::hypot(ink.x0, ink.y0), std::hypot(ink.x1, ink.y0)),
                                  num::max(std::hypot(ink.x0, ink.y1), std::hypot(ink.x1, ink.y1)));
        ink = {-r, -r, r, r};
    }
    return fit_move({pivot.x + ink.x0, pivot.y + ink.y0, pivot.x + ink.x1, pivot.y + ink.y1}, move, area);
}

FlightRooms::FlightRooms(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs, const scene::Rect& safe)
    : safe_(safe) {
    // Each row's ink from top to bottom; a row without ink takes no room away.
    std::vector<std::optional<scene::Rect>> inks;
    for (const auto& g : glyphs) {
        if (g.row >= inks.size()) inks.resize(g.row + 1);
        if (const auto ink = glyph_ink(block, g)) inks[g.row] = inks[g.row] ? united(*inks[g.row], *ink) : *ink;
    }
    rooms_.assign(inks.size(), safe);
    std::optional<std::size_t> above;
    for (std::size_t r = 0; r < inks.size(); ++r) {
        if (!inks[r]) continue;
        if (above) {
            const double cut = (inks[*above]->y1 + inks[r]->y0) / 2;
            for (std::size_t k = *above; k < r; ++k) rooms_[k].y1 = num::min(rooms_[k].y1, cut);
            rooms_[r].y0 = num::max(rooms_[r].y0, cut);
        }
        above = r;
    }
}

const scene::Rect& FlightRooms::of(const text::PlacedGlyph& g) const {
    return g.row < rooms_.size() ? rooms_[g.row] : safe_;
}

std::size_t carrier_of(std::span<const text::PlacedGlyph> glyphs, std::size_t i) {
    if (i >= glyphs.size() || !is_mark(glyphs[i])) return i;
    const auto row = glyphs[i].row;
    const auto letter = [&](std::size_t k) { return glyphs[k].row == row && !is_mark(glyphs[k]); };
    std::size_t before = i, after = i;
    while (before > 0 && glyphs[before - 1].row == row && !letter(before)) --before;
    while (after + 1 < glyphs.size() && glyphs[after + 1].row == row && !letter(after)) ++after;
    const bool has_before = letter(before), has_after = letter(after);
    // Glyphs run left to right: a right-to-left script's mark comes before
    // the letter it sits on. The mark's ink says which letter that is.
    if (has_after) {
        const auto ink = glyph_ink(LineBlock{}, glyphs[i]);
        const double middle = ink ? (ink->x0 + ink->x1) / 2 : glyphs[i].x;
        const auto& a = glyphs[after];
        if (!has_before || (middle >= a.x && middle <= a.x + a.advance)) return after;
    }
    return has_before ? before : i;
}

scene::Point carrier_pivot(const text::PlacedGlyph& carrier, const text::PlacedGlyph& mark) {
    return {(carrier.x + carrier.advance / 2) - (mark.x + mark.advance / 2), carrier.y - mark.y};
}

}  // namespace component::templates::kit
