#include "scene/fill_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "util/numeric.h"

namespace scene {

namespace {

// Cairo's fixed point has 256 steps a pixel: an edge that moves less than a
// few of them across may be level, or upright, there.
constexpr double kFixedSlack = 1.0 / 64;

struct Edge {
    double ax, ay, bx, by;
};

// The lowest and highest x an outline reaches within each row of a box, and
// what its edges show of how cairo will fill it.
class RowReach {
public:
    // Over the rows of `rows`, which lie within `box` (the columns and the
    // inside are the box's).
    RowReach(const PixelBox& rows, const PixelBox& box)
        : box_(rows),
          inside_{box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1},
          lo_(static_cast<size_t>(rows.height()), std::numeric_limits<double>::infinity()),
          hi_(static_cast<size_t>(rows.height()), -std::numeric_limits<double>::infinity()) {}

    // The straight edge from a to b (finite). Plain comparisons stand for
    // min and max here: every number is finite, and this runs for every row
    // of every edge.
    void edge(const Edge& e) {
        const double ax = e.ax, ay = e.ay, bx = e.bx, by = e.by;
        const bool level = std::fabs(by - ay) < kFixedSlack;
        if (!level && std::fabs(bx - ax) >= kFixedSlack) axis_aligned_ = false;
        const double ylo = ay < by ? ay : by, yhi = ay < by ? by : ay;
        const int first = num::sat<int>(std::floor(ylo));
        const int r0 = first > box_.y0 ? first : box_.y0;
        const int last = num::sat<int>(std::ceil(yhi));
        const int r1 = num::min(last > first + 1 ? last : first + 1, box_.y1);
        const double slope = ay != by ? (bx - ax) / (by - ay) : 0;
        for (int r = r0; r < r1; ++r) {
            // The part of the edge within the band r ≤ y ≤ r + 1.
            double x0 = ax, x1 = bx;
            if (ay != by) {
                const double ya = ylo > r ? ylo : r, yb = yhi < r + 1.0 ? yhi : r + 1.0;
                x0 = ax + slope * (ya - ay);
                x1 = ax + slope * (yb - ay);
            }
            const double left = x0 < x1 ? x0 : x1, right = x0 < x1 ? x1 : x0;
            const auto i = static_cast<size_t>(r - box_.y0);
            if (left < lo_[i]) lo_[i] = left;
            if (right > hi_[i]) hi_[i] = right;
            if (!level && r >= inside_.y0 && r < inside_.y1 && right >= inside_.x0 && left <= inside_.x1)
                crosses_inside_ = true;
        }
    }

    // Each row's reach joined with its neighbours', widened by a pixel and
    // kept within the box, as whole pixels.
    FillOutline outline() const {
        const size_t n = lo_.size();
        FillOutline out{box_.y0, std::vector<RowSpan>(n), 0, axis_aligned_, crosses_inside_};
        // Rows the outline misses hold infinities, which compare as they should.
        for (size_t i = 0; i < n; ++i) {
            double lo = lo_[i], hi = hi_[i];
            if (i > 0) lo = lo_[i - 1] < lo ? lo_[i - 1] : lo, hi = hi_[i - 1] > hi ? hi_[i - 1] : hi;
            if (i + 1 < n) lo = lo_[i + 1] < lo ? lo_[i + 1] : lo, hi = hi_[i + 1] > hi ? hi_[i + 1] : hi;
            if (!(lo <= hi)) continue;
            out.spans[i] = {num::clamp(num::sat<int>(std::floor(lo)) - 1, box_.x0, box_.x1),
                            num::clamp(num::sat<int>(std::ceil(hi)) + 1, box_.x0, box_.x1)};
            out.covered += num::max(out.spans[i].x1 - out.spans[i].x0, 0);
        }
        return out;
    }

private:
    PixelBox box_;     // the rows read, with the columns spans are kept within
    PixelBox inside_;  // a pixel in from the edges of the whole box
    std::vector<double> lo_, hi_;
    bool axis_aligned_ = true, crosses_inside_ = false;
};

}  // namespace

std::optional<FillOutline> read_fill_outline(cairo_t* cr, const PixelBox& box) {
    if (box.empty()) return std::nullopt;
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    if (!flat) return std::nullopt;
    // The edges in device space first, for the rows they span: a small fill
    // in a large clip reads only its own rows.
    thread_local std::vector<Edge> edges;
    edges.clear();
    bool ok = flat->status == CAIRO_STATUS_SUCCESS;
    double sx = 0, sy = 0, cx = 0, cy = 0;  // subpath start and current point, device space
    bool open = false;
    for (int i = 0; ok && i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_type_t type = flat->data[i].header.type;
        if (type == CAIRO_PATH_CLOSE_PATH) {
            edges.push_back({cx, cy, sx, sy});
            cx = sx, cy = sy;
            continue;
        }
        if (type != CAIRO_PATH_MOVE_TO && type != CAIRO_PATH_LINE_TO) {
            ok = false;  // a flat path holds no curves
            continue;
        }
        double x = flat->data[i + 1].point.x, y = flat->data[i + 1].point.y;
        cairo_user_to_device(cr, &x, &y);
        if (type == CAIRO_PATH_MOVE_TO) {
            if (open) edges.push_back({cx, cy, sx, sy});  // a fill closes every subpath
            sx = x, sy = y;
            open = true;
        } else {
            edges.push_back({cx, cy, x, y});
        }
        cx = x, cy = y;
    }
    if (ok && open) edges.push_back({cx, cy, sx, sy});
    cairo_path_destroy(flat);
    if (!ok) return std::nullopt;
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (const Edge& e : edges) {
        if (!std::isfinite(e.ax) || !std::isfinite(e.ay) || !std::isfinite(e.bx) || !std::isfinite(e.by))
            return std::nullopt;
        top = num::min(top, num::min(e.ay, e.by));
        bottom = num::max(bottom, num::max(e.ay, e.by));
    }
    // A row next to the outline's takes its reach too.
    PixelBox rows = box;
    if (edges.empty()) {
        rows.y1 = rows.y0;
    } else {
        rows.y0 = num::clamp(num::sat<int>(std::floor(top)) - 1, box.y0, box.y1);
        rows.y1 = num::clamp(num::sat<int>(std::ceil(bottom)) + 1, rows.y0, box.y1);
    }
    RowReach reach(rows, box);
    for (const Edge& e : edges) reach.edge(e);
    return reach.outline();
}

std::optional<std::vector<RowSpan>> fill_row_spans(cairo_t* cr, const PixelBox& box, double most_share) {
    auto outline = read_fill_outline(cr, box);
    if (!outline || outline->covered >= most_share * box.width() * box.height()) return std::nullopt;
    std::vector<RowSpan> spans(static_cast<size_t>(box.height()));
    std::copy(outline->spans.begin(), outline->spans.end(), spans.begin() + (outline->y0 - box.y0));
    return spans;
}

}  // namespace scene
