/*
 * Defines the backdrop's settings schema and turns stored JSON into a BackdropConfig.
 * resolve_config first runs the JSON through the schema, then copies the values out by key, so the
 * keys in both functions must match. One blend table supplies both the choices the schema offers
 * and the lookup in blend_mode, which keeps every offered name resolvable.
 */
#include "backdrop/config.h"

#include <array>

namespace backdrop {

namespace {

struct BlendRow {
    std::string_view value;
    std::string_view label;
    scene::Mix mix;
};

// Schema order; the editor lists them in this order.
constexpr std::array<BlendRow, 9> kBlends{{
    {"normal", "Normal", scene::Mix::Normal},
    {"screen", "Screen (lift)", scene::Mix::Screen},
    {"multiply", "Multiply (darken)", scene::Mix::Multiply},
    {"overlay", "Overlay", scene::Mix::Overlay},
    {"soft-light", "Soft light", scene::Mix::SoftLight},
    {"hard-light", "Hard light", scene::Mix::HardLight},
    {"lighten", "Lighten", scene::Mix::Lighten},
    {"darken", "Darken", scene::Mix::Darken},
    {"difference", "Difference", scene::Mix::Difference},
}};

constexpr std::array<schema::Choice, 2> kFits{{{"cover", "Cover (fill)"}, {"contain", "Contain (fit)"}}};

// A resolved number; integers convert, anything else reads 0.
double number(const nlohmann::json& config, const char* key) {
    const auto it = config.find(key);
    if (it == config.end() || !it->is_number()) return 0.0;
    return it->get<double>();
}

}  // namespace

schema::ConfigSchema schema() {
    std::array<schema::Choice, kBlends.size()> blends{};
    for (std::size_t i = 0; i < kBlends.size(); ++i) blends[i] = {kBlends[i].value, kBlends[i].label};
    return schema::SchemaBuilder::create()
        .select("fit", "Fit", "cover", kFits, "Layout")
        .slider("scrim", "Dim", "Legibility", 0.35, 0.0, 0.9, 0.05)
        .slider("blur", "Blur", "Legibility", 0.0, 0.0, 40.0, 1.0)
        .slider("brightness", "Brightness", "Legibility", 1.0, 0.2, 1.5, 0.05)
        .select("blendMode", "Blend", "screen", blends, "Animation overlay")
        .slider("overlayOpacity", "Opacity", "Animation overlay", 1.0, 0.0, 1.0, 0.05)
        .build();
}

BackdropConfig resolve_config(const nlohmann::json& stored) {
    const nlohmann::json config = schema().resolve(stored);
    BackdropConfig out;
    const auto fit = config.find("fit");
    // The type is checked before get_ref, which throws when the value is not a string.
    out.contain = fit != config.end() && fit->is_string() && fit->get_ref<const std::string&>() == "contain";
    // Defaults come from the schema, not from number(): a key that differs from the schema's would
    // read 0, which for brightness is below the slider's minimum of 0.2.
    out.scrim = number(config, "scrim");
    out.blur = number(config, "blur");
    out.brightness = number(config, "brightness");
    out.overlay_opacity = number(config, "overlayOpacity");
    const auto blend = config.find("blendMode");
    // The view points into `config`, which outlives the call. A missing or non-string value
    // becomes the empty name and takes blend_mode's fallback.
    out.blend = blend_mode(blend != config.end() && blend->is_string() ? blend->get_ref<const std::string&>()
                                                                       : std::string_view{});
    return out;
}

scene::Mix blend_mode(std::string_view name) {
    for (const auto& row : kBlends)
        if (row.value == name) return row.mix;
    // Matches the schema's default for blendMode and the initial value in BackdropConfig; change
    // the three together.
    return scene::Mix::Screen;
}

}  // namespace backdrop
