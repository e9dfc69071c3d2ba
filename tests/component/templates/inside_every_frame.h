// The every-frame read of a pack's moving members over the lines that press
// hardest on the room their motion takes: one long word, which can only be
// set smaller, and a long line, which wraps into many rows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "every_frame.h"

namespace template_test {

// A single word of 45 letters.
inline constexpr std::string_view kLongWord = "Pneumonoultramicroscopicsilicovolcanoconiosis";

// A member and frame shape whose shown letters leave the safe area on the
// long wrapped line: its motion needs more room than the frame has at the
// smallest readable size. Listed so that the check fails once they no
// longer do.
struct NoRoom {
    std::string_view member;
    std::uint32_t width, height;
};
inline constexpr NoRoom kNoRoom[] = {
    // Every row's reflection hangs below it: the rows take twice their height.
    {"ex-mirror", 1080, 1080},
    // A roll carries the whole line up to a fifth of the frame's height up or down.
    {"gl-vhs", 1080, 1920},
    {"gl-vhs", 1080, 1080},
};

// `member` at its default settings on every frame of each of those lines, in
// 1920×1080, 1080×1920 and 1080×1080: no letter shown at half opacity or more
// leaves the safe area (half a pixel given for hinting and rounding).
inline void expect_shown_letters_inside(text::FontCtx& fonts, std::string_view member, std::uint32_t frames = 45) {
    const auto t = component::template_by_id(std::string(member));
    ASSERT_TRUE(t) << member;
    struct Shape {
        std::uint32_t width, height;
    };
    for (const std::string& text : {std::string(kLongWord), frame_filling_line()})
        for (const Shape shape : {Shape{1920, 1080}, Shape{1080, 1920}, Shape{1080, 1080}}) {
            Line l{fonts, timed(text, model::LineKind::Verse, frames)};
            l.config = t->schema().default_config();
            l.line_frames = frames;
            l.width = shape.width, l.height = shape.height;
            const Outside out = outside_safe_area_every_frame(std::string(member), l);
            const bool listed = text != kLongWord && std::any_of(std::begin(kNoRoom), std::end(kNoRoom), [&](auto& s) {
                return s.member == member && s.width == shape.width && s.height == shape.height;
            });
            if (listed) {
                EXPECT_GT(out.most, 0.5) << member << " keeps inside now: take it off the list";
                continue;
            }
            EXPECT_LE(out.most, 0.5) << member << " " << shape.width << "x" << shape.height << " on " << out.frames
                                     << " frames, " << text.size() << " characters";
        }
}

// The least gap across, over every frame of `l` (a line of two words on one
// row) on which all its `letters` letters show, between the ink of the first
// word's `first_word` letters and the second word's: the member draws each
// letter as a glyph run of its own, in order. Infinity when no frame shows them all.
inline double least_word_gap(const std::string& member, Line l, std::size_t first_word, std::size_t letters) {
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    double least = INFINITY;
    if (!t) return least;
    for (std::uint32_t f = 0; f < l.line_frames; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        std::vector<scene::Rect> inks;
        for (const auto& command : s.commands()) {
            const auto* drawn = std::get_if<scene::DrawGlyphs>(&command);
            if (!drawn) continue;
            const auto& run = drawn->run;
            for (const auto& g : run.glyphs) {
                const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
                if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
                const double k = run.font_size / outline->units_per_em;
                const auto& b = outline->bounds;
                inks.push_back(
                    transformed_box(run.transform, {g.x + b.x0 * k, g.y - b.y1 * k, g.x + b.x1 * k, g.y - b.y0 * k}));
            }
        }
        if (inks.size() != letters) continue;
        double right = -INFINITY, left = INFINITY;
        for (std::size_t i = 0; i < letters; ++i)
            i < first_word ? right = std::max(right, inks[i].x1) : left = std::min(left, inks[i].x0);
        least = std::min(least, left - right);
    }
    return least;
}

}  // namespace template_test
