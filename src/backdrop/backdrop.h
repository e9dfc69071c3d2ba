// The backdrop of a composition and its drawing: one frame of the user's clip
// or still, fitted to the frame, brightened, blurred and dimmed by a scrim,
// painted first into the frame's scene.
//
//   backdrop::Backdrop b(backdrop::BackdropSource(TRY(backdrop::StaticBackdrop::open(path, w, h))));
//   backdrop::draw(scene, b, config, w, h, t);
//
// The processed image of the last drawn frame is kept: a frame that did not
// change (same buffer, same brightness and blur, same size) costs no image
// work, and the renderer receives the same image again.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "backdrop/config.h"
#include "backdrop/frame.h"
#include "backdrop/source.h"
#include "scene/scene.h"

namespace backdrop {

// The processed image of the last drawn frame and what it was made from.
struct CachedImage {
    scene::Image image;        // width x height, processed pixels
    SharedFrame source_frame;  // kept alive; compared by identity, never content
    double brightness = 1.0;   // settings it was made with, compared bit for bit
    double blur = 0.0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct Backdrop {
    BackdropSource source;
    std::optional<CachedImage> cached;  // empty until the first frame is drawn

    explicit Backdrop(BackdropSource s) : source(std::move(s)) {}
};

// Draws the frame of `backdrop` for time `t` (seconds) into a frame of
// `width` x `height`: a normal clip layer over the frame holding the picture
// (fitted: cover, or contain) and the black scrim. Draws nothing at all when
// the source has no frame for `t` or either size is 0. Leaves the scene's
// layers balanced. May replace the cache.
void draw(scene::Scene& scene, Backdrop& backdrop, const BackdropConfig& config, std::uint32_t width,
          std::uint32_t height, double t);

// Whether `config` brightens or blurs the picture: each drawing then keeps a
// processed copy of it beside the frame it was made from.
bool processes_pixels(const BackdropConfig& config);

// Where a frame_width x frame_height picture lands in a width x height frame:
// scaled to cover the frame (or, with `contain`, to fit inside it) and
// centred. Equal aspects give exactly the frame.
scene::Affine placement(std::uint32_t frame_width, std::uint32_t frame_height, std::uint32_t width,
                        std::uint32_t height, bool contain);

}  // namespace backdrop
