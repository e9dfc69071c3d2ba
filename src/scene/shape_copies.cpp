/*
 * Draws repeated solid fills of curved shapes from coverage that is rasterised once. The
 * constructor groups fills that look like copies; draw() then takes cairo's current path in device
 * pixels, finds a stamp with the same outline a whole number of pixels away, or makes one, and
 * blends the colour through it into the target's memory. The grouping is only a hint, as the
 * outline comparison decides. When draw() returns false the path is still in place for the caller
 * to fill through cairo. target_changed() has to run before drawing under another clip or target,
 * because the clip boxes are cached.
 */
#include "scene/shape_copies.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "scene/cairo_support.h"
#include "scene/coverage_fill.h"
#include "util/numeric.h"

namespace scene {
namespace {

// A device translation beyond this is not split into whole and fractional
// pixels (nor would cairo place it exactly).
constexpr double kFar = 1 << 22;

// Coverage larger than this is not kept: cairo fills a shape that large at
// about the cost of compositing it.
constexpr size_t kMaxStampPixels = size_t{1} << 20;

// Outlines kept per group: a few, for copies whose coordinates round apart.
constexpr size_t kStampsPerGroup = 2;

// A fill as drawn, less what differs between copies: the colour and the whole
// pixels of where its anchor lands.
struct FillShape {
    // Sizes a shape does not use stay 0, so one comparison serves all kinds.
    std::array<double, 13> v{};  // kind, the shape's sizes, the linear map, the anchor's fractions

    // A NaN size equals nothing, itself included, so such a fill ends up in a group of its own.
    bool operator==(const FillShape&) const = default;
};

struct FillShapeHash {
    size_t operator()(const FillShape& s) const {
        uint64_t h = 0xcbf29ce484222325ull;
        // Equal keys must hash alike, and -0.0 == 0.0 although their bits differ; adding 0.0 turns
        // the first into the second.
        for (double v : s.v) h = (h ^ std::bit_cast<uint64_t>(v + 0.0)) * 0x100000001b3ull;  // -0.0 and 0.0 alike
        // Multiplying carries differences upwards only, and simple doubles such as 1 and 2 differ
        // only in their high bits, so the high half is folded back down.
        return static_cast<size_t>(h ^ (h >> 31));
    }
};

// The shape's kind, sizes and anchor (the point whole pixels move), for the
// shapes that share coverage: curved outlines, which cost cairo the most.
struct Anchored {
    double kind = 0;
    std::array<double, 6> sizes{};
    Point anchor;
};

std::optional<Anchored> anchored(const Shape& shape) {
    if (const auto* c = std::get_if<Circle>(&shape)) return Anchored{1, {c->radius}, c->center};
    if (const auto* e = std::get_if<Ellipse>(&shape)) return Anchored{2, {e->rx, e->ry, e->rotation}, e->center};
    if (const auto* r = std::get_if<RoundedRect>(&shape)) {
        const RoundedRectRadii& q = r->radii;
        // Width and height are used instead of the corners, so that a moved rectangle keeps its
        // sizes.
        return Anchored{3,
                        {r->rect.width(), r->rect.height(), q.top_left, q.top_right, q.bottom_right, q.bottom_left},
                        {r->rect.x0, r->rect.y0}};
    }
    return std::nullopt;
}

std::optional<FillShape> shape_of(const Fill& f) {
    const Color* c = std::get_if<Color>(&f.brush);
    if (!c || !std::isfinite(c->r) || !std::isfinite(c->g) || !std::isfinite(c->b) || !std::isfinite(c->a))
        return std::nullopt;
    const auto a = anchored(f.shape);
    if (!a || !f.transform.is_finite()) return std::nullopt;
    // Under the identity, circles of one radius centred at (10.25, 5) and (42.25, 9) both leave
    // the fractions (0.25, 0) and share a key; a centre at (10.5, 5) does not.
    const Point p = f.transform.apply(a->anchor);
    // Written as a negated "less than" so that NaN is refused too.
    if (!(std::fabs(p.x) < kFar) || !(std::fabs(p.y) < kFar)) return std::nullopt;
    const Affine& t = f.transform;
    FillShape s;
    s.v = {a->kind,   a->sizes[0], a->sizes[1], a->sizes[2], a->sizes[3], a->sizes[4], a->sizes[5],
           t.a,       t.b,         t.c,         t.d,         p.x - std::floor(p.x), p.y - std::floor(p.y)};
    // Kinds run from 1 to 3, so even-odd fills become 11 to 13 and never meet the non-zero ones.
    s.v[0] += f.rule == FillRule::EvenOdd ? 10 : 0;
    return s;
}

// The points of one path element (after its header).
int points_of(const cairo_path_data_t& header) { return header.header.length - 1; }

}  // namespace

// Gives each command its group number, or -1 when it is not a fill that can share coverage or has
// too few copies. Numbers run from 0 without gaps, but follow the hash map's order, so they
// identify a group and say nothing about drawing order.
std::vector<int> find_shape_copies(const std::vector<Command>& commands) {
    std::vector<int> group_of(commands.size(), -1);
    std::unordered_map<FillShape, std::vector<size_t>, FillShapeHash> seen;
    for (size_t i = 0; i < commands.size(); ++i) {
        const auto* f = std::get_if<Fill>(&commands[i]);
        if (!f) continue;
        if (const auto s = shape_of(*f)) seen[*s].push_back(i);
    }
    int groups = 0;
    for (const auto& [shape, members] : seen) {
        if (members.size() < kMinShapeCopies) continue;
        for (size_t i : members) group_of[i] = groups;
        ++groups;
    }
    return group_of;
}

// ---- ShapeStamp ---------------------------------------------------------------------------

std::unique_ptr<ShapeStamp> ShapeStamp::rasterise(cairo_t* cr, const cairo_path_t& outline) {
    // The path must begin with a move, since data[1] is read as its first point and serves as the
    // reference for every offset.
    if (outline.status != CAIRO_STATUS_SUCCESS || outline.num_data < 2 ||
        outline.data[0].header.type != CAIRO_PATH_MOVE_TO)
        return nullptr;
    // The outline lies within the hull of its points, control points included.
    double x0 = outline.data[1].point.x, y0 = outline.data[1].point.y, x1 = x0, y1 = y0;
    for (int i = 0; i < outline.num_data; i += outline.data[i].header.length)
        for (int k = 1; k <= points_of(outline.data[i]); ++k) {
            const cairo_path_data_t& p = outline.data[i + k];
            x0 = num::min(x0, p.point.x);
            y0 = num::min(y0, p.point.y);
            x1 = num::max(x1, p.point.x);
            y1 = num::max(y1, p.point.y);
        }
    if (!(x1 - x0 < kFar) || !(y1 - y0 < kFar)) return nullptr;
    // One spare pixel on each side: points from 10.3 to 19.6 give columns 9 up to but not
    // including 21.
    const PixelBox box{num::sat<int>(std::floor(x0) - 1), num::sat<int>(std::floor(y0) - 1),
                       num::sat<int>(std::ceil(x1) + 1), num::sat<int>(std::ceil(y1) + 1)};
    if (box.empty() || static_cast<size_t>(box.width()) * static_cast<size_t>(box.height()) > kMaxStampPixels)
        return nullptr;
    // Whole pixels from the target: cairo holds the same fixed-point
    // outline, moved.
    cairo_surface_t* mask = detail::coverage_surface(box);
    if (!mask) return nullptr;
    cairo_t* m = cairo_create(mask);
    // Tolerance, antialiasing and fill rule all affect coverage, so they are taken from the
    // context the stamp stands in for.
    cairo_set_tolerance(m, cairo_get_tolerance(cr));
    cairo_set_antialias(m, cairo_get_antialias(cr));
    cairo_set_fill_rule(m, cairo_get_fill_rule(cr));
    cairo_append_path(m, &outline);
    cairo_set_source_rgba(m, 1, 1, 1, 1);
    cairo_fill(m);
    cairo_destroy(m);
    // Cairo requires a flush before the pixels of a surface are read directly.
    cairo_surface_flush(mask);
    cairo_surface_set_device_offset(mask, 0, 0);

    std::unique_ptr<ShapeStamp> stamp(new ShapeStamp);
    // The stamp owns the mask from here on and its destructor releases it.
    stamp->mask_ = mask;
    stamp->box_ = box;
    stamp->origin_x_ = num::sat<int>(std::floor(outline.data[1].point.x));
    stamp->origin_y_ = num::sat<int>(std::floor(outline.data[1].point.y));
    stamp->outline_.assign(outline.data, outline.data + outline.num_data);
    for (int i = 0; i < outline.num_data; i += outline.data[i].header.length)
        for (int k = 1; k <= points_of(outline.data[i]); ++k) {
            cairo_path_data_t& p = stamp->outline_[static_cast<size_t>(i + k)];
            // Points are kept relative to the whole pixel of the first point: with a start at x =
            // 10.25 the origin is 10 and 0.25 is stored.
            p.point.x -= stamp->origin_x_;
            p.point.y -= stamp->origin_y_;
        }
    const uint8_t* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    stamp->rows_.resize(static_cast<size_t>(box.height()));
    for (int y = 0; y < box.height(); ++y) {
        const uint8_t* c = data + static_cast<size_t>(y) * stride;
        Row& row = stamp->rows_[static_cast<size_t>(y)];
        const int w = box.width();
        // Finds the covered span [a, b) and the first run of full coverage [f0, f1) inside it.
        // Coverage 0 0 80 ff ff 40 0 (hex) gives a = 2, b = 6, f0 = 3, f1 = 5. A blank row gives a
        // == b, which composite() skips.
        int a = 0, b = w;
        while (a < w && c[a] == 0) ++a;
        while (b > a && c[b - 1] == 0) --b;
        int f0 = a;
        while (f0 < b && c[f0] != 0xff) ++f0;
        int f1 = f0;
        while (f1 < b && c[f1] == 0xff) ++f1;
        row = {a, b, f0, f1};
    }
    return stamp;
}

ShapeStamp::~ShapeStamp() {
    if (mask_) cairo_surface_destroy(mask_);
}

// Returns the whole-pixel move from the stamp's outline to this one, or nothing if they differ in
// any element or point. For a stamp with origin 10, a copy starting at x = 42.25 has floor 42,
// matches the stored 0.25 and gets dx = 32.
std::optional<ShapeStamp::Offset> ShapeStamp::offset_of(const cairo_path_t& outline) const {
    if (outline.status != CAIRO_STATUS_SUCCESS || static_cast<size_t>(outline.num_data) != outline_.size() ||
        outline.num_data < 2)
        return std::nullopt;
    const double fx = std::floor(outline.data[1].point.x), fy = std::floor(outline.data[1].point.y);
    if (!(std::fabs(fx) < kFar) || !(std::fabs(fy) < kFar)) return std::nullopt;
    for (int i = 0; i < outline.num_data; i += outline.data[i].header.length) {
        const cairo_path_data_t &h = outline.data[i], &mine = outline_[static_cast<size_t>(i)];
        // A length below 1 would stop the loop from advancing.
        if (h.header.type != mine.header.type || h.header.length != mine.header.length || h.header.length < 1)
            return std::nullopt;
        for (int k = 1; k <= points_of(h); ++k) {
            const cairo_path_data_t &p = outline.data[i + k], &q = outline_[static_cast<size_t>(i + k)];
            // Exact comparison works because the coordinates come from cairo's fixed-point path,
            // so taking off whole pixels does not round.
            if (p.point.x - fx != q.point.x || p.point.y - fy != q.point.y) return std::nullopt;
        }
    }
    return Offset{num::sat<int>(fx) - origin_x_, num::sat<int>(fy) - origin_y_};
}

PixelBox ShapeStamp::placed(Offset o) const {
    return {box_.x0 + o.dx, box_.y0 + o.dy, box_.x1 + o.dx, box_.y1 + o.dy};
}

// Blends `pixel` through the coverage into `data`, whose first byte belongs to device pixel (x0,
// y0). Nothing is clipped here: the caller must make sure that placed(o) lies within the buffer.
void ShapeStamp::composite(Offset o, uint32_t pixel, uint8_t* data, int stride, int x0, int y0) const {
    const uint8_t* coverage = cairo_image_surface_get_data(mask_);
    const int mask_stride = cairo_image_surface_get_stride(mask_);
    const PixelBox at = placed(o);
    const bool opaque = pixel >> 24 == 0xff;
    for (int y = 0; y < box_.height(); ++y) {
        const Row& row = rows_[static_cast<size_t>(y)];
        if (row.x0 >= row.x1) continue;
        const uint8_t* c = coverage + static_cast<size_t>(y) * mask_stride;
        // `d` stands for the mask's column 0, so one column index serves both rows: with the box
        // placed at x = 9 and the target starting at 0, mask column 2 is target column 11.
        auto* d = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(at.y0 + y - y0) * stride) + (at.x0 - x0);
        if (!opaque) {
            detail::fill_row(pixel, c + row.x0, d + row.x0, row.x1 - row.x0);
            continue;
        }
        // Fully covered, an opaque colour replaces what lies beneath.
        detail::fill_row(pixel, c + row.x0, d + row.x0, row.full0 - row.x0);
        std::fill(d + row.full0, d + row.full1, pixel);
        detail::fill_row(pixel, c + row.full1, d + row.full1, row.x1 - row.full1);
    }
}

// ---- ShapeCopier --------------------------------------------------------------------------

ShapeCopier::ShapeCopier(const std::vector<Command>& commands) : group_of_(find_shape_copies(commands)) {
    int groups = 0;
    // The highest number plus one is the count of groups, so each number indexes stamps_; with no
    // copies it is 0.
    for (int g : group_of_) groups = num::max(groups, g + 1);
    stamps_.resize(static_cast<size_t>(groups));
}

void ShapeCopier::target_changed() {
    clip_.reset();
    // True here means only that the clip has not yet been found unusable; draw() asks for it when
    // first needed.
    clip_whole_ = true;
    target_drawn_ = false;
}

bool ShapeCopier::draw(cairo_t* cr, size_t at, const Color& color) {
    // `at` is the command's index in the list given to the constructor.
    if (at >= group_of_.size() || group_of_[at] < 0 || !clip_whole_) return false;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    // cairo_copy_path returns user coordinates, so the identity matrix makes them device pixels;
    // the caller's matrix is put back straight after.
    cairo_identity_matrix(cr);
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_set_matrix(cr, &saved);
    auto& stamps = stamps_[static_cast<size_t>(group_of_[at])];
    const ShapeStamp* stamp = nullptr;
    ShapeStamp::Offset offset;
    for (const auto& s : stamps)
        if (const auto o = s->offset_of(*outline)) {
            stamp = s.get();
            offset = *o;
            break;
        }
    // Once a group is full, an outline that matches none of its stamps goes to cairo.
    if (!stamp && stamps.size() < kStampsPerGroup) {
        if (auto s = ShapeStamp::rasterise(cr, *outline)) {
            // The pointer is taken before the move and stays valid, since moving a unique_ptr does
            // not move the stamp.
            stamp = s.get();
            stamps.push_back(std::move(s));
        }
    }
    cairo_path_destroy(outline);
    if (!stamp) return false;

    if (!clip_) {
        clip_ = detail::whole_pixel_clip_boxes(cr);
        if (!clip_) {
            // Remembered, so later draws give up at once until target_changed().
            clip_whole_ = false;
            return false;
        }
    }
    // Only a copy that one clip box holds whole is drawn from the coverage.
    const PixelBox box = stamp->placed(offset);
    const detail::ClipHold hold = detail::clip_hold(*clip_, box);
    // No clip box reaches this copy, so it counts as drawn; the path is cleared as a fill would
    // do.
    if (!hold.touched) {
        cairo_new_path(cr);
        return true;
    }
    if (!hold.whole) return false;
    const uint32_t pixel = detail::solid_pixel(color);
    if (pixel >> 24 != 0xff && !target_drawn_) {
        // Cairo's fill of this copy, wholly inside the clip, tells it the
        // target is no longer clear.
        target_drawn_ = true;
        // The flag is already set, counting on the caller to fill this copy now; later translucent
        // copies then pass this test.
        return false;
    }
    // Inside a pushed group this is the group's own surface, otherwise the context's target.
    cairo_surface_t* target = cairo_get_group_target(cr);
    detail::Pixels dst;
    if (!detail::pixels_of(target, dst) ||
        !detail::contains(dst.box(), box))
        return false;
    stamp->composite(offset, pixel, dst.data, dst.stride, dst.x0, dst.y0);
    // Cairo must be told that pixels were written without it.
    cairo_surface_mark_dirty(target);
    cairo_new_path(cr);
    target_drawn_ = true;
    return true;
}

}  // namespace scene
