#include "scene/glyph_copies.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "scene/cairo_shapes.h"
#include "scene/cairo_support.h"
#include "scene/colour_glyphs.h"
#include "scene/coverage_fill.h"
#include "scene/far_geometry.h"
#include "scene/glyph_outlines.h"
#include "util/numeric.h"

namespace scene {
namespace {

// A device translation beyond this is not split into whole and fractional
// pixels (nor would cairo place it exactly).
constexpr double kFar = 1 << 22;

// Coverage masks larger than this are not worth keeping for one replay.
constexpr size_t kMaxMaskPixels = size_t{1} << 24;

// What a thread keeps from frame to frame: a few runs, of a line's size,
// within a few 1080p text rows of coverage.
constexpr size_t kKeptRuns = 16;
constexpr size_t kMaxKeptRunPixels = size_t{1} << 20;
constexpr size_t kMaxKeptPixels = size_t{1} << 22;
// Runs not kept yet, remembered by their hash with the times each was seen.
// A run is kept on its third sighting: one held for two frames (a jitter
// that steps every other frame) would cost its keeping and gain nothing.
constexpr size_t kSeenRuns = 64;
constexpr int kSightingsToKeep = 3;

// The run as drawn, less what differs between copies: the colour, the
// opacity and the whole pixels of the transform's translation.
struct RunShape {
    const GlyphRun* run;
    double fx, fy;  // fractional parts of the translation

    bool operator==(const RunShape& o) const {
        const GlyphRun &a = *run, &b = *o.run;
        return fx == o.fx && fy == o.fy && a.font == b.font && a.font_size == b.font_size &&
               a.normalized_coords == b.normalized_coords && a.transform.a == b.transform.a &&
               a.transform.b == b.transform.b && a.transform.c == b.transform.c && a.transform.d == b.transform.d &&
               a.glyph_transform == b.glyph_transform && a.hint == b.hint && a.glyphs == b.glyphs;
    }
};

struct ShapeHash {
    size_t operator()(const RunShape& s) const {
        uint64_t h = s.run->font.id;
        const auto mix = [&](double v) {
            h = (h ^ std::bit_cast<uint64_t>(v + 0.0)) * 0x100000001b3ull;  // -0.0 and 0.0 alike
        };
        mix(s.run->font_size);
        mix(s.fx);
        mix(s.fy);
        for (double v : {s.run->transform.a, s.run->transform.b, s.run->transform.c, s.run->transform.d}) mix(v);
        mix(static_cast<double>(s.run->glyphs.size()));
        for (const Glyph& g : s.run->glyphs) {
            mix(g.id);
            mix(g.x);
            mix(g.y);
        }
        return static_cast<size_t>(h ^ (h >> 31));
    }
};

// A run whose copies can share one coverage: a finite solid colour and a
// translation near enough to split.
bool shareable(const GlyphRun& run) {
    const Color* c = std::get_if<Color>(&run.brush);
    return c && std::isfinite(c->r) && std::isfinite(c->g) && std::isfinite(c->b) && std::isfinite(c->a) &&
           std::isfinite(run.brush_alpha) && run.transform.is_finite() && std::fabs(run.transform.e) < kFar &&
           std::fabs(run.transform.f) < kFar && !run.glyphs.empty() && !has_colour_glyphs(run);
}

// A run as drawn at one place, within one canvas, and the coverage kept for it.
struct KeptRun {
    size_t hash = 0;
    std::unique_ptr<GlyphRun> run;  // a copy: the coverage holds it by reference
    PixelBox canvas;
    std::unique_ptr<GlyphCoverage> coverage;

    size_t pixels() const {
        const PixelBox e = coverage->extent();
        return static_cast<size_t>(e.width()) * static_cast<size_t>(e.height());
    }
};

struct KeptRuns {
    std::vector<KeptRun> runs;  // least recently drawn first
    struct Seen {
        size_t hash = 0;
        int times = 0;
    };
    std::array<Seen, kSeenRuns> seen{};
    size_t next_seen = 0;
};

// The run's shape at its own place: the whole translation counts.
RunShape placed(const GlyphRun& run) { return {&run, run.transform.e, run.transform.f}; }

size_t placed_hash(const GlyphRun& run, PixelBox canvas) {
    size_t h = ShapeHash{}(placed(run));
    for (int v : {canvas.x0, canvas.y0, canvas.x1, canvas.y1}) h = (h ^ static_cast<size_t>(v)) * 0x100000001b3ull;
    return h;
}

}  // namespace

GlyphCopies find_glyph_copies(const std::vector<Command>& commands) {
    GlyphCopies out;
    out.group_of.assign(commands.size(), -1);
    std::unordered_map<RunShape, size_t, ShapeHash> seen;  // shape -> candidate group
    std::vector<GlyphCopyGroup> candidates;
    std::vector<Point> firsts;  // whole-pixel translation of each candidate's first copy
    for (size_t i = 0; i < commands.size(); ++i) {
        const auto* d = std::get_if<DrawGlyphs>(&commands[i]);
        if (!d || !shareable(d->run)) continue;
        const double ex = std::floor(d->run.transform.e), ey = std::floor(d->run.transform.f);
        const RunShape key{&d->run, d->run.transform.e - ex, d->run.transform.f - ey};
        const auto [it, added] = seen.try_emplace(key, candidates.size());
        if (added) {
            candidates.emplace_back();
            firsts.push_back({ex, ey});
        }
        GlyphCopyGroup& g = candidates[it->second];
        g.commands.push_back(i);
        g.offsets.push_back({ex - firsts[it->second].x, ey - firsts[it->second].y});
    }
    for (GlyphCopyGroup& g : candidates) {
        if (g.commands.size() < kMinGlyphCopies) continue;
        for (size_t i : g.commands) out.group_of[i] = static_cast<int>(out.groups.size());
        out.groups.push_back(std::move(g));
    }
    return out;
}

PixelBox first_copy_reach(const GlyphCopyGroup& group, PixelBox canvas) {
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    for (const Point& o : group.offsets) {
        min_x = num::min(min_x, o.x);
        min_y = num::min(min_y, o.y);
        max_x = num::max(max_x, o.x);
        max_y = num::max(max_y, o.y);
    }
    return {num::sat<int>(canvas.x0 - max_x), num::sat<int>(canvas.y0 - max_y), num::sat<int>(canvas.x1 - min_x),
            num::sat<int>(canvas.y1 - min_y)};
}

bool append_glyph_run(cairo_t* cr, const GlyphRun& run, const PixelBox* clip) {
    bool any = false;
    for (const Glyph& g : run.glyphs) {
        if (!std::isfinite(g.x) || !std::isfinite(g.y)) continue;
        const auto outline = glyph_outline(run.font, run.normalized_coords, g.id);
        // A colour glyph's path is only its picture's box: draw_colour_glyphs paints it.
        if (!outline || outline->path.empty() || outline->png) continue;
        const double s = run.font_size / outline->units_per_em;
        Affine t = run.transform * Affine::translate(g.x, g.y);
        if (run.glyph_transform) t = t * *run.glyph_transform;
        t = t * Affine::scale(s, -s);  // font units are y-up
        // Only glyphs that can show reach cairo: a long line lies mostly
        // outside the frame, and far enough out cairo cannot place it.
        if (clip && detail::reach_of(outline->bounds, t, *clip) != detail::Reach::Near) continue;
        const cairo_matrix_t m = detail::to_cairo(t);
        cairo_set_matrix(cr, &m);
        append_path(cr, outline->path);
        any = true;
    }
    return any;
}

GlyphCoverage::GlyphCoverage(const GlyphRun& first, PixelBox reach) : first_(first), reach_(reach) {
    // Where the first copy's outlines fall, on a scratch context.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* pc = cairo_create(probe);
    const bool any = append_glyph_run(pc, first, &reach_);
    cairo_identity_matrix(pc);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (any) cairo_fill_extents(pc, &x0, &y0, &x1, &y1);
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    if (!any || !(x1 > x0) || !(y1 > y0)) return;
    // A pixel more on each side: a copy's own coordinates round apart from
    // the first's by a hair.
    extent_ = {num::sat<int>(std::floor(x0) - 1), num::sat<int>(std::floor(y0) - 1),
               num::sat<int>(std::ceil(x1) + 1), num::sat<int>(std::ceil(y1) + 1)};
}

bool GlyphCoverage::rasterise() const {
    if (mask_) return true;
    if (extent_.empty() ||
        static_cast<size_t>(extent_.width()) * static_cast<size_t>(extent_.height()) > kMaxMaskPixels)
        return false;
    cairo_surface_t* mask = detail::coverage_surface(extent_);
    if (!mask) return false;
    cairo_t* cr = cairo_create(mask);
    append_glyph_run(cr, first_, &reach_);
    cairo_identity_matrix(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    cairo_surface_set_device_offset(mask, 0, 0);
    mask_ = mask;
    return true;
}

GlyphCoverage::~GlyphCoverage() {
    if (mask_) cairo_surface_destroy(mask_);
}

bool GlyphCoverage::composite(cairo_t* cr, Point offset, const Color& color) const {
    if (extent_.empty()) return true;  // no outline: nothing to draw
    const int dx = num::sat<int>(offset.x), dy = num::sat<int>(offset.y);
    const PixelBox placed{extent_.x0 + dx, extent_.y0 + dy, extent_.x1 + dx, extent_.y1 + dy};
    const auto clip = detail::whole_pixel_clip_boxes(cr);
    if (!clip) return false;
    // Drawn from the coverage only when one clip box holds the copy whole,
    // and not at all when none touches it.
    const detail::ClipHold hold = detail::clip_hold(*clip, placed);
    if (!hold.touched) return true;
    if (!hold.whole || !rasterise()) return false;
    const uint32_t pixel = detail::solid_pixel(color);
    if (pixel >> 24 != 0xff) {
        // A translucent colour: cairo composites the mask as its fill does.
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_mask_surface(cr, mask_, placed.x0, placed.y0);
        return true;
    }
    detail::Pixels dst;
    if (!detail::pixels_of(cairo_get_group_target(cr), dst)) return false;
    const auto* coverage = cairo_image_surface_get_data(mask_);
    const int mask_stride = cairo_image_surface_get_stride(mask_);
    const PixelBox target = dst.box();
    {
        const PixelBox box = detail::intersect(placed, target);
        for (int y = box.y0; y < box.y1; ++y) {
            const uint8_t* m = coverage + static_cast<size_t>(y - placed.y0) * mask_stride - placed.x0;
            detail::fill_row(pixel, m + box.x0, dst.pixel(box.x0, y), box.width());
        }
    }
    cairo_surface_mark_dirty(cairo_get_group_target(cr));
    return true;
}

const GlyphCoverage* kept_glyph_coverage(const GlyphRun& run, PixelBox canvas) {
    if (!shareable(run)) return nullptr;
    thread_local KeptRuns kept;
    const size_t hash = placed_hash(run, canvas);
    auto& runs = kept.runs;
    const auto found = std::find_if(runs.begin(), runs.end(), [&](const KeptRun& k) {
        const PixelBox& c = k.canvas;
        return k.hash == hash && c.x0 == canvas.x0 && c.y0 == canvas.y0 && c.x1 == canvas.x1 && c.y1 == canvas.y1 &&
               placed(*k.run) == placed(run);
    });
    if (found != runs.end()) {
        std::rotate(found, found + 1, runs.end());
        return runs.back().coverage.get();
    }
    auto seen = std::find_if(kept.seen.begin(), kept.seen.end(), [&](const KeptRuns::Seen& s) {
        return s.times != 0 && s.hash == hash;
    });
    if (seen == kept.seen.end()) {
        kept.seen[kept.next_seen++ % kSeenRuns] = {hash, 1};
        return nullptr;
    }
    if (seen->times < 0 || ++seen->times < kSightingsToKeep) return nullptr;
    KeptRun k{hash, std::make_unique<GlyphRun>(run), canvas, nullptr};
    k.coverage = std::make_unique<GlyphCoverage>(*k.run, canvas);
    if (k.pixels() > kMaxKeptRunPixels) {
        seen->times = -1;  // too large ever to keep: not measured again
        return nullptr;
    }
    seen->times = 0;
    runs.push_back(std::move(k));
    size_t pixels = 0;
    for (const KeptRun& r : runs) pixels += r.pixels();
    while (runs.size() > kKeptRuns || pixels > kMaxKeptPixels) {
        pixels -= runs.front().pixels();
        runs.erase(runs.begin());
    }
    return runs.back().coverage.get();
}

}  // namespace scene
