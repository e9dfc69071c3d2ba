// Placing section headings once the service has timed the sung lines.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/records.h"

namespace align {

// Gives each section line the start of the nearest timed sung line after it;
// section lines after the last timed sung line get nothing. Sung entries are
// never changed.
std::map<std::string, double> pin_sections(const std::vector<model::LyricLine>& lines,
                                           std::map<std::string, double> starts);

}  // namespace align
