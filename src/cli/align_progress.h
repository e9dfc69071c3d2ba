// How `align` shows one progress record of the alignment service.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace cli {

// "[{event}] {stage}" (the record's "stage" when it is a string, else empty),
// then " {percent}%" when its "fraction" is a number: fraction x 100 rounded
// to a whole number, halves away from zero.
std::string align_progress_line(const std::string& event, const nlohmann::json& record);

}  // namespace cli
