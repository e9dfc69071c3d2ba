// A watch face whose hands follow the song, with a beat subdial and the elapsed time.
#pragma once

#include <span>

#include "component/component.h"

namespace component::time_visuals::analog_watch {

class AnalogWatch final : public TimeVisual {
public:
    ComponentMeta meta() const override;
    ::schema::ConfigSchema schema() const override;
    void draw(scene::Scene& scene, const DrawCtx& ctx) const override;
};

// The registry's entries of this module.
std::span<const TimeVisualFactory> members();

}  // namespace component::time_visuals::analog_watch
