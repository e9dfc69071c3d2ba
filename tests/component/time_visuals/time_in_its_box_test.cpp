// Members whose time was unreadable in ways the sweeps over every member
// (time_on_its_device_test.cpp, longest_song_test.cpp) do not see in full:
// shapes that close in on the clock as the song goes, a total crowding the
// big digits above it, a counter short of wheels for a long song, and a time
// that comes down into the lyric.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "component/lyric_area.h"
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

constexpr Size kShapes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};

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
            // The card is what the total stands on.
            const auto reading = ink::read(s);
            const auto inks = ink::run_inks(reading);
            const auto* on = ink::stands_on(reading, reading.run_commands[1], inks[1].box, size.width, size.height);
            ASSERT_NE(on, nullptr) << "the total stands on no card";
            const auto& card = *on->shape;
            const double h = card.y1 - card.y0;
            // A clear line between them, and the total still on the card.
            EXPECT_GT(ink_rows(g[1].run).first - ink_rows(g[0].run).second, 0.04 * h) << p;
            EXPECT_LT(ink_rows(g[1].run).second, card.y1) << p;
        }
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
