/*
 * Paints one frame of large glowing blobs over a solid backdrop, worked out from the frame number,
 * tempo and settings alone, so frames can be drawn in any order. The beat count becomes a phase
 * that moves the blobs, which are added inside a Screen layer. That layer is popped before the
 * vignette, since Screen can't darken. members() exposes the static table that ties the metadata
 * and setting rows to the draw function.
 */
#include "component/backgrounds/lava_lamp.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/kit.h"
#include "util/numeric.h"

namespace component::backgrounds::lava_lamp {

namespace {

constexpr std::string_view kTags[] = {"mood:dreamy",    "mood:warm",   "energy:low",    "format:music",
                                      "format:podcast", "topic:retro", "topic:abstract"};

constexpr MetaRow kRow{
    "lava-lamp", "Lava Lamp",
    "Fat color blobs drift and merge in slow tempo. Trippy and warm — perfect for psychedelia and dreampop.",
    "Abstract", "#f43f5e", kTags};

constexpr FieldRow kFields[] = {
    color_row("blobA", "Blob A", "#f43f5e"),   color_row("blobB", "Blob B", "#a855f7"),
    color_row("blobC", "Blob C", "#f59e0b"),   color_row("bgColor", "Backdrop", "#0c0414"),
    slider_row("size", "Blob size", "Layout", 55, 20, 100, 1),
    slider_row("speed", "Drift speed", "Motion", 1, 0.25, 4, 0.25),
};

constexpr int kBlobs = 7;

}  // namespace

void draw_lava_lamp(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height;
    const scene::Color colors[] = {config_color(ctx.config, "blobA"), config_color(ctx.config, "blobB"),
                                   config_color(ctx.config, "blobC")};
    const scene::Color bg = config_color(ctx.config, "bgColor");
    fill_frame(scene, at_alpha(bg, 1), w, h);
    // At speed 1 the phase grows 0.2 radians a beat, so a blob with kx = 2 swings across and back
    // in about 15.7 beats.
    const double phase = beats(ctx.frame, ctx.frames_per_beat) * config_number(ctx.config, "speed") * 0.2;
    // The size is a diameter in hundredths of the shorter side: 55 on a 1080-pixel side gives a
    // radius of 297.
    const double radius = num::min(w, h) / 100 * config_number(ctx.config, "size") * 0.5;

    push_screen_layer(scene, w, h);
    for (int i = 0; i < kBlobs; ++i) {
        // Each blob runs its own Lissajous figure: kx and ky differ per blob.
        const double a = 2 * std::numbers::pi * i / kBlobs;
        // (kx, ky) runs (2, 4), (3, 5), (4, 3) and repeats every three blobs, as the colour does.
        // Blobs that share a pair are kept apart by their starting angle `a`.
        const int m = i % 3, kx = m + 2, ky = (i + 1) % 3 + 3;
        const scene::Color& c = colors[m];
        const scene::ColorStop stops[] = {
            {0.0f, at_alpha(c, 0.85)}, {0.5f, at_alpha(c, 0.4)}, {1.0f, at_alpha(c, 0)}};
        // A swing of 28 around 50 keeps each centre between 22 % and 78 % of the frame.
        radial_blob(scene, stops, w * (50 + 28 * std::sin(a + kx * phase)) / 100,
                    h * (50 + 28 * std::cos(a + 1.7 + ky * phase)) / 100, radius);
    }
    scene.pop_layer();
    vignette(scene, bg, w, h, 0.85);
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_lava_lamp}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::lava_lamp
