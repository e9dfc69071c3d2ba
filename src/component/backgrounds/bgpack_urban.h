// Urban backgrounds, a night street: spray paint, a tagged brick wall, a
// skyline, a subway tunnel, hanging neon signs, paint drips, stencil art,
// car light trails, an LED billboard and street steam.
#pragma once

#include <span>

#include "component/component.h"

namespace component::backgrounds::bgpack_urban {

#define SORVEL_URBAN_MEMBER(Type)                                                  \
    class Type final : public Background {                                        \
    public:                                                                       \
        ComponentMeta meta() const override;                                      \
        ::schema::ConfigSchema schema() const override;                           \
        void draw(scene::Scene& scene, const DrawCtx& ctx) const override;        \
    };

SORVEL_URBAN_MEMBER(Graffiti)
SORVEL_URBAN_MEMBER(BrickTag)
SORVEL_URBAN_MEMBER(Skyline)
SORVEL_URBAN_MEMBER(Subway)
SORVEL_URBAN_MEMBER(NeonSigns)
SORVEL_URBAN_MEMBER(Drips)
SORVEL_URBAN_MEMBER(Stencil)
SORVEL_URBAN_MEMBER(LightTrails)
SORVEL_URBAN_MEMBER(Billboard)
SORVEL_URBAN_MEMBER(Steam)

#undef SORVEL_URBAN_MEMBER

// The registry's entries of this pack, in registry order.
std::span<const BackgroundFactory> members();

}  // namespace component::backgrounds::bgpack_urban
