/*
 * Lays out wrapped text so that letters carried sideways keep clear of the row below. The text is
 * fitted once as usual, then the ink boxes of neighbouring rows are compared with the sideways
 * travel added. Only when some pair comes too near is the text fitted again with more room between
 * rows, and that second layout is returned without being measured again.
 */
#include "component/templates/rows_clear.h"

#include <cmath>
#include <optional>
#include <vector>

#include "component/templates/motion_reach.h"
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
    // Only the row directly below counts, and y grows downwards. Ink ending at 50 with a gap of 4
    // above ink starting at 48 is short by 6.
    for (const auto& a : inks)
        for (const auto& b : inks)
            if (b.row == a.row + 1 && a.box.x0 - reach < b.box.x1 && b.box.x0 < a.box.x1 + reach)
                short_by = num::max(short_by, a.box.y1 + gap - b.box.y0);
    return short_by;
}

FittedLayout fit_rows_clear(text::FontCtx& fonts, std::string_view text, const TypeSpec& type, text::Align align,
                            double max_width, std::uint32_t width, std::uint32_t height) {
    FittedLayout fitted = fit_layout(fonts, text, type, align, max_width, width, height);
    const double across = num::max(type.reach.across, 0.0f) * fitted.size;
    if (fitted.layout->lines.size() < 2 || !(across > 0)) return fitted;
    const double gap = 2.0 * num::max(type.reach.between, 0.0f) * fitted.size;
    const double short_by = sideways_short_by(*fitted.layout, gap, across);
    if (!(short_by > 0)) return fitted;
    // Half the shortfall on each side of a row, and a whole pixel more: the
    // rows' baselines are rounded to pixels.
    TypeSpec apart = type;
    // `between` is in ems and counts twice in the gap: a shortfall of 7.2 at size 50 becomes 9
    // pixels, so 0.09 is added.
    apart.reach.between += static_cast<float>((std::ceil(short_by) + 1) / (2.0 * fitted.size));
    return fit_layout(fonts, text, apart, align, max_width, width, height);
}

}  // namespace component::templates::kit
