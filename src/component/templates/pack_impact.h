// Impact pack: hard-hitting templates driven by a pulse that jumps to 1 on
// each beat and decays; the line scales about the frame centre and accent
// shapes (rings, bars, glows) sit behind the text while they are visible.
// Descriptors and settings come from the pack's tables; each member type
// only draws.
#pragma once

#include <cstddef>
#include <span>

#include "component/component.h"

namespace component::templates::pack_impact {

// Meta and schema of the member at `Row` of the pack's tables.
template <std::size_t Row>
class Member : public Template {
public:
    ComponentMeta meta() const final;
    ::schema::ConfigSchema schema() const final;
};

#define SORVEL_IMPACT_MEMBER(Type, Row)                                           \
    class Type final : public Member<Row> {                                       \
    public:                                                                       \
        void draw_line(scene::Scene& scene, const LineCtx& ctx) const override; \
    }

SORVEL_IMPACT_MEMBER(ZoomSlam, 0);
SORVEL_IMPACT_MEMBER(Shockwave, 1);
SORVEL_IMPACT_MEMBER(StrobeBars, 2);
SORVEL_IMPACT_MEMBER(BassDrop, 3);
SORVEL_IMPACT_MEMBER(Stamp, 4);
SORVEL_IMPACT_MEMBER(KickFlash, 5);
SORVEL_IMPACT_MEMBER(SlideSlam, 6);
SORVEL_IMPACT_MEMBER(PunchZoom, 7);
SORVEL_IMPACT_MEMBER(Hammer, 8);
SORVEL_IMPACT_MEMBER(ExplodeHold, 9);

#undef SORVEL_IMPACT_MEMBER

// The registry's entries of this pack, in pack order.
std::span<const TemplateFactory> members();

}  // namespace component::templates::pack_impact
