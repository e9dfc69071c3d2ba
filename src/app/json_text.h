// Small JSON writers for command results whose key order or float form matters.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "json/writer.h"
#include "thumbnail/png.h"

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

// File bytes cross the bridge as {"base64": text}, in arguments (beside the
// plain array of numbers) and answers: as an array of numbers a 100 MB song
// is 400 MB of JSON, which held the window for a minute each way.
inline constexpr const char* kBase64Key = "base64";

inline std::string json_bytes(std::span<const std::uint8_t> bytes) {
    return std::string("{\"") + kBase64Key + "\":\"" + thumbnail::base64(bytes) + "\"}";
}

}  // namespace app
