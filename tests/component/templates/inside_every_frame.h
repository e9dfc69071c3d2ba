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
#include <utility>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "every_frame.h"
#include "scene/content_bounds.h"

namespace template_test {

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
    for (const std::string& text : {long_word(), frame_filling_line()})
        for (const Shape shape : {Shape{1920, 1080}, Shape{1080, 1920}, Shape{1080, 1080}}) {
            Line l{fonts, timed(text, model::LineKind::Verse, frames)};
            l.config = t->schema().default_config();
            l.line_frames = frames;
            l.width = shape.width, l.height = shape.height;
            const Outside out = outside_safe_area_every_frame(std::string(member), l);
            const bool listed = text != long_word() && std::any_of(std::begin(kNoRoom), std::end(kNoRoom), [&](auto& s) {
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
// letter as a glyph run of its own, in order. A line with no frame that
// shows them all is not read: a failure (and NaN, which no bound passes).
inline double least_word_gap(const std::string& member, Line l, std::size_t first_word, std::size_t letters) {
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    double least = INFINITY;
    if (!t) return NAN;
    int read = 0;
    for (std::uint32_t f = 0; f < l.line_frames; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        std::vector<scene::Rect> inks;
        each_glyph_ink(s, [&](const scene::GlyphRun&, const scene::Glyph&, const scene::Rect& ink) {
            inks.push_back(ink);
        });
        if (inks.size() != letters) continue;
        ++read;
        double right = -INFINITY, left = INFINITY;
        for (std::size_t i = 0; i < letters; ++i)
            i < first_word ? right = std::max(right, inks[i].x1) : left = std::min(left, inks[i].x0);
        least = std::min(least, left - right);
    }
    if (read == 0) {
        ADD_FAILURE() << member << ": no frame shows all " << letters << " letters; nothing was read";
        return NAN;
    }
    return least;
}

// How far past the safe area, in pixels, the fills, strokes (half their
// width included) and glows of `member` reach over every frame of `l` (0
// when none does). A band from edge to edge of the frame (a wash, a bar
// opened across it) is not placed by the line that way: only its other
// sides are read.
inline double devices_outside_every_frame(const std::string& member, Line l) {
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    double most = 0;
    if (!t) return most;
    const scene::Rect safe = component::templates::kit::safe_area(l.width, l.height);
    const auto past = [&](const scene::Rect& r) {
        if (!(r.x0 <= 0 && r.x1 >= l.width)) most = std::max({most, safe.x0 - r.x0, r.x1 - safe.x1});
        if (!(r.y0 <= 0 && r.y1 >= l.height)) most = std::max({most, safe.y0 - r.y0, r.y1 - safe.y1});
    };
    for (std::uint32_t f = 0; f < l.line_frames; ++f) {
        l.frame_in_line = f;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        for (const auto& command : s.commands()) {
            if (const auto* fill = std::get_if<scene::Fill>(&command))
                past(transformed_box(fill->transform, scene::shape_bounds(fill->shape)));
            if (const auto* stroke = std::get_if<scene::StrokeCmd>(&command)) {
                const scene::Rect b = transformed_box(stroke->transform, scene::shape_bounds(stroke->shape));
                const double w = stroke->style.width / 2;
                past({b.x0 - w, b.y0 - w, b.x1 + w, b.y1 + w});
            }
            if (const auto* glow = std::get_if<scene::BlurredRoundedRect>(&command))
                past(transformed_box(glow->transform, glow->rect));
        }
    }
    return most;
}

// `member`'s devices at its default settings (with `settings` over them) on
// every frame of a long word and a long wrapped line in the three shapes:
// none leaves the safe area.
inline void expect_devices_inside(text::FontCtx& fonts, std::string_view member,
                                  const nlohmann::json& settings = nlohmann::json::object(),
                                  std::uint32_t frames = 45) {
    const auto t = component::template_by_id(std::string(member));
    ASSERT_TRUE(t) << member;
    for (const std::string& text : {long_word(), frame_filling_line()})
        for (const auto& [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            Line l{fonts, timed(text, model::LineKind::Verse, frames)};
            l.config = t->schema().default_config();
            l.config.update(settings);
            l.line_frames = frames;
            l.width = width, l.height = height;
            EXPECT_LE(devices_outside_every_frame(std::string(member), l), 0.5)
                << member << " " << settings.dump() << " " << width << "x" << height << ", " << text.size()
                << " characters";
        }
}

// `member`'s devices at its default settings (with `settings` over them) on
// every frame of lines growing a word at a time up to `words` words, in the
// three shapes: none leaves the safe area. Some of these lines fill the
// frame's height at the size asked, leaving no slack around the rows (a line
// set smaller to fit keeps some) for a device whose room is not kept.
inline void expect_devices_inside_as_lines_grow(text::FontCtx& fonts, std::string_view member,
                                                const nlohmann::json& settings = nlohmann::json::object(),
                                                int words = 40) {
    const auto t = component::template_by_id(std::string(member));
    ASSERT_TRUE(t) << member;
    constexpr std::string_view kWords[] = {"Tides", "turn", "over", "silver", "water"};
    std::string text;
    for (int n = 0; n < words; ++n) {
        text += (n ? " " : "") + std::string(kWords[n % std::size(kWords)]);
        for (const auto& [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            Line l{fonts, timed(text, model::LineKind::Verse, 45)};
            l.config = t->schema().default_config();
            l.config.update(settings);
            l.line_frames = 45;
            l.width = width, l.height = height;
            EXPECT_LE(devices_outside_every_frame(std::string(member), l), 0.5)
                << member << " " << settings.dump() << " " << width << "x" << height << ", " << n + 1 << " words";
        }
    }
}

}  // namespace template_test
