// render-frame and thumbnail: one frame of a project (or its title card) as a
// PNG file. Neither changes the library.
#include <cmath>
#include <filesystem>
#include <string>

#include "cli/backdrop_layer.h"
#include "cli/dispatch.h"
#include "cli/shared.h"
#include "cli/utf8.h"
#include "engine/composition.h"
#include "export/preflight.h"
#include "export/replace_file.h"
#include "render/frame_renderer.h"
#include "thumbnail/png.h"
#include "thumbnail/thumbnail.h"
#include "util/numeric.h"
#include "util/text.h"

namespace cli {
namespace {

// Draws frame `frame` of `comp` with a renderer made for this one frame and
// writes it to `out` as PNG. `rendering` names the frame in a render error.
util::Result<void> draw_png(const store::Store& store, const engine::Composition& comp, std::uint32_t frame,
                            const std::string& rendering, const std::string& out) {
    const auto library = store.assets_dir().parent_path();
    TRY_VOID(exporter::check_outside_library(out, library));
    // Refused before anything is drawn.
    TRY_VOID(thumbnail::check_png_name(out));
    auto renderer = render::FrameRenderer::create(comp.width, comp.height);
    if (!renderer) return util::fail("creating GPU renderer: " + renderer.error().message());
    auto pixels = renderer->render_project(comp, frame);
    if (!pixels) return util::fail(rendering + " " + std::to_string(frame) + ": " + pixels.error().message());
    auto png = thumbnail::rgba_to_png(*pixels, comp.width, comp.height);
    if (!png) return util::fail(png.error().message());
    // Checked again as it is written: a link planted meanwhile must not lead into the library.
    auto written = exporter::write_still(out, *png, library);
    if (!written) return util::fail(written.error().full());
    return {};
}

// draw_png, its error shown on one line: it may quote the output path.
util::Result<void> render_png(const store::Store& store, const engine::Composition& comp, std::uint32_t frame,
                              const std::string& rendering, const std::string& out) {
    auto drawn = draw_png(store, comp, frame, rendering, out);
    if (!drawn) return util::fail(escape_controls(drawn.error().message()));
    return {};
}

std::uint32_t last_frame(const model::Project& project) { return engine::total_frames_of(project) - 1; }

// A success line names the project, it does not repeat a long title whole.
constexpr std::size_t kShownTitleChars = 80;

std::string shown_title(std::string_view title) {
    const std::string_view trimmed = thumbnail::trim_white_space(title);
    const std::string_view head = util::utf8_prefix(trimmed, kShownTitleChars);
    return escape_controls(head) + (head.size() < trimmed.size() ? "…" : "");
}

}  // namespace

util::Result<void> render_frame_cmd(const RenderFrameArgs& args, Io io) {
    auto store = TRY(open_store());
    auto project = TRY(load_project(store, args.project));
    TRY_VOID(apply_resolution(project, args.resolution));

    const double value = args.frame;
    // With --seconds the value is a time: a frame-number message would contradict what was typed.
    if (args.seconds && !(value >= 0))
        return util::fail("time must be non-negative (got " + num::shortest(value) + ")");
    if (!(value >= 0) || (!args.seconds && value != std::floor(value)))
        return util::fail("frame must be a non-negative integer (got " + num::shortest(value) +
                          "); pass --seconds for a time");
    const std::uint32_t asked =
        args.seconds ? num::round_to<std::uint32_t>(value * project.fps) : num::sat<std::uint32_t>(value);
    const std::uint32_t frame = num::min(asked, last_frame(project));

    auto comp = engine::Composition::from_project(project);
    TRY_VOID(attach_backdrop(store.assets_dir(), project, comp));
    TRY_VOID(render_png(store, comp, frame, "rendering frame", args.out));
    io.out << "rendered frame " << frame << "/" << comp.total_frames << " (" << seconds_text(frame, project.fps)
           << "s) \u2192 " << escape_controls(args.out) << "\n";
    return {};
}

util::Result<void> thumbnail_cmd(const ThumbnailArgs& args, Io io) {
    auto store = TRY(open_store());
    auto project = TRY(load_project(store, args.project));

    std::uint32_t asked = engine::total_frames_of(project) / 2;
    if (args.at) {
        if (!(*args.at >= 0)) return util::fail("--at must be non-negative (got " + num::shortest(*args.at) + ")");
        asked = num::round_to<std::uint32_t>(*args.at * project.fps);
    }
    const std::uint32_t frame = num::min(asked, last_frame(project));

    auto comp = thumbnail::title_composition(project, frame);
    TRY_VOID(attach_backdrop(store.assets_dir(), project, comp));
    TRY_VOID(render_png(store, comp, frame, "rendering thumbnail frame", args.out));
    io.out << "thumbnail at " << seconds_text(frame, project.fps) << "s (" << comp.width << "\u00d7" << comp.height
           << ", title \"" << shown_title(project.title) << "\") \u2192 " << escape_controls(args.out) << "\n";
    return {};
}

}  // namespace cli
