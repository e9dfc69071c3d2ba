// A line drawn whole passes over the glyphs that cannot touch the frame: a
// long line holds far more letters than a frame shows, and the cost of a
// frame follows what shows. What the frame records is the same either way.
#pragma once

#include <cstdint>
#include <optional>

#include "scene/scene.h"

namespace component::templates::kit {

// The frame's box, for drawing that passes over the glyphs that cannot
// reach it: none for a frame without area (its size is not known) and while
// every letter is kept.
std::optional<scene::Rect> reach_box(std::uint32_t width, std::uint32_t height);

// While alive, reach_box gives none on this thread: the whole line is drawn,
// as without passing over. Tests compare the two recordings.
class KeepEveryLetter {
public:
    KeepEveryLetter();
    ~KeepEveryLetter();
    KeepEveryLetter(const KeepEveryLetter&) = delete;
    KeepEveryLetter& operator=(const KeepEveryLetter&) = delete;

private:
    bool previous_;
};

}  // namespace component::templates::kit
