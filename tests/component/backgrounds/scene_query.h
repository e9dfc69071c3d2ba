// Small queries on a recorded scene for the pack tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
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

// The commands of a scene drawn in the same expression. The list keeps that
// scene alive, so its pointers stay valid after the statement that drew it.
template <class Cmd>
struct OwnedCommands {
    std::shared_ptr<const scene::Scene> scene;
    std::vector<const Cmd*> list;

    std::size_t size() const { return list.size(); }
    bool empty() const { return list.empty(); }
    const Cmd* operator[](std::size_t i) const { return list[i]; }
    const Cmd* at(std::size_t i) const { return list.at(i); }
    const Cmd* front() const { return list.front(); }
    const Cmd* back() const { return list.back(); }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
};

template <class Cmd>
OwnedCommands<Cmd> all_of(scene::Scene&& s) {
    auto owned = std::make_shared<const scene::Scene>(std::move(s));
    auto list = all_of<Cmd>(*owned);
    return {std::move(owned), std::move(list)};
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

// Fills whose brush is of kind `BrushKind` (a gradient type, or scene::Color).
template <class BrushKind>
std::size_t count_brushes(const scene::Scene& s) {
    std::size_t n = 0;
    for (const auto* f : all_of<scene::Fill>(s)) n += std::holds_alternative<BrushKind>(f->brush);
    return n;
}

// What a missing backdrop colour draws: a solid black first fill, and a last
// fill (the vignette) whose rim is black at alpha `rim` / 255.
inline void expect_black_backdrop(const scene::Scene& s, std::uint8_t rim) {
    const auto fills = all_of<scene::Fill>(s);
    ASSERT_FALSE(fills.empty());
    const auto* ground = solid(fills.front()->brush);
    ASSERT_TRUE(ground);
    EXPECT_EQ(*ground, scene::Color::black());
    const auto* vignette = std::get_if<scene::RadialGradient>(&fills.back()->brush);
    ASSERT_TRUE(vignette);
    EXPECT_EQ(vignette->stops.back().color, scene::Color::rgba8(0, 0, 0, rim));
}


// The fills drawn inside layers (a member's moving parts), in drawing order.
inline std::vector<const scene::Fill*> fills_in_layers(const scene::Scene& s) {
    std::vector<const scene::Fill*> out;
    int depth = 0;
    for (const auto& c : s.commands()) {
        if (std::holds_alternative<scene::PushLayer>(c)) ++depth;
        if (std::holds_alternative<scene::PopLayer>(c)) --depth;
        if (const auto* f = std::get_if<scene::Fill>(&c); f && depth > 0) out.push_back(f);
    }
    return out;
}

// How many of those are radial gradients: the glows of a light layer.
inline std::size_t glows_in_layers(const scene::Scene& s) {
    std::size_t n = 0;
    for (const auto* f : fills_in_layers(s)) n += std::holds_alternative<scene::RadialGradient>(f->brush);
    return n;
}

}  // namespace component::testing
