/*
 * Draws the backdrop's frame for a time into a scene, scaled to cover or fit the output, with an
 * optional dark scrim on top. Brightened and blurred pixels are kept in the backdrop between calls
 * and rebuilt when the source buffer or a pixel setting changes; placement and scrim are applied
 * anew on each draw.
 */
#include <bit>
#include <cmath>
#include <vector>

#include "backdrop/backdrop.h"
#include "backdrop/image_ops.h"
#include "util/numeric.h"

namespace backdrop {

namespace {

// Unlike ==, this lets a NaN setting match itself, so it doesn't force a rebuild on every draw;
// 0.0 and -0.0 differ, which costs one rebuild at most.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Frames are compared by buffer identity, not content. The cache holds its source frame, so that
// address can't pass to a new buffer meanwhile. Scrim and contain are left out because they don't
// alter the cached pixels.
bool reusable(const std::optional<CachedImage>& cache, const SharedFrame& frame, const BackdropConfig& config,
              std::uint32_t fw, std::uint32_t fh) {
    return cache && cache->source_frame == frame && same_bits(cache->brightness, config.brightness) &&
           same_bits(cache->blur, config.blur) && cache->width == fw && cache->height == fh;
}

// The frame's bytes brightened and blurred, as a new buffer. With neither to
// do, the frame's own buffer serves: published buffers never change.
bool brightens(const BackdropConfig& config) { return std::fabs(config.brightness - 1.0) > 0.001; }
// A blur of 0.4 rounds to radius 0 and counts as no blur.
std::int32_t blur_radius(const BackdropConfig& config) { return num::round_to<std::int32_t>(config.blur); }

SharedFrame processed(const SharedFrame& frame, std::uint32_t fw, std::uint32_t fh, const BackdropConfig& config) {
    if (!processes_pixels(config)) return frame;
    const std::int32_t radius = blur_radius(config);
    // Works on a copy, as the source buffer is shared and read-only.
    auto out = std::make_shared<Frame>(*frame);
    brighten(*out, config.brightness);
    if (radius > 0) {
        Frame across(out->size());
        blur_pass(*out, across, fw, fh, radius, true);
        blur_pass(across, *out, fw, fh, radius, false);
    }
    return out;
}

}  // namespace

bool processes_pixels(const BackdropConfig& config) { return brightens(config) || blur_radius(config) > 0; }

// Sizes must be nonzero, which draw() ensures. A 1000 x 1000 picture in a 1920 x 1080 frame has a
// = 1 and c = 1.78: covering gives 1920 x 1920 at y = -420, containing gives 1080 x 1080 at x =
// 420.
scene::Affine placement(std::uint32_t frame_width, std::uint32_t frame_height, std::uint32_t width,
                        std::uint32_t height, bool contain) {
    const double fw = frame_width, fh = frame_height, w = width, h = height;
    const double a = fw / fh, c = w / h;
    double dw = 0, dh = 0;
    if ((a <= c) != contain) {  // cover a narrower picture, or contain a wider one: full width
        dw = w;
        dh = w / a;
    } else {
        dw = a * h;
        dh = h;
    }
    return scene::Affine::translate((w - dw) / 2, (h - dh) / 2) * scene::Affine::scale(dw / fw, dh / fh);
}

void draw(scene::Scene& scene, Backdrop& backdrop, const BackdropConfig& config, std::uint32_t width,
          std::uint32_t height, double t) {
    const std::uint32_t fw = backdrop.source.width(), fh = backdrop.source.height();
    if (width == 0 || height == 0 || fw == 0 || fh == 0) return;
    SharedFrame frame = backdrop.source.frame_at(t);
    if (!frame || frame->size() < std::size_t{4} * fw * fh) return;

    if (!reusable(backdrop.cached, frame, config, fw, fh)) {
        CachedImage fresh;
        fresh.image = scene::Image{processed(frame, fw, fh, config), fw, fh};
        // Moved only after the image above has been built from it.
        fresh.source_frame = std::move(frame);
        fresh.brightness = config.brightness;
        fresh.blur = config.blur;
        fresh.width = fw;
        fresh.height = fh;
        backdrop.cached = std::move(fresh);  // releases the old image and its frame
    }

    // Bounds the layer to the output, since a covering picture can extend past its edges.
    const scene::Rect whole{0, 0, static_cast<double>(width), static_cast<double>(height)};
    scene.push_layer(scene::BlendMode(scene::Mix::Normal, scene::Compose::SrcOver), 1.0f,
                     scene::Affine::identity(), whole);
    // The image fills (0, 0)-(fw, fh) in its own pixels, placed over the frame.
    scene.draw_image(backdrop.cached->image, placement(fw, fh, width, height, config.contain));
    if (config.scrim > 0) {
        // Truncated, not rounded: 0.35 gives 89/255.
        const auto s = num::sat<std::uint8_t>(num::min(config.scrim, 1.0) * 255.0);
        scene.fill(scene::FillRule::NonZero, scene::Affine::identity(), scene::Color::rgba8(0, 0, 0, s), std::nullopt,
                   whole);
    }
    scene.pop_layer();
}

}  // namespace backdrop
