// The readability check on small hand-made scenes: a text "08" 100 px tall at
// (100, 100) in a 400 × 300 frame, and what is drawn around it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ink_check.h"
#include "text/draw.h"
#include "text/font_ctx.h"

namespace component::testing::ink {
namespace {

class InkCheck : public ::testing::Test {
protected:
    text::FontCtx fonts;

    void text_at(scene::Scene& s, std::string_view str, double x, double y, scene::Color c = scene::Color::black()) {
        const auto layout = fonts.layout(str, "anton", false, text::Align::Start, 100, 1, 0, 1000);
        text::draw(s, layout, scene::Affine::translate(x, y), c);
    }
    // The reasons of the glyphs of the first run that lose ink.
    std::vector<std::string> lost(const scene::Scene& s) {
        std::vector<std::string> out;
        for (const auto& l : lost_glyphs(s, [](std::size_t run) { return run == 0; }, {.width = 400, .height = 300}))
            out.push_back(std::to_string(l.glyph) + " " + l.why);
        return out;
    }
};

using Reasons = std::vector<std::string>;

TEST_F(InkCheck, ATextAloneOrOverItsCardReads) {
    scene::Scene s;
    s.fill(scene::FillRule::NonZero, {}, scene::Color::white(), std::nullopt, scene::Rect{0, 0, 400, 300});
    text_at(s, "08", 100, 100);
    // A translucent veil and a glow in a screen layer drawn after it hide nothing.
    s.fill(scene::FillRule::NonZero, {}, scene::Color{1, 0, 0, 0.3f}, std::nullopt, scene::Rect{0, 0, 400, 300});
    s.push_layer({scene::Mix::Screen}, 1, {}, scene::Rect{0, 0, 400, 300});
    s.fill(scene::FillRule::NonZero, {}, scene::Color::white(), std::nullopt, scene::Rect{0, 0, 400, 300});
    s.pop_layer();
    // A copy of the same text a little off (a shadow) is part of it.
    text_at(s, "08", 103, 103);
    EXPECT_EQ(lost(s), Reasons{});
}

TEST_F(InkCheck, TextPastTheFrameOrItsClipIsCut) {
    scene::Scene past;
    text_at(past, "08", 330, 100);  // the 8 runs off the right edge
    EXPECT_EQ(lost(past), Reasons{"1 cut by the frame or a clip"});

    scene::Scene clipped;
    clipped.push_layer({}, 1, {}, scene::Rect{0, 0, 140, 300});  // the 0 only half inside
    text_at(clipped, "08", 100, 100);
    clipped.pop_layer();
    EXPECT_EQ(lost(clipped), (Reasons{"0 cut by the frame or a clip", "1 cut by the frame or a clip"}));
}

TEST_F(InkCheck, OpaquePaintDrawnAfterCovers) {
    scene::Scene bar;
    text_at(bar, "08", 100, 100);
    // A bar across the middle of both digits; a ring stroked through the 8.
    bar.fill(scene::FillRule::NonZero, {}, scene::Color::white(), std::nullopt, scene::Rect{90, 140, 300, 170});
    EXPECT_EQ(lost(bar), (Reasons{"0 covered by later paint", "1 covered by later paint"}));

    scene::Scene ring;
    text_at(ring, "08", 100, 100);
    scene::Scene probe;
    text_at(probe, "08", 100, 100);
    const auto eight = glyph_inks(std::get<scene::DrawGlyphs>(probe.commands()[0]).run)[1].outline;
    const Point centre{(eight.x0 + eight.x1) / 2, (eight.y0 + eight.y1) / 2};
    ring.stroke(scene::Stroke::make(12), {}, scene::Color::white(), std::nullopt, scene::Circle{centre, 20});
    EXPECT_EQ(lost(ring), Reasons{"1 covered by later paint"});
}

TEST_F(InkCheck, AnotherTextOnItCrossesItWhicheverComesFirst) {
    scene::Scene under;
    text_at(under, "11", 100, 110);
    text_at(under, "08", 100, 100);
    scene::Scene over;
    text_at(over, "08", 100, 100);
    text_at(over, "11", 100, 110);
    // The checked run is the first: in `under` that is the other text.
    EXPECT_FALSE(lost_glyphs(under, [](std::size_t run) { return run == 1; }, {.width = 400, .height = 300}).empty());
    EXPECT_FALSE(lost(over).empty());
    EXPECT_EQ(lost(over)[0], "0 crossed by other text");

    scene::Scene faint;  // a ghost at 30 % behind it does not count
    text_at(faint, "08", 100, 100);
    text_at(faint, "11", 100, 110, scene::Color{0, 0, 0, 0.3f});
    EXPECT_EQ(lost(faint), Reasons{});
}

// Below the floor every glyph is lost, the layer's alpha counting with the brush's.
TEST_F(InkCheck, TextFainterThanTheFloorIsLost) {
    const auto reasons = [&](const scene::Scene& s) {
        Reasons out;
        for (const auto& l : lost_glyphs(s, [](std::size_t run) { return run == 0; },
                                         {.width = 400, .height = 300, .faint = 0.4}))
            out.push_back(std::to_string(l.glyph) + " " + l.why);
        return out;
    };
    scene::Scene half;
    text_at(half, "08", 100, 100, scene::Color{0, 0, 0, 0.5f});
    EXPECT_EQ(reasons(half), Reasons{});
    scene::Scene veiled;  // 0.5 × 0.6 = 0.3
    veiled.push_layer({}, 0.6f, {}, scene::Rect{0, 0, 400, 300});
    text_at(veiled, "08", 100, 100, scene::Color{0, 0, 0, 0.5f});
    veiled.pop_layer();
    EXPECT_EQ(reasons(veiled), (Reasons{"0 fainter than the floor", "1 fainter than the floor"}));
}

}  // namespace
}  // namespace component::testing::ink
