#include "scene/blur_mask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "util/numeric.h"

namespace scene {
namespace {

constexpr double kReach = 4.0;  // deviations beyond which coverage rounds to 0 in 8 bits
constexpr int kMaxSlabsPerEnd = 256;

// Gaussian cumulative distribution at z deviations.
double phi(double z) { return 0.5 * (1.0 + std::erf(z * (1.0 / std::numbers::sqrt2))); }

// A horizontal slice [a, b) of the shape with one span [l, r] across it.
struct Slab {
    double a, b, l, r;
};

// The rounded rectangle as a straight middle and slabs for the rounded ends.
class Model {
public:
    Model(const Rect& rect, double radius, double sigma) : sigma_(sigma) {
        const RoundedRect rr = RoundedRect::make(rect, radius).normalized();
        r_ = rr.rect;
        const double k = rr.radii.top_left;  // uniform radius after clamping
        const double top = r_.y0 + k, bottom = r_.y1 - k;
        mid0_ = top;
        mid1_ = bottom;
        if (k > 0) {
            // Slabs thin against both the blur and the corner's curvature.
            const double h = num::max(k / kMaxSlabsPerEnd, num::min(sigma / 2, k / 16));
            const int n = num::clamp(num::sat<int>(std::ceil(k / h)), 1, kMaxSlabsPerEnd);
            for (int end = 0; end < 2; ++end) {
                for (int i = 0; i < n; ++i) {
                    const double a = (end == 0 ? r_.y0 : bottom) + k * i / n;
                    const double b = (end == 0 ? r_.y0 : bottom) + k * (i + 1) / n;
                    const double dy = end == 0 ? top - (a + b) / 2 : (a + b) / 2 - bottom;
                    const double inset = k - std::sqrt(num::max(0.0, k * k - dy * dy));
                    slabs_.push_back({a, b, r_.x0 + inset, r_.x1 - inset});
                }
            }
        }
    }

    double sigma() const { return sigma_; }
    const std::vector<Slab>& slabs() const { return slabs_; }

    // Fraction of the Gaussian across x at u that lies in [l, r].
    double span(double u, double l, double r) const { return phi((r - u) / sigma_) - phi((l - u) / sigma_); }
    double mid_span(double u) const { return span(u, r_.x0, r_.x1); }
    // Fraction of the Gaussian across y at v that lies in [a, b).
    double band(double v, double a, double b) const { return phi((b - v) / sigma_) - phi((a - v) / sigma_); }
    double mid_band(double v) const { return mid1_ > mid0_ ? band(v, mid0_, mid1_) : 0.0; }

    // Slabs within reach of v: [first, last).
    std::pair<size_t, size_t> active(double v) const {
        const double lo = v - kReach * 1.5 * sigma_, hi = v + kReach * 1.5 * sigma_;
        size_t first = 0;
        while (first < slabs_.size() && slabs_[first].b <= lo) ++first;
        size_t last = first;
        while (last < slabs_.size() && slabs_[last].a < hi) ++last;
        return {first, last};
    }

    double at(Point p) const {
        double sum = mid_span(p.x) * mid_band(p.y);
        const auto [first, last] = active(p.y);
        for (size_t i = first; i < last; ++i) {
            const Slab& s = slabs_[i];
            sum += band(p.y, s.a, s.b) * span(p.x, s.l, s.r);
        }
        return sum;
    }

private:
    double sigma_;
    Rect r_;
    double mid0_ = 0, mid1_ = 0;
    std::vector<Slab> slabs_;
};

uint8_t to_byte(double v) { return static_cast<uint8_t>(num::round_to<int>(num::clamp(v, 0.0, 1.0) * 255.0)); }

// Coverage at the grid nodes X = gx0 + i * step + 0.5 (and likewise Y), in
// device space. Axis-aligned transforms separate into per-column and per-row
// tables; other transforms evaluate each node.
std::vector<float> evaluate_grid(const Model& m, const Affine& transform, int gx0, int gy0, int nx, int ny,
                                 int step) {
    std::vector<float> out(static_cast<size_t>(nx) * ny);
    const Affine inv = transform.invert();
    if (transform.b == 0 && transform.c == 0) {
        const std::vector<Slab>& slabs = m.slabs();
        std::vector<double> mid_x(nx), slab_x(slabs.size() * nx);
        for (int i = 0; i < nx; ++i) {
            const double u = inv.a * (gx0 + i * step + 0.5) + inv.e;
            mid_x[i] = m.mid_span(u);
            for (size_t k = 0; k < slabs.size(); ++k) slab_x[k * nx + i] = m.span(u, slabs[k].l, slabs[k].r);
        }
        std::vector<double> w(slabs.size());
        for (int j = 0; j < ny; ++j) {
            const double v = inv.d * (gy0 + j * step + 0.5) + inv.f;
            const double mid_y = m.mid_band(v);
            const auto [first, last] = m.active(v);
            for (size_t k = first; k < last; ++k) w[k] = m.band(v, slabs[k].a, slabs[k].b);
            float* row = &out[static_cast<size_t>(j) * nx];
            for (int i = 0; i < nx; ++i) {
                double sum = mid_x[i] * mid_y;
                for (size_t k = first; k < last; ++k) sum += w[k] * slab_x[k * nx + i];
                row[i] = static_cast<float>(sum);
            }
        }
        return out;
    }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            out[static_cast<size_t>(j) * nx + i] =
                static_cast<float>(m.at(inv.apply({gx0 + i * step + 0.5, gy0 + j * step + 0.5})));
    return out;
}

// Floor division for possibly negative pixel coordinates.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The same bytes as to_byte: v × 255 rounded half away from zero, without
// branches or a library call, so that a row goes several pixels at a time
// (NaN gives 0 as there; x minus its whole part is exact).
uint8_t to_byte_fast(double v) {
    double x = v * 255.0;
    x = x > 0 ? x : 0.0;  // NaN too
    x = x < 255 ? x : 255.0;
    const int i = static_cast<int>(x);  // 0 .. 255
    return static_cast<uint8_t>(i + (x - i >= 0.5 ? 1 : 0));
}

// Bilinear interpolation of the grid `g` (nx nodes a row) into the mask:
// the two horizontal interpolations along a pair of grid rows are shared by
// the `step` device rows between them, and the columns' nodes and weights
// by every row; the arithmetic is that of the pixel-by-pixel form.
void interpolate_rows(const std::vector<float>& g, int nx, int gi0, int gj0, int step, PixelBox box, uint8_t* mask,
                      size_t stride) {
    const size_t w = static_cast<size_t>(box.width());
    std::vector<int> node(w);
    std::vector<double> tx(w), top(w), bot(w);
    for (int x = box.x0; x < box.x1; ++x) {
        const int i = floor_div(x, step) - gi0;
        node[x - box.x0] = i;
        tx[x - box.x0] = static_cast<double>(x - (gi0 + i) * step) / step;
    }
    int row_pair = -1;
    for (int y = box.y0; y < box.y1; ++y) {
        const int j = floor_div(y, step) - gj0;
        if (j != row_pair) {
            const float* r0 = &g[static_cast<size_t>(j) * nx];
            const float* r1 = r0 + nx;
            for (size_t k = 0; k < w; ++k) {
                const int i = node[k];
                top[k] = r0[i] + (r0[i + 1] - r0[i]) * tx[k];
                bot[k] = r1[i] + (r1[i + 1] - r1[i]) * tx[k];
            }
            row_pair = j;
        }
        const double ty = static_cast<double>(y - (gj0 + j) * step) / step;
        uint8_t* out = mask + static_cast<size_t>(y - box.y0) * stride;
        for (size_t k = 0; k < w; ++k) out[k] = to_byte_fast(top[k] + (bot[k] - top[k]) * ty);
    }
}

}  // namespace

PixelBox blurred_rrect_bounds(const Affine& transform, const Rect& rect, double std_dev) {
    const Rect r = rect.abs();
    const double pad = kReach * num::max(std_dev, 0.0);
    const Point corners[4] = {{r.x0 - pad, r.y0 - pad}, {r.x1 + pad, r.y0 - pad}, {r.x0 - pad, r.y1 + pad},
                              {r.x1 + pad, r.y1 + pad}};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Point& c : corners) {
        const Point d = transform.apply(c);
        x0 = num::min(x0, d.x);
        y0 = num::min(y0, d.y);
        x1 = num::max(x1, d.x);
        y1 = num::max(y1, d.y);
    }
    return {num::sat<int>(std::floor(x0)), num::sat<int>(std::floor(y0)), num::sat<int>(std::ceil(x1)),
            num::sat<int>(std::ceil(y1))};
}

std::vector<uint8_t> blurred_rrect_mask(const Affine& transform, const Rect& rect, double radius, double std_dev,
                                        PixelBox box) {
    std::vector<uint8_t> mask(static_cast<size_t>(num::max(box.width(), 0)) * num::max(box.height(), 0));
    if (!box.empty()) blurred_rrect_mask(transform, rect, radius, std_dev, box, mask.data(), box.width());
    return mask;
}

void blurred_rrect_mask(const Affine& transform, const Rect& rect, double radius, double std_dev, PixelBox box,
                        uint8_t* mask, size_t stride, ReplayPath path) {
    if (box.empty()) return;
    const Model model(rect, radius, std_dev);

    // The deviation in device pixels along the transform's narrower axis.
    const double sx = std::hypot(transform.a, transform.b), sy = std::hypot(transform.c, transform.d);
    const double dev_px = std_dev * num::min(sx, sy) * std::fabs(transform.determinant()) / (sx * sy);
    // Nodes three device deviations apart or closer keep bilinear
    // interpolation within about one 8-bit step.
    const int step = num::clamp(num::sat<int>(std::floor(dev_px / 3)), 1, 64);

    if (step == 1) {
        const std::vector<float> g = evaluate_grid(model, transform, box.x0, box.y0, box.width(), box.height(), 1);
        const size_t w = static_cast<size_t>(box.width());
        for (int y = 0; y < box.height(); ++y)
            for (size_t x = 0; x < w; ++x) mask[y * stride + x] = to_byte(g[y * w + x]);
        return;
    }
    // Grid nodes at multiples of `step`, covering the box on both sides.
    const int gi0 = floor_div(box.x0, step), gj0 = floor_div(box.y0, step);
    const int nx = floor_div(box.x1 - 1, step) - gi0 + 2, ny = floor_div(box.y1 - 1, step) - gj0 + 2;
    const std::vector<float> g = evaluate_grid(model, transform, gi0 * step, gj0 * step, nx, ny, step);
    if (path == ReplayPath::Fast) {
        interpolate_rows(g, nx, gi0, gj0, step, box, mask, stride);
        return;
    }
    for (int y = box.y0; y < box.y1; ++y) {
        const int j = floor_div(y, step) - gj0;
        const double ty = static_cast<double>(y - (gj0 + j) * step) / step;
        const float* r0 = &g[static_cast<size_t>(j) * nx];
        const float* r1 = r0 + nx;
        uint8_t* out = mask + static_cast<size_t>(y - box.y0) * stride;
        for (int x = box.x0; x < box.x1; ++x) {
            const int i = floor_div(x, step) - gi0;
            const double tx = static_cast<double>(x - (gi0 + i) * step) / step;
            const double top = r0[i] + (r0[i + 1] - r0[i]) * tx;
            const double bot = r1[i] + (r1[i + 1] - r1[i]) * tx;
            out[x - box.x0] = to_byte(top + (bot - top) * ty);
        }
    }
}

double blurred_rrect_coverage(const Rect& rect, double radius, double std_dev, Point p) {
    return Model(rect, radius, std_dev).at(p);
}

}  // namespace scene
