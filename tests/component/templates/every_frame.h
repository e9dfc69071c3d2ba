// Reads a member's line on every frame: the glyphs it shows (at half
// opacity or more) whose ink leaves the frame's safe area. For members drawn
// only as glyph runs, without layers or clips.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "component/registry.h"
#include "component/templates/kit/safe_area.h"
#include "schema/schema.h"
#include "line_fixture.h"
#include "scene/glyph_outlines.h"
#include "text/font_ctx.h"

namespace template_test {

// Shown at this opacity or more, a glyph is read.
inline constexpr double kReadAt = 0.5;

// How far past the safe area, in pixels, the shown glyphs of `member` reach
// over every frame of `l` (0 when none does), or over its frames from
// `first` up to `last`, and on how many frames.
struct Outside {
    double most = 0;
    int frames = 0;
};

// The ink of a glyph as drawn: its ink box's corners, turned and scaled as
// the glyph is.
using Quad = std::array<scene::Point, 4>;

// The ink of each glyph `s` shows at kReadAt or more (or at `at_least`), in drawing order.
inline std::vector<Quad> shown_inks(const scene::Scene& s, double at_least = kReadAt) {
    std::vector<Quad> out;
    for (const auto& command : s.commands()) {
        const auto* drawn = std::get_if<scene::DrawGlyphs>(&command);
        if (!drawn) continue;
        const auto& run = drawn->run;
        const auto* colour = std::get_if<scene::Color>(&run.brush);
        if (!colour || colour->a * run.brush_alpha < at_least) continue;
        for (const auto& g : run.glyphs) {
            const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
            if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
            const double k = run.font_size / outline->units_per_em;
            const auto& b = outline->bounds;
            const double x0 = g.x + b.x0 * k, y0 = g.y - b.y1 * k, x1 = g.x + b.x1 * k, y1 = g.y - b.y0 * k;
            const auto& t = run.transform;
            out.push_back({t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x1, y1}), t.apply({x0, y1})});
        }
    }
    return out;
}

// Calls ink(run, glyph, box) for each glyph of `s` that has ink, with its
// ink box in frame pixels (the bounds of its corners as drawn).
template <class Ink>
void each_glyph_ink(const scene::Scene& s, Ink&& ink) {
    for (const auto& command : s.commands()) {
        const auto* drawn = std::get_if<scene::DrawGlyphs>(&command);
        if (!drawn) continue;
        const auto& run = drawn->run;
        for (const auto& g : run.glyphs) {
            const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
            if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
            const double k = run.font_size / outline->units_per_em;
            const auto& b = outline->bounds;
            const scene::Rect box{g.x + b.x0 * k, g.y - b.y1 * k, g.x + b.x1 * k, g.y - b.y0 * k};
            ink(run, g, transformed_box(run.transform, box));
        }
    }
}

// The ink box of each row of the glyph runs `take` accepts (every run when
// none is given), at any opacity, top to bottom: rows told apart by their
// baselines, for a line drawn unturned.
inline std::vector<scene::Rect> row_inks(const scene::Scene& s,
                                         const std::function<bool(const scene::GlyphRun&)>& take = {}) {
    std::map<long, scene::Rect> rows;
    each_glyph_ink(s, [&](const scene::GlyphRun& run, const scene::Glyph& g, const scene::Rect& ink) {
        if (take && !take(run)) return;
        auto [it, added] = rows.try_emplace(std::lround(run.transform.apply({g.x, g.y}).y), ink);
        if (!added)
            it->second = {std::min(it->second.x0, ink.x0), std::min(it->second.y0, ink.y0),
                          std::max(it->second.x1, ink.x1), std::max(it->second.y1, ink.y1)};
    });
    std::vector<scene::Rect> out;
    for (const auto& [baseline, ink] : rows) out.push_back(ink);
    return out;
}

inline Outside outside_safe_area_every_frame(const std::string& member, Line l, std::uint32_t first = 0,
                                             std::uint32_t last = UINT32_MAX) {
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    Outside out;
    if (!t) return out;
    const scene::Rect safe = component::templates::kit::safe_area(l.width, l.height);
    for (std::uint32_t f = first; f < l.line_frames && f < last; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        double past = 0;
        for (const Quad& ink : shown_inks(s))
            for (const scene::Point& p : ink)
                past = std::max({past, safe.x0 - p.x, p.x - safe.x1, safe.y0 - p.y, p.y - safe.y1});
        out.most = std::max(out.most, past);
        out.frames += past > 0;
    }
    return out;
}

// A line that fills the frame: long enough that the rows reach the safe
// area's edges in every shape.
inline std::string frame_filling_line() {
    std::string text;
    for (int k = 0; k < 12; ++k) text += "Tides turn over silver water and carry me home tonight ";
    return text;
}

// A line of many rows that every member can set inside the frame in every
// shape at its smallest readable size, its rows reaching the safe area's
// sides: what a frame-filling line cannot be for a member of tall or widely
// tracked rows, which no size fits.
inline std::string long_wrapped_line() {
    std::string text;
    for (int k = 0; k < 4; ++k) text += "Tides turn over silver water and carry me home tonight ";
    return text;
}

// One word of 45 letters: wider than the safe area in every shape at the
// size asked, so it is set smaller and broken between its letters.
inline std::string long_word() { return "Pneumonoultramicroscopicsilicovolcanoconiosis"; }

// `member` at its default settings, on every frame of a frame-filling line of
// `frames` frames in the three shapes: no shown letter leaves the safe area.
inline void expect_inside_safe_area_every_frame(text::FontCtx& fonts, const std::string& member,
                                                std::uint32_t frames = 45,
                                                const std::string& text = frame_filling_line()) {
    struct Shape {
        std::uint32_t width, height;
    };
    const auto t = component::template_by_id(member);
    ASSERT_TRUE(t) << member;
    for (const Shape shape : {Shape{1920, 1080}, Shape{1080, 1920}, Shape{1080, 1080}}) {
        Line l{fonts, timed(text, model::LineKind::Verse, frames)};
        l.config = t->schema().default_config();
        l.line_frames = frames;
        l.width = shape.width, l.height = shape.height;
        const Outside out = outside_safe_area_every_frame(member, l);
        // Half a pixel for hinting and rounding where a letter is drawn.
        EXPECT_LE(out.most, 0.5) << member << " " << shape.width << "x" << shape.height << " " << text.substr(0, 12)
                                 << " on " << out.frames << " frames";
    }
}

}  // namespace template_test
