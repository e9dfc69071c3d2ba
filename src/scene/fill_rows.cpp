#include "scene/fill_rows.h"

#include <cmath>
#include <limits>

#include "util/numeric.h"

namespace scene {

namespace {

// The lowest and highest x an outline reaches within each row of a box.
class RowReach {
public:
    explicit RowReach(const PixelBox& box)
        : box_(box),
          lo_(static_cast<size_t>(box.height()), std::numeric_limits<double>::infinity()),
          hi_(static_cast<size_t>(box.height()), -std::numeric_limits<double>::infinity()) {}

    // The straight edge from a to b. False when a coordinate is not finite.
    bool edge(double ax, double ay, double bx, double by) {
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return false;
        const double ylo = num::min(ay, by), yhi = num::max(ay, by);
        const int r0 = num::max(num::sat<int>(std::floor(ylo)), box_.y0);
        const int r1 = num::min(num::max(num::sat<int>(std::ceil(yhi)), num::sat<int>(std::floor(ylo)) + 1), box_.y1);
        for (int r = r0; r < r1; ++r) {
            // The part of the edge within the band r ≤ y ≤ r + 1.
            double x0 = ax, x1 = bx;
            if (ay != by) {
                const double ya = num::max(ylo, static_cast<double>(r)), yb = num::min(yhi, r + 1.0);
                x0 = ax + (bx - ax) * ((ya - ay) / (by - ay));
                x1 = ax + (bx - ax) * ((yb - ay) / (by - ay));
            }
            const auto i = static_cast<size_t>(r - box_.y0);
            lo_[i] = num::min(lo_[i], num::min(x0, x1));
            hi_[i] = num::max(hi_[i], num::max(x0, x1));
        }
        return true;
    }

    // Each row's reach joined with its neighbours', widened by a pixel and
    // kept within the box, as whole pixels.
    std::vector<RowSpan> spans() const {
        const size_t n = lo_.size();
        std::vector<RowSpan> out(n);
        for (size_t i = 0; i < n; ++i) {
            double lo = lo_[i], hi = hi_[i];
            if (i > 0) lo = num::min(lo, lo_[i - 1]), hi = num::max(hi, hi_[i - 1]);
            if (i + 1 < n) lo = num::min(lo, lo_[i + 1]), hi = num::max(hi, hi_[i + 1]);
            if (!(lo <= hi)) continue;
            out[i] = {num::clamp(num::sat<int>(std::floor(lo)) - 1, box_.x0, box_.x1),
                      num::clamp(num::sat<int>(std::ceil(hi)) + 1, box_.x0, box_.x1)};
        }
        return out;
    }

private:
    PixelBox box_;
    std::vector<double> lo_, hi_;
};

}  // namespace

std::optional<std::vector<RowSpan>> fill_row_spans(cairo_t* cr, const PixelBox& box, double most_share) {
    if (box.empty()) return std::nullopt;
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    if (!flat) return std::nullopt;
    RowReach reach(box);
    bool ok = flat->status == CAIRO_STATUS_SUCCESS;
    double sx = 0, sy = 0, cx = 0, cy = 0;  // subpath start and current point, device space
    bool open = false;
    for (int i = 0; ok && i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_type_t type = flat->data[i].header.type;
        if (type == CAIRO_PATH_CLOSE_PATH) {
            ok = reach.edge(cx, cy, sx, sy);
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
            if (open) ok = reach.edge(cx, cy, sx, sy);  // a fill closes every subpath
            sx = x, sy = y;
            open = true;
        } else {
            ok = reach.edge(cx, cy, x, y);
        }
        cx = x, cy = y;
    }
    if (ok && open) ok = reach.edge(cx, cy, sx, sy);
    cairo_path_destroy(flat);
    if (!ok) return std::nullopt;
    auto spans = reach.spans();
    double covered = 0;
    for (const RowSpan& s : spans) covered += num::max(s.x1 - s.x0, 0);
    if (covered >= most_share * box.width() * box.height()) return std::nullopt;
    return spans;
}

}  // namespace scene
