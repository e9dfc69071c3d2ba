// RGBA images and appended scenes replayed by cairo.
#include <gtest/gtest.h>

#include "render_helpers.h"

namespace scene {
namespace {

using testing::kId;
using testing::near;
using testing::render;
using testing::same_pixels;

// Renders small scenes and checks them either at chosen pixels or against a second scene that
// should look the same. The image tests cover placement, fading, buffer reuse and exact copying at
// natural size, with quad_image supplying four distinct pixels to two of them. The append test
// builds its content twice, once through append and once with the transform given to each command,
// and compares the two frames.
Image quad_image() {
    // Red, green / blue, half-transparent red.
    auto px = std::make_shared<const std::vector<uint8_t>>(
        std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 128});
    return {px, 2, 2};
}

TEST(SceneImages, PlacedScaledAndBlended) {
    Scene s;
    // The scale applies first, then the shift, so each source pixel becomes an 8 by 8 block and
    // the image covers 8 to 24 on both axes. The samples below stay clear of the seam at 16.
    s.draw_image(quad_image(), Affine::translate(8, 8) * Affine::scale(8), 1);
    const ImageSurface img = render(s);
    EXPECT_TRUE(near(img.pixel(9, 9), {1, 0, 0, 1}));
    EXPECT_TRUE(near(img.pixel(22, 9), {0, 1, 0, 1}));
    EXPECT_TRUE(near(img.pixel(9, 22), {0, 0, 1, 1}));
    EXPECT_TRUE(near(img.pixel(22, 22), {1, 127 / 255.0f, 127 / 255.0f, 1}));  // half red over white
    EXPECT_TRUE(near(img.pixel(4, 4), Color::white()));
    EXPECT_TRUE(near(img.pixel(26, 26), Color::white()));
}

TEST(SceneImages, AlphaFadesTheWholeImage) {
    Scene s;
    s.draw_image(quad_image(), Affine::scale(16), 0.5f);
    const ImageSurface img = render(s);
    // Red at half opacity over white keeps red at 1 and leaves half of the white in green and
    // blue.
    EXPECT_TRUE(near(img.pixel(2, 2), {1, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(near(img.pixel(29, 2), {0.5f, 1, 0.5f, 1}));
}

TEST(SceneImages, ABufferReusedAtTheSameAddressIsReadAgain) {
    // The scene and its buffer are released at the end of each pass, so the second buffer may get
    // the first one's address. Pixels remembered by address alone would then come back black
    // instead of white.
    for (uint8_t v : {uint8_t{0}, uint8_t{255}}) {
        Scene s;
        s.draw_image({std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{v, v, v, 255}), 1, 1},
                     Affine::scale(32), 1);
        EXPECT_EQ(render(s).pixel(16, 16).r, v);
    }
}

TEST(SceneAppend, AnAppendedSceneRendersUnderItsTransform) {
    Scene inner;
    inner.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {4, 0}, {{0, Color::black()}, {1, Color{1, 0, 0, 1}}}},
               std::nullopt, Rect{0, 0, 4, 4});
    inner.push_layer(Mix::Multiply, 0.8f, kId, Circle{{4, 4}, 3});
    inner.stroke(Stroke::make(1), kId, Color{0, 0, 1, 1}, std::nullopt, Line{{0, 4}, {8, 4}});
    inner.pop_layer();
    inner.draw_blurred_rounded_rect(kId, {5, 5, 7, 7}, Color::black(), 0.5, 0.7);

    // An inner point (x, y) lands at (6 + 3x, 4 + 3y), so the gradient square covers 6 to 18
    // across and 4 to 16 down.
    const Affine place = Affine::translate(6, 4) * Affine::scale(3);
    Scene outer;
    outer.append(inner, place);

    // These commands must mirror those of the inner scene in order and arguments, with place where
    // kId stood; a change to one needs the same change to the other.
    Scene direct;
    direct.fill(FillRule::NonZero, place,
                LinearGradient{{0, 0}, {4, 0}, {{0, Color::black()}, {1, Color{1, 0, 0, 1}}}}, std::nullopt,
                Rect{0, 0, 4, 4});
    direct.push_layer(Mix::Multiply, 0.8f, place, Circle{{4, 4}, 3});
    direct.stroke(Stroke::make(1), place, Color{0, 0, 1, 1}, std::nullopt, Line{{0, 4}, {8, 4}});
    direct.pop_layer();
    direct.draw_blurred_rounded_rect(place, {5, 5, 7, 7}, Color::black(), 0.5, 0.7);

    const ImageSurface a = render(outer), b = render(direct);
    EXPECT_TRUE(same_pixels(a, b));
    // The centre of pixel 7 is 7.5, which maps back to (7.5 - 6) / 3 = 0.5 in the inner scene, or
    // 0.125 of the gradient's length of 4.
    EXPECT_TRUE(near(a.pixel(7, 5), {0.125f, 0, 0, 1}));  // the gradient placed with its shape
    EXPECT_TRUE(near(a.pixel(3, 3), Color::white()));
}

}  // namespace
}  // namespace scene

namespace scene {
namespace {

TEST(SceneImages, DrawnAtItsOwnSizeThePixelsArriveUnchanged) {
    std::vector<uint8_t> rgba(5 * 3 * 4);
    // 37 shares no factor with 256, so these 60 bytes all differ and a swapped channel, row or
    // column shows up.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 % 256);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    const Image img{std::make_shared<const std::vector<uint8_t>>(rgba), 5, 3};
    for (float alpha : {1.0f, 0.6f}) {
        Scene s;
        // A shift by whole pixels keeps source and target pixels aligned, so no blending between
        // neighbours is called for.
        s.draw_image(img, Affine::translate(2, 1), alpha);
        const ImageSurface out = testing::render(s, 8, 8, Color::black());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint8_t* p = &rgba[(y * 5 + x) * 4];
                // Black adds nothing under a faded image, so each channel is just scaled: byte 148
                // at alpha 0.6 should come out near 88.8.
                EXPECT_TRUE(testing::near(out.pixel(x + 2, y + 1),
                                          {p[0] / 255.0f * alpha, p[1] / 255.0f * alpha, p[2] / 255.0f * alpha, 1}, 1));
            }
        // The image fills columns 2 to 6, so these pixels just outside it catch colour bleeding
        // past either side.
        EXPECT_TRUE(testing::near(out.pixel(1, 1), Color::black()));
        EXPECT_TRUE(testing::near(out.pixel(7, 1), Color::black()));
    }
}

}  // namespace
}  // namespace scene
