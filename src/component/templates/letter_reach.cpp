#include "component/templates/letter_reach.h"

#include <cmath>

#include "component/templates/kit.h"
#include "scene/glyph_outlines.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

thread_local bool keep_every_letter = false;

// The recording drops a glyph whose font box, widened by half an em, lies
// more than 2 pixels outside the frame; one pixel more here covers rounding
// in the corners of a moved box.
constexpr double kEmPad = 0.5;
constexpr double kFrameMargin = 3;

// The x or y extent of a box [lo, hi] (relative to its pivot) scaled by any
// factor in [s0, s1]: the product is bilinear, so its extremes lie at the
// corners.
void scaled_extent(double lo, double hi, double s0, double s1, double& out_lo, double& out_hi) {
    out_lo = num::min(num::min(s0 * lo, s0 * hi), num::min(s1 * lo, s1 * hi));
    out_hi = num::max(num::max(s0 * lo, s0 * hi), num::max(s1 * lo, s1 * hi));
}

}  // namespace

LetterReach::LetterReach(const LineBlock& block, std::uint32_t width, std::uint32_t height,
                         const LetterMotion& motion)
    : x_(block.x),
      y_(block.y),
      frame_{-kFrameMargin, -kFrameMargin, width + kFrameMargin, height + kFrameMargin},
      motion_(motion),
      // Bounds that are not numbers bound nothing.
      keep_all_(keep_every_letter || !std::isfinite(motion.dx) || !std::isfinite(motion.dy) ||
                !std::isfinite(motion.min_scale) || !std::isfinite(motion.max_scale) ||
                !std::isfinite(motion.pivot_dx) || !std::isfinite(motion.pivot_dy)) {}

scene::Rect LetterReach::ink_box(const text::PlacedGlyph& glyph) const {
    if (!font_known_ || font_id_ != glyph.font.id) {
        font_ink_ = scene::font_ink_bounds(glyph.font);
        font_id_ = glyph.font.id;
        font_known_ = true;
    }
    const scene::Rect& em = *font_ink_;
    const double s = glyph.font_size, ox = x_ + glyph.x, oy = y_ + glyph.y;
    // Font units are y-up; the frame is y-down.
    return {ox + (em.x0 - kEmPad) * s, oy - (em.y1 + kEmPad) * s, ox + (em.x1 + kEmPad) * s,
            oy - (em.y0 - kEmPad) * s};
}

bool LetterReach::reaches(const text::PlacedGlyph& glyph) const {
    const scene::Point pivot{x_ + glyph.x + glyph.advance / 2 + motion_.pivot_dx, y_ + glyph.y + motion_.pivot_dy};
    return reaches_about(glyph, pivot);
}

bool LetterReach::reaches_about(const text::PlacedGlyph& glyph, scene::Point pivot) const {
    if (keep_all_) return true;
    const scene::Rect ink = ink_box(glyph);
    if (!font_ink_) return true;
    // The box relative to the pivot, then where the scale and turn can take it.
    const double ax0 = ink.x0 - pivot.x, ax1 = ink.x1 - pivot.x, ay0 = ink.y0 - pivot.y, ay1 = ink.y1 - pivot.y;
    double x0, x1, y0, y1;
    if (motion_.turns) {
        const double far = num::max(num::max(std::hypot(ax0, ay0), std::hypot(ax1, ay0)),
                                    num::max(std::hypot(ax0, ay1), std::hypot(ax1, ay1)));
        const double r = far * num::max(std::fabs(motion_.min_scale), std::fabs(motion_.max_scale));
        x0 = y0 = -r;
        x1 = y1 = r;
    } else {
        scaled_extent(ax0, ax1, motion_.min_scale, motion_.max_scale, x0, x1);
        scaled_extent(ay0, ay1, motion_.min_scale, motion_.max_scale, y0, y1);
    }
    const double dx = std::fabs(motion_.dx), dy = std::fabs(motion_.dy);
    x0 += pivot.x - dx;
    x1 += pivot.x + dx;
    y0 += pivot.y - dy;
    y1 += pivot.y + dy;
    // Written so that a NaN anywhere keeps the letter.
    const bool misses = x1 < frame_.x0 || x0 > frame_.x1 || y1 < frame_.y0 || y0 > frame_.y1;
    return !misses;
}

std::optional<scene::Rect> reach_box(std::uint32_t width, std::uint32_t height) {
    if (keep_every_letter || width == 0 || height == 0) return std::nullopt;
    return scene::Rect{0, 0, static_cast<double>(width), static_cast<double>(height)};
}

KeepEveryLetter::KeepEveryLetter() : previous_(keep_every_letter) { keep_every_letter = true; }
KeepEveryLetter::~KeepEveryLetter() { keep_every_letter = previous_; }

}  // namespace component::templates::kit
