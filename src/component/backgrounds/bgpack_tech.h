// Tech backgrounds: a terminal, server racks, a keyboard, a wireframe
// tunnel, a node graph, drifting code glyphs, circuit traces, a ground grid,
// packet lanes and a progress bar.
#pragma once

#include <span>

#include "component/component.h"

namespace component::backgrounds::bgpack_tech {

#define SORVEL_TECH_MEMBER(Type)                                                  \
    class Type final : public Background {                                        \
    public:                                                                       \
        ComponentMeta meta() const override;                                      \
        ::schema::ConfigSchema schema() const override;                           \
        void draw(scene::Scene& scene, const DrawCtx& ctx) const override;        \
    };

SORVEL_TECH_MEMBER(TerminalGlow)
SORVEL_TECH_MEMBER(ServerRack)
SORVEL_TECH_MEMBER(KeyboardWave)
SORVEL_TECH_MEMBER(WireframeTunnel)
SORVEL_TECH_MEMBER(NodeGraph)
SORVEL_TECH_MEMBER(BracketDrift)
SORVEL_TECH_MEMBER(PcbTraces)
SORVEL_TECH_MEMBER(HudHorizon)
SORVEL_TECH_MEMBER(DataStream)
SORVEL_TECH_MEMBER(CompileBar)

#undef SORVEL_TECH_MEMBER

// The registry's entries of this pack, in registry order.
std::span<const BackgroundFactory> members();

}  // namespace component::backgrounds::bgpack_tech
