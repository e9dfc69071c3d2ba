#include <string>
#include <variant>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "component/templates/kit/rest_frame.h"
#include "engine/composition.h"
#include "scene/glyph_cull.h"
#include "scene/scene.h"
#include "text/font_ctx.h"
#include "thumbnail/thumbnail.h"
#include "util/numeric.h"

namespace thumbnail {

std::string_view trim_white_space(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto n = static_cast<std::int32_t>(num::min(text.size(), std::size_t{INT32_MAX}));
    std::int32_t begin = 0;
    while (begin < n) {
        std::int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, n, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    std::int32_t end = n;
    while (end > begin) {
        std::int32_t prev = end;
        UChar32 c;
        U8_PREV(s, begin, prev, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = prev;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

namespace {

// The title line is as long as a lyric line that comes in for 1.15 s and
// stays 8 s; the card shows it on the frame where it stands whole and at
// rest, however long its entrance takes.
constexpr float kLeadSeconds = 1.15f;
constexpr std::uint32_t kTailSeconds = 8;

// A glyph drawn at least this opaque counts as shown whole.
constexpr double kWhole = 0.9;

// The opacity a run's glyphs are painted at: its brush's alpha (a gradient
// counts as opaque) under every open layer's.
double run_alpha(const scene::GlyphRun& run, double layers) {
    const auto* colour = std::get_if<scene::Color>(&run.brush);
    return layers * run.brush_alpha * (colour ? colour->a : 1.0);
}

// How many glyphs `scene` paints at least kWhole opaque.
std::size_t whole_glyphs(const scene::Scene& scene) {
    std::size_t count = 0;
    std::vector<double> layers{1.0};
    for (const auto& command : scene.commands()) {
        if (const auto* push = std::get_if<scene::PushLayer>(&command)) {
            layers.push_back(layers.back() * push->alpha);
        } else if (std::holds_alternative<scene::PopLayer>(command)) {
            if (layers.size() > 1) layers.pop_back();
        } else if (const auto* glyphs = std::get_if<scene::DrawGlyphs>(&command)) {
            if (run_alpha(glyphs->run, layers.back()) >= kWhole) count += glyphs->run.glyphs.size();
        }
    }
    return count;
}

// The frame of the title line (`line` in `comp`) on which the template shows
// the most of it whole: the rest frame, or an earlier one of the line's
// second half where more of its letters stand at full opacity (a template
// whose exit begins before the rest frame). Ties go to the later frame, so a
// line that stands whole at rest is shown there.
std::uint32_t whole_frame(const engine::Composition& comp, const model::TimedLine& line, std::uint32_t rest) {
    if (comp.width == 0 || comp.height == 0) return rest;
    // A font context of the card's own: cards drawn at once share nothing,
    // and its layouts and what the kit finds for them last the card's frames.
    text::FontCtx fonts;
    const engine::FrameClock clock = engine::frame_clock(comp.fps, comp.bpm, comp.total_frames, 0);
    std::uint32_t best = rest;
    std::size_t most = 0;
    for (std::uint32_t f = rest + 1; f-- > line.length_frames / 2;) {
        scene::Scene scene;
        const scene::GlyphCulling culling(
            scene, scene::Rect{0, 0, static_cast<double>(comp.width), static_cast<double>(comp.height)});
        const component::LineCtx ctx{line, comp.template_config, fonts, f, line.length_frames,
                                     clock.frames_per_beat, clock.fps, comp.width, comp.height};
        comp.lyric_template->draw_line(scene, ctx);
        const std::size_t shown = whole_glyphs(scene);
        if (shown > most) {
            most = shown;
            best = f;
        }
    }
    return best;
}

}  // namespace

engine::Composition title_composition(const model::Project& project, std::uint32_t frame) {
    auto comp = engine::Composition::from_project(project);
    const std::string_view trimmed = trim_white_space(project.title);
    std::string title = trimmed.empty() ? std::string("Untitled") : std::string(trimmed);

    const std::uint32_t fps = num::max(comp.fps, 1u);
    const auto lead = num::round_to<std::uint32_t>(static_cast<float>(fps) * kLeadSeconds);
    const auto length = num::sat_int<std::uint32_t>(std::uint64_t{lead} + std::uint64_t{kTailSeconds} * fps);
    model::TimedLine line{"thumb-title", std::move(title), 0, length, model::LineKind::Chorus};
    const std::uint32_t shown = whole_frame(comp, line, component::templates::kit::rest_frame(length));
    // Near the start the line begins before the song does.
    line.first_frame = frame > shown ? frame - shown : 0;
    comp.line_lead = frame > shown ? 0 : shown - frame;
    comp.lines = {std::move(line)};
    return comp;
}

}  // namespace thumbnail
