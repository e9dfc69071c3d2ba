// A letterbox bar across the frame: elapsed time left, total right, a centre dot and a
// thin progress line.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::cinematic_bar {

class CinematicBar final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::cinematic_bar
