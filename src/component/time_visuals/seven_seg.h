// A seven-segment LED clock of the elapsed minutes and seconds on a dark plate.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::seven_seg {

class SevenSeg final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::seven_seg
