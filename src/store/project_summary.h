#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json/writer.h"

namespace store {

// One row of the project list.
struct ProjectSummary {
    std::string id;
    std::string title;
    std::int64_t updated_at = 0;  // Unix milliseconds of the last save

    bool operator==(const ProjectSummary&) const = default;
};

// {"id", "title", "updatedAt"} in this order: compact for the editor page,
// indented for the command line.
void write(json::Writer& w, const ProjectSummary& summary);
std::string serialize(const ProjectSummary& summary, json::Layout layout);
std::string serialize(const std::vector<ProjectSummary>& list, json::Layout layout);

}  // namespace store
