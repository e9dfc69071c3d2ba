// The family rules of kit.h: clock, hash, colour, configuration, counts, metadata.
#include <cmath>

#include <nlohmann/json.hpp>

#include "anim/color.h"
#include "component/backgrounds/kit.h"
#include "util/numeric.h"

namespace component::backgrounds {

namespace {

const nlohmann::json* find(const nlohmann::json& config, std::string_view key) {
    if (!config.is_object()) return nullptr;
    const auto it = config.find(key);
    return it == config.end() ? nullptr : &*it;
}

}  // namespace

double fpb(float frames_per_beat) { return num::max(frames_per_beat, 1.0f); }

double beats(std::uint32_t frame, float frames_per_beat) { return frame / fpb(frames_per_beat); }

double tempo_period(float frames_per_beat, double speed, double floor) {
    return fpb(frames_per_beat) / num::max(speed, floor);
}

double beat_pulse(double frame, double period, double k) {
    return std::pow(1 - std::fmod(frame, period) / period, k);
}

double hash01(double s) {
    const double v = std::fabs(std::sin(s) * 43758.5453);
    return v - std::floor(v);
}

double cell_hash(double x, double y) { return hash01(x * 127.1 + y * 311.7 + 13); }

float q8(float c) {
    const float n = std::floor(c * 255.0f + 0.5f);
    if (!(n > 0)) return 0;  // negative or NaN
    return num::min(n, 255.0f) / 255.0f;
}

float qa(double x) {
    const auto n = num::round_to<int>(num::clamp(x, 0.0, 1.0) * 255);
    return static_cast<float>(num::clamp(n, 0, 255)) / 255.0f;
}

scene::Color at_alpha(const scene::Color& color, double alpha) {
    return {q8(color.r), q8(color.g), q8(color.b), qa(alpha)};
}

scene::Color config_color(const nlohmann::json& config, std::string_view key) {
    const auto* v = find(config, key);
    if (!v || !v->is_string()) return scene::Color::black();
    const auto rgb = anim::parse_hex_rgb(v->get_ref<const std::string&>());
    if (!rgb) return scene::Color::black();
    return scene::Color::rgb8(rgb->r, rgb->g, rgb->b);
}

double config_number(const nlohmann::json& config, std::string_view key) {
    const auto* v = find(config, key);
    return v && v->is_number() ? v->get<double>() : 0.0;
}

bool config_flag(const nlohmann::json& config, std::string_view key) {
    const auto* v = find(config, key);
    return v && v->is_boolean() && v->get<bool>();
}

std::string_view config_text(const nlohmann::json& config, std::string_view key) {
    const auto* v = find(config, key);
    return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : std::string_view();
}

std::uint32_t count_rounded(double value, std::uint32_t lo, std::uint32_t hi) {
    const auto n = num::round_to<std::int64_t>(value);
    return static_cast<std::uint32_t>(num::clamp<std::int64_t>(n, lo, hi));
}

std::uint32_t count_at_least(double value, double min) { return num::sat<std::uint32_t>(num::max(value, min)); }

ComponentMeta background_meta(const BackgroundRow& row) {
    return ComponentMeta::create(row.id, row.name, row.description)
        .with_category(row.category)
        .with_accent(row.accent)
        .with_tags(row.tags);
}

}  // namespace component::backgrounds
