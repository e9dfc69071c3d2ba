// Reads a member's line on every frame: the glyphs it shows (at half
// opacity or more) whose ink leaves the frame's safe area. For members drawn
// only as glyph runs, without layers or clips.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

#include "component/registry.h"
#include "component/templates/safe_area.h"
#include "schema/schema.h"
#include "line_fixture.h"
#include "scene/glyph_outlines.h"
#include "text/font_ctx.h"

namespace template_test {

// Shown at this opacity or more, a glyph is read.
inline constexpr double kReadAt = 0.5;

// How far past the safe area, in pixels, the shown glyphs of `member` reach
// over every frame of `l` (0 when none does), and on how many frames.
struct Outside {
    double most = 0;
    int frames = 0;
};

inline Outside outside_safe_area_every_frame(const std::string& member, Line l) {
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    Outside out;
    if (!t) return out;
    const scene::Rect safe = component::templates::kit::safe_area(l.width, l.height);
    for (std::uint32_t f = 0; f < l.line_frames; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        double past = 0;
        for (const auto& command : s.commands()) {
            const auto* drawn = std::get_if<scene::DrawGlyphs>(&command);
            if (!drawn) continue;
            const auto& run = drawn->run;
            const auto* colour = std::get_if<scene::Color>(&run.brush);
            if (!colour || colour->a * run.brush_alpha < kReadAt) continue;
            for (const auto& g : run.glyphs) {
                const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
                if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
                const double k = run.font_size / outline->units_per_em;
                const auto& b = outline->bounds;
                const scene::Rect ink =
                    transformed_box(run.transform, {g.x + b.x0 * k, g.y - b.y1 * k, g.x + b.x1 * k, g.y - b.y0 * k});
                past = std::max({past, safe.x0 - ink.x0, ink.x1 - safe.x1, safe.y0 - ink.y0, ink.y1 - safe.y1});
            }
        }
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

// A member and frame shape whose shown letters still leave the safe area on
// the frame-filling line: listed so that the check fails once they no
// longer do.
struct StillOutside {
    std::string_view member;
    std::uint32_t width, height;
};
inline constexpr StillOutside kStillOutside[] = {
    {"wv-gooey", 1080, 1080},        // 1.4 px on one frame of its entrance
    {"k-wave-letters", 1080, 1080},  // the rise into place
    {"k-typo-pop", 1080, 1080},
    {"k-stagger-rise", 1080, 1080},
    {"k-spin-in", 1080, 1080},
};

// `member` at its default settings, on every frame of a frame-filling line of
// `frames` frames in the three shapes: no shown letter leaves the safe area.
inline void expect_inside_safe_area_every_frame(text::FontCtx& fonts, const std::string& member,
                                                std::uint32_t frames = 45) {
    struct Shape {
        std::uint32_t width, height;
    };
    const auto t = component::template_by_id(member);
    ASSERT_TRUE(t) << member;
    for (const Shape shape : {Shape{1920, 1080}, Shape{1080, 1920}, Shape{1080, 1080}}) {
        Line l{fonts, timed(frame_filling_line(), model::LineKind::Verse, frames)};
        l.config = t->schema().default_config();
        l.line_frames = frames;
        l.width = shape.width, l.height = shape.height;
        const Outside out = outside_safe_area_every_frame(member, l);
        const bool listed = std::any_of(std::begin(kStillOutside), std::end(kStillOutside), [&](const auto& s) {
            return s.member == member && s.width == shape.width && s.height == shape.height;
        });
        // Half a pixel for hinting and rounding where a letter is drawn.
        if (listed)
            EXPECT_GT(out.most, 0.5) << member << " " << shape.width << "x" << shape.height
                                     << " keeps inside now: take it off the list";
        else
            EXPECT_LE(out.most, 0.5) << member << " " << shape.width << "x" << shape.height << " on "
                                     << out.frames << " frames";
    }
}

}  // namespace template_test
