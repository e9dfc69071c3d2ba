// Split-flap cards, one per digit of the elapsed time, with the song length beneath.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::flip_clock {

class FlipClock final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::flip_clock
