/*
 * Looks up one key in a JSON configuration and converts it, answering a fallback instead of
 * throwing. The typed readers share one lookup and test the stored type first, because nlohmann's
 * get and get_ref throw on a mismatch. The numeric helpers keep no state, so equal inputs give
 * equal results.
 */
#include "component/config_read.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "anim/color.h"
#include "util/numeric.h"

namespace component {
namespace {

const nlohmann::json* find(const nlohmann::json& config, std::string_view key) {
    if (!config.is_object()) return nullptr;
    const auto it = config.find(key);
    return it == config.end() ? nullptr : &*it;
}

}  // namespace

scene::Color config_color(const nlohmann::json& config, std::string_view key) {
    const anim::Rgb rgb = config_rgb(config, key);
    return scene::Color::rgb8(rgb.r, rgb.g, rgb.b);
}

anim::Rgb config_rgb(const nlohmann::json& config, std::string_view key) {
    const auto* v = find(config, key);
    if (!v || !v->is_string()) return {};
    return anim::parse_hex_rgb(v->get_ref<const std::string&>()).value_or(anim::Rgb{});
}

double config_number(const nlohmann::json& config, std::string_view key) {
    const auto* v = find(config, key);
    return v && v->is_number() ? v->get<double>() : 0.0;
}

bool config_flag(const nlohmann::json& config, std::string_view key) {
    const auto* v = find(config, key);
    return v && v->is_boolean() && v->get<bool>();
}

// The view must point at the string inside `config`, hence get_ref: a copy made here would die at
// the return.
std::string_view config_text(const nlohmann::json& config, std::string_view key) {
    const auto* v = find(config, key);
    return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : std::string_view();
}

double hash01(double x) {
    // fabs makes the hash even, so x and -x give the same value; 0 gives 0.
    const double v = std::fabs(std::sin(x) * 43758.5453);
    return v - std::floor(v);
}

std::uint32_t rounded_count(double value, std::uint32_t lo, std::uint32_t hi) {
    // Clamped while still signed: -3 with lo 1 becomes 1 instead of wrapping to a huge unsigned
    // count.
    const auto n = num::round_to<std::int64_t>(value);
    return static_cast<std::uint32_t>(num::clamp<std::int64_t>(n, lo, hi));
}

std::string config_fingerprint(const nlohmann::json& config) { return config.dump(); }

}  // namespace component
