// The elapsed time as one very large line across the frame, over a drop shadow.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::big_clock {

class BigClock final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::big_clock
