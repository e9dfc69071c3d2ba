// Stills without a real project at hand: a sample frame of one component (for
// the editor's component pickers) and the title card of a project.
//
// Callers choose the size, own the renderer (and serialise access to it) and
// encode the pixels (see thumbnail/png.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/composition.h"
#include "model/project.h"
#include "render/frame_renderer.h"
#include "util/result.h"

namespace thumbnail {

struct Sample {
    model::Project project;
    std::uint32_t frame = 0;  // the frame that shows the component at its best
};

// A project that shows one component of `kind` ("template", "background" or
// "time-visual", compared exactly) with its default settings over the default
// components, and the frame to draw. Unknown kinds and ids never fail: the
// defaults stay.
Sample representative(std::string_view kind, std::string_view id, std::uint32_t width, std::uint32_t height);

// The sample frame of a component as RGBA bytes; the renderer's error is
// passed on unchanged.
util::Result<std::vector<std::uint8_t>> render(render::FrameRenderer& renderer, std::string_view kind,
                                               std::string_view id, std::uint32_t width, std::uint32_t height);

// The project's composition with its lyric lines replaced by one chorus line
// holding the trimmed title ("Untitled" when blank), placed so that `frame`
// shows it whole once its entrance is over, wherever the frame lies: near
// the start the line's clock runs ahead of the song's (`line_lead`). The
// line's own frame is its rest frame, or an earlier one of its second half
// where the template shows more of its letters at full opacity (an exit that
// begins early). No backdrop is attached here.
engine::Composition title_composition(const model::Project& project, std::uint32_t frame);

// `text` without Unicode White_Space at either end, as the title card shows a
// title. Invalid UTF-8 counts as not white, so it is kept.
std::string_view trim_white_space(std::string_view text);

}  // namespace thumbnail
