// The empty time visual: no overlay at all. First time visual of the registry
// and the time visual of a new project.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::none {

class None final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::none
