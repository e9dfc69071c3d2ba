// A glowing neon tube: the whole line drawn over a two-ring halo of offset
// copies in the glow colour, flickering while it warms up. A stand-alone
// template with its own settings and its own section label.
#pragma once

#include <span>

#include "component/component.h"

namespace component::templates::neon_sign {

class NeonSign final : public Template {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw_line(scene::Scene& scene, const LineCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TemplateFactory> members();

}  // namespace component::templates::neon_sign
