// The default background: a deep diagonal gradient, one warm ember near the
// top that drifts slowly sideways and brightens on every beat, a faint halo
// rising from the lower right, and a dark vignette.
#pragma once

#include <span>

#include "component/component.h"

namespace component::backgrounds::ember_glow {

class EmberGlow final : public Background {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const BackgroundFactory> members();

}  // namespace component::backgrounds::ember_glow
