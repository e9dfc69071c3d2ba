// A letter's ink where it stands, letters in flight kept inside their room,
// and marks that move with the letter they sit on.
#include "component/templates/kit/motion_reach.h"

#include <gtest/gtest.h>

#include <vector>

#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/kit.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;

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

TEST(CarrierOf, AMarkRidesTheLetterUnderItsInkInEitherDirection) {
    // Glyphs run left to right: an Arabic or Hebrew vowel sign comes before
    // the letter it sits on, a Thai mark after it.
    text::FontCtx fonts;
    for (const std::string_view line : {"يَا حَبِيبِي تَعَالَ", "שָׁלוֹם עֲלֵיכֶם", "ที่นี่ บ้าน"}) {
        SCOPED_TRACE(line);
        const kit::LineBlock block = kit::centered_block(fonts, line, {"", false, 80}, 1e6, 0, 0);
        const auto glyphs = block.layout.glyphs();
        std::size_t marks = 0;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const std::size_t base = kit::carrier_of(glyphs, i);
            if (base == i) continue;
            ++marks;
            const auto ink = kit::glyph_ink(block, glyphs[i]);
            ASSERT_TRUE(ink);
            const double middle = (ink->x0 + ink->x1) / 2 - block.x;
            EXPECT_EQ(glyphs[base].row, glyphs[i].row);
            EXPECT_GE(middle, glyphs[base].x - 1) << i;
            EXPECT_LE(middle, glyphs[base].x + glyphs[base].advance + 1) << i;
        }
        EXPECT_GE(marks, 2u);
    }
}

TEST(FitFlight, ALetterFlyingInIsShownOnlyInsideTheArea) {
    text::FontCtx fonts;
    const kit::LineBlock block =
        kit::centered_block(fonts, "Wo", {"", false, 100}, 1000, 1920, 1080);
    const auto glyphs = block.layout.glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    const auto& w = glyphs[0];
    const auto ink = kit::glyph_ink(block, w);
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->x1, ink->x0);
    EXPECT_LT(ink->y0, block.y + w.y);  // above the baseline, y down
    const scene::Rect area{100, 100, 1820, 980};
    struct Case {
        scene::Point move;
        double scale, angle;
    };
    for (const Case c : {Case{{5000, -3000}, 1, 0}, Case{{-4000, 2500}, 0.2, 0}, Case{{3000, 0}, 1.5, 0.7}}) {
        const scene::Point got = kit::fit_flight(block, w, c.move, c.scale, c.angle, area);
        // The letter's ink, grown and turned about its pivot, ends on the area's edge in the direction it was sent.
        const scene::Point pivot{block.x + w.x + w.advance / 2, block.y + w.y};
        const scene::Rect box = kit::transformed_box(scene::Affine::translate(pivot.x, pivot.y) *
                                                         scene::Affine::rotate(c.angle) * scene::Affine::scale(c.scale) *
                                                         scene::Affine::translate(-pivot.x, -pivot.y),
                                                     *ink);
        EXPECT_TRUE(box.x0 + got.x >= area.x0 && box.x1 + got.x <= area.x1 && box.y0 + got.y >= area.y0 &&
                    box.y1 + got.y <= area.y1);
        if (c.move.x > 0) EXPECT_NEAR(box.x1 + got.x, area.x1, 1e-2);
        if (c.move.x < 0) EXPECT_NEAR(box.x0 + got.x, area.x0, 1e-2);
        if (c.move.y > 0) EXPECT_NEAR(box.y1 + got.y, area.y1, 1e-2);
        if (c.move.y < 0) EXPECT_NEAR(box.y0 + got.y, area.y0, 1e-2);
    }
    // A move that stays inside is kept as it is.
    const scene::Point near = kit::fit_flight(block, w, {12, -7}, 1, 0.3, area);
    EXPECT_EQ(near.x, 12);
    EXPECT_EQ(near.y, -7);
    // A letter turned or grown at its place past an edge of the area is moved back inside.
    const scene::Rect tight{ink->x0, ink->y0, ink->x1, ink->y1};
    const scene::Point back = kit::fit_flight(block, w, {0, 0}, 1, 0.5, tight);
    EXPECT_NE(back.y, 0);
    const scene::Point pivot{block.x + w.x + w.advance / 2, block.y + w.y};
    const scene::Rect turned = kit::transformed_box(
        scene::Affine::translate(pivot.x, pivot.y) * scene::Affine::rotate(0.5) * scene::Affine::translate(-pivot.x, -pivot.y),
        *ink);
    // Taller turned than standing: it cannot fit, and keeps its lower edge in.
    EXPECT_NEAR(turned.y1 + back.y, tight.y1, 1e-2);
}

TEST(FlightRooms, ALetterInFlightKeepsClearOfTheOtherRows) {
    text::FontCtx fonts;
    // Narrow enough that each word takes a row of its own.
    const kit::LineBlock block = kit::centered_block(fonts, "Hop Hop Hop", {"", false, 100}, 260, 1920, 1080);
    const auto glyphs = block.layout.glyphs();
    ASSERT_EQ(glyphs.back().row, 2u);
    const scene::Rect safe{60, 40, 1860, 1040};
    const kit::FlightRooms rooms(block, glyphs, safe);
    std::vector<scene::Rect> inks(3, {1e9, 1e9, -1e9, -1e9});
    for (const auto& g : glyphs)
        if (const auto ink = kit::glyph_ink(block, g)) inks[g.row] = kit::united(inks[g.row], *ink);
    ASSERT_LT(inks[0].y1, inks[1].y0);
    ASSERT_LT(inks[1].y1, inks[2].y0);
    const auto& top = rooms.of(glyphs.front());
    const auto& bottom = rooms.of(glyphs.back());
    // The edge rows reach the safe area's edges; rows meet midway across their gap.
    EXPECT_EQ(top.y0, safe.y0);
    EXPECT_EQ(bottom.y1, safe.y1);
    EXPECT_DOUBLE_EQ(top.y1, (inks[0].y1 + inks[1].y0) / 2);
    EXPECT_DOUBLE_EQ(bottom.y0, (inks[1].y1 + inks[2].y0) / 2);
    for (const auto& g : glyphs) {
        const auto& room = rooms.of(g);
        EXPECT_EQ(room.x0, safe.x0);
        EXPECT_EQ(room.x1, safe.x1);
        if (g.row == 1) {
            EXPECT_EQ(room.y0, top.y1);
            EXPECT_EQ(room.y1, bottom.y0);
        }
    }
    // A letter of the middle row sent far up or down stops short of its neighbours' ink.
    const auto& h = glyphs[4];
    ASSERT_EQ(h.row, 1u);
    const auto ink = kit::glyph_ink(block, h);
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->y0 + kit::fit_flight(block, h, {0, -900}, 1, 0, rooms.of(h)).y, top.y1, 1e-2);
    EXPECT_NEAR(ink->y1 + kit::fit_flight(block, h, {0, 900}, 1, 0, rooms.of(h)).y, bottom.y0, 1e-2);
}

// A letter in flight carries its marks: sent far up, the marks stacked on it
// stop at the top of the room, not the letter below them.
TEST(FlightRooms, ALetterAndItsMarksStayInsideTogether) {
    text::FontCtx fonts;
    const kit::LineBlock block = kit::centered_block(fonts, "ที่", {"", false, 100}, 1000, 1920, 1080);
    const auto glyphs = block.layout.glyphs();
    ASSERT_GE(glyphs.size(), 2u);
    ASSERT_EQ(kit::carrier_of(glyphs, 1), 0u);
    const scene::Rect safe{60, 40, 1860, 1040};
    const kit::FlightRooms rooms(block, glyphs, safe);
    scene::Rect group = *kit::glyph_ink(block, glyphs[0]);
    for (std::size_t i = 1; i < glyphs.size(); ++i)
        if (const auto ink = kit::glyph_ink(block, glyphs[i])) group = kit::united(group, *ink);
    ASSERT_LT(group.y0, kit::glyph_ink(block, glyphs[0])->y0);  // the marks stand above the letter
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Every glyph of the group gets the carrier's move.
        const scene::Point up = rooms.fit(i, {0, -5000}, 1, 0);
        EXPECT_NEAR(group.y0 + up.y, safe.y0, 1e-2) << i;
        EXPECT_GE(group.y0 + up.y, safe.y0) << i;
    }
}

}  // namespace
