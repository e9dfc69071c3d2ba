/*
 * Gathers the ink box of chosen glyphs, by horizontal span or by row, and pushes a mark's wanted
 * position just past that box. The boxes are optional throughout: with no ink, the wanted position
 * comes back unchanged.
 */
#include "component/templates/kit/clear_of_ink.h"

#include "component/templates/kit/motion_reach.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Far enough that antialiased edges do not touch, near enough that the mark
// still reads as the row's.
constexpr double kClearance = 0.08;  // ems

}  // namespace

// A negative size gives no clearance rather than a negative one, which would let the mark into the
// ink.
double ink_clearance(double size) { return kClearance * num::max(size, 0.0); }

std::optional<scene::Rect> ink_across(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                                      Span across) {
    std::optional<scene::Rect> out;
    for (const auto& g : glyphs) {
        const auto ink = glyph_ink(block, g);
        // Strict comparisons keep a glyph whose ink only touches an end of the span.
        if (!ink || ink->x1 < across.lo || ink->x0 > across.hi) continue;
        out = out ? united(*out, *ink) : *ink;
    }
    return out;
}

std::optional<scene::Rect> row_ink(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                                   std::uint32_t row) {
    std::optional<scene::Rect> out;
    for (const auto& g : glyphs) {
        if (g.row != row) continue;
        if (const auto ink = glyph_ink(block, g)) out = out ? united(*out, *ink) : *ink;
    }
    return out;
}

double below_ink(double mid, double half, const std::optional<scene::Rect>& ink, double clearance) {
    // With ink ending at y 100, a clearance of 4 and a half thickness of 2, a middle wanted at 103
    // is lowered to 106, while one at 110 stays.
    return ink ? num::max(mid, ink->y1 + clearance + half) : mid;
}

double above_ink(double mid, double half, const std::optional<scene::Rect>& ink, double clearance) {
    return ink ? num::min(mid, ink->y0 - clearance - half) : mid;
}

double right_of_ink(double left, const std::optional<scene::Rect>& ink, double clearance) {
    return ink ? num::max(left, ink->x1 + clearance) : left;
}

}  // namespace component::templates::kit
