// Members whose time was unreadable in ways the sweep over every member does
// not see: shapes drawn beneath the digits that close in on them, a time wider
// than the box it is printed in (a long song's time too), labels cut at a
// narrow frame's edge, and a time that comes down into the lyric.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ink_check.h"
#include "text/draw.h"
#include "pack_checks.h"

namespace component::testing::tv {
namespace {

constexpr double kDuration = 185.4;

struct Size {
    std::uint32_t width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {1080, 1920}};

Frame at(double p, const Size& size, double duration = kDuration) {
    return {.t = p * duration, .duration = duration, .progress = p, .width = size.width, .height = size.height,
            .frame = static_cast<std::uint32_t>(p * duration * 30)};
}

// A jingle, ten and a half minutes, past the hour and past two hours.
constexpr double kSongs[] = {4, 630, 65 * 60, 125 * 60};
constexpr double kMoments[] = {0, 0.37, 1};

// The share of the ink samples of `run` that lie outside `shape`.
double share_outside(const scene::GlyphRun& run, const ink::Outline& shape) {
    std::size_t all = 0, out = 0;
    for (const auto& g : ink::glyph_inks(run))
        for (const auto& p : g.samples) ++all, out += !ink::inside(shape, p);
    return all ? static_cast<double>(out) / all : 1.0;
}

// The baselines a run's glyphs stand on.
std::set<float> baselines(const scene::GlyphRun& run) {
    std::set<float> out;
    for (const auto& g : run.glyphs) out.insert(g.y);
    return out;
}

class TimeInItsBox : public PackScene {
protected:
    // The scene's glyph runs that read `text` in `font` drawn first, then every
    // shape of the scene: a shape that lies on the digits shows as covering them.
    scene::Scene time_then_shapes(const scene::Scene& s, std::string_view font, std::string_view text) {
        scene::Scene out;
        for (const auto& run : runs_of(s, font, text)) out.draw_glyphs(run);
        for (const auto& c : s.commands())
            if (!std::holds_alternative<scene::DrawGlyphs>(c)) std::visit([&](const auto& v) { push(out, v); }, c);
        return out;
    }
    std::size_t time_runs(const scene::Scene& s, std::string_view font, std::string_view text) {
        return runs_of(s, font, text).size();
    }
    // The share of the ink samples of the runs reading `text` that lie outside `box`.
    double outside(const scene::Scene& s, std::string_view font, std::string_view text, const scene::Fill& box) {
        const auto shape = ink::outline(box.shape, box.transform);
        std::size_t all = 0, out = 0;
        for (const auto& run : runs_of(s, font, text))
            for (const auto& g : ink::glyph_inks(run))
                for (const auto& p : g.samples) ++all, out += !ink::inside(shape, p);
        return all ? static_cast<double>(out) / all : 1.0;
    }

private:
    static void push(scene::Scene& out, const scene::Fill& c) {
        out.fill(c.rule, c.transform, c.brush, c.brush_transform, c.shape);
    }
    static void push(scene::Scene& out, const scene::StrokeCmd& c) {
        out.stroke(c.style, c.transform, c.brush, c.brush_transform, c.shape);
    }
    static void push(scene::Scene& out, const scene::PushLayer& c) {
        out.push_layer(c.blend, c.alpha, c.transform, c.clip);
    }
    static void push(scene::Scene& out, const scene::PopLayer&) { out.pop_layer(); }
    template <class Other>
    static void push(scene::Scene&, const Other&) {}
};

TEST_F(TimeInItsBox, ShapesCloseInOnTheClockButStopShortOfIt) {
    struct Case {
        const char* id;
        const char* font;
        const char* text;
        double p;
    };
    // Late in the song the orbit and the rings have closed in the furthest.
    for (const auto& c : {Case{"tvg-orbit-trio", "poppins", "3:05.40", 1.0}, Case{"tvg-orbit-trio", "poppins", "2:46.86", 0.9},
                          Case{"tvg-concentric", "teko", "3:05", 1.0}, Case{"tvg-concentric", "teko", "1:32", 0.5}})
        for (const auto& size : kSizes) {
            const auto s = frame(c.id, {}, at(c.p, size));
            const std::size_t n = time_runs(s, c.font, c.text);
            ASSERT_GT(n, 0u) << c.id << " " << c.text;
            const auto lost = ink::lost_glyphs(time_then_shapes(s, c.font, c.text),
                                               [&](std::size_t run) { return run < n; },
                                               {.width = double(size.width), .height = double(size.height)});
            EXPECT_TRUE(lost.empty()) << c.id << " at " << c.p << ": " << lost.size() << " glyphs under its shapes";
        }
    // The orbit still shrinks with the song, and without the clock as far as ever.
    const auto radius = [&](const nlohmann::json& cfg, double p) {
        return shape<scene::Circle>(strokes(frame("tvg-orbit-trio", cfg, at(p, kSizes[0])))[0]).radius;
    };
    EXPECT_LT(radius({}, 1), radius({}, 0));
    EXPECT_DOUBLE_EQ(radius({{"showText", false}}, 1), 0.41 * 240 * 0.3);
}

TEST_F(TimeInItsBox, TheTimeStaysInsideThePlateItIsPrintedOn) {
    struct Case {
        const char* id;
        const char* font;
        const char* text;
        int box;  // the fill it is printed on, from the first (>= 0) or the last (< 0)
    };
    for (const auto& c : {Case{"tvr-radio-dial", "oswald", "1:32", -1}, Case{"tvr-radio-dial", "oswald", "3:05", -1},
                          Case{"tvl-perfume-bottle", "montserrat", "01:32", -1},
                          Case{"tvr-metronome-wand", "oswald", "1:32", 1}})
        for (const auto& size : kSizes) {
            const double p = std::string(c.text).ends_with("3:05") ? 1 : 0.5;
            const auto s = frame(c.id, {}, at(p, size));
            const auto f = fills(s);
            ASSERT_GT(time_runs(s, c.font, c.text), 0u) << c.id << " " << c.text;
            const auto& box = c.box >= 0 ? f[c.box] : f[f.size() + c.box];
            EXPECT_LT(outside(s, c.font, c.text, box), 0.02) << c.id << " " << c.text;
        }
}

TEST_F(TimeInItsBox, TheTotalOnTheTimerCardStaysClearOfTheBigDigits) {
    // Ink from the top of the elapsed digits (run 0) and of the total (run 1).
    const auto ink_rows = [](const scene::GlyphRun& run) {
        double top = INFINITY, bottom = -INFINITY;
        for (const auto& g : ink::glyph_outlines(run)) top = std::min(top, g.y0), bottom = std::max(bottom, g.y1);
        return std::pair{top, bottom};
    };
    for (const double p : {0.0, 0.5, 1.0})
        for (const auto& size : kSizes) {
            const auto s = frame("tvst-timer-card", {}, at(p, size));
            const auto g = glyphs(s);
            ASSERT_EQ(g.size(), 2u);
            const auto card = shape<scene::RoundedRect>(fills(s)[1]).rect;
            const double h = card.height();
            // A clear line between them, and the total still on the card.
            EXPECT_GT(ink_rows(g[1].run).first - ink_rows(g[0].run).second, 0.04 * h) << p;
            EXPECT_LT(ink_rows(g[1].run).second, card.y1) << p;
        }
}

TEST_F(TimeInItsBox, LabelsStayInsideANarrowFrame) {
    // Every text of these members, wherever the song is, in portrait (where
    // the margin is smallest) and in landscape.
    for (const char* id : {"tvn-rain-gauge", "tvx-voltage-meter", "tvst-ruler-edge", "tvst-page-corner"})
        for (const auto& size : kSizes)
            for (const double p : {0.0, 0.5, 1.0}) {
                const auto s = frame(id, {}, at(p, size));
                for (const auto& l : ink::lost_glyphs(s, [](std::size_t) { return true; },
                                                      {.width = double(size.width), .height = double(size.height)}))
                    EXPECT_NE(l.why, "cut by the frame or a clip")
                        << id << " " << size.width << "x" << size.height << " at " << p << ": run " << l.run;
            }
}

TEST_F(TimeInItsBox, ALongSongsTimeStaysOnItsDevice) {
    for (const double song : kSongs)
        for (const auto& size : kSizes)
            for (const double p : kMoments) {
                const Frame f = at(p, size, song);
                SCOPED_TRACE(std::to_string(song) + " s song at " + std::to_string(p) + ", " +
                             std::to_string(size.width) + " wide");
                {
                    // The pump's digits stay on its disc at rest (0.62 of the ring's radius).
                    const auto s = frame("tvu-sidechain-pump", {}, f);
                    const auto ring = shape<scene::Circle>(strokes(s)[0]);
                    const auto clock = glyphs(s).back().run;
                    EXPECT_EQ(share_outside(clock, ink::outline(scene::Circle{ring.center, 0.62 * ring.radius},
                                                                scene::Affine::identity())),
                              0)
                        << "sidechain pump";
                }
                {
                    // The XP bar's "elapsed  /  total" is one row, within the bar's width.
                    const auto s = frame("tvp-xp-bar", {}, f);
                    const auto bar = shape<scene::RoundedRect>(fills(s)[0]).rect;
                    const auto clock = glyphs(s).back().run;
                    EXPECT_EQ(baselines(clock).size(), 1u) << "xp bar";
                    for (const auto& g : ink::glyph_outlines(clock)) {
                        EXPECT_GE(g.x0, bar.x0) << "xp bar";
                        EXPECT_LE(g.x1, bar.x1) << "xp bar";
                    }
                }
                {
                    // The player chip's time stays inside the chip's outline.
                    const auto s = frame("tvpd-player-chip", {}, f);
                    const auto chip = strokes(s)[0];
                    EXPECT_EQ(share_outside(glyphs(s).back().run, ink::outline(chip.shape, chip.transform)), 0)
                        << "player chip";
                }
            }
}

TEST_F(TimeInItsBox, ThePendantsTimeReadsOverTheLyricItComesDownInto) {
    const auto& pendant = registered_time_visual("tvl-pendant-drop");
    for (const auto& size : kSizes)
        for (const double p : {0.3, 0.6, 1.0}) {
            // A white lyric row of heavy letters centred on the time, drawn first.
            const auto alone = frame("tvl-pendant-drop", {}, at(p, size));
            const auto time = glyphs(alone).back().run;
            double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
            for (const auto& g : ink::glyph_outlines(time))
                x0 = std::min(x0, g.x0), x1 = std::max(x1, g.x1), y0 = std::min(y0, g.y0), y1 = std::max(y1, g.y1);
            const auto lyric = fonts.layout("WHERE WE BELONG", "anton", false, text::Align::Center, 3 * (y1 - y0), 1,
                                            0, 4000);
            scene::Scene s;
            text::draw(s, lyric,
                       scene::Affine::translate((x0 + x1) / 2 - 2000, (y0 + y1) / 2 - lyric.height / 2),
                       scene::Color::white());
            const auto f = at(p, size);
            const DrawCtx ctx{config(pendant), fonts, f.t, f.duration, f.progress, f.width, f.height, f.frame,
                              f.fps, f.fpb};
            pendant.draw(s, ctx);
            const std::size_t time_run = glyphs(s).size() - 1;
            const auto lost = ink::lost_glyphs(s, [&](std::size_t run) { return run == time_run; },
                                               {.width = double(size.width), .height = double(size.height)});
            for (const auto& l : lost)
                ADD_FAILURE() << size.width << "x" << size.height << " at " << p << ": glyph " << l.glyph << " "
                              << l.why;
        }
}

}  // namespace
}  // namespace component::testing::tv
