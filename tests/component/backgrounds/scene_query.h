// Small queries on a recorded scene for the pack tests.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "component/component.h"
#include "component/context.h"
#include "scene/scene.h"
#include "text/font_ctx.h"

namespace component::testing {

// Draws `bg` at `frame` on a `w` × `h` canvas with `fpb` frames per beat.
inline scene::Scene draw_background(const Background& bg, const nlohmann::json& config, std::uint32_t frame,
                                    float fpb = 15, std::uint32_t w = 1920, std::uint32_t h = 1080) {
    static text::FontCtx fonts;
    const DrawCtx ctx{config, fonts, frame / 30.0, 10, 0, w, h, frame, 30, fpb};
    scene::Scene s;
    bg.draw(s, ctx);
    return s;
}

inline nlohmann::json with(const Background& bg, std::initializer_list<std::pair<const char*, nlohmann::json>> kv) {
    auto config = bg.schema().default_config();
    for (const auto& [k, v] : kv) config[k] = v;
    return config;
}

template <class Cmd>
std::vector<const Cmd*> all_of(const scene::Scene& s) {
    std::vector<const Cmd*> out;
    for (const auto& c : s.commands())
        if (const auto* p = std::get_if<Cmd>(&c)) out.push_back(p);
    return out;
}

// Fills (or strokes) whose shape is a `Shape` and whose brush is a solid colour
// equal to `color` (any colour when omitted).
template <class Cmd, class Shape>
std::size_t count_shapes(const scene::Scene& s, std::optional<scene::Color> color = std::nullopt) {
    std::size_t n = 0;
    for (const auto* c : all_of<Cmd>(s)) {
        if (!std::holds_alternative<Shape>(c->shape)) continue;
        if (color) {
            const auto* solid = std::get_if<scene::Color>(&c->brush);
            if (!solid || !(*solid == *color)) continue;
        }
        ++n;
    }
    return n;
}

inline const scene::Color* solid(const scene::Brush& b) { return std::get_if<scene::Color>(&b); }

}  // namespace component::testing
