// Keeping a time visual's ink off the lyric, whatever rows the lyric's fit
// makes: the visual is recorded on its own, the boxes of what it paints are
// read from the recording, and the whole visual is moved the least distance
// (up or down, or sideways) that clears every row. Where the lyric leaves no
// such place, the lyric is fitted around the visual instead, and only where
// that fails too is the visual made smaller, or, failing all, drawn beneath
// the lyric. One rule for every member,
// applied where the frame is put together.
//
//   const auto shared = component::share_frame(rows, component::drawn_boxes(visual), width, height);
//   frame.append(lyric, shared.lyric);
//   frame.append(visual, shared.visual);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "scene/scene.h"

namespace component {

// Device boxes holding what the commands of `scene` paint, each cut to the
// clips it is drawn under: a glyph from an em above its baseline to 0.3 em
// below (and its ink wherever that reaches further), a stroked outline piece
// by piece along it (a ring or a frame leaves its middle free), a path by
// its subpaths, a blurred box with two deviations of its blur around it.
// Paint at alpha 0 and paint outside every clip give none.
std::vector<scene::Rect> drawn_boxes(const scene::Scene& scene);

// The placement (a translation, and a scale about the middle of the boxes
// by the first of `sizes` at which a translation does) under which none of
// `drawn` comes within `gap` of a box of `others`, moving the boxes the
// least, and keeping them within a width × height frame as far as they were
// in it. The identity when they already keep clear or when either list is
// empty; none when no size tried clears them. Boxes that cover the whole
// frame cannot be moved off anything and are left out.
std::optional<scene::Affine> move_off(std::span<const scene::Rect> drawn, std::span<const scene::Rect> others,
                                      double width, double height, double gap, std::span<const double> sizes);

// How the lyric and the time visual drawn over it share a width × height
// frame, from the boxes of what each paints: the visual moved the least off
// the lyric's rows; where no place in the frame is clear of them, the lyric
// fitted around the visual's place (made smaller, down to 60 %, and moved
// the least); where that does not clear either, the visual made smaller
// (down to half) and moved; and where nothing clears them, the visual drawn
// beneath the lyric instead of over it (a frame guide, a spiral across the
// whole frame). Both identities when they already keep clear.
struct SharedFrame {
    scene::Affine lyric;
    scene::Affine visual;
    bool visual_beneath = false;
};
SharedFrame share_frame(std::span<const scene::Rect> rows, std::span<const scene::Rect> visual, std::uint32_t width,
                        std::uint32_t height);

// Whether `rows` and `visual`, placed by `shared`, keep the gap share_frame()
// keeps between them on a width × height frame (always, with the visual beneath).
bool kept_apart(std::span<const scene::Rect> rows, std::span<const scene::Rect> visual, const SharedFrame& shared,
                std::uint32_t width, std::uint32_t height);

}  // namespace component
