// The per-call draw contexts. Built on the stack by the composition for every
// component call; they borrow everything they refer to for that call only.
//
// Everything a component draws is a function of its configuration and these
// values: no word timings, audio levels or wall-clock time reach it.
#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "timeline/timed_line.h"

namespace text {
class FontCtx;
}

namespace component {

// For backgrounds and time visuals.
struct DrawCtx {
    const nlohmann::json& config;  // the component's resolved configuration
    text::FontCtx& fonts;          // the renderer's font registry
    double t = 0;                  // frame / fps (seconds)
    double duration = 0;           // total frames / fps (seconds)
    double progress = 0;           // frame / total frames, at most 1; 0 without frames
    std::uint32_t width = 0;       // canvas size in pixels
    std::uint32_t height = 0;
    std::uint32_t frame = 0;       // the frame being drawn
    std::uint32_t fps = 1;         // the composition's rate, at least 1
    float frames_per_beat = 0;     // composition fps × 60 / max(bpm, 1); 0 when its fps is 0

    // A canvas without area: the component must draw nothing.
    bool empty_canvas() const { return width == 0 || height == 0; }
};

// For lyric templates: one visible line on one frame.
struct LineCtx {
    const model::TimedLine& line;  // the visible line
    const nlohmann::json& config;  // the template's resolved configuration
    text::FontCtx& fonts;
    std::uint32_t frame_in_line = 0;  // 0 on the line's first frame
    std::uint32_t line_frames = 1;    // the line's length in frames
    float frames_per_beat = 0;        // as in DrawCtx
    std::uint32_t fps = 1;            // at least 1
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool empty_canvas() const { return width == 0 || height == 0; }
};

}  // namespace component
