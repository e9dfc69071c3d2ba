// A letter's ink where it stands, and letters in flight kept inside their
// room: a letter flying in is shown only inside the frame's safe area and
// clear of the other rows, and carries the marks that sit on it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "component/templates/kit/fit.h"
#include "component/templates/kit/glyph_ink.h"
#include "component/templates/kit/kit.h"
#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// Each glyph's ink at rest in layout coordinates (`glyph_ink` of a block at
// the origin), found once for the layout (layout_facts.h).
using RestInks = std::vector<std::optional<scene::Rect>>;
std::shared_ptr<const RestInks> rest_inks(std::span<const text::PlacedGlyph> glyphs);

// The box of every glyph's ink of `block` at rest; none without ink.
std::optional<scene::Rect> line_ink(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs);

// The box the line takes at rest, its advances' (`text_box`) and its ink's
// together: what a motion of the whole line keeps inside the safe area.
scene::Rect inked_box(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs);

// How far inside an edge a letter fitted to it stops, in pixels: invisible,
// and enough that rounding where it is drawn never puts its ink past the edge.
inline constexpr double kEdgeHair = 1e-3;

// `move` limited so that glyph `g` of `block`, grown by `scale` and turned by
// `angle` about its pivot (the middle of its advance on the baseline), stays
// inside `area`: a letter flying in from far off is shown only inside the
// frame's safe area, and one turned or grown past an edge where it stands is
// moved back in. A glyph whose ink at rest already reaches past a side of the
// area may reach as far there.
scene::Point fit_flight(const LineBlock& block, const text::PlacedGlyph& g, scene::Point move, double scale,
                        double angle, const scene::Rect& area);

// Where the letters of each row may be shown on their way in: the safe area,
// cut between neighbouring rows midway across the gap between their inks, so
// that a letter in flight is neither outside the frame's safe area nor over
// another row. Pass `of(g)` to `fit_flight` as its area.
class FlightRooms {
public:
    FlightRooms(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs, const scene::Rect& safe);

    // The room of glyph `g`'s row (the safe area for a row it does not know).
    const scene::Rect& of(const text::PlacedGlyph& g) const;

    // `fit_flight` for glyph i together with the marks it carries (see
    // `carrier_of`), in its row's room: the move of glyph i's carrier.
    scene::Point fit(std::size_t i, scene::Point move, double scale, double angle) const;

    // The most glyph i, with the marks it carries, may be grown (turned by
    // `angle` about its pivot) and still fit its row's room, however moved:
    // a tall letter on a line that fills the frame has little room to swell.
    // Infinite for a glyph without ink.
    double most_scale(std::size_t i, double angle) const;

private:
    scene::Rect safe_;
    std::vector<scene::Rect> rooms_;  // by row, top to bottom
    struct Group {
        std::optional<scene::Rect> ink;  // the carrier's and its marks' ink at rest
        scene::Point pivot;
        std::size_t row = 0;
    };
    std::vector<Group> groups_;  // by glyph: its carrier's
};

// How far the pivot of `carrier` lies from that of `mark` (each the middle of
// its advance on the baseline), to add to the pivot offsets a mark is drawn
// with, so that it scales and turns with its carrier.
scene::Point carrier_pivot(const text::PlacedGlyph& carrier, const text::PlacedGlyph& mark);

}  // namespace component::templates::kit
