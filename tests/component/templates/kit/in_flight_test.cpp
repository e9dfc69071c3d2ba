// Letters in flight fade where they cross letters of another row, or of
// their own row from off its baseline, and are drawn as asked everywhere else.
#include "component/templates/kit/in_flight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;
using scene::Affine;

// The alpha of each glyph run drawn, in order.
std::vector<float> alphas(const scene::Scene& s) {
    std::vector<float> out;
    for (const auto& c : s.commands())
        if (const auto* g = std::get_if<scene::DrawGlyphs>(&c)) out.push_back(std::get<scene::Color>(g->run.brush).a);
    return out;
}

class LettersInFlight : public ::testing::Test {
protected:
    text::FontCtx fonts;
    // Narrow enough that each word takes a row of its own: H o p / H o p.
    const kit::LineBlock block = kit::centered_block(fonts, "Hop Hop", {"", false, 100}, 260, 1920, 1080);
    const std::vector<text::PlacedGlyph> glyphs{block.layout.glyphs().begin(), block.layout.glyphs().end()};
    const scene::Color white{1, 1, 1, 1};

    Affine at_place(std::size_t i, double dx = 0, double dy = 0) const {
        return Affine::translate(block.x + glyphs[i].x + dx, block.y + glyphs[i].y + dy);
    }
    // The letters drawn with glyph `moved` of the line sent by (dx, dy).
    std::vector<float> drawn(std::size_t moved, double dx, double dy, float alpha = 1) const {
        kit::LettersInFlight flight(block);
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            flight.add(glyphs[i], i, i == moved ? at_place(i, dx, dy) : at_place(i), white.with_alpha(alpha));
        scene::Scene s;
        flight.draw(s);
        return alphas(s);
    }
    std::size_t first_of_row(std::size_t row) const {
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            if (glyphs[i].row == row && !glyphs[i].space) return i;
        return glyphs.size();
    }
};

TEST_F(LettersInFlight, ACrossingLetterIsFadedAndTheOneItCrossesIsNot) {
    const std::size_t top = first_of_row(0), bottom = first_of_row(1);
    ASSERT_LT(bottom, glyphs.size());
    const double rows_apart = glyphs[bottom].y - glyphs[top].y;
    ASSERT_GT(rows_apart, 50);
    const std::size_t n = glyphs.size();
    struct Case {
        std::string what;
        std::size_t moved;
        double dx, dy;
        std::size_t faded;  // n: none
    };
    const Case cases[] = {
        {"at its place", bottom, 0, 0, n},
        // Half an em and more off either row's baseline, over the other row's first letter.
        {"a row's letter up onto the row above", bottom, glyphs[top].x - glyphs[bottom].x + 20, 55 - rows_apart,
         bottom},
        {"the row above's letter down onto it", top, glyphs[bottom].x - glyphs[top].x + 20, rows_apart - 55, top},
        {"along its own row, onto its neighbour", top, 30, 0, n},
        {"off its own row, onto its neighbour", top, 30, -60, top},
        {"far off, over nothing", bottom, 600, 0, n},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = drawn(c.moved, c.dx, c.dy);
        ASSERT_EQ(got.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == c.faded)
                EXPECT_LE(got[i], kit::kCrossingOpacity + 1e-3) << i;
            else
                EXPECT_EQ(got[i], 1.0f) << i;
        }
    }
    // A letter drawn under half opacity crosses nothing anyone reads: kept as asked.
    for (const float a : drawn(bottom, glyphs[top].x - glyphs[bottom].x, -rows_apart, 0.3f)) EXPECT_EQ(a, 0.3f);
}

// Letters of one row that touch at their places (set tight here, as joined
// scripts are) cross once one of them is off its baseline.
TEST(LettersInFlightRow, NeighboursTouchingAtTheirPlacesCrossOffTheRow) {
    text::FontCtx fonts;
    const kit::LineBlock block = kit::centered_block(fonts, "HH", {"", false, 100, 1.05f, -25}, 1000, 1920, 1080);
    const auto glyphs = block.layout.glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    const auto left = kit::glyph_ink(block, glyphs[0]), right = kit::glyph_ink(block, glyphs[1]);
    ASSERT_LT(right->x0, left->x1);  // touching at rest
    const auto drawn = [&](double dy) {
        kit::LettersInFlight flight(block);
        for (std::size_t i = 0; i < 2; ++i)
            flight.add(glyphs[i], i, Affine::translate(block.x + glyphs[i].x, block.y + glyphs[i].y + (i ? dy : 0)),
                       {1, 1, 1, 1});
        scene::Scene s;
        flight.draw(s);
        return alphas(s);
    };
    EXPECT_EQ(drawn(0), (std::vector<float>{1, 1}));
    const auto off = drawn(-60);  // 0.6 em up, still on its neighbour
    EXPECT_EQ(off[0], 1.0f);
    EXPECT_LE(off[1], kit::kCrossingOpacity + 1e-3);
}

// Where nothing crosses, the scene is the one the glyphs draw on their own.
TEST_F(LettersInFlight, DrawsWhatItIsGivenWhereNothingCrosses) {
    kit::LettersInFlight flight(block);
    scene::Scene want;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Affine t = at_place(i, 3 * static_cast<double>(i), 0);
        flight.add(glyphs[i], i, t, white.with_alpha(0.8f));
        kit::draw_glyph(want, glyphs[i], white.with_alpha(0.8f), t);
    }
    scene::Scene got;
    flight.draw(got);
    EXPECT_EQ(got, want);
}

// A mark fades with the letter that carries it, though it crosses nothing itself.
TEST(LettersInFlightMarks, AMarkFadesWithItsLetter) {
    text::FontCtx fonts;
    const kit::LineBlock block = kit::centered_block(fonts, "ที่นี่ ที่นี่", {"", false, 100}, 150, 1920, 1080);
    const std::vector<text::PlacedGlyph> glyphs{block.layout.glyphs().begin(), block.layout.glyphs().end()};
    ASSERT_GE(glyphs.size(), 6u);
    ASSERT_EQ(glyphs.back().row, 1u);
    std::size_t lower = 0;
    while (glyphs[lower].row == 0) ++lower;
    while (glyphs[lower].space) ++lower;
    ASSERT_NE(kit::carrier_of(glyphs, lower + 1), lower + 1);  // its marks ride on it
    const double up = glyphs[lower].y - glyphs[0].y - 55;
    kit::LettersInFlight flight(block);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t carrier = kit::carrier_of(glyphs, i);
        const double dy = carrier == lower ? -up : 0, dx = carrier == lower ? glyphs[0].x - glyphs[lower].x + 20 : 0;
        flight.add(glyphs[i], carrier, Affine::translate(block.x + glyphs[i].x + dx, block.y + glyphs[i].y + dy),
                   {1, 1, 1, 1});
    }
    scene::Scene s;
    flight.draw(s);
    const auto got = alphas(s);
    ASSERT_EQ(got.size(), glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (kit::carrier_of(glyphs, i) == lower)
            EXPECT_LE(got[i], kit::kCrossingOpacity + 1e-3) << i;
        else
            EXPECT_EQ(got[i], 1.0f) << i;
    }
}

}  // namespace
