// Small JSON writers for command results whose key order or float form matters.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "json/writer.h"

namespace app {

// A list of already-written JSON texts.
inline std::string json_list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    return out + "]";
}

// 32-bit floats in their shortest single-precision text.
inline std::string json_f32_list(std::span<const float> values) {
    json::Writer w;
    w.begin_array();
    for (float v : values) w.f32(v);
    w.end_array();
    return w.take();
}

inline std::string json_string(std::string_view s) { return json::quote(s); }

}  // namespace app
