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

#include "component/lyric_area.h"
#include "model/limits.h"
#include "ink_check.h"
#include "text/draw.h"
#include "pack_checks.h"
#include "time_read.h"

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

// A jingle, ten and a half minutes, past the hour, past two hours and the longest song.
constexpr double kSongs[] = {4, 630, 65 * 60, 125 * 60, model::kMaxSongSeconds};
constexpr Size kShapes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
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
        // A run without ink has no rows to compare: the infinities would pass.
        if (!(top <= bottom)) ADD_FAILURE() << "the timer card draws a text without ink";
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

// The device pixel rows the glyphs of `runs` stand on.
std::set<long> baseline_rows(const std::vector<scene::GlyphRun>& runs) {
    std::set<long> out;
    for (const auto& run : runs)
        for (const auto& g : run.glyphs) out.insert(std::lround(run.transform.apply({g.x, g.y}).y));
    return out;
}

std::vector<scene::GlyphRun> all_runs(const scene::Scene& s) {
    std::vector<scene::GlyphRun> out;
    for (const auto& g : glyphs(s)) out.push_back(g.run);
    return out;
}

// Every frame a long-song check looks at: each song, each frame shape, the
// start, the middle, late and the end, each at a beat's first frame (where
// a ducking part is at its smallest) and later in the beat.
template <class Check>
void for_each_frame(Check&& check) {
    for (const double song : kSongs)
        for (const auto& size : kShapes)
            for (const double p : {0.0, 0.05, 0.5, 0.9, 0.95, 1.0})
                for (const std::uint32_t into_beat : {0u, 5u, 10u}) {
                    Frame f = at(p, size, song);
                    f.frame = f.frame / 15 * 15 + into_beat;
                    SCOPED_TRACE(std::to_string(song) + " s song at " + std::to_string(p) + ", " +
                                 std::to_string(size.width) + "x" + std::to_string(size.height) + ", frame " +
                                 std::to_string(f.frame));
                    check(f);
                }
}

TEST_F(TimeInItsBox, ALongSongsTimeStaysOnItsDevice) {
    for_each_frame([&](const Frame& f) {
        {
            // The pump's digits stay on its core disc, ducked or not.
            const auto s = frame("tvu-sidechain-pump", {}, f);
            const auto core = shape<scene::Circle>(fills(s).back());
            const auto clock = glyphs(s).back().run;
            EXPECT_EQ(share_outside(clock, ink::outline(core, scene::Affine::identity())), 0) << "sidechain pump";
        }
        {
            // The XP bar's "elapsed  /  total" is one row, within the bar's width.
            const auto s = frame("tvp-xp-bar", {}, f);
            const auto bar = shape<scene::RoundedRect>(fills(s)[0]).rect;
            auto clock = all_runs(s);
            clock.erase(clock.begin());  // the level in its badge
            EXPECT_EQ(baseline_rows(clock).size(), 1u) << "xp bar";
            for (const auto& run : clock)
                for (const auto& g : ink::glyph_outlines(run)) {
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
        {
            // Both rows of the percent stay inside its hairline frame.
            const auto s = frame("tvdt-percent-mono", {}, f);
            const auto box = strokes(s)[0];
            for (const auto& run : all_runs(s))
                EXPECT_EQ(share_outside(run, ink::outline(box.shape, box.transform)), 0) << "percent mono";
        }
        {
            // The record's time stays on its label.
            const auto s = frame("tvr-vinyl-deck", {}, f);
            const auto label_colour = time_visuals::color(config(registered_time_visual("tvr-vinyl-deck")), "labelColor");
            const auto all_fills = fills(s);
            const auto label = std::ranges::find_if(all_fills, [&](const scene::Fill& c) {
                return std::holds_alternative<scene::Color>(c.brush) && solid(c.brush) == label_colour;
            });
            ASSERT_NE(label, all_fills.end());
            EXPECT_EQ(share_outside(glyphs(s).back().run, ink::outline(label->shape, label->transform)), 0)
                << "vinyl deck";
        }
        {
            // The bookmark's time lies on the ribbon, above its notch.
            const auto s = frame("tvbk-bookmark-ribbon", {}, f);
            const auto ribbon = fills(s)[0];
            EXPECT_EQ(share_outside(glyphs(s).back().run, ink::outline(ribbon.shape, ribbon.transform)), 0)
                << "bookmark ribbon";
        }
        {
            // The sticky note's time stays on the note, off its peeled corner.
            const auto s = frame("tvst-sticky-clock", {}, f);
            const auto note = fills(s)[1];
            const auto clock = glyphs(s)[0].run;
            EXPECT_EQ(share_outside(clock, ink::outline(note.shape, note.transform)), 0) << "sticky clock";
            const auto peel = fills(s)[2];
            EXPECT_GE(share_outside(clock, ink::outline(peel.shape, peel.transform)), 0.98) << "sticky clock";
        }
        {
            // The coffee's times stay clear of the mug's handle.
            const auto s = frame("tvst-coffee-fill", {}, f);
            const auto handle = strokes(s)[0];
            const auto ring = ink::outline(handle.shape, handle.transform);
            std::size_t on = 0;
            for (const auto& run : all_runs(s))
                for (const auto& g : ink::glyph_inks(run))
                    for (const auto& p : g.samples) on += ink::on_edge(ring, p, handle.style.width / 2, true);
            EXPECT_EQ(on, 0u) << "coffee fill";
        }
        {
            // The big clock's time stays whole inside the frame.
            const auto s = frame("big-clock", {}, f);
            for (const auto& run : all_runs(s))
                for (const auto& g : ink::glyph_outlines(run)) {
                    EXPECT_GE(g.x0, 0) << "big clock";
                    EXPECT_LE(g.x1, f.width) << "big clock";
                }
        }
        {
            // The split line's time lies on its marker.
            const auto s = frame("tvg-split-line", {}, f);
            const auto marker = shape<scene::Circle>(fills(s).back());
            EXPECT_EQ(share_outside(glyphs(s).back().run, ink::outline(marker, scene::Affine::identity())), 0)
                << "split line";
        }
    });
}

TEST_F(TimeInItsBox, TheTapeCounterHasAWheelForEveryDigitOfTheSong) {
    // Five wheels for a ten-hour song: at 9:59:59 it reads 35999, not 5999.
    const Frame f{.t = 35999, .duration = 36000, .progress = 35999.0 / 36000, .frame = 35999 * 30};
    const auto s = frame("tvr-tape-counter", {}, f);
    std::string shown;
    for (const auto& row : shown_rows(fonts, s, [](std::size_t) { return true; }, 1920, 1080, 0.4))
        if (row.size() > shown.size()) shown = row;
    EXPECT_EQ(shown, "35999");
    // Four for a song under 10,000 s, in the housing they always had.
    const auto short_song = frame("tvr-tape-counter", {}, {.t = 61, .duration = 185.4, .frame = 61 * 30});
    EXPECT_EQ(shape<scene::RoundedRect>(fills(short_song)[0]).rect.width(), 240);
    EXPECT_LT(shape<scene::RoundedRect>(fills(short_song)[0]).rect.width(), shape<scene::RoundedRect>(fills(s)[0]).rect.width());
}

// Members whose parts move with the beat or the song (a knob, a dot, a hand,
// a marker, a track's head), as the colours those parts are painted in:
// settings, or "#rrggbb" for a fixed colour.
struct Moving {
    const char* id;
    std::vector<std::string> colours;
};

TEST_F(TimeInItsBox, MovingPartsNeverLieOnTheDigits) {
    const Moving members[] = {
        {"tvpd-episode-bar", {"knobColor", "fillColor"}},
        {"tvdt-sparkline", {"dotColor", "lineColor"}},
        {"tvtl-peaks-profile", {"climberColor"}},
        {"tvr-metronome-wand", {"wandColor", "weightColor"}},
        {"tvu-jog-wheel", {"markerColor"}},
        {"tvtl-orbit-map", {"cometColor", "sweepColor"}},
        {"tvtl-metro-stops", {"lineColor", "trackColor", "stationColor"}},
        {"tvam-whisper-ticks", {"nowColor"}},
        {"tvu-loop-brace", {"playheadColor"}},
        {"tvr-vinyl-deck", {"armColor", "#1c1c1c"}},
        {"tvg-square-spiral", {"lineColor"}},
        {"tvl-sunray-dial", {"handColor"}},
        {"tvn-mountain-dial", {"lightColor"}},
    };
    for (const auto& m : members) {
        const auto& c = registered_time_visual(m.id);
        const auto cfg = config(c);
        std::vector<scene::Color> colours;
        for (const auto& key : m.colours)
            colours.push_back(key.starts_with("#") ? time_visuals::color({{"c", key}}, "c")
                                                   : time_visuals::color(cfg, key));
        const auto moving = [&](const scene::Brush& b) {
            const auto* solid = std::get_if<scene::Color>(&b);
            return solid && std::ranges::any_of(colours, [&](const scene::Color& k) {
                       return std::fabs(k.r - solid->r) + std::fabs(k.g - solid->g) + std::fabs(k.b - solid->b) < 0.01;
                   });
        };
        std::size_t faults = 0;
        for_each_frame([&](const Frame& f) {
            if (faults > 3) return;
            const auto s = frame(m.id, {}, f);
            const auto reading = ink::read(s);
            for (const auto& g : reading.glyphs) {
                const std::size_t text = reading.run_commands[g.run];
                for (const auto& p : ink::samples_of(g.outline, 12))
                    for (const auto& paint : reading.paint) {
                        if (paint.command == text || !moving(paint.brush) || paint.alpha_on(p) < 0.2) continue;
                        // Beneath the digits, it may pass under opaque paint that carries them.
                        if (paint.command < text && reading.covering(p, paint.command, text, 0.5)) continue;
                        if (++faults <= 3)
                            ADD_FAILURE() << m.id << ": command " << paint.command << " lies on a digit of run "
                                          << g.run << " at (" << p.x << ", " << p.y << ")";
                        break;
                    }
            }
        });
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

TEST_F(TimeInItsBox, TheTimeAndItsLinesKeepOffTheLyric) {
    // A lyric of one row and one of four, centred a little below the middle
    // of the frame as many templates set it, drawn first; the members that set their time, or a
    // line, across the middle of the frame then keep their ink off it.
    for (const char* id : {"tvx-halo-digits", "big-clock", "tve-versal", "tvg-split-line"})
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"WHERE WE BELONG"},
              std::vector<std::string>{"HOLD ON TO", "WHERE WE", "BELONG WHEN", "THE LIGHTS GO"}})
            for (const auto& size : kShapes)
                for (const double p : {0.0, 0.5, 1.0}) {
                    const double em = 0.08 * std::min(size.width, size.height), lh = 1.2 * em;
                    scene::Scene s;
                    for (std::size_t i = 0; i < words.size(); ++i)
                        text::draw(s, fonts.layout(words[i], "anton", false, text::Align::Center, em, 1.2, 0, size.width),
                                   scene::Affine::translate(0, 0.6 * size.height - words.size() * lh / 2 + i * lh),
                                   scene::Color::white());
                    const std::size_t lyric_runs = glyphs(s).size();
                    const LyricArea area(lyric_rows_of(s, 0));
                    ASSERT_EQ(lyric_rows().size(), words.size());
                    const auto& c = registered_time_visual(id);
                    const auto f = at(p, size, 185.4);
                    const auto cfg = config(c);
                    c.draw(s, {cfg, fonts, f.t, f.duration, f.progress, f.width, f.height, f.frame, f.fps, f.fpb});
                    const auto lost = ink::lost_glyphs(s, [&](std::size_t run) { return run < lyric_runs; },
                                                       {.width = double(size.width), .height = double(size.height)});
                    for (const auto& l : lost)
                        ADD_FAILURE() << id << " " << size.width << "x" << size.height << " at " << p << ", "
                                      << words.size() << "-row lyric: glyph " << l.glyph << " of row run "
                                      << l.run << " " << l.why;
                    // The line across the frame passes behind the rows.
                    if (std::string_view(id) == "tvg-split-line") {
                        std::vector<std::pair<ink::Outline, double>> lines;
                        for (const auto& st : strokes(s))
                            if (!std::holds_alternative<scene::Circle>(st.shape))  // not the marker's ring
                                lines.emplace_back(ink::outline(st.shape, st.transform), st.style.width / 2);
                        std::vector<ink::Outline> clips;
                        for (const auto& layer : all<scene::PushLayer>(s))
                            clips.push_back(ink::outline(layer.clip, layer.transform));
                        std::size_t crossed = 0;
                        for (const auto& g : ink::read(s).glyphs) {
                            if (g.run >= lyric_runs) continue;
                            for (const auto& pt : ink::samples_of(g.outline, 8))
                                for (const auto& [o, half] : lines)
                                    crossed += ink::on_edge(o, pt, half, false) &&
                                               std::ranges::all_of(clips, [&](const auto& c) { return ink::inside(c, pt); });
                        }
                        EXPECT_EQ(crossed, 0u) << "split line " << size.width << "x" << size.height << " at " << p;
                    }
                }
}

}  // namespace
}  // namespace component::testing::tv
