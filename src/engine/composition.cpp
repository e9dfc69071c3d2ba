/*
 * Resolves a project into the components, configurations and timed lines that drawing needs. The
 * steps depend on each other: a configuration is resolved by the schema of the component picked
 * before it, and the lines are timed against the total frame count.
 */
#include "engine/composition.h"

#include <stdexcept>

#include "component/registry.h"
#include "timeline/timeline.h"
#include "util/numeric.h"

namespace engine {

namespace {

// Song length when the project has no audio.
constexpr double kSilentSeconds = 10.0;

// The component with `id`, or the family's first entry.
template <class Box>
Box pick(Box found, std::vector<Box> (*family)(), const char* empty_message) {
    if (found) return found;
    // The family is listed only when the lookup found nothing; its first entry is moved out of the
    // temporary list.
    auto list = family();
    if (list.empty()) throw std::logic_error(empty_message);
    return std::move(list.front());
}

// Takes the schema from the component in use, so after a fallback the stored values are read by
// the fallback's schema, not by that of the unknown id.
template <class Box>
nlohmann::json resolve(const Box& component, const nlohmann::json& stored) {
    return component->schema().resolve(stored);
}

}  // namespace

std::uint32_t total_frames_of(const model::Project& project) {
    const double seconds = project.audio ? project.audio->duration_sec : kSilentSeconds;
    // 2.51 s at 30 fps is 75.3, so 75 frames; no audio at 30 fps gives 300. An fps of 0 gives 0,
    // raised to 1.
    return num::max(num::round_to<std::uint32_t>(seconds * static_cast<double>(project.fps)), 1u);
}

Composition Composition::from_project(const model::Project& project) {
    Composition c;
    c.lyric_template = pick(component::template_by_id(project.template_id), component::all_templates,
                            "at least one template registered");
    c.background = pick(component::background_by_id(project.background_id), component::all_backgrounds,
                        "at least one background registered");
    c.time_visual = pick(component::time_visual_by_id(project.time_visual_id), component::all_time_visuals,
                         "at least one time-visual registered");
    c.template_config = resolve(c.lyric_template, project.template_config);
    c.background_config = resolve(c.background, project.background_config);
    c.time_visual_config = resolve(c.time_visual, project.time_visual_config);
    c.total_frames = total_frames_of(project);
    c.lines = timeline::compute_timed_lines(project.lines, project.fps, project.max_seconds_by_kind, c.total_frames);
    c.backdrop_config = backdrop::resolve_config(project.background_video_config);
    c.width = project.width;
    c.height = project.height;
    c.fps = project.fps;
    c.bpm = project.bpm;
    return c;
}

}  // namespace engine
