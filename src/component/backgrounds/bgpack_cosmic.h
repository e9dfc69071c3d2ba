// Cosmic backgrounds: a wormhole, a pulsar, a ringed planet, comets, a
// two-armed galaxy, a constellation, a meteor shower, a planet with moons, a
// supernova and a star nursery.
#pragma once

#include <span>

#include "component/component.h"

namespace component::backgrounds::bgpack_cosmic {

#define SORVEL_COSMIC_MEMBER(Type)                                                  \
    class Type final : public Background {                                        \
    public:                                                                       \
        ComponentMeta meta() const override;                                      \
        ::schema::ConfigSchema schema() const override;                           \
        void draw(scene::Scene& scene, const DrawCtx& ctx) const override;        \
    };

SORVEL_COSMIC_MEMBER(WormholeTunnel)
SORVEL_COSMIC_MEMBER(Pulsar)
SORVEL_COSMIC_MEMBER(RingedPlanet)
SORVEL_COSMIC_MEMBER(CometStreaks)
SORVEL_COSMIC_MEMBER(TwinArmGalaxy)
SORVEL_COSMIC_MEMBER(Constellation)
SORVEL_COSMIC_MEMBER(MeteorShower)
SORVEL_COSMIC_MEMBER(OrbitingMoons)
SORVEL_COSMIC_MEMBER(SupernovaBloom)
SORVEL_COSMIC_MEMBER(StarNursery)

#undef SORVEL_COSMIC_MEMBER

// The registry's entries of this pack, in registry order.
std::span<const BackgroundFactory> members();

}  // namespace component::backgrounds::bgpack_cosmic
