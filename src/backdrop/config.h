// The backdrop's settings: how the user's clip or still fits the frame, the
// legibility treatment (scrim, blur, brightness) and how the animated
// background is blended over it. Stored in a project as free JSON
// (`backgroundVideoConfig`), resolved here once per composition.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "scene/paint.h"
#include "schema/schema.h"

namespace backdrop {

// Resolved settings, a plain value the composition holds. The two fields the
// composition itself reads (the background's layer over the backdrop) come
// first; the rest are read by `backdrop::draw`.
struct BackdropConfig {
    scene::Mix blend = scene::Mix::Screen;  // mix of the background's layer over the backdrop
    double overlay_opacity = 1.0;           // opacity of that layer, 0..1
    double scrim = 0.35;                    // strength of the black scrim, 0..0.9
    double blur = 0.0;                      // box-blur radius in decoded-frame pixels, 0..40
    double brightness = 1.0;                // brightness factor, 0.2..1.5
    bool contain = false;                   // true: whole picture inside the frame; false: cover it

    bool operator==(const BackdropConfig&) const = default;
};

// The settings schema, built fresh on each call.
schema::ConfigSchema schema();

// Resolves stored settings (any JSON value) against `schema()`. Never fails:
// anything unusable takes its default.
BackdropConfig resolve_config(const nlohmann::json& stored);

// The mix mode of a blend name ("screen", "soft-light", ...), compared byte
// for byte; any other name, the empty one included, gives Screen.
scene::Mix blend_mode(std::string_view name);

}  // namespace backdrop
