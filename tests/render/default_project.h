// The default project (letter-dance over ember-glow, no time visual) with a
// few timed lyric lines, at a chosen size.
#pragma once

#include <cstdint>

#include "model/project.h"

namespace render_test {

inline model::Project default_project(std::uint32_t width, std::uint32_t height) {
    auto p = model::Project::empty("render-test");
    p.title = "Ember Song";
    p.width = width;
    p.height = height;
    p.lines = {
        {"a", "Hold the light", model::LineKind::Verse, 0.0, 2.0},
        {"b", "We dance in the embers tonight", model::LineKind::Chorus, 2.0, 5.0},
        {"c", "oh", model::LineKind::Adlib, 5.0, 6.0},
    };
    return p;
}

}  // namespace render_test
