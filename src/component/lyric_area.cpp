/*
 * Measures the lyric's rows from recorded glyph commands and publishes them to whatever is drawn
 * next on the same thread. Glyph boxes are computed in device space, then merged into rows by
 * vertical overlap. A LyricArea holds the rows and makes itself the thread's current area; lookups
 * read through that pointer, so the spans they return last only as long as the area.
 */
#include "component/lyric_area.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "scene/glyph_outlines.h"
#include "util/numeric.h"

namespace component {
namespace {

thread_local LyricArea* current = nullptr;

scene::Rect joined(const scene::Rect& a, const scene::Rect& b) {
    return {num::min(a.x0, b.x0), num::min(a.y0, b.y0), num::max(a.x1, b.x1), num::max(a.y1, b.y1)};
}

// Whether two boxes share half the height of the shorter one.
bool same_row(const scene::Rect& a, const scene::Rect& b) {
    // Negative when the boxes are apart. Heights 0..130 and 40..170 share 90, more than 65, so
    // they join; 0..130 and 100..230 share only 30 and stay separate. Horizontal distance plays no
    // part.
    const double shared = num::min(a.y1, b.y1) - num::max(a.y0, b.y0);
    return shared > 0.5 * num::min(a.y1 - a.y0, b.y1 - b.y0);
}

}  // namespace

std::span<const scene::Rect> lyric_rows() {
    if (!current) return {};
    current->asked_ = true;
    return current->rows_;
}

// Remembers the area it replaces, so areas nest; they must be destroyed in reverse order on the
// thread that made them.
LyricArea::LyricArea(std::vector<scene::Rect> rows) : rows_(std::move(rows)), previous_(current) { current = this; }

LyricArea::~LyricArea() { current = previous_; }

std::vector<scene::Rect> glyph_boxes(const scene::GlyphRun& run) {
    std::vector<scene::Rect> boxes;
    const double em = run.font_size;
    for (std::size_t k = 0; k < run.glyphs.size(); ++k) {
        const auto& g = run.glyphs[k];
        // The gap to the next glyph stands in for the advance, but only on the same baseline; fabs
        // keeps it positive when the next glyph lies to the left.
        const double advance =
            k + 1 < run.glyphs.size() && run.glyphs[k + 1].y == g.y ? std::fabs(run.glyphs[k + 1].x - g.x) : 0.6 * em;
        scene::Affine t = run.transform * scene::Affine::translate(g.x, g.y);
        if (run.glyph_transform) t = t * *run.glyph_transform;
        // In the glyph's own space with y down: at em 100 and advance 50 this is x -10..60, y
        // -100..30.
        scene::Rect own{-0.1 * em, -em, advance + 0.1 * em, 0.3 * em};
        if (const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
            outline && !outline->path.empty() && outline->units_per_em > 0) {
            // Font units, y up.
            const double k_em = em / outline->units_per_em;
            const auto& b = outline->bounds;
            // Negating y swaps top and bottom: at 1000 units per em and em 100, ink from -250 to
            // 1100 becomes -110..25, which raises the box's top to -110.
            own = joined(own, {b.x0 * k_em, -b.y1 * k_em, b.x1 * k_em, -b.y0 * k_em});
        }
        // An inside-out box, so the first corner joined replaces every side.
        scene::Rect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        // All four corners are needed, since under rotation or skew any of them can be the
        // outermost.
        for (const scene::Point p : {scene::Point{own.x0, own.y0}, scene::Point{own.x1, own.y0},
                                     scene::Point{own.x0, own.y1}, scene::Point{own.x1, own.y1}}) {
            const auto d = t.apply(p);
            box = joined(box, {d.x, d.y, d.x, d.y});
        }
        // A NaN coordinate would also break the ordering that std::sort relies on later.
        if (std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1))
            boxes.push_back(box);
    }
    return boxes;
}

std::vector<scene::Rect> lyric_rows_of(const scene::Scene& scene, std::size_t first) {
    std::vector<scene::Rect> boxes;
    const auto& commands = scene.commands();
    for (std::size_t i = first; i < commands.size(); ++i)
        if (const auto* drawn = std::get_if<scene::DrawGlyphs>(&commands[i])) {
            auto more = glyph_boxes(drawn->run);
            boxes.insert(boxes.end(), more.begin(), more.end());
        }
    std::sort(boxes.begin(), boxes.end(), [](const scene::Rect& a, const scene::Rect& b) { return a.y0 < b.y0; });
    std::vector<scene::Rect> rows;
    for (const auto& box : boxes) {
        // Compares with the row as grown so far, not with its first glyph, and takes the first row
        // that fits.
        const auto row = std::ranges::find_if(rows, [&](const scene::Rect& r) { return same_row(r, box); });
        if (row == rows.end()) {
            rows.push_back(box);
        } else {
            *row = joined(*row, box);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const scene::Rect& a, const scene::Rect& b) { return a.y0 < b.y0; });
    return rows;
}

bool over_lyric(double x0, double y0, double x1, double y1) {
    return std::ranges::any_of(lyric_rows(), [&](const scene::Rect& r) {
        // Strict comparisons: boxes that merely touch do not overlap.
        return r.x0 < x1 && x0 < r.x1 && r.y0 < y1 && y0 < r.y1;
    });
}

}  // namespace component
