// Auto-timing through the alignment service.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "align/app_handle.h"
#include "app/host.h"
#include "model/records.h"

namespace app {

// Gives each section line the start of the nearest timed sung line after it;
// section lines after the last timed sung line get nothing. Sung entries are
// never changed.
std::map<std::string, double> pin_sections(const std::vector<model::LyricLine>& lines,
                                           std::map<std::string, double> starts);

// The alignment client's view of the host: folders and events to the page.
align::AppHandle align_handle(Host& host);

}  // namespace app
