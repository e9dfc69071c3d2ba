/*
 * Gathers the ink boxes of a layout's glyphs at rest, placed from a default block, and compares
 * each with those of the row below. The largest vertical shortfall among pairs that could meet
 * sideways is the result.
 */
#include "component/templates/kit/rows_clear.h"

#include <cmath>
#include <optional>
#include <vector>

#include "component/templates/kit/glyph_ink.h"
#include "text/placed_glyphs.h"
#include "util/numeric.h"

namespace component::templates::kit {

double sideways_short_by(const text::Layout& layout, double gap, double across) {
    struct Ink {
        scene::Rect box;
        std::uint32_t row;
    };
    const LineBlock at_origin{};
    std::vector<Ink> inks;
    for (const auto& g : text::placed_glyphs(layout))
        if (const auto box = g.space ? std::nullopt : glyph_ink(at_origin, g)) inks.push_back({*box, g.row});
    // Two letters each carried `across` towards the other.
    const double reach = 2 * num::max(across, 0.0);
    double short_by = 0;
    each_above_the_next(std::span<const Ink>(inks), [](const Ink& i) { return i.row; },
                        [&](const Ink& a, const Ink& b) {
                            // With `across` 5 the reach is 10, so a box ending at x 100 meets one
                            // starting at 108, though they don't overlap at rest.
                            if (a.box.x0 - reach < b.box.x1 && b.box.x0 < a.box.x1 + reach)
                                short_by = num::max(short_by, a.box.y1 + gap - b.box.y0);
                        });
    return short_by;
}

}  // namespace component::templates::kit
