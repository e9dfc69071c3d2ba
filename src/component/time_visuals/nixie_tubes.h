// Glowing glass tubes, one per digit of the elapsed time, the colon as two glowing dots.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::nixie_tubes {

class NixieTubes final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::nixie_tubes
