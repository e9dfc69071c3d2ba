// Lyric-line contexts and scene readers for the template tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "component/context.h"
#include "schema/control.h"
#include "scene/scene.h"
#include "text/text.h"

namespace template_test {

// The font select's choices, in the editor's order.
inline constexpr schema::Choice kFontChoices[] = {
    {"anton", "Anton"},     {"bebas", "Bebas Neue"},       {"oswald", "Oswald"},   {"archivo", "Archivo Black"},
    {"teko", "Teko"},       {"montserrat", "Montserrat"}, {"poppins", "Poppins"}, {"pacifico", "Pacifico"},
};

// One line on one frame; `ctx()` borrows the members, so keep the Line alive.
struct Line {
    text::FontCtx& fonts;
    model::TimedLine line;
    nlohmann::json config = nlohmann::json::object();
    std::uint32_t frame_in_line = 0;
    std::uint32_t line_frames = 100;
    float frames_per_beat = 15;  // 30 fps at 120 bpm
    std::uint32_t fps = 30;
    std::uint32_t width = 1920;
    std::uint32_t height = 1080;

    component::LineCtx ctx() const {
        return {line, config, fonts, frame_in_line, line_frames, frames_per_beat, fps, width, height};
    }
};

inline model::TimedLine timed(std::string text, model::LineKind kind, std::uint32_t length = 100) {
    return {"l1", std::move(text), 0, length, kind};
}

// Every command of the scene must be a glyph run.
inline std::vector<scene::GlyphRun> glyph_runs(const scene::Scene& scene) {
    std::vector<scene::GlyphRun> runs;
    for (const auto& command : scene.commands()) {
        const auto* glyphs = std::get_if<scene::DrawGlyphs>(&command);
        EXPECT_NE(glyphs, nullptr) << "a command that is not a glyph run";
        if (glyphs) runs.push_back(glyphs->run);
    }
    return runs;
}

// The box that `t` maps the rectangle `r` into: the bounds of its four corners.
inline scene::Rect transformed_box(const scene::Affine& t, const scene::Rect& r) {
    const scene::Point corners[] = {t.apply({r.x0, r.y0}), t.apply({r.x1, r.y0}), t.apply({r.x0, r.y1}),
                                    t.apply({r.x1, r.y1})};
    scene::Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& p : corners) {
        out.x0 = p.x < out.x0 ? p.x : out.x0, out.y0 = p.y < out.y0 ? p.y : out.y0;
        out.x1 = p.x > out.x1 ? p.x : out.x1, out.y1 = p.y > out.y1 ? p.y : out.y1;
    }
    return out;
}

}  // namespace template_test
