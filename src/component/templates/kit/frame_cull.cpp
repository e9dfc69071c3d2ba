/*
 * Hands drawing the frame's box to cull against, or none while a scoped guard holds a per-thread
 * flag raised.
 */
#include "component/templates/kit/frame_cull.h"

namespace component::templates::kit {

namespace {

thread_local bool keep_every_letter = false;

}  // namespace

std::optional<scene::Rect> reach_box(std::uint32_t width, std::uint32_t height) {
    if (keep_every_letter || width == 0 || height == 0) return std::nullopt;
    return scene::Rect{0, 0, static_cast<double>(width), static_cast<double>(height)};
}

// Saves the earlier value, so an inner guard ending leaves the flag raised for the outer one.
KeepEveryLetter::KeepEveryLetter() : previous_(keep_every_letter) { keep_every_letter = true; }
KeepEveryLetter::~KeepEveryLetter() { keep_every_letter = previous_; }

}  // namespace component::templates::kit
