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

namespace {

// Moments of a line's life at which what it paints is read: spread over it,
// past its first and before its last frames (where letters come and go),
// each at four points of a beat (where letters and parts swing furthest).
constexpr double kLifeMoments[] = {0.2, 0.35, 0.5, 0.65, 0.8};
constexpr double kBeatPoints[] = {0, 0.25, 0.5, 0.75};
// Of the frame's short side.
constexpr double kSpareShare = 0.02;

bool shown_at(const Composition& comp, const model::TimedLine& line, std::uint64_t frame) {
    // 64 bits: first_frame + length_frames may pass the 32-bit range.
    const std::uint64_t end = std::uint64_t{line.first_frame} + line.length_frames;
    const std::uint64_t at = frame + comp.line_lead;
    return at >= line.first_frame && at < end;
}

// The lines shown on a frame, in project order.
std::vector<std::size_t> lines_at(const Composition& comp, std::uint32_t frame) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < comp.lines.size(); ++i)
        if (shown_at(comp, comp.lines[i], frame)) out.push_back(i);
    return out;
}

// The lines of `lines` that are shown on `frame`, drawn in order.
scene::Scene lyric_of(const Composition& comp, const std::vector<std::size_t>& lines, std::uint32_t frame,
                      const FrameClock& clock, text::FontCtx& fonts) {
    scene::Scene lyric;
    const scene::GlyphCulling culling(
        lyric, scene::Rect{0, 0, static_cast<double>(comp.width), static_cast<double>(comp.height)});
    for (const std::size_t i : lines) {
        const auto& line = comp.lines[i];
        if (!shown_at(comp, line, frame)) continue;
        const auto in_line = static_cast<std::uint32_t>(std::uint64_t{frame} + comp.line_lead - line.first_frame);
        const component::LineCtx ctx{line,           comp.template_config,  fonts,     in_line,
                                     line.length_frames, clock.frames_per_beat, clock.fps, comp.width,
                                     comp.height};
        comp.lyric_template->draw_line(lyric, ctx);
    }
    return lyric;
}

// What `lines` and the time visual paint at moments spread over the time
// the lines are shown together, read once for that set of lines (the rows)
// and that time visual.
const SharedPlace& shared_place_of(const Composition& comp, const std::vector<std::size_t>& lines,
                                   text::FontCtx& fonts) {
    auto& place = comp.shared_place;
    if (place && place->lines == lines && place->visual_of == comp.time_visual.get()) return *place;
    // The frames all of them are shown on, and the moments read among them.
    std::uint64_t from = 0, to = UINT64_MAX;
    for (const std::size_t i : lines) {
        const auto& line = comp.lines[i];
        from = num::max(from, std::uint64_t{line.first_frame});
        to = num::min(to, std::uint64_t{line.first_frame} + line.length_frames);
    }
    const double beat =
        num::max(static_cast<double>(frame_clock(comp.fps, comp.bpm, comp.total_frames, 0).frames_per_beat), 1.0);
    std::vector<std::uint32_t> moments;
    for (const double k : kLifeMoments)
        for (const double b : kBeatPoints) {
            const std::uint64_t at =
                num::min(from + num::sat<std::uint64_t>(k * static_cast<double>(to - from) + b * beat), to - 1);
            if (at >= comp.line_lead && at - comp.line_lead <= UINT32_MAX)
                moments.push_back(static_cast<std::uint32_t>(at - comp.line_lead));
        }
    if (!place || place->lines != lines) {
        place = SharedPlace{lines, {}, nullptr, {}, {}};
        for (const std::uint32_t frame : moments)
            place->rows.push_back(component::lyric_rows_of(
                lyric_of(comp, lines, frame, frame_clock(comp.fps, comp.bpm, comp.total_frames, frame), fonts), 0));
    }
    place->visual_of = comp.time_visual.get();
    place->visual.clear();
    std::vector<scene::Rect> roomy;
    // Placed with room to spare, so that letters swinging a little further
    // between the moments read keep the same places.
    const double spare = kSpareShare * num::min(comp.width, comp.height);
    for (std::size_t m = 0; m < moments.size() && m < place->rows.size(); ++m) {
        const FrameClock clock = frame_clock(comp.fps, comp.bpm, comp.total_frames, moments[m]);
        const component::LyricArea area(place->rows[m]);
        scene::Scene visual;
        comp.time_visual->draw(visual, component::DrawCtx{comp.time_visual_config, fonts, clock.t, clock.duration,
                                                          clock.progress, comp.width, comp.height, moments[m],
                                                          clock.fps, clock.frames_per_beat});
        const auto drawn = component::drawn_boxes(visual);
        place->visual.insert(place->visual.end(), drawn.begin(), drawn.end());
        for (const auto& r : place->rows[m]) roomy.push_back({r.x0 - spare, r.y0 - spare, r.x1 + spare, r.y1 + spare});
    }
    place->shared = component::share_frame(roomy, place->visual, comp.width, comp.height);
    return *place;
}

}  // namespace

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
    const auto lines = lines_at(comp, frame);
    const scene::Scene lyric = lyric_of(comp, lines, frame, clock, fonts);
    const component::LyricArea area(component::lyric_rows_of(lyric, 0));
    const component::DrawCtx time_ctx = draw_ctx(comp.time_visual_config);
    if (lines.empty()) {
        scene.append(lyric);
        comp.time_visual->draw(scene, time_ctx);
        return;
    }
    scene::Scene visual;
    comp.time_visual->draw(visual, time_ctx);
    const bool visual_read_rows = area.asked();
    // A time visual that paints nothing on this frame ("none" on every one)
    // has nothing to share the frame with: the lines' life is not read.
    std::vector<scene::Rect> drawn = component::drawn_boxes(visual);
    if (drawn.empty()) {
        scene.append(lyric);
        scene.append(visual);
        return;
    }

    // The places that keep clear what the same lines and the visual paint
    // over the lines' life hold still from frame to frame; only a frame whose
    // ink they do not keep apart is placed by its own ink as well.
    const SharedPlace& life = shared_place_of(comp, lines, fonts);
    const std::span<const scene::Rect> rows = area.rows();
    component::SharedFrame shared = life.shared;
    if (!component::kept_apart(rows, drawn, shared, comp.width, comp.height)) {
        std::vector<scene::Rect> all_rows(rows.begin(), rows.end());
        for (const auto& moment : life.rows) all_rows.insert(all_rows.end(), moment.begin(), moment.end());
        drawn.insert(drawn.end(), life.visual.begin(), life.visual.end());
        shared = component::share_frame(all_rows, drawn, comp.width, comp.height);
    }
    // A visual that reads where the rows lie (to pass a line behind them, a
    // line that spans the frame and so is not moved off them) read them where
    // the lyric was drawn and for itself as drawn: once either is placed
    // elsewhere, it is drawn again with the rows where they will lie under it,
    // in its own units, and beneath the lyric when that no longer keeps it
    // clear of them. One that never asked for them draws the same again.
    if (visual_read_rows && !shared.visual_beneath &&
        (shared.lyric != scene::Affine::identity() || shared.visual != scene::Affine::identity())) {
        const scene::Affine to_visual = shared.visual.invert() * shared.lyric;
        std::vector<scene::Rect> under;
        for (const auto& r : rows) {
            scene::Rect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
            for (const scene::Point p : {scene::Point{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}}) {
                const auto d = to_visual.apply(p);
                box = {num::min(box.x0, d.x), num::min(box.y0, d.y), num::max(box.x1, d.x), num::max(box.y1, d.y)};
            }
            under.push_back(box);
        }
        const component::LyricArea under_visual(std::move(under));
        scene::Scene again;
        comp.time_visual->draw(again, time_ctx);
        visual = std::move(again);
        shared.visual_beneath =
            !component::kept_apart(rows, component::drawn_boxes(visual), shared, comp.width, comp.height);
    }
    if (shared.visual_beneath) {
        scene.append(visual);
        scene.append(lyric);
        return;
    }
    const auto unless_identity = [](const scene::Affine& t) {
        return t == scene::Affine::identity() ? std::nullopt : std::optional(t);
    };
    scene.append(lyric, unless_identity(shared.lyric));
    scene.append(visual, unless_identity(shared.visual));
}

}  // namespace engine
