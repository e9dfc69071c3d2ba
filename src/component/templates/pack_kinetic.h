// Kinetic pack: letter-motion templates on a single centred line. Seven move
// each glyph on its own staggered spring; Shiver, Heartbeat and JellyWobble
// fade the line in and move every glyph with a shared beat-driven motion.
// Descriptors and settings come from the pack's tables; each member type
// only draws.
#pragma once

#include <cstddef>
#include <span>

#include "component/component.h"

namespace component::templates::pack_kinetic {

// Meta and schema of the member at `Row` of the pack's tables.
template <std::size_t Row>
class Member : public Template {
public:
    ComponentMeta meta() const final;
    ::schema::ConfigSchema schema() const final;
};

#define SORVEL_KINETIC_MEMBER(Type, Row)                                          \
    class Type final : public Member<Row> {                                       \
    public:                                                                       \
        void draw_line(scene::Scene& scene, const LineCtx& ctx) const override; \
    }

SORVEL_KINETIC_MEMBER(WaveLetters, 0);
SORVEL_KINETIC_MEMBER(Pendulum, 1);
SORVEL_KINETIC_MEMBER(TypoPop, 2);
SORVEL_KINETIC_MEMBER(JellyWobble, 3);
SORVEL_KINETIC_MEMBER(OrbitIn, 4);
SORVEL_KINETIC_MEMBER(StaggerRise, 5);
SORVEL_KINETIC_MEMBER(Heartbeat, 6);
SORVEL_KINETIC_MEMBER(Shiver, 7);
SORVEL_KINETIC_MEMBER(CascadeDrop, 8);
SORVEL_KINETIC_MEMBER(SpinIn, 9);

#undef SORVEL_KINETIC_MEMBER

// The registry's entries of this pack, in pack order.
std::span<const TemplateFactory> members();

}  // namespace component::templates::pack_kinetic
