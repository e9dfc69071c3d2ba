/*
 * Measures where glyphs leave ink and holds letters in flight inside the room they are given.
 * fit_flight() holds one glyph inside an area its caller names. FlightRooms does the work for a
 * whole line: its constructor shares the safe area out among the rows and gathers each letter with
 * its marks, and fit() and most_scale() then answer from those by glyph index. Both ways of
 * fitting end in fit_pose(), which treats ink at rest as always allowed.
 */
#include "component/templates/kit/motion_reach.h"

#include <cmath>
#include <numbers>

#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/layout_facts.h"
#include "util/numeric.h"

namespace component::templates::kit {

// Measured from a default block, so the boxes are relative to the layout and serve wherever the
// line is placed. Entry i belongs to glyph i.
std::shared_ptr<const RestInks> rest_inks(std::span<const text::PlacedGlyph> glyphs) {
    static constexpr char kRestInks = 0;
    return layout_fact<RestInks>(&kRestInks, {}, glyphs, [&] {
        RestInks out(glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) out[i] = glyph_ink(LineBlock{}, glyphs[i]);
        return out;
    });
}

std::optional<scene::Rect> line_ink(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    std::optional<scene::Rect> out;
    for (const auto& g : glyphs)
        if (const auto ink = glyph_ink(block, g)) out = out ? united(*out, *ink) : *ink;
    return out;
}

namespace {

// The pivot a letter in flight grows and turns about: the middle of its
// advance on the baseline.
scene::Point pivot_of(const LineBlock& block, const text::PlacedGlyph& g) {
    return {block.x + g.x + g.advance / 2, block.y + g.y};
}

// The move nearest `move` that keeps `ink` (at rest), grown by `scale` and
// turned by `angle` about `pivot`, inside `area` widened to the ink at rest.
scene::Point fit_pose(const scene::Rect& ink, scene::Point pivot, scene::Point move, double scale, double angle,
                      const scene::Rect& area) {
    // Read from right to left: the pivot goes to the origin, the ink is scaled, then turned, then
    // put back. A negative scale counts by its size.
    const scene::Affine pose = scene::Affine::translate(pivot.x, pivot.y) * scene::Affine::rotate(angle) *
                               scene::Affine::scale(num::max(std::fabs(scale), 0.0)) *
                               scene::Affine::translate(-pivot.x, -pivot.y);
    const scene::Rect box = transformed_box(pose, ink);
    // Uniting with the ink at rest means an unscaled, unturned letter may always stay where it is.
    // With a room from 0 to 100 and a posed box from 40 to 70, move.x is held between -40 and 30,
    // so a move of 50 becomes 30.
    const scene::Rect room = united(grown(area, -kEdgeHair), ink);
    // Bounds that cross (a letter wider than its room) keep its far edge in.
    return {num::clamp(move.x, room.x0 - box.x0, room.x1 - box.x1),
            num::clamp(move.y, room.y0 - box.y0, room.y1 - box.y1)};
}

}  // namespace

scene::Rect inked_box(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const scene::Rect box = text_box(block, glyphs);
    const auto ink = line_ink(block, glyphs);
    return ink ? united(box, *ink) : box;
}

// Only this glyph's ink is measured, without its marks; a glyph without ink keeps its move
// unchanged.
scene::Point fit_flight(const LineBlock& block, const text::PlacedGlyph& g, scene::Point move, double scale,
                        double angle, const scene::Rect& area) {
    const auto at_rest = glyph_ink(block, g);
    if (!at_rest) return move;
    return fit_pose(*at_rest, pivot_of(block, g), move, scale, angle, area);
}

FlightRooms::FlightRooms(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs, const scene::Rect& safe)
    : safe_(safe) {
    // Each row's ink from top to bottom; a row without ink takes no room away.
    std::vector<std::optional<scene::Rect>> inks;
    for (const auto& g : glyphs) {
        // Grown on demand, so glyphs need not come in row order.
        if (g.row >= inks.size()) inks.resize(g.row + 1);
        if (const auto ink = glyph_ink(block, g)) inks[g.row] = inks[g.row] ? united(*inks[g.row], *ink) : *ink;
    }
    rooms_.assign(inks.size(), safe);
    std::optional<std::size_t> above;
    for (std::size_t r = 0; r < inks.size(); ++r) {
        if (!inks[r]) continue;
        if (above) {
            // Neighbouring rows meet halfway between their inks. If row 0 ends at 40, row 1 is
            // blank and row 2 starts at 60, the cut is 50: rows 0 and 1 end there and row 2 begins
            // there. The min and max below keep a cut from widening a room past the safe area.
            const double cut = (inks[*above]->y1 + inks[r]->y0) / 2;
            for (std::size_t k = *above; k < r; ++k) rooms_[k].y1 = num::min(rooms_[k].y1, cut);
            rooms_[r].y0 = num::max(rooms_[r].y0, cut);
        }
        above = r;
    }
    groups_.resize(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t base = carrier_of(glyphs, i);
        Group& group = groups_[base];
        // Pivot and row come from the carrier alone, while the ink below gathers its marks too.
        if (base == i) group.pivot = pivot_of(block, glyphs[i]), group.row = glyphs[i].row;
        if (const auto ink = glyph_ink(block, glyphs[i])) group.ink = group.ink ? united(*group.ink, *ink) : *ink;
    }
    // A second pass, because a group's ink is complete only once every glyph has been read. Marks
    // then hold their carrier's group, so the same move, scale and angle are fitted alike for
    // both.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t base = carrier_of(glyphs, i);
        if (base != i) groups_[i] = groups_[base];
    }
}

const scene::Rect& FlightRooms::of(const text::PlacedGlyph& g) const {
    return g.row < rooms_.size() ? rooms_[g.row] : safe_;
}

// `i` counts in the glyphs the constructor was given; past their end, or for a group without ink,
// the move comes back as it was.
scene::Point FlightRooms::fit(std::size_t i, scene::Point move, double scale, double angle) const {
    if (i >= groups_.size() || !groups_[i].ink) return move;
    const Group& group = groups_[i];
    return fit_pose(*group.ink, group.pivot, move, scale, angle, group.row < rooms_.size() ? rooms_[group.row] : safe_);
}

double FlightRooms::most_scale(std::size_t i, double angle) const {
    if (i >= groups_.size() || !groups_[i].ink) return INFINITY;
    const Group& group = groups_[i];
    const scene::Rect& area = group.row < rooms_.size() ? rooms_[group.row] : safe_;
    // As fit_pose reads the room: a glyph whose ink at rest reaches past it may reach as far.
    const scene::Rect room = united(grown(area, -kEdgeHair), *group.ink);
    // No pivot is needed here, since only the turned box's width and height are read. A 40 by 20
    // box in a 200 by 50 room gives the smaller of 5 and 2.5, so 2.5.
    const scene::Rect box = transformed_box(scene::Affine::rotate(angle), *group.ink);
    const double wide = box.x1 - box.x0, high = box.y1 - box.y0;
    return num::min(wide > 0 ? (room.x1 - room.x0) / wide : INFINITY, high > 0 ? (room.y1 - room.y0) / high : INFINITY);
}

// The offset from the mark's own pivot to its carrier's; the block's position cancels out. A
// carrier at x 20 with advance 10 and a mark at x 28 with advance 0 give 25 - 28 = -3.
scene::Point carrier_pivot(const text::PlacedGlyph& carrier, const text::PlacedGlyph& mark) {
    return {(carrier.x + carrier.advance / 2) - (mark.x + mark.advance / 2), carrier.y - mark.y};
}

}  // namespace component::templates::kit
