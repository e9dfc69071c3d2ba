/*
 * Checks the arithmetic and bookkeeping that drawing rests on, without rendering a pixel. Affine
 * products and inverses are tried on single points, since recorded commands depend on their order.
 * Scenes are then built through the drawing calls and read back from commands(), a list of
 * variants in call order, so a command is found by its index and taken out with std::get.
 * Appending one scene to another, font identity and rounded rectangle clean-up are checked the
 * same way, by comparing values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "scene/scene.h"

namespace scene {
namespace {

TEST(SceneAffine, ComposesRightThenLeftAndInverts) {
    const Affine t = Affine::translate(10, 5);
    const Affine s = Affine::scale(2, 3);
    // (t * s) scales first, then translates.
    EXPECT_EQ((t * s).apply({1, 1}), (Point{12, 8}));
    // The translation now comes first: (1, 1) moves to (11, 6), then scales to (22, 18).
    EXPECT_EQ((s * t).apply({1, 1}), (Point{22, 18}));
    const Affine r = Affine::rotate(std::numbers::pi / 2);
    // The cosine of a double near pi/2 is not exactly zero, hence the tolerance below.
    const Point p = r.apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);  // +x turns towards +y
    const Affine m = Affine::translate(3, -4) * Affine::rotate(0.3) * Affine::scale(2, 0.5);
    const Point q = (m.invert() * m).apply({7, -2});
    EXPECT_NEAR(q.x, 7, 1e-12);
    EXPECT_NEAR(q.y, -2, 1e-12);
    // Rotation and translation leave area alone and the scale contributes 2 * 0.5, so the product
    // is 1.
    EXPECT_DOUBLE_EQ(m.determinant(), 1.0);
    // A singular matrix is still accepted by invert(); the result has non-finite entries, which is
    // how a caller can tell.
    EXPECT_FALSE(Affine::scale(0, 1).invert().is_finite());
    // (6, 5) lies one unit right of the pivot, so a half turn puts it one unit left, at (4, 5).
    const Point c = Affine::rotate_about(std::numbers::pi, {5, 5}).apply({6, 5});
    EXPECT_NEAR(c.x, 4, 1e-12);
    EXPECT_NEAR(c.y, 5, 1e-12);
}

TEST(SceneRecording, KeepsEveryCommandWithItsExactNumbers) {
    Scene s;
    const Affine t = Affine::translate(1.5, 2.25);
    Path path;
    path.move_to(0, 0).line_to(10, 0).quad_to(15, 5, 10, 10).curve_to(8, 12, 2, 12, 0, 10).close();
    const LinearGradient lin{{0, 0}, {10, 0}, {{0, Color::rgb8(255, 0, 0)}, {1, Color::rgb8(0, 0, 255)}}};
    s.fill(FillRule::EvenOdd, t, lin, Affine::scale(2), path);
    // The dash offset comes before the pattern: offset 1, then 4 on and 2 off.
    const Stroke style = Stroke::make(3).with_join(Join::Miter).with_caps(Cap::Square).with_dashes(1, {4, 2});
    s.stroke(style, Affine::identity(), Color{0.1f, 0.2f, 0.3f, 0.4f}, std::nullopt,
             RoundedRect{{0, 0, 20, 10}, {1, 2, 3, 4}});
    s.push_layer(Mix::Screen, 0.5f, t, Circle{{5, 5}, 4});
    s.draw_blurred_rounded_rect(t, {0, 0, 8, 8}, Color::black(), 2, 3);
    s.pop_layer();
    // Sixteen bytes make 2 x 2 pixels at four bytes each.
    const Image img{std::make_shared<const std::vector<uint8_t>>(16, uint8_t{255}), 2, 2};
    s.draw_image(img, t, 0.75f);

    // Fatal on a mismatch, because the indexing below would otherwise run past the end.
    ASSERT_EQ(s.size(), 6u);
    const auto& c = s.commands();
    EXPECT_EQ(std::get<Fill>(c[0]), (Fill{FillRule::EvenOdd, t, lin, Affine::scale(2), path}));
    const auto& st = std::get<StrokeCmd>(c[1]);
    EXPECT_EQ(st.style.width, 3);
    EXPECT_EQ(st.style.join, Join::Miter);
    EXPECT_EQ(st.style.end_cap, Cap::Square);
    EXPECT_EQ(st.style.dashes, (std::vector<double>{4, 2}));
    EXPECT_EQ(st.style.dash_offset, 1);
    // The shape keeps its own type instead of being flattened to a path, so its four radii can be
    // read back.
    EXPECT_EQ(std::get<RoundedRect>(st.shape).radii, (RoundedRectRadii{1, 2, 3, 4}));
    EXPECT_EQ(std::get<PushLayer>(c[2]), (PushLayer{BlendMode{Mix::Screen}, 0.5f, t, Circle{{5, 5}, 4}}));
    EXPECT_EQ(std::get<BlurredRoundedRect>(c[3]), (BlurredRoundedRect{t, {0, 0, 8, 8}, Color::black(), 2, 3}));
    EXPECT_TRUE(std::holds_alternative<PopLayer>(c[4]));
    EXPECT_EQ(std::get<DrawImage>(c[5]).image.rgba, img.rgba);
    EXPECT_EQ(std::get<DrawImage>(c[5]).alpha, 0.75f);
}

TEST(SceneRecording, AppendComposesTheTransformIntoEachCommand) {
    Scene inner;
    const Affine own = Affine::scale(2);
    inner.fill(FillRule::NonZero, own, Color::white(), Affine::translate(1, 0), Rect{0, 0, 1, 1});
    inner.push_layer(Mix::Multiply, 1, own, Rect{0, 0, 4, 4});
    inner.pop_layer();
    GlyphRun run;
    run.transform = own;
    run.glyphs = {{7, 1.5f, 2}};
    inner.draw_glyphs(run);
    inner.draw_blurred_rounded_rect(own, {0, 0, 1, 1}, Color::black(), 0, 1);
    // An image without pixels is still recorded; the check on c[6] relies on it.
    inner.draw_image(Image{}, own, 1);

    Scene outer;
    outer.fill(FillRule::NonZero, Affine::identity(), Color::black(), std::nullopt, Rect{0, 0, 1, 1});
    const Affine place = Affine::translate(10, 20);
    outer.append(inner, place);
    // The outer scene's own fill holds index 0, so inner command i lands at i + 1. The pop at
    // index 3 carries no transform to check.
    ASSERT_EQ(outer.size(), 1 + inner.size());
    const auto& c = outer.commands();
    // The command's own transform applies first: (1, 1) scales to (2, 2), then moves to (12, 22).
    const Affine want = place * own;
    EXPECT_EQ(std::get<Fill>(c[1]).transform, want);
    EXPECT_EQ(std::get<Fill>(c[1]).brush_transform, Affine::translate(1, 0));  // relative to the shape: unchanged
    EXPECT_EQ(std::get<PushLayer>(c[2]).transform, want);
    EXPECT_EQ(std::get<DrawGlyphs>(c[4]).run.transform, want);
    EXPECT_EQ(std::get<DrawGlyphs>(c[4]).run.glyphs, run.glyphs);
    EXPECT_EQ(std::get<BlurredRoundedRect>(c[5]).transform, want);
    EXPECT_EQ(std::get<DrawImage>(c[6]).transform, want);

    // Without a transform the commands are copied as they are.
    Scene plain;
    plain.append(inner);
    EXPECT_EQ(plain, inner);
}

TEST(SceneRecording, AppendToItselfDoublesAndResetEmpties) {
    Scene s;
    s.fill(FillRule::NonZero, Affine::identity(), Color::black(), std::nullopt, Circle{{1, 1}, 1});
    // Source and destination are the same list here, so append must take only the commands present
    // at the start and survive the list growing while it reads.
    s.append(s, Affine::translate(1, 0));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(std::get<Fill>(s.commands()[1]).transform, Affine::translate(1, 0));
    s.reset();
    EXPECT_TRUE(s.empty());
}

TEST(SceneRecording, FontIdsDifferByBytesAndFace) {
    // Two arrays with equal contents at different addresses: the ids below must still differ, so
    // contents alone do not decide identity.
    static const uint8_t a[4] = {}, b[4] = {};
    EXPECT_EQ(Font::from_memory(a, 4, 0), Font::from_memory(a, 4, 0));
    EXPECT_NE(Font::from_memory(a, 4, 0).id, Font::from_memory(b, 4, 0).id);
    EXPECT_NE(Font::from_memory(a, 4, 0).id, Font::from_memory(a, 4, 1).id);
}

TEST(SceneRecording, RoundedRectNormalisesToTheDrawnShape) {
    // The corners are given in reverse, and the radii include one negative and one too large.
    // Normalising orders the corners, raises -1 to 0 and cuts 30 to 4, half the shorter side of 8;
    // 2 and 4 already fit.
    const RoundedRect rr{{10, 8, 0, 0}, {-1, 2, 30, 4}};
    const RoundedRect n = rr.normalized();
    EXPECT_EQ(n.rect, (Rect{0, 0, 10, 8}));
    EXPECT_EQ(n.radii, (RoundedRectRadii{0, 2, 4, 4}));
}

}  // namespace
}  // namespace scene
