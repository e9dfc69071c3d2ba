/*
 * Bridges scene types and cairo: converts enums and matrices, rounds device areas to whole-pixel
 * boxes, opens image surfaces for direct pixel access and makes surfaces over borrowed or new
 * memory. The clip queries switch to the identity matrix to get device coordinates, then put the
 * caller's matrix back. The surface makers return null for an empty box or a failure, so their
 * result must be tested before drawing. Scratch surfaces share one block of memory per thread, so
 * each has to be released before that thread asks for another.
 */
#include "scene/cairo_support.h"

#include <cmath>
#include <memory>
#include <new>

#include "scene/layer_pixels.h"
#include "util/numeric.h"

namespace scene::detail {

// cairo_matrix_t lists its fields by column, so x' = a*x + c*y + e and y' = b*x + d*y + f.
cairo_matrix_t to_cairo(const Affine& t) { return {t.a, t.b, t.c, t.d, t.e, t.f}; }

// A mix other than Normal wins and the compose mode is dropped: Multiply with SrcIn gives plain
// MULTIPLY.
cairo_operator_t to_cairo(BlendMode mode) {
    switch (mode.mix) {
        case Mix::Normal: break;
        case Mix::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case Mix::Screen: return CAIRO_OPERATOR_SCREEN;
        case Mix::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case Mix::Darken: return CAIRO_OPERATOR_DARKEN;
        case Mix::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case Mix::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case Mix::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case Mix::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case Mix::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case Mix::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case Mix::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case Mix::Hue: return CAIRO_OPERATOR_HSL_HUE;
        case Mix::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case Mix::Color: return CAIRO_OPERATOR_HSL_COLOR;
        case Mix::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    }
    // Cairo's mix operators composite source-over; other compositions apply
    // with the normal mix only.
    switch (mode.compose) {
        case Compose::Clear: return CAIRO_OPERATOR_CLEAR;
        case Compose::Copy: return CAIRO_OPERATOR_SOURCE;
        case Compose::Dest: return CAIRO_OPERATOR_DEST;
        case Compose::SrcOver: return CAIRO_OPERATOR_OVER;
        case Compose::DestOver: return CAIRO_OPERATOR_DEST_OVER;
        case Compose::SrcIn: return CAIRO_OPERATOR_IN;
        case Compose::DestIn: return CAIRO_OPERATOR_DEST_IN;
        case Compose::SrcOut: return CAIRO_OPERATOR_OUT;
        case Compose::DestOut: return CAIRO_OPERATOR_DEST_OUT;
        case Compose::SrcAtop: return CAIRO_OPERATOR_ATOP;
        case Compose::DestAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case Compose::Xor: return CAIRO_OPERATOR_XOR;
        case Compose::Plus: return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

cairo_line_join_t to_cairo(Join j) {
    switch (j) {
        case Join::Miter: return CAIRO_LINE_JOIN_MITER;
        case Join::Round: return CAIRO_LINE_JOIN_ROUND;
        case Join::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    }
    return CAIRO_LINE_JOIN_ROUND;
}

cairo_line_cap_t to_cairo(Cap c) {
    switch (c) {
        case Cap::Butt: return CAIRO_LINE_CAP_BUTT;
        case Cap::Square: return CAIRO_LINE_CAP_SQUARE;
        case Cap::Round: return CAIRO_LINE_CAP_ROUND;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_fill_rule_t to_cairo(FillRule r) {
    return r == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

float unit(float v) { return num::clamp(v, 0.0f, 1.0f); }

// Snaps to the 255 steps of an 8-bit alpha: 0.25 becomes 63.75, then 64, and returns 64/255.
// fade_group gets the same 64 back from it.
double opacity(float v) { return num::round(static_cast<double>(unit(v)) * 255.0) / 255.0; }

// Disjoint boxes give an inverted result, such as x0 = 6 and x1 = 4 for 0..4 and 6..9, so ask
// empty() before using its size.
PixelBox intersect(PixelBox a, PixelBox b) {
    return {num::max(a.x0, b.x0), num::max(a.y0, b.y0), num::min(a.x1, b.x1), num::min(a.y1, b.y1)};
}

bool contains(PixelBox outer, PixelBox inner) {
    return inner.empty() ||
           (outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1);
}

// Maps all four corners, since under rotation or skew any of them can be the extreme one, then
// rounds outward: 1.2..3.5 becomes 1..4.
PixelBox device_box(cairo_t* cr, double x0, double y0, double x1, double y1) {
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    double lx = INFINITY, ly = INFINITY, hx = -INFINITY, hy = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        lx = num::min(lx, xs[i]);
        ly = num::min(ly, ys[i]);
        hx = num::max(hx, xs[i]);
        hy = num::max(hy, ys[i]);
    }
    return {num::sat<int>(std::floor(lx)), num::sat<int>(std::floor(ly)), num::sat<int>(std::ceil(hx)),
            num::sat<int>(std::ceil(hy))};
}

PixelBox clip_box(cairo_t* cr) {
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_set_matrix(cr, &saved);
    return {num::sat<int>(std::floor(x0)), num::sat<int>(std::floor(y0)), num::sat<int>(std::ceil(x1)),
            num::sat<int>(std::ceil(y1))};
}

// Gives direct access only where one surface pixel is one device unit on a whole-pixel grid. x0
// and y0 are the device position of the first pixel, the negated device offset.
bool pixels_of(cairo_surface_t* s, Pixels& out, cairo_format_t format) {
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(s) != format)
        return false;
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(s, &ox, &oy);
    cairo_surface_get_device_scale(s, &sx, &sy);
    // The 1e9 bound keeps the offsets, and their negation, within int; a NaN offset fails the
    // comparison with its floor.
    if (sx != 1 || sy != 1 || ox != std::floor(ox) || oy != std::floor(oy) || std::fabs(ox) > 1e9 ||
        std::fabs(oy) > 1e9)
        return false;
    // Pending drawing must reach memory before the pointer is used.
    cairo_surface_flush(s);
    out.data = cairo_image_surface_get_data(s);
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    out.stride = cairo_image_surface_get_stride(s);
    out.x0 = -num::sat<int>(ox);
    out.y0 = -num::sat<int>(oy);
    return out.data != nullptr;
}

// Returns the clip in device space, or null if it is no list of rectangles (a round clip, say) or
// has a fractional edge. The caller must destroy the list. One without rectangles passes, so a
// clip that lets nothing through is not null.
cairo_rectangle_list_t* whole_pixel_clip(cairo_t* cr) {
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* rects = cairo_copy_clip_rectangle_list(cr);
    cairo_set_matrix(cr, &saved);
    bool ok = rects->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < rects->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rects->rectangles[i];
        ok = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
             r.height == std::floor(r.height);
    }
    if (ok) return rects;
    cairo_rectangle_list_destroy(rects);
    return nullptr;
}

// nullopt means the clip can't be given as whole pixels; an empty vector means that it admits
// nothing.
std::optional<std::vector<PixelBox>> whole_pixel_clip_boxes(cairo_t* cr) {
    cairo_rectangle_list_t* rects = whole_pixel_clip(cr);
    if (!rects) return std::nullopt;
    std::vector<PixelBox> boxes;
    boxes.reserve(static_cast<size_t>(rects->num_rectangles));
    for (int i = 0; i < rects->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rects->rectangles[i];
        boxes.push_back({num::sat<int>(r.x), num::sat<int>(r.y), num::sat<int>(r.x + r.width),
                         num::sat<int>(r.y + r.height)});
    }
    cairo_rectangle_list_destroy(rects);
    return boxes;
}

// whole needs a single rectangle around all of placed. If 0..5 and 5..10 only together cover
// 0..10, the result is touched but not whole.
ClipHold clip_hold(const std::vector<PixelBox>& clip, const PixelBox& placed) {
    ClipHold hold;
    for (const PixelBox& r : clip) {
        hold.touched = hold.touched || !intersect(r, placed).empty();
        hold.whole = hold.whole || contains(r, placed);
    }
    return hold;
}

bool has_whole_pixel_clip(cairo_t* cr) {
    cairo_rectangle_list_t* rects = whole_pixel_clip(cr);
    if (!rects) return false;
    cairo_rectangle_list_destroy(rects);
    return true;
}

// Fades the group's own pixels in place. On false nothing has been changed, and the caller must
// apply alpha another way. The surface is borrowed from the pattern, so it is not destroyed here.
bool fade_group(cairo_pattern_t* group, double alpha) {
    cairo_surface_t* s = nullptr;
    if (cairo_pattern_get_surface(group, &s) != CAIRO_STATUS_SUCCESS || !s ||
        cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    if (!data) return false;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t n = static_cast<uint32_t>(num::round_to<int>(alpha * 255.0));
    // Every byte of a premultiplied pixel scales alike.
    for (int y = 0; y < h; ++y) fade_bytes(data + static_cast<size_t>(y) * stride, static_cast<size_t>(w) * 4, n);
    // Tells cairo that the pixels changed behind its back, so that it doesn't go on using cached
    // copies.
    cairo_surface_mark_dirty(s);
    return true;
}

// Grows by half to spare repeated allocations, but not past most unless the request itself is
// larger. With 1000 bytes held and most at 1200, asking for 1100 gives 1200, and asking for 2000
// gives 2000. Growth discards the contents and invalidates earlier pointers; a failed allocation
// returns null and leaves capacity 0, so the next call tries again.
unsigned char* ReusedMemory::hold(size_t bytes, size_t most) {
    if (bytes <= capacity_) return memory_.get();
    const size_t grown = num::max(bytes, num::min(capacity_ + capacity_ / 2, most));
    memory_.reset();  // before the new one: never hold both
    memory_.reset(new (std::nothrow) unsigned char[grown]);
    capacity_ = memory_ ? grown : 0;
    return memory_.get();
}

// The pixels start as whatever the last use left, so the user must clear or overwrite them. Pixel
// (0, 0) is the corner of box, as no device offset is set.
cairo_surface_t* scratch_surface(cairo_format_t format, PixelBox box) {
    thread_local ReusedMemory memory;
    const int stride = cairo_format_stride_for_width(format, box.width());
    // Cairo reports a width it can't handle as a stride of -1.
    if (stride <= 0 || box.empty()) return nullptr;
    const size_t bytes = static_cast<size_t>(stride) * box.height();
    unsigned char* data = memory.hold(bytes, kFrameBytesKept);
    if (!data) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, format, box.width(), box.height(), stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

void release_scratch(cairo_surface_t* s) {
    // Finishing first cuts the surface off from the memory even if another reference to it
    // remains, since the next scratch surface will write there.
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
}

cairo_surface_t* raster_surface(const RasterWords& raster, PixelBox box) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, box.width());
    // A 100 by 50 box has a stride of 400 and needs 20000 bytes, or 5000 words. The raster is
    // borrowed and must outlive the surface.
    if (stride <= 0 || box.empty() || raster.size() * 4 < static_cast<size_t>(stride) * box.height()) return nullptr;
    // Cairo only reads a source surface; the pointer is not const in its API.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(raster.data()));
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, box.width(), box.height(), stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// For 32-bit formats only: the stride is turned from bytes into words, 400 into 100.
PixelTarget target_of(cairo_surface_t* s, PixelBox box) {
    return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)),
            static_cast<size_t>(cairo_image_surface_get_stride(s)) / 4, box};
}

cairo_surface_t* coverage_surface(PixelBox box) {
    if (box.empty()) return nullptr;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width(), box.height());
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return nullptr;
    }
    // Drawing at device position (box.x0, box.y0) now lands on the mask's first pixel, and
    // pixels_of turns the offset back into that position.
    cairo_surface_set_device_offset(mask, -box.x0, -box.y0);
    return mask;
}

}  // namespace scene::detail
