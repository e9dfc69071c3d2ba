// The three component families. Every component is a field-less type that
// implements one of these interfaces: it holds no state between calls, and
// `meta` and `schema` build a fresh record on every call. `draw_line`/`draw`
// read only their context and append commands to the scene; equal contexts
// draw the same commands. They cannot fail, and they draw nothing when the
// canvas width or height is 0.
//
// Components are handed around as owned boxes (`TemplateBox`, ...); the
// registry makes them.
#pragma once

#include <memory>

#include "component/context.h"
#include "component/meta.h"
#include "scene/scene.h"
#include "schema/schema.h"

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

// Factories as the registry tables hold them: one per component type. A
// module (a pack or a stand-alone component) exposes its factories in its
// own order as `std::span<const TemplateFactory> members()` (or the
// background / time-visual form); the registry lists that function at the
// module's place.
using TemplateFactory = TemplateBox (*)();
using BackgroundFactory = BackgroundBox (*)();
using TimeVisualFactory = TimeVisualBox (*)();

// The factory of component type T boxed as its family interface F:
//   inline constexpr component::TemplateFactory members[] = {
//       component::make<WaveLetters, component::Template>, ...};
template <class T, class F>
std::unique_ptr<F> make() {
    return std::make_unique<T>();
}

}  // namespace component
