// A project resolved once into everything needed to draw any of its frames,
// and the drawing of one frame.
//
//   auto comp = engine::Composition::from_project(project);
//   scene::Scene scene;
//   engine::build_scene(scene, comp, frame, fonts);
//
// A composition does not follow later edits of its project: build a new one.
// It is used by one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "backdrop/backdrop.h"
#include "backdrop/config.h"
#include "component/component.h"
#include "component/off_the_lyric.h"
#include "engine/backdrop_slot.h"
#include "model/project.h"
#include "scene/scene.h"
#include "timeline/timed_line.h"

namespace text {
class FontCtx;
}

namespace engine {

// What the lyric lines shown together and the time visual paint over the
// life of those lines (device boxes, read at moments spread over it): the
// time visual and the lyric share the frame by these, so that their places
// hold still while the lines stay and the letters move.
struct SharedPlace {
    std::vector<std::size_t> lines;  // indices into Composition::lines, in order
    std::vector<std::vector<scene::Rect>> rows;  // at each moment read
    const component::TimeVisual* visual_of = nullptr;  // the time visual `visual` was read from
    std::vector<scene::Rect> visual;
    component::SharedFrame shared;  // how they share the frame
};

struct Composition {
    std::vector<model::TimedLine> lines;    // on the frame grid, in project order
    component::TemplateBox lyric_template;  // the lyric template (`template` is a keyword)
    nlohmann::json template_config;         // resolved configurations
    component::BackgroundBox background;
    nlohmann::json background_config;
    component::TimeVisualBox time_visual;
    nlohmann::json time_visual_config;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t fps = 0;  // the project's, unchanged (0 is not corrected here)
    float bpm = 0;          // the project's, unchanged
    std::uint32_t total_frames = 1;
    // Frames the lyric lines' clock runs ahead of the song's: a line drawn on
    // frame f is at its own frame f + line_lead, so that a line can have begun
    // before the song's first frame (a title card near the start).
    std::uint32_t line_lead = 0;
    backdrop::BackdropConfig backdrop_config;
    BorrowCell<backdrop::Backdrop> backdrop;  // empty until the caller attaches one
    // The place the last lines drawn share with the time visual; filled by
    // build_scene (a composition is used by one thread at a time).
    mutable std::optional<SharedPlace> shared_place;

    Composition() = default;
    Composition(Composition&&) = default;
    Composition& operator=(Composition&&) = default;
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    // Unknown component ids fall back to each family's first entry; stored
    // configurations are resolved leniently. Does not open the backdrop file.
    // Throws std::logic_error only when a family has no component at all,
    // which the fixed registry rules out.
    static Composition from_project(const model::Project& project);
};

// Frame count of a project: audio duration (10 s without audio) × fps,
// rounded half away from zero, saturated into 32 bits, at least 1.
std::uint32_t total_frames_of(const model::Project& project);

// The clock values every draw context of a frame carries.
struct FrameClock {
    double t = 0;
    double duration = 0;
    double progress = 0;
    std::uint32_t fps = 1;     // the composition's, raised to at least 1
    float frames_per_beat = 0;  // from the composition's own fps; tempo raised to 1, NaN counts as 1
};
FrameClock frame_clock(std::uint32_t fps, float bpm, std::uint32_t total_frames, std::uint32_t frame);

// Draws frame `frame` into `scene`: backdrop (when attached) with the
// background blended over it as one layer, else the background alone; then
// every visible lyric line in project order; then the time visual. Draws
// nothing on a canvas without area. Cannot fail.
void build_scene(scene::Scene& scene, const Composition& comp, std::uint32_t frame, text::FontCtx& fonts);

}  // namespace engine
