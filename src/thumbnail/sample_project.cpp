/*
 * Draws a still of a single component by building a small made-up project around it.
 * representative fills in a default template, background and time visual, then swaps in the
 * requested id for the one that `kind` names and picks a frame. render turns that project into a
 * composition, keeps the frame inside it and passes both to the renderer.
 */
#include <algorithm>
#include <string>

#include "component/registry.h"
#include "thumbnail/thumbnail.h"

namespace thumbnail {
namespace {

// The sample song: 100 s at 30 fps gives 3000 frames, enough for every
// sample frame below.
constexpr std::uint32_t kFps = 30;
constexpr double kSongSeconds = 100.0;

std::string template_sample_text(std::string_view id) {
    if (const auto t = component::template_by_id(id)) {
        if (auto text = t->meta().preview_text) return std::move(*text);
    }
    // Reached both when the template is not found and when it has no preview text.
    return "Lyrics";
}

}  // namespace

Sample representative(std::string_view kind, std::string_view id, std::uint32_t width, std::uint32_t height) {
    // Frame 30 stays when `kind` matches none of the branches below.
    Sample s{model::Project::empty("thumb"), 30};
    model::Project& p = s.project;
    p.width = width;
    p.height = height;
    p.fps = kFps;
    p.bpm = 120;
    p.audio = model::AudioMeta{"thumb", "none", kSongSeconds};
    p.template_id = "letter-dance";
    p.background_id = "ember-glow";
    p.time_visual_id = "none";
    if (kind == "template") {
        p.template_id = std::string(id);
        // Only this branch sets a lyric line, since a template has nothing to draw without one.
        p.lines = {model::LyricLine{"l", template_sample_text(id), model::LineKind::Chorus, 0.0, 8.0}};
        s.frame = 34;  // the entrance has settled
    } else if (kind == "background") {
        p.background_id = std::string(id);
        s.frame = 48;
    } else if (kind == "time-visual") {
        p.time_visual_id = std::string(id);
        s.frame = kFps * 60;  // one minute into the song
    }
    return s;
}

util::Result<std::vector<std::uint8_t>> render(render::FrameRenderer& renderer, std::string_view kind,
                                               std::string_view id, std::uint32_t width, std::uint32_t height) {
    const Sample s = representative(kind, id, width, height);
    const auto comp = engine::Composition::from_project(s.project);
    // The test keeps an empty composition from wrapping 0 - 1 to the largest unsigned value, which
    // would let any frame through the min below.
    const std::uint32_t last = comp.total_frames > 0 ? comp.total_frames - 1 : 0;
    return renderer.render_project(comp, std::min(s.frame, last));
}

}  // namespace thumbnail
