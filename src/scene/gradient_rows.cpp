#include "scene/gradient_rows.h"

#include <cmath>
#include <limits>

#include "util/numeric.h"

namespace scene::detail {
namespace {

// Pixels per chunk: a whole number of vectors, so the loops need no tail.
constexpr int kChunk = 64;

double scaled(double t) { return t * GradientRamp::kScale + 0.5; }

}  // namespace

void concentric_row(const RowLine& line, double k, double k0, const GradientRamp& ramp, int x0, int x1,
                    uint32_t* row) {
    double u[kChunk];
    for (int x = x0; x < x1; x += kChunk) {
        for (int i = 0; i < kChunk; ++i) {
            const double X = (x + i) + 0.5;
            const double px = line.ax * X + line.sx, py = line.ay * X + line.sy;
            u[i] = std::sqrt(px * px + py * py) * k + k0;
        }
        const int n = num::min(kChunk, x1 - x);
        for (int i = 0; i < n; ++i) row[x + i] = ramp.at(u[i]);
    }
}

void conical_row(const RowLine& line, const Conical& g, const GradientRamp& ramp, int x0, int x1, uint32_t* row) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double b[kChunk], c[kChunk], d[kChunk], t1[kChunk], t2[kChunk];
    for (int x = x0; x < x1; x += kChunk) {
        for (int i = 0; i < kChunk; ++i) {
            const double X = (x + i) + 0.5;
            const double px = line.ax * X + line.sx, py = line.ay * X + line.sy;
            b[i] = px * g.cdx + py * g.cdy + g.r0 * g.dr;
            c[i] = px * px + py * py - g.r0 * g.r0;
        }
        const int n = num::min(kChunk, x1 - x);
        if (g.flat) {
            for (int i = 0; i < n; ++i) {
                double u = nan;
                if (b[i] != 0) {
                    const double t = c[i] / (2 * b[i]);
                    if (g.r0 + t * g.dr >= 0) u = scaled(t);
                }
                row[x + i] = ramp.at(u);
            }
            continue;
        }
        for (int i = 0; i < kChunk; ++i) {
            d[i] = b[i] * b[i] - g.a * c[i];
            const double s = std::sqrt(d[i]);  // NaN where d < 0, which is skipped below
            t1[i] = (b[i] + s) / g.a;
            t2[i] = (b[i] - s) / g.a;
        }
        for (int i = 0; i < n; ++i) {
            double u = nan;
            if (!(d[i] < 0)) {
                const double hi = num::max(t1[i], t2[i]), lo = num::min(t1[i], t2[i]);
                if (g.r0 + hi * g.dr >= 0)
                    u = scaled(hi);
                else if (g.r0 + lo * g.dr >= 0)
                    u = scaled(lo);
            }
            row[x + i] = ramp.at(u);
        }
    }
}

}  // namespace scene::detail
