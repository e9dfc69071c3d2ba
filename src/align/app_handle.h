// What the alignment client needs from its callers: a sink for the service's
// progress records, and (windowed mode) what the desktop host provides.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace align {

// Called with an event name ("align_progress", "model_download_progress") and
// the service's record, on the service's standard-output reader thread; it must
// be safe to call from any thread. Copies share whatever the callable captures.
using EventSink = std::function<void(const std::string& name, const nlohmann::json& value)>;

// The windowed host's side of the alignment client. Copied into every sink it
// backs, so what it captures must outlive the service's reader threads.
struct AppHandle {
    // The host's per-application data directory, or the host's error text.
    std::function<util::Result<std::filesystem::path>()> data_dir;
    // Where the application's resource folder "align-service" lies.
    std::filesystem::path resource_dir;
    // Pushes an event to the editor page; failures are the host's to swallow.
    std::function<void(const std::string& name, const nlohmann::json& payload)> emit;
};

}  // namespace align
