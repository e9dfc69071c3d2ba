// Marks beside a line's rows keep clear of the rows' ink: the kit moves a
// mark only as far as ink that hangs past the em box asks, and the members
// that draw an underline, a tick, a rule, an arm, a bar, a ball, bubbles or
// fragments paint none of it over a letter on lines whose marks reach above
// or below their rows, nor past the frame's safe area.
#include "component/templates/kit/clear_of_ink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "../../contexts.h"
#include "../../ink_reader.h"
#include "../../registered.h"
#include "component/templates/kit/motion_reach.h"
#include "../line_fixture.h"

namespace {

namespace kit = component::templates::kit;
namespace ink = component::testing::ink;
using model::LineKind;

// ---- The rule -------------------------------------------------------------------

TEST(ClearOfInk, AMarkMovesOnlyAsFarAsTheInkAsks) {
    const std::optional<scene::Rect> ink = scene::Rect{100, 200, 300, 260};
    // A mark's middle line wanted below the ink and one wanted above it, at a
    // clearance of 4, and where they go.
    struct Case {
        const char* what;
        double half;
        std::optional<scene::Rect> ink;
        double below, below_to;
        double above, above_to;
    };
    const Case cases[] = {
        {"no ink: as wanted", 2, std::nullopt, 250, 250, 210, 210},
        {"clear already: as wanted", 2, ink, 280, 280, 180, 180},
        {"just clear: as wanted", 2, ink, 266, 266, 194, 194},
        {"into the ink: moved clear of it", 2, ink, 255, 266, 205, 194},
        {"a thicker mark goes further", 6, ink, 255, 270, 205, 190},
        {"a line of no thickness keeps the clearance", 0, ink, 230, 264, 230, 196},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(kit::below_ink(c.below, c.half, c.ink, 4), c.below_to);
        EXPECT_DOUBLE_EQ(kit::above_ink(c.above, c.half, c.ink, 4), c.above_to);
    }
    // Beside the ink: a cursor after the letters typed so far.
    EXPECT_DOUBLE_EQ(kit::right_of_ink(320, ink, 4), 320);
    EXPECT_DOUBLE_EQ(kit::right_of_ink(290, ink, 4), 304);
    EXPECT_DOUBLE_EQ(kit::right_of_ink(290, ink, 0), 300);
    EXPECT_DOUBLE_EQ(kit::right_of_ink(290, std::nullopt, 4), 290);
    EXPECT_DOUBLE_EQ(kit::ink_clearance(50), 4);
    EXPECT_DOUBLE_EQ(kit::ink_clearance(-3), 0);
}

class InkOfRows : public ::testing::Test {
protected:
    text::FontCtx fonts;

    kit::SizedLine set(std::string_view text, std::uint32_t width = 1920, std::uint32_t height = 1080) {
        template_test::Line l{fonts, template_test::timed(std::string(text), LineKind::Verse)};
        l.config = {{"fontScale", 1.0}, {"font", "montserrat"}, {"uppercase", false}};
        l.width = width;
        l.height = height;
        return kit::sized_line(l.ctx(), {1.1f, 0.01f}, 0.72);
    }
};

// Only the glyphs whose ink meets the span count: a descender at one end of
// the row does not lower a mark under the other end.
TEST_F(InkOfRows, InkAcrossTakesTheGlyphsOverTheSpanOnly) {
    const auto line = set("ggg aaa");
    const auto& b = line.block;
    const auto first = kit::glyph_ink(b, line.glyphs[0]), last = kit::glyph_ink(b, line.glyphs.back());
    ASSERT_TRUE(first && last);
    const auto left = kit::ink_across(b, line.glyphs, {first->x0, first->x1});
    const auto right = kit::ink_across(b, line.glyphs, {last->x0, last->x1});
    const auto whole = kit::ink_across(b, line.glyphs, {-1e9, 1e9});
    ASSERT_TRUE(left && right && whole);
    EXPECT_GT(left->y1, right->y1 + 0.1 * line.size);  // the g hangs below the a
    EXPECT_DOUBLE_EQ(whole->y1, left->y1);
    EXPECT_EQ(*whole, *kit::line_ink(b, line.glyphs));
    EXPECT_FALSE(kit::ink_across(b, line.glyphs, {-20, -10}));
}

// A row's ink is that of its own glyphs: the first row's ends above the
// second's, and a row past the last has none.
TEST_F(InkOfRows, RowInkTakesTheGlyphsOfThatRowOnly) {
    const auto line = set("ggg jjj yyy qqq aaa ooo ccc eee ggg jjj yyy qqq aaa ooo ccc eee", 1080, 1080);
    const auto& b = line.block;
    ASSERT_GE(b.layout->lines.size(), 2u);
    const auto first = kit::row_ink(b, line.glyphs, 0), second = kit::row_ink(b, line.glyphs, 1);
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->y0, second->y0);
    EXPECT_LT(first->y1, second->y1);
    for (const auto& g : line.glyphs) {
        const auto box = kit::glyph_ink(b, g);
        if (!box || g.row != 0) continue;
        EXPECT_GE(box->x0, first->x0);
        EXPECT_LE(box->x1, first->x1);
        EXPECT_LE(box->y1, first->y1);
    }
    EXPECT_FALSE(kit::row_ink(b, line.glyphs, 99));
}

// Lines whose marks reach past the em box: a mark set below the last row by
// an em share (as the captions set theirs) meets their ink, and is lowered
// clear of every glyph on it.
TEST_F(InkOfRows, AMarkSetFromTheEmBoxClearsMarksThatHangBelowIt) {
    for (const std::string_view text : {"يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي", "Я никогда не забуду тот вечер",
                                         "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̯̩e̸͎"}) {
        SCOPED_TRACE(std::string(text));
        const auto line = set(text, 1080, 1920);
        const auto& b = line.block;
        const auto rows = kit::row_span(b);
        const double half = 2, wanted = rows.last_mid + 0.3 * line.size;
        const auto ink = kit::ink_across(b, line.glyphs, {-1e9, 1e9});
        ASSERT_TRUE(ink);
        ASSERT_GT(ink->y1, wanted - half) << "the line should hang into the mark's place";
        const double mid = kit::below_ink(wanted, half, ink, kit::ink_clearance(line.size));
        for (const auto& g : line.glyphs) {
            if (const auto box = kit::glyph_ink(b, g)) {
                EXPECT_LE(box->y1 + kit::ink_clearance(line.size), mid - half);
            }
        }
    }
}

// ---- The members ------------------------------------------------------------------

// Lines with marks above and below their rows, in the frame shapes where
// they wrap, and one that fills the frame: a mark moved off the ink must
// still find room inside the safe area.
constexpr std::string_view kMarkedLines[] = {
    "We and will hold the our comes keep nobody go on silver burning again running knows when tight night hearts "
    "so through w",
    "يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي اللَّيْلَة",
    "Я никогда не забуду тот вечер на берегу реки Волги",
    "Ты — моё небо, моя весна",
    "ฉันรักเธอมากกว่าทุกสิ่งในโลกนี้และตลอดไป",
    "मेरे सपनों की रानी कब आएगी तू, आई रुत मस्तानी",
    "夜空に浮かぶ月を見上げて、君の名前をそっと呼んだ",
    "Người ơi, người ở đừng về, đừng về người ơi",
    "હું તને પ્રેમ કરું છું",
};

struct Shape {
    std::uint32_t width, height;
};
constexpr Shape kShapes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};

// Glyphs shown at `shown` opacity or more with any ink at a point `painted`
// (the reading, the glyph, the point) holds.
template <class Painted>
int glyphs_painted(const scene::Scene& s, double shown, Painted&& painted) {
    const auto r = ink::read(s);
    int n = 0;
    for (const auto& g : r.glyphs) {
        if (g.alpha < shown) continue;
        const auto samples = ink::samples_of(g.outline, 8);
        n += std::any_of(samples.begin(), samples.end(),
                         [&](const ink::Point& p) { return r.in_clips(g.clips, p) && painted(r, g, p); });
    }
    return n;
}

// Glyphs shown at half opacity or more with any ink under paint drawn after them.
int covered_glyphs(const scene::Scene& s) {
    return glyphs_painted(s, 0.5, [](const ink::Reading& r, const ink::ShownGlyph& g, const ink::Point& p) {
        return r.covering(p, g.command, ~std::size_t{0}, 0.5) != nullptr;
    });
}

// Paint shown at a quarter opacity or more that reaches past the safe area
// by more than antialiasing does.
int paint_outside(const scene::Scene& s, std::uint32_t width, std::uint32_t height) {
    const auto r = ink::read(s);
    const scene::Rect safe = kit::grown(kit::safe_area(width, height), 2);
    int n = 0;
    for (const auto& p : r.paint) {
        const auto& o = *p.shape;
        const double pad = std::max(p.half_stroke, 0.0);
        const bool shown = p.alpha_on(o.middle()) >= 0.25;
        n += shown && (o.x0 - pad < safe.x0 || o.y0 - pad < safe.y0 || o.x1 + pad > safe.x1 || o.y1 + pad > safe.y1);
    }
    return n;
}

// A member, and whether its marks are checked against the safe area here
// too (a member whose devices still leave it is listed in
// devices_in_frame_test.cpp instead).
struct Marked {
    std::string_view id;
    bool in_frame = true;
};

void PrintTo(const Marked& m, std::ostream* out) { *out << m.id; }

class MarksBesideTheRows : public ::testing::TestWithParam<Marked> {
protected:
    text::FontCtx fonts;
};

TEST_P(MarksBesideTheRows, CoverNoLetterAndStayInsideTheSafeArea) {
    const auto& t = component::testing::registered_template(GetParam().id);
    const auto schema = t.schema();
    const auto config = schema.resolve(schema.default_config());
    // A 2.5 s slot at 96 bpm, where staggered letters still rise past the
    // marks drawn once the entrance is done and words still pop in, and an
    // 8 s slot at 180 bpm, where fragments fly on many beats.
    struct Slot {
        std::uint32_t frames;
        float bpm;
    };
    for (const Slot slot : {Slot{75, 96}, Slot{240, 180}})
        for (const auto text : kMarkedLines)
            for (const auto& shape : kShapes)
                for (const auto kind : {LineKind::Verse, LineKind::Chorus})
                    for (const std::uint32_t frame : {slot.frames / 4, slot.frames / 2, slot.frames * 3 / 4}) {
                        const model::TimedLine line{"line", std::string(text), 0, slot.frames, kind};
                        scene::Scene s;
                        t.draw_line(s, component::testing::line_ctx(line, config, fonts, frame, shape.width,
                                                                    shape.height, {30, slot.bpm, 100000}));
                        const auto where = ::testing::Message()
                                           << text << (kind == LineKind::Chorus ? " chorus " : " verse ")
                                           << shape.width << "x" << shape.height << " frame " << frame << " of "
                                           << slot.frames;
                        EXPECT_EQ(covered_glyphs(s), 0) << where;
                        if (GetParam().in_frame) {
                            EXPECT_EQ(paint_outside(s, shape.width, shape.height), 0) << where;
                        }
                    }
}

// Glyphs shown at a tenth of their strength or more that any paint shown at a
// quarter or more touches, drawn before them or after.
int touched_glyphs(const scene::Scene& s) {
    return glyphs_painted(s, 0.1, [](const ink::Reading& r, const ink::ShownGlyph&, const ink::Point& p) {
        return std::any_of(r.paint.begin(), r.paint.end(), [&](const ink::Paint& c) {
            return c.shape->near(p, std::max(c.half_stroke, 0.0)) && c.alpha_on(p) >= 0.25 && r.in_clips(c.clips, p);
        });
    });
}

// A rule or track drawn under the rows runs beneath their descenders and
// the marks below them, before the letters or after, on every frame a line
// holds: as the text rises into place, and as the active word swells.
TEST(RulesUnderTheRows, RunBeneathDescendersOnEveryFrame) {
    text::FontCtx fonts;
    constexpr const char* kLines[] = {"உன்னை நினைத்து நான் வாழ்கிறேன்", "میں تمہیں ہمیشہ یاد کروں گا",
                                      "Достопримечательности ночного города сверкают",
                                      "Я никогда не забуду тот вечер на берегу реки Волги"};
    for (const char* id : {"sb-karaoke-underline", "nw-byline-fade"}) {
        const auto& t = component::testing::registered_template(id);
        const auto schema = t.schema();
        const auto config = schema.resolve(schema.default_config());
        for (const char* text : kLines)
            for (const auto& shape : kShapes) {
                const model::TimedLine line{"line", text, 0, 90, LineKind::Verse};
                int touched = 0, frames = 0;
                for (std::uint32_t frame = 1; frame < 90; frame += 2) {
                    scene::Scene s;
                    t.draw_line(s, component::testing::line_ctx(line, config, fonts, frame, shape.width, shape.height,
                                                                {30, 120, 100000}));
                    const int n = touched_glyphs(s);
                    touched += n, frames += n > 0;
                }
                EXPECT_EQ(touched, 0) << id << " " << text << " " << shape.width << "x" << shape.height << " on "
                                      << frames << " frames";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Members, MarksBesideTheRows,
                         ::testing::Values(Marked{"cp-underline-caption"}, Marked{"cp-tick-caption"},
                                           Marked{"cp-notch-caption"}, Marked{"lc-definition-card"},
                                           Marked{"nw-headline-stamp"}, Marked{"ex-bouncing-ball"},
                                           Marked{"tk-group-stack"}, Marked{"ci-elegant-rise"},
                                           Marked{"mi-underline-grow"}, Marked{"mi-rule-line"},
                                           Marked{"pa-disintegrate"}, Marked{"nw-wire-type", false},
                                           Marked{"tk-reaction-pulse"}, Marked{"tk-read-receipt"}),
                         [](const auto& info) {
                             std::string name(info.param.id);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
