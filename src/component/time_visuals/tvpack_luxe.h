// Watch complications and jewellery: ten time visuals that show song progress
// through a mechanism of their own (a tourbillon, an engraved disc, a pendant,
// a champagne flute, a moon window, a bracelet, a sunray dial, a perfume
// flacon, a velvet rope and a wax seal), most pulsing on the beat or the bar.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::tvpack_luxe {

#define SORVEL_LUXE_MEMBER(Type)                                                  \
    class Type final : public TimeVisual {                                        \
    public:                                                                       \
        ComponentMeta meta() const override;                                      \
        ::schema::ConfigSchema schema() const override;                           \
        void draw(scene::Scene& scene, const DrawCtx& ctx) const override;        \
    };

SORVEL_LUXE_MEMBER(Tourbillon)
SORVEL_LUXE_MEMBER(GuillocheDisc)
SORVEL_LUXE_MEMBER(PendantDrop)
SORVEL_LUXE_MEMBER(ChampagneGauge)
SORVEL_LUXE_MEMBER(MoonComplication)
SORVEL_LUXE_MEMBER(BraceletLinks)
SORVEL_LUXE_MEMBER(SunrayDial)
SORVEL_LUXE_MEMBER(PerfumeBottle)
SORVEL_LUXE_MEMBER(VelvetRope)
SORVEL_LUXE_MEMBER(SignetSeal)

#undef SORVEL_LUXE_MEMBER

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::tvpack_luxe
