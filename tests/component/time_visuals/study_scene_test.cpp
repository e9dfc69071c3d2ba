// The study pack on the recorded scene: the texts it prints, the rows,
// strokes and folds that progress moves, and the note's rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "component/time_visuals/conventions.h"
#include "ink_check.h"
#include "pack_checks.h"

namespace tvs = component::time_visuals;
using namespace component::testing::tv;
using Json = nlohmann::json;

namespace {

constexpr double kPi = std::numbers::pi;

class StudyScene : public PackScene {};

template <class Shape>
std::vector<Shape> shapes_of(const std::vector<scene::Fill>& cmds) {
    std::vector<Shape> out;
    for (const auto& c : cmds)
        if (const auto* s = std::get_if<Shape>(&c.shape)) out.push_back(*s);
    return out;
}
template <class Shape>
std::vector<scene::StrokeCmd> strokes_of(const scene::Scene& s) {
    std::vector<scene::StrokeCmd> out;
    for (const auto& c : strokes(s))
        if (std::holds_alternative<Shape>(c.shape)) out.push_back(c);
    return out;
}

TEST_F(StudyScene, PrintedTexts) {
    const struct {
        std::string_view id;
        Frame frame;
        std::string_view want;
        Json overrides = Json::object();
    } cases[] = {
        // Both fields padded where the member says so; minutes never wrap.
        {"tvst-timer-card", {.t = 6000}, "100:00"},
        {"tvst-timer-card", {.t = NAN}, "00:00"},
        {"tvst-timer-card", {.t = 5, .duration = 0}, "of 00:00"},
        {"tvst-timer-card", {.t = 5, .duration = INFINITY}, "of 00:00"},
        {"tvst-coffee-fill", {.t = -2}, "0:00"},
        {"tvst-coffee-fill", {.t = 3725}, "62:05"},
        {"tvst-task-ticks", {.t = 65, .duration = 210}, "01:05 / 03:30"},
        {"tvst-tally-board", {.t = 6000, .duration = 6000}, "100:00 / 100:00"},
        {"tvst-sticky-clock", {.t = 59.999}, "0:59", {{"font", "pacifico"}}},
        {"tvst-sticky-clock", {.progress = 0}, "100% left", {{"font", "pacifico"}}},
        // 87.5 rounds away from zero.
        {"tvst-sticky-clock", {.progress = 0.125}, "88% left", {{"font", "pacifico"}}},
        {"tvst-sticky-clock", {.progress = 1}, "0% left", {{"font", "pacifico"}}},
        {"tvst-sticky-clock", {.progress = 7}, "0% left", {{"font", "pacifico"}}},
        {"tvst-pencil-line", {.t = 65, .duration = 210}, "1:05 / 3:30"},
        {"tvst-ruler-edge", {.t = INFINITY}, "00:00"},
        {"tvst-grade-dial", {.progress = 1}, "100"},
        {"tvst-grade-dial", {.progress = 0.125}, "13"},
        {"tvst-grade-dial", {.progress = 0.0004}, "0"},
        {"tvst-grade-dial", {.t = 3600, .duration = 7200}, "60:00 / 120:00"},
        {"tvst-eraser-trail", {.t = 0, .duration = 59.999}, "0:00 / 0:59"},
        {"tvst-page-corner", {.t = -1}, "00:00"},
        {"tvst-page-corner", {.t = 6000}, "100:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::string(c.want));
        const auto s = frame(c.id, c.overrides, c.frame);
        const std::string font = c.overrides.contains("font") ? "pacifico" : "poppins";
        EXPECT_TRUE(shows(s, font, c.want));
    }
}

// Texts appear only with the timecode on; the dial's score stays.
TEST_F(StudyScene, ShowTextOff) {
    const struct {
        std::string_view id;
        std::size_t runs;
    } cases[] = {{"tvst-timer-card", 0},  {"tvst-coffee-fill", 0}, {"tvst-task-ticks", 0}, {"tvst-tally-board", 0},
                 {"tvst-sticky-clock", 0}, {"tvst-pencil-line", 0}, {"tvst-ruler-edge", 0}, {"tvst-grade-dial", 2},
                 {"tvst-eraser-trail", 0}, {"tvst-page-corner", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(glyphs(frame(c.id, {{"showText", false}}, {.t = 5})).size(), c.runs);
        // A missing toggle hides the text too.
        EXPECT_EQ(glyphs(frame(c.id, {{"showText", nullptr}}, {.t = 5})).size(), c.runs);
    }
    EXPECT_TRUE(shows(frame("tvst-grade-dial", {{"showText", false}}, {.progress = 0.5}), "poppins", "50"));
}

// Rows are done once progress reaches their share, current from the share
// before; the current checkbox swells with the beat.
TEST_F(StudyScene, TaskTicksRows) {
    const double w = 220;
    const scene::Color line = scene::Color::rgba8(0xa8, 0xa2, 0x9e);
    // Five rows at 0.4: two done, the third current, two pending.
    const auto s = frame("tvst-task-ticks", {{"showText", false}}, {.progress = 0.4});
    const auto boxes = shapes_of<scene::RoundedRect>(fills(s));
    EXPECT_EQ(boxes.size(), 2u);
    const auto ticks = strokes_of<scene::Path>(s);
    EXPECT_EQ(ticks.size(), 2u);
    const auto outlines = strokes_of<scene::RoundedRect>(s);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(solid(outlines[0].brush), line);
    EXPECT_EQ(solid(outlines[1].brush), line.with_alpha(153 / 255.0f));
    EXPECT_EQ(solid(outlines[2].brush), line.with_alpha(153 / 255.0f));
    // On the beat the current box is 1.12 times the half side; the others are not.
    const auto current = shape<scene::RoundedRect>(outlines[0]).rect;
    EXPECT_NEAR(current.width(), 2 * 0.06 * w * 1.12, 1e-9);
    EXPECT_NEAR(shape<scene::RoundedRect>(outlines[1]).rect.width(), 2 * 0.06 * w, 1e-9);
    // Lines: one per row, plus the strike through each done row.
    EXPECT_EQ(strokes_of<scene::Line>(s).size(), 5u + 2u);

    const struct {
        Json rows;
        double progress;
        std::size_t done, open;
    } cases[] = {{Json(), 0, 0, 1},  {Json(), 0.99, 0, 1}, {Json(), 1, 1, 0}, {4.5, 0, 0, 5},
                 {4.5, 1, 5, 0},     {5, 0.2, 1, 4},       {3, 0.999, 2, 1},  {-2, 0.5, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.dump() + " at " + std::to_string(c.progress));
        const auto sc = frame("tvst-task-ticks", {{"rows", c.rows}, {"showText", false}}, {.progress = c.progress});
        EXPECT_EQ(shapes_of<scene::RoundedRect>(fills(sc)).size(), c.done);
        EXPECT_EQ(strokes_of<scene::RoundedRect>(sc).size(), c.open);
    }
}

// Tally strokes light with progress in groups of five; the newest pulses.
TEST_F(StudyScene, TallyBoardStrokes) {
    const scene::Color chalk = scene::Color::rgba8(0xfd, 0xe6, 0x8a);
    const struct {
        Json groups;
        double progress;
        std::size_t lit;
        std::size_t newest;  // index of the pulsing stroke
    } cases[] = {{6, 0.5, 15, 14}, {6, 1, 30, 29}, {6, 0.1, 3, 2}, {Json(), 0.99, 4, 3}, {2.5, 0.4, 6, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups.dump() + " at " + std::to_string(c.progress));
        // Frame 0: the newest stroke is at full alpha.
        const auto st = strokes(frame("tvst-tally-board", {{"groups", c.groups}, {"showText", false}},
                                      {.progress = c.progress}));
        ASSERT_EQ(st.size(), c.lit);
        for (std::size_t i = 0; i < st.size(); ++i)
            EXPECT_EQ(solid(st[i].brush), i == c.newest ? chalk : chalk.with_alpha(235 / 255.0f)) << i;
    }
    EXPECT_TRUE(strokes(frame("tvst-tally-board", {}, {.progress = 0})).empty());
    // The slash of a full group runs from lower left to upper right across its four uprights.
    const auto st = strokes(frame("tvst-tally-board", {}, {.progress = 0.5}));
    const auto first = shape<scene::Line>(st[0]), slash = shape<scene::Line>(st[4]);
    EXPECT_LT(slash.p0.x, first.p0.x);
    EXPECT_GT(slash.p0.y, slash.p1.y);
    // Half a beat later the newest has faded towards 0.5.
    const auto later = strokes(frame("tvst-tally-board", {}, {.progress = 0.5, .frame = 7}));
    EXPECT_EQ(solid(later[14].brush).a, tvs::qa(0.5 + 0.5 * std::pow(1 - 7 / 15.0, 6)));
}

// The coffee fills the inner body at the start and is gone at the end; the
// steam always rises.
TEST_F(StudyScene, CoffeeLevel) {
    const double s = 180;
    const auto full = frame("tvst-coffee-fill", {}, {.progress = 0});
    ASSERT_EQ(layers(full), 1u);
    const auto rects = shapes_of<scene::Rect>(fills(full));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[0].height(), 0.61 * s, 1e-9);
    EXPECT_NEAR(rects[1].height(), 0.02 * s, 1e-9);
    EXPECT_EQ(rects[0].y0, rects[1].y0);
    const auto empty = frame("tvst-coffee-fill", {}, {.progress = 1});
    EXPECT_EQ(layers(empty), 0u);
    EXPECT_TRUE(shapes_of<scene::Rect>(fills(empty)).empty());
    EXPECT_EQ(strokes_of<scene::Path>(empty).size(), 3u);
    // Without the text column the box narrows: bottom-left keeps its x, a
    // centred box moves right by half the column.
    const auto at_left = [&](const Json& o) { return shapes_of<scene::RoundedRect>(fills(frame("tvst-coffee-fill", o, {})))[0].rect.x0; };
    EXPECT_EQ(at_left({}), at_left({{"showText", false}}));
    EXPECT_NEAR(at_left({{"position", "top-center"}, {"showText", false}}) -
                    at_left({{"position", "top-center"}}),
                0.3 * s, 1e-9);
}

// The dial fills only past 0.001; the last point lies on the progress angle.
TEST_F(StudyScene, GradeDialArc) {
    const double D = 180, R = 0.42 * D;
    const auto at = tvs::place("bottom-right", D, D + 0.18 * D, 1920, 1080);
    const double cx = at.x + D / 2, cy = at.y + D / 2;
    EXPECT_EQ(strokes(frame("tvst-grade-dial", {}, {.progress = 0.001})).size(), 1u);
    EXPECT_TRUE(shapes_of<scene::Circle>(fills(frame("tvst-grade-dial", {}, {.progress = 0.001}))).empty());
    for (const double p : {0.3, 0.5001, 1.0}) {
        SCOPED_TRACE(p);
        const auto s = frame("tvst-grade-dial", {}, {.progress = p});
        const auto st = strokes(s);
        ASSERT_EQ(st.size(), 2u);
        EXPECT_EQ(shape<scene::Path>(st[0]).points.size(), 65u);
        const auto arc = shape<scene::Path>(st[1]).points;
        EXPECT_EQ(arc.size(), static_cast<std::size_t>(std::ceil(64 * p)) + 1);
        const auto end = tvs::polar(cx, cy, R, -kPi / 2 + 2 * kPi * p);
        EXPECT_NEAR(arc.back().x, end.x, 1e-9);
        EXPECT_NEAR(arc.back().y, end.y, 1e-9);
        EXPECT_EQ(shapes_of<scene::Circle>(fills(s)).size(), 1u);
    }
}

// The fold opens with progress from about 0.18·s to 0.96·s, into the page
// from the corner that the position names.
TEST_F(StudyScene, PageCornerFold) {
    const double s = 200;
    const struct {
        Json position;
        double progress;
        scene::Point corner, a, b;
    } cases[] = {
        {"top-right", 0, {1920, 0}, {1920 - 0.18 * s, 0}, {1920, 0.18 * s}},
        {"top-right", 1, {1920, 0}, {1920 - 0.96 * s, 0}, {1920, 0.96 * s}},
        {"bottom-left", 1, {0, 1080}, {0.96 * s, 1080}, {0, 1080 - 0.96 * s}},
        // Bottom centre: the box's bottom-left corner, opening up and to the right.
        {"bottom-center", 0, {860, 1080}, {860 + 0.18 * s, 1080}, {860, 1080 - 0.18 * s}},
        {3, 0, {860, 1080}, {860 + 0.18 * s, 1080}, {860, 1080 - 0.18 * s}},
        {"top-center", 0, {860, 0}, {860 + 0.18 * s, 0}, {860, 0.18 * s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position.dump() + " at " + std::to_string(c.progress));
        const auto back = shape<scene::Path>(fills(frame("tvst-page-corner", {{"position", c.position}},
                                                         {.progress = c.progress}))[0]);
        ASSERT_EQ(back.points.size(), 3u);
        EXPECT_NEAR(back.points[0].x, c.corner.x, 1e-9);
        EXPECT_NEAR(back.points[0].y, c.corner.y, 1e-9);
        EXPECT_NEAR(back.points[1].x, c.a.x, 1e-9);
        EXPECT_NEAR(back.points[1].y, c.a.y, 1e-9);
        EXPECT_NEAR(back.points[2].x, c.b.x, 1e-9);
        EXPECT_NEAR(back.points[2].y, c.b.y, 1e-9);
    }
    // A quarter beat in, the fold breathes 0.01·s wider.
    const auto breath = shape<scene::Path>(fills(frame("tvst-page-corner", {}, {.frame = 4, .fpb = 16}))[0]);
    EXPECT_NEAR(1920 - breath.points[1].x, 0.19 * s, 1e-9);
}

// The dark timecode always stands on the fold's light paper: on the flap, or
// on a tag of the same paper while the flap is too small to hold it.
TEST_F(StudyScene, PageCornerTimeStandsOnPaper) {
    const auto fold = scene::Color::rgb8(0xfa, 0xfa, 0xf9);
    for (const char* position : {"top-right", "bottom-left", "top-center"})
        for (const double progress : {0.0, 0.1, 0.3, 0.6, 1.0}) {
            SCOPED_TRACE(std::string(position) + " at " + std::to_string(progress));
            const auto s = frame("tvst-page-corner", {{"position", position}}, {.t = 3599, .progress = progress});
            const std::size_t text = s.commands().size() - 1;
            ASSERT_TRUE(std::holds_alternative<scene::DrawGlyphs>(s.commands()[text]));
            EXPECT_EQ(component::testing::ink::share_off(s, text, 0, text,
                                     [&](const scene::Fill& f) { return std::get<scene::Color>(f.brush) == fold; }),
                      0.0);
        }
}

// The note turns by the set tilt (clockwise on screen for a positive tilt)
// plus a small sway; everything on it turns along.
TEST_F(StudyScene, StickyClockTilt) {
    const double s = 200;
    const auto at = tvs::place("top-right", s, s, 1920, 1080, 0.05);
    for (const double tilt : {0.0, 15.0, -6.0}) {
        SCOPED_TRACE(tilt);
        const auto sc = frame("tvst-sticky-clock", {{"tilt", tilt}}, {});
        const auto note = fills(sc)[1];
        const double theta = tilt * kPi / 180;
        EXPECT_NEAR(note.transform.a, std::cos(theta), 1e-12);
        EXPECT_NEAR(note.transform.b, std::sin(theta), 1e-12);
        EXPECT_NEAR(note.transform.e, at.x + s / 2, 1e-9);
        EXPECT_NEAR(note.transform.f, at.y + s / 2, 1e-9);
        for (const auto& g : glyphs(sc)) EXPECT_NEAR(g.run.transform.b, std::sin(theta), 1e-6);
    }
    // Half a beat in, the sway adds 0.012 rad.
    const auto swayed = fills(frame("tvst-sticky-clock", {{"tilt", 0}}, {.frame = 8, .fpb = 16}))[1];
    EXPECT_NEAR(swayed.transform.b, std::sin(0.012), 1e-12);
}

// The pencil's point sits on the track's start at 0 and its end at 1; the
// clock keeps to the track's inner 80 %.
TEST_F(StudyScene, PencilTrack) {
    const double x0 = 0.06 * 1920, x1 = 1920 - x0;
    const auto start = frame("tvst-pencil-line", {}, {.progress = 0});
    EXPECT_EQ(strokes(start).size(), 1u);  // the guide alone
    EXPECT_NEAR(shape<scene::Path>(fills(start)[0]).points[0].x, x0, 1e-9);
    const auto end = frame("tvst-pencil-line", {}, {.progress = 1});
    EXPECT_EQ(strokes(end).size(), 2u);
    EXPECT_NEAR(shape<scene::Path>(fills(end)[0]).points[0].x, x1, 1e-9);
    // The clock's centre is held at x0 + 0.1·W at the start; with crossed
    // bounds (an inset past 40 %) the upper one, x1 − 0.1·W, wins.
    const double y = 0.92 * 1080 - 1.6 * 8.4 - 1.6 * 19.2;
    const auto placed_at = [&](double centre) {
        const auto layout = tvs::lay_out(fonts, "0:00 / 0:10", {"poppins", text::Align::Center, 19.2, 1, 0, 1920});
        scene::Scene want;
        tvs::draw_text(want, layout, centre - 960, y, scene::Color::rgb8(0xfa, 0xfa, 0xf9));
        return glyphs(want).at(0).run.transform;
    };
    EXPECT_EQ(glyphs(start).at(0).run.transform, placed_at(x0 + 0.1 * 1920));
    const auto crossed = frame("tvst-pencil-line", {{"inset", 45}}, {.progress = 0});
    EXPECT_EQ(glyphs(crossed).at(0).run.transform, placed_at(1920 - 0.45 * 1920 - 0.1 * 1920));
}

// The ruler's tick hierarchy, and the label held inside the frame.
TEST_F(StudyScene, RulerTicksAndLabel) {
    const double h = 0.07 * 1080, yt = 1080 - h;
    const struct {
        Json ticks;
        std::size_t n;
    } cases[] = {{40, 41}, {Json(), 3}, {16.5, 18}, {1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks.dump());
        const auto st = strokes(frame("tvst-ruler-edge", {{"ticks", c.ticks}, {"showText", false}}, {}));
        // The top edge, the ticks, the marker line.
        ASSERT_EQ(st.size(), c.n + 2);
        EXPECT_NEAR(shape<scene::Line>(st[1]).p1.y, yt + 0.7 * h, 1e-9);
    }
    const auto st = strokes(frame("tvst-ruler-edge", {}, {}));
    EXPECT_NEAR(shape<scene::Line>(st[1 + 5]).p1.y - yt, 0.45 * h, 1e-9);
    EXPECT_NEAR(shape<scene::Line>(st[1 + 7]).p1.y - yt, 0.25 * h, 1e-9);
    EXPECT_EQ(st[1 + 10].style.width, 2);
    // A missing height gives an 8-pixel strip.
    const auto strip = shapes_of<scene::Rect>(fills(frame("tvst-ruler-edge", {{"height", nullptr}}, {})))[0];
    EXPECT_EQ(strip.y0, 1080 - 8);
    // The pill is centred on 0.08·W at the start and on 0.92·W at the end.
    for (const auto& [p, xc] : {std::pair{0.0, 0.08 * 1920}, std::pair{1.0, 0.92 * 1920}}) {
        const auto pill = shapes_of<scene::RoundedRect>(fills(frame("tvst-ruler-edge", {}, {.progress = p})))[0].rect;
        EXPECT_NEAR((pill.x0 + pill.x1) / 2, xc, 1e-9);
    }
}

// No crumbs at the start; at the end every crumb but those within 0.4·ew of
// the eraser's centre, and no line.
TEST_F(StudyScene, EraserCrumbs) {
    const double s = 360, ew = 0.13 * s, L = s - ew;
    const auto start = frame("tvst-eraser-trail", {}, {.progress = 0});
    EXPECT_TRUE(shapes_of<scene::Circle>(fills(start)).empty());
    EXPECT_EQ(strokes(start).size(), 1u);
    const auto end = frame("tvst-eraser-trail", {}, {.progress = 1});
    EXPECT_TRUE(strokes(end).empty());
    // Crumb i is drawn when L × (i + 0.5) / 40 < L − 0.4·ew.
    std::size_t want = 0;
    for (int i = 0; i < 40; ++i) want += L * (i + 0.5) / 40 < L - 0.4 * ew;
    EXPECT_EQ(shapes_of<scene::Circle>(fills(end)).size(), want);
    EXPECT_LT(want, 40u);
}

// The card bobs once per beat: level on the beat, lower a quarter beat in.
TEST_F(StudyScene, TimerCardBob) {
    const double w = 220;
    const auto at = tvs::place("top-left", w, 0.62 * w, 1920, 1080);
    const auto card_top = [&](std::uint32_t f) {
        return shapes_of<scene::RoundedRect>(fills(frame("tvst-timer-card", {}, {.frame = f, .fpb = 16})))[1].rect.y0;
    };
    EXPECT_NEAR(card_top(0), at.y, 1e-9);
    EXPECT_NEAR(card_top(4), at.y + 0.012 * w, 1e-9);
    EXPECT_NEAR(card_top(12), at.y - 0.012 * w, 1e-9);
    // A missing size falls back to 40 wide.
    const auto small = shapes_of<scene::RoundedRect>(fills(frame("tvst-timer-card", {{"size", nullptr}}, {})))[1].rect;
    EXPECT_NEAR(small.width(), 40, 1e-9);
}

// A colour that does not parse draws black at the member's alpha.
TEST_F(StudyScene, UnparsableColour) {
    const auto s = frame("tvst-page-corner", {{"pageColor", "#FFF"}}, {});
    EXPECT_EQ(solid(fills(s)[0].brush), scene::Color::rgba8(0, 0, 0, 140));
    const auto t = frame("tvst-tally-board", {{"chalkColor", "red"}}, {.progress = 1});
    EXPECT_EQ(solid(strokes(t)[0].brush), scene::Color::rgba8(0, 0, 0, 235));
}

}  // namespace
