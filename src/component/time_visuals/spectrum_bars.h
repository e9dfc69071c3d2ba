// A clock with hundredths over a row of equalizer bars that bounce on the beat clock (no
// audio reaches it).
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::spectrum_bars {

class SpectrumBars final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::spectrum_bars
