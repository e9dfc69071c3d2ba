#include "engine/composition.h"
#include "component/lyric_area.h"
#include "component/off_the_lyric.h"
#include "scene/glyph_cull.h"
#include "scene/push_blend.h"
#include "util/numeric.h"

namespace engine {

FrameClock frame_clock(std::uint32_t fps, float bpm, std::uint32_t total_frames, std::uint32_t frame) {
    FrameClock c;
    c.fps = num::max(fps, 1u);
    const double rate = c.fps;
    c.t = frame / rate;
    c.duration = total_frames / rate;
    c.progress = total_frames == 0 ? 0.0 : num::min(static_cast<double>(frame) / total_frames, 1.0);
    // fmax-based max: a NaN tempo counts as 1.
    c.frames_per_beat = (static_cast<float>(fps) * 60.0f) / num::max(bpm, 1.0f);
    return c;
}

void build_scene(scene::Scene& scene, const Composition& comp, std::uint32_t frame, text::FontCtx& fonts) {
    if (comp.width == 0 || comp.height == 0) return;
    // Letters far off the canvas (a very long line) are never recorded.
    const scene::GlyphCulling culling(scene,
                                      scene::Rect{0, 0, static_cast<double>(comp.width), static_cast<double>(comp.height)});
    const FrameClock clock = frame_clock(comp.fps, comp.bpm, comp.total_frames, frame);
    const auto draw_ctx = [&](const nlohmann::json& config) {
        return component::DrawCtx{config,      fonts,       clock.t,   clock.duration,
                                  clock.progress, comp.width, comp.height, frame,
                                  clock.fps,   clock.frames_per_beat};
    };

    const component::DrawCtx background_ctx = draw_ctx(comp.background_config);
    const bool layered = comp.backdrop.borrow([&](backdrop::Backdrop& attached) {
        backdrop::draw(scene, attached, comp.backdrop_config, comp.width, comp.height, clock.t);
    });
    if (layered) {
        scene::push_blend(scene, comp.backdrop_config.blend,
                                    static_cast<float>(comp.backdrop_config.overlay_opacity), comp.width,
                                    comp.height);
        comp.background->draw(scene, background_ctx);
        scene.pop_layer();
    } else {
        comp.background->draw(scene, background_ctx);
    }

    // The lyric and the time visual are recorded apart, so that the one can
    // be fitted around the other wherever they would meet.
    scene::Scene lyric;
    {
        const scene::GlyphCulling lyric_culling(
            lyric, scene::Rect{0, 0, static_cast<double>(comp.width), static_cast<double>(comp.height)});
        for (const auto& line : comp.lines) {
            // 64 bits: first_frame + length_frames may pass the 32-bit range.
            const std::uint64_t end = std::uint64_t{line.first_frame} + line.length_frames;
            const std::uint64_t at = std::uint64_t{frame} + comp.line_lead;
            if (at < line.first_frame || at >= end) continue;
            const auto in_line = static_cast<std::uint32_t>(at - line.first_frame);  // below length_frames
            const component::LineCtx ctx{line,           comp.template_config,  fonts,     in_line,
                                         line.length_frames, clock.frames_per_beat, clock.fps, comp.width,
                                         comp.height};
            comp.lyric_template->draw_line(lyric, ctx);
        }
    }

    // The time visual is told of the lyric's rows, and keeps its ink off them.
    const component::LyricArea area(component::lyric_rows_of(lyric, 0));
    const component::DrawCtx time_ctx = draw_ctx(comp.time_visual_config);
    if (component::lyric_rows().empty()) {
        scene.append(lyric);
        comp.time_visual->draw(scene, time_ctx);
        return;
    }
    scene::Scene visual;
    comp.time_visual->draw(visual, time_ctx);
    const auto shared =
        component::share_frame(component::lyric_rows(), component::drawn_boxes(visual), comp.width, comp.height);
    const auto unless_identity = [](const scene::Affine& t) {
        return t == scene::Affine::identity() ? std::nullopt : std::optional(t);
    };
    if (shared.visual_beneath) {
        scene.append(visual);
        scene.append(lyric);
        return;
    }
    scene.append(lyric, unless_identity(shared.lyric));
    scene.append(visual, unless_identity(shared.visual));
}

}  // namespace engine
