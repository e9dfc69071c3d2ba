// A row of step-sequencer dots that fill with progress; the active dot glows and swells on
// the beat.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::beat_dots {

class BeatDots final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::beat_dots
