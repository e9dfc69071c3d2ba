#include "text/glyph_boxes_p.h"

#include <cmath>
#include <optional>

#include "scene/glyph_outlines.h"
#include "util/numeric.h"

namespace text::detail {

namespace {

// Glyphs per span: few enough that a span at the frame's edge adds little,
// many enough that a line of a million glyphs is passed over quickly.
constexpr std::uint32_t kSpanGlyphs = 64;

// The frame's recording widens each font's ink box by half an em.
constexpr double kEmPad = 0.5;

// A glyph's ink box relative to its origin, in layout pixels (y down); none
// when it cannot be bounded.
std::optional<scene::Rect> glyph_reach(const GlyphRun& run) {
    const auto ink = scene::font_ink_bounds(run.font);
    const double s = run.font_size;
    if (!ink || !std::isfinite(s)) return std::nullopt;
    const double ax = (ink->x0 - kEmPad) * s, bx = (ink->x1 + kEmPad) * s;
    const double ay = -(ink->y1 + kEmPad) * s, by = -(ink->y0 - kEmPad) * s;
    const scene::Rect r{num::min(ax, bx), num::min(ay, by), num::max(ax, bx), num::max(ay, by)};
    if (!std::isfinite(r.x0) || !std::isfinite(r.y0) || !std::isfinite(r.x1) || !std::isfinite(r.y1)) return std::nullopt;
    return r;
}

InkBox unbounded() { return {0, 0, 0, 0, false, false}; }

RunBoxes run_boxes(const GlyphRun& run) {
    const std::optional<scene::Rect> reach = glyph_reach(run);
    RunBoxes out;
    // A run without glyphs in a font that cannot be read is still recorded.
    if (!reach) out.box = unbounded();
    const auto n = static_cast<std::uint32_t>(run.glyphs.size());
    double pen = run.offset;
    const double baseline = run.baseline;
    for (std::uint32_t first = 0; first < n; first += kSpanGlyphs) {
        SpanBox span{first, num::min(first + kSpanGlyphs, n), pen, {}};
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        bool finite = true;
        for (std::uint32_t i = span.first; i < span.end; ++i) {
            const scene::Point at = glyph_origin(run.glyphs[i], pen, baseline);
            finite = finite && std::isfinite(at.x) && std::isfinite(at.y);
            x0 = num::min(x0, at.x);
            y0 = num::min(y0, at.y);
            x1 = num::max(x1, at.x);
            y1 = num::max(y1, at.y);
            pen += run.glyphs[i].advance;
        }
        span.box = reach && finite
                       ? InkBox{x0 + reach->x0, y0 + reach->y0, x1 + reach->x1, y1 + reach->y1, true, false}
                       : unbounded();
        out.box.add(span.box);
        out.spans.push_back(span);
    }
    return out;
}

}  // namespace

void InkBox::add(const InkBox& other) {
    if (other.empty) return;
    if (empty) {
        *this = other;
        return;
    }
    bounded = bounded && other.bounded;
    x0 = num::min(x0, other.x0);
    y0 = num::min(y0, other.y0);
    x1 = num::max(x1, other.x1);
    y1 = num::max(y1, other.y1);
}

LayoutBoxes layout_boxes(const Layout& layout) {
    LayoutBoxes out;
    out.reserve(layout.lines.size());
    for (const auto& line : layout.lines) {
        LineBoxes boxes;
        boxes.runs.reserve(line.runs.size());
        for (const auto& run : line.runs) {
            boxes.runs.push_back(run_boxes(run));
            boxes.box.add(boxes.runs.back().box);
        }
        out.push_back(std::move(boxes));
    }
    return out;
}

bool reaches(const InkBox& box, const scene::Affine& transform, const scene::Rect& visible, double margin) {
    if (box.empty) return false;
    if (!box.bounded) return true;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool finite = true;
    for (const scene::Point corner : {scene::Point{box.x0, box.y0}, scene::Point{box.x1, box.y0},
                                      scene::Point{box.x0, box.y1}, scene::Point{box.x1, box.y1}}) {
        const scene::Point p = transform.apply(corner);
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        x0 = num::min(x0, p.x);
        y0 = num::min(y0, p.y);
        x1 = num::max(x1, p.x);
        y1 = num::max(y1, p.y);
    }
    if (!finite) return true;
    // Far from the origin the transformed corners and a glyph's own corners
    // may round apart by a few units in the last place.
    const double slack =
        margin + 1e-9 * num::max(num::max(std::fabs(x0), std::fabs(x1)), num::max(std::fabs(y0), std::fabs(y1)));
    return !(x1 < visible.x0 - slack || y1 < visible.y0 - slack || x0 > visible.x1 + slack ||
             y0 > visible.y1 + slack);
}

}  // namespace text::detail
