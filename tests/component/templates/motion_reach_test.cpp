// The room a member keeps for letters that move past their rows: pixels of
// motion and growth as ems of the line's size, the furthest a spring carries,
// and marks that move with the letter they sit on.
#include "component/templates/motion_reach.h"

#include <gtest/gtest.h>

#include <vector>

#include "anim/spring.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;

TEST(SwingReach, PixelsOfMotionAreEmsOfTheSizeAsked) {
    struct Case {
        kit::LetterSwing swing;
        double size;
        float across, down, between;
    };
    const Case cases[] = {
        {{}, 80, 0, 0, 0},
        // Down and up: the edge rows reach the larger, wrapped rows are set
        // apart by what one row swings down and the next swings up.
        {{.across = 40, .up = 20, .down = 60}, 80, 0.5f, 0.75f, 0.5f},
        // A letter grown about its baseline reaches its ascent up, its
        // descent down and half its advance across.
        {{.scale = 1.5}, 100, 0.25f, 0.5f, 0.325f},
        // Signs of a setting do not turn the room inside out.
        {{.across = -40, .up = -40}, 80, 0.5f, 0.5f, 0.25f},
    };
    for (const auto& c : cases) {
        const kit::Reach r = kit::swing_reach(c.swing, c.size);
        EXPECT_FLOAT_EQ(r.across, c.across);
        EXPECT_FLOAT_EQ(r.down, c.down);
        EXPECT_FLOAT_EQ(r.between, c.between);
    }
    // A shrinking letter keeps no room, a size of nothing no infinities.
    EXPECT_FLOAT_EQ(kit::swing_reach({.scale = 0.5}, 80).down, 0);
    EXPECT_TRUE(std::isfinite(kit::swing_reach({.up = 10}, 0).down));
}

TEST(SpringPeak, IsTheSpringsHighestPoint) {
    const anim::SpringConfig springs[] = {{1, 14, 190, false}, {1, 10, 160, false}, {1, 20, 140, false},
                                          {1, 18, 260, false}};
    for (const auto& s : springs) {
        double highest = 0;
        for (double f = 0; f < 200; f += 0.05) highest = std::max(highest, anim::spring(s, f, 30));
        EXPECT_NEAR(kit::spring_peak(s), highest, 1e-3) << s.damping << " " << s.stiffness;
    }
    EXPECT_EQ(kit::spring_peak({1, 40, 100, false}), 1);  // damped past overshooting
    EXPECT_EQ(kit::spring_peak({1, 10, 160, true}), 1);   // clamped
    EXPECT_EQ(kit::spring_peak({0, 10, 160, false}), 1);  // no mass: no motion to bound
}

TEST(CarrierOf, AMarkMovesWithTheLetterItSitsOn) {
    text::FontCtx fonts;
    // Thai stacks a vowel sign and a tone mark on one consonant; letter
    // spacing gives the marks a little advance.
    const auto layout = fonts.shared_layout("ที่นี่ บ้าน", "", false, text::Align::Start, 80, 1.1f, 2, 1e6f);
    const auto glyphs = layout.glyphs();
    ASSERT_FALSE(glyphs.empty());
    std::size_t marks = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t base = kit::carrier_of(glyphs, i);
        ASSERT_LE(base, i);
        // The carrier is a letter of the same row, and everything between rides on it.
        EXPECT_GE(glyphs[base].advance, 0.12 * glyphs[base].font_size) << i;
        EXPECT_EQ(glyphs[base].row, glyphs[i].row);
        marks += base != i;
    }
    EXPECT_GE(marks, 4u);
    // Latin letters, the narrowest included, carry themselves.
    const auto latin = fonts.shared_layout("il. Hi", "", false, text::Align::Start, 80, 1.1f, 2, 1e6f).glyphs();
    for (std::size_t i = 0; i < latin.size(); ++i) EXPECT_EQ(kit::carrier_of(latin, i), i);
}

}  // namespace
