// Elapsed and total time as one small line in a corner, with an optional hairline
// progress bar under it.
#pragma once

#include <span>
#include <string>

#include "component/component.h"

namespace component::time_visuals::minimal_corner {

class MinimalCorner final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// A clock value as "{}:{:02}.{:02}" (minutes, seconds, hundredths) after the
// clock guard; without `hundredths` only the part before the ".".
std::string fmt(double value, bool hundredths);

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::minimal_corner
