// The three component families as the rest of the program sees them. Every
// component is written as data (component/member.h); the registry wraps each
// descriptor in its family's interface. `meta` and `schema` build a fresh
// record on every call. `draw_line`/`draw` read only their context and append
// commands to the scene; equal contexts draw the same commands. They cannot
// fail, and they draw nothing when the canvas width or height is 0.
//
// Components are handed around as owned boxes (`TemplateBox`, ...); the
// registry makes them. Callers of `schema()` include schema/schema.h.
#pragma once

#include <memory>

#include "component/context.h"
#include "component/meta.h"

namespace scene {
class Scene;
}
namespace schema {
struct ConfigSchema;
}

namespace component {
// A lyric template: draws one visible lyric line per call.
class Template {
public:
    virtual ~Template() = default;
    virtual ComponentMeta meta() const = 0;
    virtual ::schema::ConfigSchema schema() const = 0;
    virtual void draw_line(scene::Scene& scene, const LineCtx& ctx) const = 0;
};

// A background: draws the full frame behind the lyrics.
class Background {
public:
    virtual ~Background() = default;
    virtual ComponentMeta meta() const = 0;
    virtual ::schema::ConfigSchema schema() const = 0;
    virtual void draw(scene::Scene& scene, const DrawCtx& ctx) const = 0;
};

// A time visual: a clock, timecode or progress widget over the frame.
class TimeVisual {
public:
    virtual ~TimeVisual() = default;
    virtual ComponentMeta meta() const = 0;
    virtual ::schema::ConfigSchema schema() const = 0;
    virtual void draw(scene::Scene& scene, const DrawCtx& ctx) const = 0;
};

using TemplateBox = std::unique_ptr<Template>;
using BackgroundBox = std::unique_ptr<Background>;
using TimeVisualBox = std::unique_ptr<TimeVisual>;

}  // namespace component
