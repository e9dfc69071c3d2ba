// The heavy configuration of a schema: its defaults with every slider that
// counts or sizes what is drawn raised to its maximum. The cost table times
// components at it, and the replay tests check their speed paths at it, so
// both see the same worst case.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "schema/schema.h"

namespace schema {

struct HeavyConfig {
    nlohmann::json config;            // resolved, complete
    std::vector<std::string> raised;  // keys of the sliders set to their maximum, in field order
};

// A slider is raised when it counts things (whole-number steps) or a word of
// its key or label says it sizes or counts them, unless a word says it is a
// rate, a spacing, an angle, a colour or an opacity (which cost nothing more
// at their maximum, or less).
bool raised_when_heavy(const Field& field);

HeavyConfig heavy_config(const ConfigSchema& schema);

}  // namespace schema
