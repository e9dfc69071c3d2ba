// Draw contexts for component tests, with the values the composition gives
// for a frame (same clock arithmetic as engine::build_scene).
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "component/context.h"
#include "engine/composition.h"
#include "util/numeric.h"

namespace component::testing {

// The composition's rate, tempo and length.
struct Clock {
    std::uint32_t fps = 30;
    float bpm = 120;
    std::uint32_t total = 300;
};

inline DrawCtx draw_ctx(const nlohmann::json& config, text::FontCtx& fonts, std::uint32_t frame,
                        std::uint32_t width = 1920, std::uint32_t height = 1080, Clock clock = {}) {
    const auto k = engine::frame_clock(clock.fps, clock.bpm, clock.total, frame);
    return DrawCtx{config, fonts, k.t, k.duration, k.progress, width, height, frame, k.fps, k.frames_per_beat};
}

// `line` must outlive the context; `frame_in_line` counts from the line's first frame.
inline LineCtx line_ctx(const model::TimedLine& line, const nlohmann::json& config, text::FontCtx& fonts,
                        std::uint32_t frame_in_line, std::uint32_t width = 1920, std::uint32_t height = 1080,
                        Clock clock = {}) {
    const auto k = engine::frame_clock(clock.fps, clock.bpm, clock.total,
                                       num::sat_int<std::uint32_t>(std::uint64_t{line.first_frame} + frame_in_line));
    return LineCtx{line, config, fonts, frame_in_line, line.length_frames, k.frames_per_beat, k.fps, width, height};
}

}  // namespace component::testing
