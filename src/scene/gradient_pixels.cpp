// The computed gradients of computed_source.h. The brush-space point of a
// pixel centre is linear along a row (a row start plus a step per column), so
// each row costs a few multiplications per pixel, and a linear gradient's
// position is linear in the pixel centre altogether: rows that the gradient
// runs along are one colour, rows that it runs across repeat the first. Every
// pixel still depends only on its own position, so bands agree with whole
// frames.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "scene/computed_source.h"
#include "scene/gradient_ramp.h"
#include "scene/gradient_reach.h"
#include "scene/gradient_rows.h"
#include "util/numeric.h"

namespace scene {
namespace {

// Brush-space pixel centres of one device row: p(x) = start + (x + 0.5) × step.
struct RowPoints {
    double sx, sy;  // brush space at device x = 0 of the row, relative to `origin`
    double ax, ay;  // per device column

    RowPoints(const Affine& m, int y, Point origin)
        : sx(m.c * (y + 0.5) + m.e - origin.x), sy(m.d * (y + 0.5) + m.f - origin.y), ax(m.a), ay(m.b) {}
    Point at(int x) const { return {ax * (x + 0.5) + sx, ay * (x + 0.5) + sy}; }
};

uint32_t* row_of(const PixelTarget& out, int y) {
    return out.data + static_cast<size_t>(y - out.box.y0) * out.stride - out.box.x0;
}

// Writes every pixel of `out` as ramp.at(u_at(points, x)), u being the
// scaled ramp position of the pixel centre (x, y).
template <class F>
bool ramp_rows(const ColorStops& stops, double alpha, const Affine& to_brush, Point origin, const PixelTarget& out,
               F u_at) {
    const GradientRamp& ramp = ramp_for(stops, alpha);
    const PixelBox& box = out.box;
    if (ramp.empty() || box.empty()) return false;
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = row_of(out, y);
        const RowPoints points(to_brush, y, origin);
        for (int x = box.x0; x < box.x1; ++x) row[x] = ramp.at(u_at(points.at(x)));
    }
    return true;
}

// Pixel by pixel: the reference for the fast path.
bool plain_radial(const RadialGradient& g, const Affine& m, double alpha, const PixelTarget& out) {
    const double cdx = g.end_center.x - g.start_center.x, cdy = g.end_center.y - g.start_center.y;
    const double r0 = g.start_radius, dr = static_cast<double>(g.end_radius) - g.start_radius;
    if (cdx == 0 && cdy == 0 && dr == 0) return false;
    constexpr double kScale = GradientRamp::kScale;
    if (cdx == 0 && cdy == 0) {
        const double k = kScale / dr, k0 = 0.5 - r0 * k;
        return ramp_rows(g.stops, alpha, m, g.start_center, out,
                         [&](Point p) { return std::sqrt(p.x * p.x + p.y * p.y) * k + k0; });
    }
    const double a = cdx * cdx + cdy * cdy - dr * dr;
    const bool flat = std::fabs(a) < 1e-9 * (cdx * cdx + cdy * cdy + dr * dr);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto scaled = [](double t) { return t * kScale + 0.5; };
    return ramp_rows(g.stops, alpha, m, g.start_center, out, [&](Point p) {
        const double b = p.x * cdx + p.y * cdy + r0 * dr;
        const double c = p.x * p.x + p.y * p.y - r0 * r0;
        if (flat) {
            if (b == 0) return nan;
            const double t = c / (2 * b);
            return r0 + t * dr >= 0 ? scaled(t) : nan;
        }
        const double disc = b * b - a * c;
        if (disc < 0) return nan;
        const double s = std::sqrt(disc);
        const double t1 = (b + s) / a, t2 = (b - s) / a;
        const double hi = num::max(t1, t2), lo = num::min(t1, t2);
        if (r0 + hi * dr >= 0) return scaled(hi);
        if (r0 + lo * dr >= 0) return scaled(lo);
        return nan;
    });
}

// Row by row through the vectorised kernels, skipping the pixels where the
// ramp is transparent.
bool fast_radial(const RadialGradient& g, const Affine& m, double alpha, const PixelTarget& out) {
    const RadialRows rows(g, m, alpha);
    const PixelBox& box = out.box;
    if (!rows.paints() || box.empty()) return false;
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = row_of(out, y);
        Span spans[2];
        const int n = rows.spans(y, box.x0, box.x1, spans);
        int x = box.x0;
        for (int i = 0; i < n; ++i) {
            std::fill(row + x, row + spans[i].x0, 0u);
            rows.row(y, spans[i].x0, spans[i].x1, row);
            x = spans[i].x1;
        }
        std::fill(row + x, row + box.x1, 0u);
    }
    return true;
}

}  // namespace

RadialRows::RadialRows(const RadialGradient& g, const Affine& m, double alpha) : m_(m), origin_(g.start_center) {
    const double cdx = g.end_center.x - g.start_center.x, cdy = g.end_center.y - g.start_center.y;
    const double r0 = g.start_radius, dr = static_cast<double>(g.end_radius) - g.start_radius;
    if (cdx == 0 && cdy == 0 && dr == 0) return;
    ramp_ = &ramp_for(g.stops, alpha);
    clear_ = radial_clear(g, *ramp_);
    if (clear_.nothing) return;
    paints_ = true;
    constexpr double kScale = GradientRamp::kScale;
    // Concentric circles: the radius grows with t, r(t) = |p - c| gives
    // t = (|p - c| - r0) / dr, and r(t) >= 0 always holds.
    concentric_ = cdx == 0 && cdy == 0;
    k_ = kScale / dr;
    k0_ = 0.5 - r0 * k_;
    // Two-point conical otherwise.
    const double a = cdx * cdx + cdy * cdy - dr * dr;
    conical_ = {cdx, cdy, r0, dr, a, std::fabs(a) < 1e-9 * (cdx * cdx + cdy * cdy + dr * dr)};
    // Along an unturned row the brush-space y of every pixel is the row's
    // own, and x does not depend on the row: a row's pixels depend on the
    // row only through the square of that y.
    mirrors_ = concentric_ && m.b == 0 && m.c == 0 && m.d != 0;
    if (mirrors_) {
        // Rows Y and Y' mirror one another only where m.d (Y + Y' + 1) is
        // 2 (oy - m.f): the centre lies on a row's centre line or midway
        // between two. Elsewhere no row has a mirror to look for.
        const double sum = 2 * (origin_.y - m.f) / m.d;
        mirrors_ = std::fabs(sum - std::round(sum)) <= 1e-6 * (1 + std::fabs(sum));
    }
}

std::optional<int> RadialRows::mirror_of(int y) const {
    if (!mirrors_) return std::nullopt;
    const double sy = RowPoints(m_, y, origin_).sy;
    // m.d (Y + 0.5) + m.f - oy = -sy, solved for Y and confirmed exactly.
    const double guess = (-sy + origin_.y - m_.f) / m_.d - 0.5;
    if (!(std::fabs(guess) < 1e9)) return std::nullopt;
    const int other = num::round_to<int>(guess);
    if (other == y || RowPoints(m_, other, origin_).sy != -sy) return std::nullopt;
    return other;
}

int RadialRows::spans(int y, int x0, int x1, Span out[2]) const {
    if (clear_.outer) {
        const Span span = circle_span(*clear_.outer, m_, y);
        x0 = num::max(x0, span.x0);
        x1 = num::min(x1, span.x1);
    }
    if (x1 <= x0) return 0;
    Span hole;
    if (clear_.inner) hole = inner_span(*clear_.inner, m_, y);
    if (hole.x1 <= x0 || hole.x0 >= x1 || hole.x1 <= hole.x0) {
        out[0] = {x0, x1};
        return 1;
    }
    int n = 0;
    if (hole.x0 > x0) out[n++] = {x0, hole.x0};
    if (hole.x1 < x1) out[n++] = {hole.x1, x1};
    return n;
}

namespace {

// The block a thread lends its glows for their kept rows.
thread_local std::vector<uint32_t> kept_block;

// Words a glow keeps at most for its mirror rows.
constexpr size_t kMostKeptWords = size_t{1} << 20;

}  // namespace

RadialRows::~RadialRows() {
    if (block_.capacity() > kept_block.capacity()) kept_block.swap(block_);
}

void RadialRows::row(int y, int x0, int x1, uint32_t* row) const {
    // Rows above y have passed: what was kept for them is let go.
    while (!kept_.empty() && kept_.back().for_row < y) kept_.pop_back();
    for (auto k = kept_.rbegin(); k != kept_.rend() && k->for_row == y; ++k) {
        if (k->x0 <= x0 && x1 <= k->x1) {
            const uint32_t* from = block_.data() + k->at + (x0 - k->x0);
            std::copy(from, from + (x1 - x0), row + x0);
            return;
        }
    }
    compute_row(y, x0, x1, row);
    if (x1 <= x0) return;
    // Kept for the mirror row still to come, within a bound on the memory a
    // glow holds.
    const auto other = mirror_of(y);
    if (!other || *other <= y || (!kept_.empty() && kept_.back().for_row < *other)) return;
    const size_t at = kept_.empty() ? 0 : kept_.back().at + static_cast<size_t>(kept_.back().x1 - kept_.back().x0);
    const auto words = static_cast<size_t>(x1 - x0);
    if (at + words > kMostKeptWords) return;
    if (block_.empty()) block_.swap(kept_block);
    if (block_.size() < at + words) block_.resize(std::max(at + words, num::min(2 * block_.size(), kMostKeptWords)));
    std::copy(row + x0, row + x1, block_.data() + at);
    kept_.push_back({*other, x0, x1, at});
}

void RadialRows::compute_row(int y, int x0, int x1, uint32_t* row) const {
    const RowPoints points(m_, y, origin_);
    const detail::RowLine line{points.sx, points.sy, points.ax, points.ay};
    if (concentric_)
        detail::concentric_row(line, k_, k0_, *ramp_, x0, x1, row);
    else
        detail::conical_row(line, conical_, *ramp_, x0, x1, row);
}

bool RadialRows::clear_outside(const PixelBox& box, const PixelBox& inner) const {
    if (!paints_ || box.empty()) return true;
    std::vector<uint32_t> pixels;
    // The computed pixels of row y within [x0, x1), where its spans reach.
    const auto clear = [&](int y, int x0, int x1) {
        Span spans[2];
        const int n = x0 < x1 ? this->spans(y, x0, x1, spans) : 0;
        for (int i = 0; i < n; ++i) {
            pixels.resize(static_cast<size_t>(spans[i].x1 - spans[i].x0));
            // Computed afresh: a check keeps no rows for mirrors.
            compute_row(y, spans[i].x0, spans[i].x1, pixels.data() - spans[i].x0);
            if (std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; })) return false;
        }
        return true;
    };
    for (int y = box.y0; y < box.y1; ++y) {
        if (y < inner.y0 || y >= inner.y1 || inner.x0 >= inner.x1) {
            if (!clear(y, box.x0, box.x1)) return false;
            continue;
        }
        if (!clear(y, box.x0, num::min(inner.x0, box.x1)) || !clear(y, num::max(inner.x1, box.x0), box.x1))
            return false;
    }
    return true;
}

bool gradient_pixels(const LinearGradient& g, const Affine& m, double alpha, const PixelTarget& out) {
    const double dx = g.end.x - g.start.x, dy = g.end.y - g.start.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0)) return false;  // no direction: nothing to paint
    const GradientRamp& ramp = ramp_for(g.stops, alpha);
    const PixelBox& box = out.box;
    if (ramp.empty() || box.empty()) return false;
    // t = ((p - start) . d) / |d|², with p the brush-space pixel centre, is
    // linear in the device pixel centre (X, Y): u = ux X + uy Y + u0.
    const double k = GradientRamp::kScale / len2;
    const double ux = (m.a * dx + m.b * dy) * k, uy = (m.c * dx + m.d * dy) * k;
    const double u0 = ((m.e - g.start.x) * dx + (m.f - g.start.y) * dy) * k + 0.5;
    const size_t bytes = static_cast<size_t>(box.width()) * sizeof(uint32_t);
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = row_of(out, y);
        if (uy == 0 && y > box.y0) {
            // Every row the same: the gradient runs along the rows.
            std::memcpy(row + box.x0, row_of(out, y - 1) + box.x0, bytes);
            continue;
        }
        const double ru = uy * (y + 0.5) + u0;
        if (ux == 0) {
            // One colour across the row: the gradient runs down the columns.
            std::fill(row + box.x0, row + box.x1, ramp.at(ru));
            continue;
        }
        detail::linear_row(ux, ru, ramp, box.x0, box.x1, row);
    }
    return true;
}

bool gradient_pixels(const RadialGradient& g, const Affine& m, double alpha, const PixelTarget& out,
                     ReplayPath path) {
    return path == ReplayPath::Fast ? fast_radial(g, m, alpha, out) : plain_radial(g, m, alpha, out);
}

bool gradient_pixels(const SweepGradient& g, const Affine& m, double alpha, const PixelTarget& out) {
    const double start = g.start_angle, range = static_cast<double>(g.end_angle) - g.start_angle;
    constexpr double kTurn = 2 * std::numbers::pi;
    const double k = range != 0 ? GradientRamp::kScale / range : 0;
    return ramp_rows(g.stops, alpha, m, g.center, out, [&](Point p) {
        double angle = std::atan2(p.y, p.x);
        if (angle < 0) angle += kTurn;
        // A zero range is a hard step at the start angle.
        if (range == 0) return angle < start ? 0.0 : GradientRamp::kScale + 0.5;
        return (angle - start) * k + 0.5;
    });
}

}  // namespace scene
