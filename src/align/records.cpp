/*
 * Converts between the alignment service's JSON and the plain structs that hold it. Readers first
 * pass the body through parse_object, then check each member's type before taking its value, so
 * malformed input comes back as an error naming the record. Writers build ordered JSON, where the
 * order of the assignments is the order of the keys in the text, and dump turns it into one
 * compact line.
 */
#include "align/records.h"

namespace align {
namespace {

using nlohmann::json;

// The library reports bad syntax by throwing; the exception is caught here and becomes a failed
// Result. Valid JSON that is an array or a bare value is refused as well, so callers can use find
// on the result.
util::Result<json> parse_object(std::string_view body, const char* record) {
    json value;
    try {
        value = json::parse(body);
    } catch (const json::exception& e) {
        return util::fail(std::string("invalid ") + record + ": " + e.what());
    }
    if (!value.is_object()) return util::fail(std::string("invalid ") + record + ": expected a JSON object");
    return value;
}

// A missing key leaves out untouched, which keeps the struct's default. A key that is present but
// null is an error, since null is not a boolean.
util::Result<void> read_bool(const json& obj, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_boolean()) return util::fail(std::string("invalid align::DeviceInfo: `") + key + "` is not a boolean");
    out = it->get<bool>();
    return {};
}

util::Result<void> read_text(const json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_string()) return util::fail(std::string("invalid align::DeviceInfo: `") + key + "` is not a string");
    out = it->get<std::string>();
    return {};
}

util::Result<DeviceInfo> read_device_info(const json& value) {
    if (!value.is_object()) return util::fail("invalid align::DeviceInfo: expected a JSON object");
    DeviceInfo info;
    TRY_VOID(read_bool(value, "cuda", info.cuda));
    TRY_VOID(read_bool(value, "mps", info.mps));
    TRY_VOID(read_text(value, "align_device", info.align_device));
    TRY_VOID(read_text(value, "demucs_device", info.demucs_device));
    TRY_VOID(read_text(value, "torch", info.torch));
    return info;
}

// An indent of -1 gives compact output. The replace handler writes U+FFFD for invalid UTF-8, where
// the default handler would throw, so a stray byte in a path or lyric does not abort the request.
std::string dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

util::Result<HealthInfo> read_health_info(std::string_view body) {
    const json value = TRY(parse_object(body, "align::HealthInfo"));
    HealthInfo info;
    auto status = value.find("status");
    if (status == value.end()) return util::fail("invalid align::HealthInfo: missing field `status`");
    if (!status->is_string()) return util::fail("invalid align::HealthInfo: `status` is not a string");
    info.status = status->get<std::string>();
    // An absent devices member and a null one both leave info.devices empty, which to_json writes
    // back as null.
    if (auto devices = value.find("devices"); devices != value.end() && !devices->is_null()) {
        info.devices = TRY(read_device_info(*devices));
    }
    return info;
}

util::Result<AlignResponse> read_align_response(std::string_view body) {
    const json value = TRY(parse_object(body, "align::AlignResponse"));
    AlignResponse response;
    auto starts = value.find("starts");
    // An answer without starts is a success with an empty map, but starts set to null fails the
    // object check below.
    if (starts == value.end()) return response;
    if (!starts->is_object()) return util::fail("invalid align::AlignResponse: `starts` is not an object");
    for (const auto& [id, start] : starts->items()) {
        // Integers pass too and are converted, so 12 is stored as 12.0. One bad entry fails the
        // whole answer, and no partial map is returned.
        if (!start.is_number()) {
            return util::fail("invalid align::AlignResponse: the start of line `" + id + "` is not a number");
        }
        response.starts[id] = start.get<double>();
    }
    return response;
}

nlohmann::ordered_json to_json(const DeviceInfo& info) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["cuda"] = info.cuda;
    out["mps"] = info.mps;
    out["align_device"] = info.align_device;
    out["demucs_device"] = info.demucs_device;
    out["torch"] = info.torch;
    return out;
}

nlohmann::ordered_json to_json(const HealthInfo& info) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["status"] = info.status;
    out["devices"] = info.devices ? to_json(*info.devices) : nlohmann::ordered_json(nullptr);
    return out;
}

std::string write_compact(const HealthInfo& info) { return dump(to_json(info)); }

std::string align_request_body(const std::string& audio_path, const std::vector<AlignLine>& lines,
                               const std::string& language, bool separate, const std::string& device) {
    // An array keeps the lines in the caller's order, and no lines gives [] rather than null.
    nlohmann::ordered_json sent = nlohmann::ordered_json::array();
    for (const auto& line : lines) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["id"] = line.id;
        entry["text"] = line.text;
        sent.push_back(std::move(entry));
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // The alphabetical key order comes only from the order of these statements, as ordered_json
    // keeps insertion order; a new key has to be inserted in its place.
    body["audio_path"] = audio_path;
    body["device"] = device;
    body["language"] = language;
    body["lines"] = std::move(sent);
    body["separate"] = separate;
    return dump(body);
}

}  // namespace align
