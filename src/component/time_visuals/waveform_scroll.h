// A fixed waveform-like strip made from a seed, split into played and unplayed bars, with a
// playhead and an elapsed timecode.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::waveform_scroll {

class WaveformScroll final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::waveform_scroll
