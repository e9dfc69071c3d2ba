// Reads whether a member moves a line's letters in the pieces a reader reads
// (moving_pieces.h: a letter with its marks, in a script that joins its
// letters a whole word), frame by frame: every glyph of a piece is drawn
// where the motion of the piece's lead puts it (the same move, scale and
// turn from its place at rest) and at the lead's opacity. For members that
// draw each glyph as a glyph run of its own, in the layout's order. And
// whether its words stay apart as the readability check reads them
// (reading_units.h), against the line at rest.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/moving_pieces.h"
#include "line_fixture.h"
#include "reading_units.h"
#include "rest_rows.h"

namespace template_test {

struct PiecesInMotion {
    int frames = 0;          // frames read: every glyph drawn, at rest too
    int moving = 0;          // of those, frames on which some piece is off its place
    double most_apart = 0;   // the most a glyph stands from where its lead's motion puts it, in pixels
    double most_fainter = 0; // the most a glyph's opacity differs from its lead's
};

// `member` on frames [first, last) of `l`, against the line at rest: `l`
// with `rest` merged into its config, on `rest_frame` (or on the same frame
// when it is negative). The pieces are read from the line as the kit lays it
// out with `look`, which must wrap it as the member does.
inline PiecesInMotion pieces_in_motion(const std::string& member, Line l, const nlohmann::json& rest,
                                       std::int64_t rest_frame, std::uint32_t first, std::uint32_t last,
                                       component::templates::kit::LineLook look = {}) {
    namespace kit = component::templates::kit;
    PiecesInMotion out;
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    if (!t) return out;
    const auto block = kit::line_block(l.ctx(), look);
    const auto glyphs = block.layout.glyphs();
    const auto pieces = kit::moving_pieces(l.line.text, glyphs);
    Line still = l;
    still.config.update(rest);
    // Each glyph run's pen position as a transform, and its opacity.
    const auto drawn = [&](const Line& at) {
        scene::Scene s;
        t->draw_line(s, at.ctx());
        std::vector<std::pair<scene::Affine, double>> runs;
        for (const auto& command : s.commands())
            if (const auto* d = std::get_if<scene::DrawGlyphs>(&command); d && d->run.glyphs.size() == 1) {
                const auto* colour = std::get_if<scene::Color>(&d->run.brush);
                runs.emplace_back(d->run.transform * scene::Affine::translate(d->run.glyphs[0].x, d->run.glyphs[0].y),
                                  colour ? colour->a * d->run.brush_alpha : 0.0);
            }
        return runs;
    };
    for (std::uint32_t f = first; f < last && f < l.line_frames; ++f) {
        l.frame_in_line = f;
        still.frame_in_line = rest_frame < 0 ? f : static_cast<std::uint32_t>(rest_frame);
        const auto m = drawn(l), r = drawn(still);
        if (m.size() != glyphs.size() || r.size() != glyphs.size()) continue;
        ++out.frames;
        // Each glyph's motion: from where it rests to where it is drawn.
        std::vector<scene::Affine> motion(glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) motion[i] = m[i].first * r[i].first.invert();
        bool moved = false;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const std::size_t lead = pieces.lead[i];
            const scene::Point pen = r[i].first.apply({0, 0});
            const scene::Point is = motion[i].apply(pen), led = motion[lead].apply(pen);
            // Its pen, and its scale and turn over its size.
            const scene::Affine &a = motion[i], &b = motion[lead];
            const double turned = std::max({std::fabs(a.a - b.a), std::fabs(a.b - b.b), std::fabs(a.c - b.c),
                                            std::fabs(a.d - b.d)}) * glyphs[i].font_size;
            out.most_apart = std::max({out.most_apart, std::hypot(is.x - led.x, is.y - led.y), turned});
            out.most_fainter = std::max(out.most_fainter, std::fabs(m[i].second - m[lead].second));
            moved = moved || std::hypot(is.x - pen.x, is.y - pen.y) > 0.5;
        }
        out.moving += moved;
    }
    return out;
}

// The frames of [first, last) of `l` on which `member` runs two words of a
// row together as the readability check reads them (a gap between words
// under half its width at rest, or no wider than a gap inside either word),
// against the line drawn on `rest_frame` with `rest` merged into its config.
// Frames that draw other glyphs than the rest frame are not read; a glyph
// is read from opacity `seen` on.
inline std::vector<std::uint32_t> words_run_together(const std::string& member, Line l, const nlohmann::json& rest,
                                                     std::uint32_t rest_frame, std::uint32_t first,
                                                     std::uint32_t last, double seen = 0.5) {
    namespace ink = component::testing::ink;
    std::vector<std::uint32_t> out;
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    if (!t) return out;
    const auto read = [&](const Line& at) {
        scene::Scene s;
        t->draw_line(s, at.ctx());
        return ink::read(s);
    };
    Line still = l;
    still.config.update(rest);
    still.frame_in_line = rest_frame;
    constexpr double kLit = 0.9;
    const RestRows at_rest(read(still), kLit, 0.5);
    const ReadingUnits units(at_rest, line_facts(l.fonts, l.line.text), kLit);
    EXPECT_TRUE(units.has_words()) << member << ": " << l.line.text;
    for (std::uint32_t f = first; f < last && f < l.line_frames; ++f) {
        l.frame_in_line = f;
        const auto now = read(l);
        if (!at_rest.same_drawing(now)) continue;
        std::vector<bool> shown(now.glyphs.size());
        for (std::size_t i = 0; i < now.glyphs.size(); ++i) shown[i] = now.glyphs[i].alpha >= seen;
        if (units.words_run_together(now, shown) > 0) out.push_back(f);
    }
    return out;
}

// The frames of [first, last) of `l` on which `member` draws a glyph off the
// baseline it has on `rest_frame` (more than half a pixel), or other glyphs:
// a line tracked open or closed that is wrapped anew, a word moved onto
// another row.
inline std::vector<std::uint32_t> rows_not_kept(const std::string& member, Line l, std::uint32_t rest_frame,
                                                std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> out;
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    if (!t) return out;
    // Each glyph drawn, by its id and its pen's height.
    const auto pens = [&](std::uint32_t frame) {
        l.frame_in_line = frame;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        std::vector<std::pair<std::uint32_t, double>> out;
        for (const auto& command : s.commands())
            if (const auto* d = std::get_if<scene::DrawGlyphs>(&command))
                for (const auto& g : d->run.glyphs) out.emplace_back(g.id, d->run.transform.apply({g.x, g.y}).y);
        return out;
    };
    const auto rest = pens(rest_frame);
    for (std::uint32_t f = first; f < last && f < l.line_frames; ++f) {
        const auto now = pens(f);
        if (now.empty()) continue;
        bool kept = now.size() == rest.size();
        for (std::size_t i = 0; kept && i < now.size(); ++i)
            kept = now[i].first == rest[i].first && std::fabs(now[i].second - rest[i].second) <= 0.5;
        if (!kept) out.push_back(f);
    }
    return out;
}

// `member` tracking a line open or closed keeps the rows it rests in: on no
// frame of a 6 s verse at 75 bpm (rest on frame 100) does it draw a glyph off
// its row or run two words together, for lines that wrap in some frame
// shapes, in one script and in two directions.
inline void expect_rows_kept_while_tracking(text::FontCtx& fonts, const std::string& member) {
    for (const char* text : {"We were dancing in the kitchen at three in the morning and nobody cared at all",
                             "אני אוהב אותך עד סוף הזמן", "אני 24/7 איתך, baby"})
        for (const auto& [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            Line l{fonts, timed(text, model::LineKind::Verse, 180)};
            l.config = component::template_by_id(member)->schema().default_config();
            l.line_frames = 180, l.width = width, l.height = height;
            l.frames_per_beat = 24;
            const auto moved = rows_not_kept(member, l, 100, 0, 140);
            EXPECT_TRUE(moved.empty()) << member << " '" << text << "' " << width << "x" << height
                                       << ": rows not kept on " << moved.size() << " frames from " << moved.front();
            const auto frames = words_run_together(member, l, nlohmann::json::object(), 100, 0, 140);
            EXPECT_TRUE(frames.empty()) << member << " '" << text << "' " << width << "x" << height << ": "
                                        << frames.size() << " frames from " << frames.front();
        }
}

// How far `member` moves each letter of a line set smaller to fit (one long
// word in a portrait frame) from the letter before it between frames `a`
// and `b`, over what the tracking moves it at the size asked (`per_step`,
// pixels): the set size over the asked one, for every letter. Tracked by
// the pixels asked, a line set smaller closed past its letters' own widths.
inline void expect_tracking_at_the_set_size(text::FontCtx& fonts, const std::string& member, std::uint32_t a,
                                            std::uint32_t b, double per_step) {
    namespace kit = component::templates::kit;
    const auto t = component::template_by_id(member);
    ASSERT_TRUE(t) << member;
    Line l{fonts, timed("\u0414\u043e\u0441\u0442\u043e\u043f\u0440\u0438\u043c\u0435\u0447\u0430\u0442"
                        "\u0435\u043b\u044c\u043d\u043e\u0441\u0442\u0438",
                        model::LineKind::Verse)};
    l.config = t->schema().default_config();
    l.width = 1080, l.height = 1920;
    // Each glyph's pen across, and the size it is drawn at.
    const auto pens = [&](std::uint32_t frame, double& size) {
        l.frame_in_line = frame;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        std::vector<double> out;
        for (const auto& command : s.commands())
            if (const auto* d = std::get_if<scene::DrawGlyphs>(&command)) {
                EXPECT_EQ(d->run.glyphs.size(), 1u);
                out.push_back(d->run.transform.apply({d->run.glyphs[0].x, d->run.glyphs[0].y}).x);
                size = d->run.font_size;
            }
        return out;
    };
    double size = 0;
    const auto at_a = pens(a, size), at_b = pens(b, size);
    const double asked = kit::line_text_size(l.ctx()), k = size / asked;
    ASSERT_LT(k, 0.9) << "the word is set at " << size << " of " << asked;
    ASSERT_EQ(at_a.size(), at_b.size());
    ASSERT_GT(at_a.size(), 10u);
    for (std::size_t i = 1; i < at_a.size(); ++i)
        EXPECT_NEAR((at_a[i] - at_a[i - 1]) - (at_b[i] - at_b[i - 1]), per_step * k, 1e-2) << member << " " << i;
}

// The frames of [first, last) of `l` on which `member` draws a mark or sign
// off its place by its letter, as the readability check reads them
// (reading_units.h), against the line drawn on `rest_frame`.
inline std::vector<std::uint32_t> units_apart(const std::string& member, Line l, std::uint32_t rest_frame,
                                              std::uint32_t first, std::uint32_t last) {
    namespace ink = component::testing::ink;
    std::vector<std::uint32_t> out;
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    if (!t) return out;
    const auto read = [&](std::uint32_t frame) {
        l.frame_in_line = frame;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        return ink::read(s);
    };
    constexpr double kLit = 0.9;
    const RestRows at_rest(read(rest_frame), kLit, 0.5);
    const ReadingUnits units(at_rest, line_facts(l.fonts, l.line.text), kLit);
    for (std::uint32_t f = first; f < last && f < l.line_frames; ++f)
        if (units.units_apart(units.placed(read(f))) > 0) out.push_back(f);
    return out;
}

// A mark typed after a space lies on the letter beside it: `member`
// tracking a line of such marks keeps each by its letter on every frame of
// a 3 s verse (rest on frame 60), in a portrait frame.
inline void expect_marks_kept_while_tracking(text::FontCtx& fonts, const std::string& member) {
    Line l{fonts, timed("\u1e70\u033a\u033ao\u035e \u0337i\u0332\u032cn\u031d\u0317v\u031f\u031co"
                        "\u0336\u0319k\u0316e\u033a the hive-mind",
                        model::LineKind::Verse, 90)};
    l.config = component::template_by_id(member)->schema().default_config();
    l.line_frames = 90, l.width = 1080, l.height = 1920;
    const auto frames = units_apart(member, l, 60, 0, 60);
    EXPECT_TRUE(frames.empty()) << member << ": marks off their letters on " << frames.size() << " frames from "
                                << frames.front();
}

}  // namespace template_test
