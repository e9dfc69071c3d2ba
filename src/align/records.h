// The records that travel to and from the alignment service. Their JSON keys
// are the service's (snake_case) and pass to the editor page unchanged.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace align {

struct AlignLine {
    std::string id;
    std::string text;
};

struct DeviceInfo {
    bool cuda = false;
    bool mps = false;
    std::string align_device;
    std::string demucs_device;
    std::string torch;
};

struct HealthInfo {
    std::string status;
    std::optional<DeviceInfo> devices;
};

struct AlignResponse {
    std::map<std::string, double> starts;  // line id -> start in seconds
};

// Readers: missing optional members take their defaults, members of the wrong
// type are errors, other members are ignored. Errors name the record.
util::Result<HealthInfo> read_health_info(std::string_view body);
util::Result<AlignResponse> read_align_response(std::string_view body);

// Written forms, keys in the service's order: {"status","devices"} (devices
// null when absent) and {"cuda","mps","align_device","demucs_device","torch"}.
nlohmann::ordered_json to_json(const DeviceInfo& info);
nlohmann::ordered_json to_json(const HealthInfo& info);
std::string write_compact(const HealthInfo& info);

// The align request's body: compact, keys in alphabetical order.
std::string align_request_body(const std::string& audio_path, const std::vector<AlignLine>& lines,
                               const std::string& language, bool separate, const std::string& device);

}  // namespace align
