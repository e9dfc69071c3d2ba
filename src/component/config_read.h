// Reading a resolved configuration inside a draw call. Every component reads
// its settings after the schema resolved them, so a value is normally present
// and of the right type; these readers still answer a missing or mistyped
// value with the family-wide fallback (black, 0, false, empty) instead of
// failing, since drawing cannot fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "anim/color.h"
#include "scene/paint.h"

namespace component {

// A colour setting ("#rrggbb"); opaque black when absent or unparsable.
scene::Color config_color(const nlohmann::json& config, std::string_view key);
// The same colour as bytes; black when absent or unparsable.
anim::Rgb config_rgb(const nlohmann::json& config, std::string_view key);
// A number setting; 0 when absent or not a number.
double config_number(const nlohmann::json& config, std::string_view key);
// A toggle; false when absent or not a boolean.
bool config_flag(const nlohmann::json& config, std::string_view key);
// A text or select setting; empty when absent or not a string. The view
// borrows from `config`.
std::string_view config_text(const nlohmann::json& config, std::string_view key);

// The whole configuration as one string, equal for equal configurations: a
// key for what a component works out once per configuration and keeps.
std::string config_fingerprint(const nlohmann::json& config);

// Most elements a count read from a setting may ask for: far above every
// slider's range, so only unresolved configurations ever meet it.
inline constexpr std::uint32_t kMaxCount = 4096;

// A count from a number: rounded half away from zero, then kept to lo..hi
// (the upper bound wins when they cross); NaN gives `lo`.
std::uint32_t rounded_count(double value, std::uint32_t lo, std::uint32_t hi = kMaxCount);

// The components' pseudo-random value in [0, 1): fract(|sin(x) × 43758.5453|).
double hash01(double x);

}  // namespace component
