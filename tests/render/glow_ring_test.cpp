#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "component/templates/kit/kit.h"
#include "render/frame_renderer.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;

constexpr std::uint32_t kWidth = 960, kHeight = 300;

// A change in red between two neighbouring pixels larger than this reads as
// an edge: a copy's own edge at 77/255 is a step of up to 77.
constexpr int kHardStep = 16;

// The share of a glow's lit pixels that step hard to their right or lower
// neighbour: the neon sign's two rings (eight copies at radius 13.5 and
// 77/255, eight at radius 27 and 41/255) drawn alone, in white over black,
// round `text` set at 140 pixels in Pacifico or the system font that has its
// letters.
double hard_share(text::FontCtx& fonts, const std::string& text) {
    const auto layout = fonts.shared_layout(text, "pacifico", false, text::Align::Center, 140, 1.1f, 2.8f, kWidth);
    const kit::LineBlock block{layout, 0, (kHeight - layout->height) / 2.0, kWidth, layout->height, 140, kWidth,
                               kHeight};
    scene::Scene s;
    kit::draw_text_ring(s, block, 8, 13.5, scene::Color::white().with_alpha(77 / 255.0f));
    kit::draw_text_ring(s, block, 8, 27, scene::Color::white().with_alpha(41 / 255.0f));
    auto r = render::FrameRenderer::create(kWidth, kHeight, 1);
    EXPECT_TRUE(r.has_value());
    if (!r) return 1;
    const auto rgba = r->present_scene(s);
    EXPECT_TRUE(rgba.has_value());
    if (!rgba) return 1;
    const auto red = [&](std::uint32_t x, std::uint32_t y) { return int{(*rgba)[(std::size_t{y} * kWidth + x) * 4]}; };
    int lit = 0, hard = 0;
    for (std::uint32_t y = 0; y + 1 < kHeight; ++y)
        for (std::uint32_t x = 0; x + 1 < kWidth; ++x) {
            lit += red(x, y) > 0;
            hard += std::max(std::abs(red(x + 1, y) - red(x, y)), std::abs(red(x, y + 1) - red(x, y))) > kHardStep;
        }
    EXPECT_GT(lit, 10000) << text << ": no glow drawn";
    return lit > 0 ? static_cast<double>(hard) / lit : 1;
}

// Round letters with thin, straight strokes (Chinese, Hindi and Hebrew in
// system fonts) a ring of copies shows each copy's edges, stepped round the
// letter; merged into a halo it has no more edges than round the display
// face's Latin letters (about 15 % of the lit pixels against 28 % when the
// copies stand apart).
TEST(GlowRing, ThinLettersGlowAsSmoothlyAsLatinOnes) {
    text::FontCtx fonts;
    const double latin = hard_share(fonts, "Neon nights");
    ASSERT_GT(latin, 0.05);
    for (const std::string line : {"我们在月光下", "तुम्हारे बिना", "אני אוהב"})
        EXPECT_LE(hard_share(fonts, line), latin * 1.15) << line << " (Latin: " << latin << ")";
}

}  // namespace
