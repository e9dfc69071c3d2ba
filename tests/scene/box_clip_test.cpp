// A clip kept as the rectangles of one box: the pixels it covers wholly and
// those it touches agree with cairo's own coverage, at coordinates that
// cairo's fixed point rounds either way, and it clips a layer's own context
// exactly as cairo clipped the frame.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "scene/box_clip.h"
#include "scene/cairo_support.h"

namespace scene::detail {
namespace {

struct ClipCase {
    const char* name;
    std::vector<std::pair<Affine, Rect>> rects;  // clipped in order
};

const double kTie = 1.0 / 512;  // half a fixed-point step: cairo rounds to even

const ClipCase kClips[] = {
    {"whole pixels", {{Affine::identity(), {2, 3, 20, 17}}}},
    {"jolted frame", {{Affine::translate(0, 3.69), {0, 0, 24, 18}}}},
    {"cut on every side", {{Affine::translate(0.25, -1.6), {2.3, 4.1, 19.45, 15.9}}}},
    {"ties to even", {{Affine::identity(), {2 + kTie, 3 + 3 * kTie, 20 - kTie, 17 - 3 * kTie}}}},
    {"a hair off whole", {{Affine::identity(), {2 - 1e-9, 3 + 1e-9, 20 + 1e-9, 17 - 1e-9}}}},
    {"scaled and flipped", {{Affine{-1.5, 0, 0, 0.75, 30.2, 1.1}, {3.3, 2, 17.7, 19.9}}}},
    {"intersected", {{Affine::identity(), {0, 0, 24, 12}}, {Affine::translate(0.5, 0.3), {4.2, 2.6, 30, 30}}}},
    {"thinner than a pixel", {{Affine::identity(), {7.2, 2.5, 7.7, 15.5}}}},
    {"empty", {{Affine::identity(), {2, 2, 10, 10}}, {Affine::identity(), {12.5, 2, 20, 10}}}},
};

constexpr int kW = 24, kH = 20;

cairo_surface_t* canvas() { return cairo_image_surface_create(CAIRO_FORMAT_A8, kW, kH); }

uint8_t coverage(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    return cairo_image_surface_get_data(s)[y * cairo_image_surface_get_stride(s) + x];
}

// The canvas painted through the clip of a case, and that clip as a box.
struct Painted {
    cairo_surface_t* s = canvas();
    cairo_t* cr = cairo_create(s);
    BoxClip clip = BoxClip::of(cr);

    explicit Painted(const ClipCase& c) {
        for (const auto& [t, r] : c.rects) {
            const cairo_matrix_t m = to_cairo(t);
            cairo_set_matrix(cr, &m);
            cairo_rectangle(cr, r.x0, r.y0, r.width(), r.height());
            cairo_clip(cr);
            clip.narrow(t, r);
        }
        cairo_identity_matrix(cr);
        cairo_paint(cr);
    }
    ~Painted() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    Painted(const Painted&) = delete;
    Painted& operator=(const Painted&) = delete;
};

TEST(SceneBoxClip, PixelsAgreeWithCairosCoverage) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        const Painted painted(c);
        cairo_surface_t* s = painted.s;
        ASSERT_TRUE(painted.clip.is_box());
        const auto pixels = painted.clip.pixels();
        ASSERT_TRUE(pixels);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const PixelBox p{x, y, x + 1, y + 1};
                const uint8_t a = coverage(s, x, y);
                if (contains(pixels->inner, p)) { EXPECT_EQ(a, 255) << x << "," << y << " is whole"; }
                if (!contains(pixels->outer, p)) { EXPECT_EQ(a, 0) << x << "," << y << " is outside"; }
            }
        // Tight: the outer box's corner pixels are touched, and only its
        // edge pixels are left out of the inner box.
        const PixelBox on = intersect(pixels->outer, {0, 0, kW, kH});
        if (!on.empty()) {
            EXPECT_GT(coverage(s, on.x0, on.y0), 0);
            EXPECT_GT(coverage(s, on.x1 - 1, on.y1 - 1), 0);
        }
        const PixelBox o = pixels->outer;
        EXPECT_TRUE(contains(pixels->inner, {o.x0 + 1, o.y0 + 1, o.x1 - 1, o.y1 - 1}));
    }
}

// A surface holding part of the canvas, as a layer's does, clipped by apply
// and painted, holds the coverage the canvas got.
TEST(SceneBoxClip, AppliedToALayersContextClipsAlike) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        const Painted whole(c);
        const PixelBox part{3, 2, kW - 1, kH - 4};
        cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_A8, part.width(), part.height());
        cairo_surface_set_device_offset(layer, -part.x0, -part.y0);
        cairo_t* lc = cairo_create(layer);
        ASSERT_TRUE(whole.clip.apply(lc));
        cairo_paint(lc);
        for (int y = part.y0; y < part.y1; ++y)
            for (int x = part.x0; x < part.x1; ++x)
                EXPECT_EQ(coverage(layer, x - part.x0, y - part.y0), coverage(whole.s, x, y)) << x << "," << y;
        cairo_destroy(lc);
        cairo_surface_destroy(layer);
    }
}

TEST(SceneBoxClip, OnlyAxisAlignedRectanglesKeepABox) {
    cairo_surface_t* s = canvas();
    cairo_t* cr = cairo_create(s);
    EXPECT_TRUE(BoxClip::of(cr).is_box()) << "the whole surface";
    BoxClip rotated = BoxClip::of(cr);
    rotated.narrow(Affine::rotate(0.1), Rect{1, 1, 9, 9});
    EXPECT_FALSE(rotated.is_box());
    EXPECT_FALSE(rotated.pixels());
    EXPECT_FALSE(rotated.apply(cr));
    BoxClip circle = BoxClip::of(cr);
    circle.narrow(Affine::identity(), Circle{{5, 5}, 3});
    EXPECT_FALSE(circle.is_box());
    // Two whole-pixel rectangles are a clip cairo can hand out, but no box.
    cairo_rectangle(cr, 0, 0, 4, 4);
    cairo_rectangle(cr, 10, 10, 4, 4);
    cairo_clip(cr);
    EXPECT_FALSE(BoxClip::of(cr).is_box());
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

}  // namespace
}  // namespace scene::detail
