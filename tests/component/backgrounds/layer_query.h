// Queries on a recorded scene by shape, brush and layer, for the pack tests.
#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "scene_query.h"

namespace component::testing {

// The fills whose shape is a `Shape`, whatever their brush, in drawing order.
template <class Shape>
std::vector<const scene::Fill*> shape_fills(const scene::Scene& s) {
    std::vector<const scene::Fill*> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (std::holds_alternative<Shape>(f->shape)) out.push_back(f);
    return out;
}

// The fills painted with a radial gradient (soft glows, blobs and the vignette).
inline std::vector<const scene::Fill*> radial_fills(const scene::Scene& s) {
    std::vector<const scene::Fill*> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (std::holds_alternative<scene::RadialGradient>(f->brush)) out.push_back(f);
    return out;
}

// The commands of kind `Cmd` inside the first layer (between the first push
// and the pop after it).
template <class Cmd>
std::size_t count_in_layer(const scene::Scene& s) {
    std::size_t n = 0;
    bool inside = false;
    for (const auto& c : s.commands()) {
        if (std::holds_alternative<scene::PushLayer>(c))
            inside = true;
        else if (std::holds_alternative<scene::PopLayer>(c))
            return n;
        else if (inside && std::holds_alternative<Cmd>(c))
            ++n;
    }
    return n;
}

}  // namespace component::testing
