/*
 * Draws still pictures on the blocking pool and answers them as PNG data URLs or writes them to a
 * file. Component samples go straight to the renderer, while the title card preview and export
 * share render_title_frame_rgba, so both start from the same pixels. Both routes borrow one
 * renderer kept in the app state behind a lock, and the handlers do their drawing inside
 * run_and_wait.
 */
#include "app/thumbnail_commands.h"

#include "app/attach_backdrop.h"
#include "app/handlers.h"
#include "app/json_text.h"
#include "export/preflight.h"
#include "export/replace_file.h"
#include "thumbnail/png.h"
#include "thumbnail/shrink.h"
#include "thumbnail/thumbnail.h"
#include "util/numeric.h"

namespace app {
namespace {

// A side that is given is held to 64..1920, so 10 becomes 64 and 5000 becomes 1920; a missing one
// takes the fallback as it is.
std::uint32_t thumb_side(std::optional<std::uint32_t> side, std::uint32_t fallback) {
    return side ? num::clamp<std::uint32_t>(*side, 64, 1920) : fallback;
}

// The shared renderer, made at the caller's size when there is none yet.
tl::expected<Guarded<std::optional<render::FrameRenderer>>::Lock, std::string> shared_renderer(
    AppState& state, std::uint32_t width, std::uint32_t height) {
    auto lock = state.renderer.lock();
    if (!lock) return tl::unexpected(lock.error());
    // Only the first successful call creates the renderer, so width and height have no effect
    // later on. A failed creation leaves the slot empty and the next call tries again.
    if (!**lock) {
        auto made = render::FrameRenderer::create(width, height);
        if (!made) return tl::unexpected(made.error().message());
        **lock = std::move(*made);
    }
    // The held lock moves out to the caller, which keeps the renderer to itself for as long as it
    // holds the returned value.
    return std::move(*lock);
}

// The data URL is wrapped as a JSON string because a reply must be JSON text.
Reply data_url(const Rgba& image) {
    auto png = thumbnail::rgba_to_png(image.pixels, image.width, image.height);
    if (!png) return reject(png.error());
    return json_string(thumbnail::png_data_url(*png));
}

}  // namespace

tl::expected<Rgba, std::string> render_title_frame_rgba(AppState& state, const model::Project& project,
                                                        std::uint32_t frame) {
    // Without a song the timeline counts as 10 seconds long.
    const double seconds = project.audio ? project.audio->duration_sec : 10.0;
    const auto total = num::round_to<std::uint32_t>(seconds * project.fps);
    // Frames count from 0: 10 seconds at 30 fps make 300 frames, so the last is 299 and a request
    // for 500 draws 299. A total of 0 is handled apart, since subtracting 1 from an unsigned 0
    // would wrap round to a huge frame number.
    const std::uint32_t last = total == 0 ? 0 : total - 1;
    const std::uint32_t drawn = num::min(frame, last);
    auto comp = thumbnail::title_composition(project, drawn);
    // The store lock is released before the renderer lock is taken.
    if (auto file = APP_ARG(backdrop_file(state, project))) {
        // A backdrop that cannot be attached fails the whole call; the card is not drawn without
        // it.
        auto attached = attach_backdrop(comp, project, *file, comp.width, comp.height, BackdropOpen::Still);
        if (!attached) return tl::unexpected(attached.error());
    }
    auto renderer = APP_ARG(shared_renderer(state, comp.width, comp.height));
    auto pixels = (*renderer)->render_project(comp, drawn);
    if (!pixels) return tl::unexpected(pixels.error().message());
    return Rgba{std::move(*pixels), comp.width, comp.height};
}

namespace handlers {

Reply render_thumbnail(Ctx& ctx, const Args& args) {
    // Arguments are read before anything is queued, so a bad one is refused without using a
    // worker.
    const auto kind = APP_ARG(args.text("kind"));
    const auto id = APP_ARG(args.text("id"));
    const auto width = thumb_side(APP_ARG(args.opt_u32("width")), 480);
    const auto height = thumb_side(APP_ARG(args.opt_u32("height")), 270);
    // The job may capture these locals by reference because run_and_wait does not return before
    // the job has finished.
    return ctx.blocking.run_and_wait(
        [&]() -> Reply {
            Rgba image{{}, width, height};
            {
                // The inner block ends the renderer lock before the PNG is encoded, so other
                // drawing need not wait for that.
                auto renderer = APP_ARG(shared_renderer(ctx.state, width, height));
                image.pixels = APP_TRY(thumbnail::render(**renderer, kind, id, width, height));
            }
            return data_url(image);
        },
        "thumbnail task failed");
}

Reply thumbnail_preview(Ctx& ctx, const Args& args) {
    const auto project = APP_ARG(args.project("project"));
    const auto frame = APP_ARG(args.u32("frame"));
    const auto width = APP_ARG(args.u32("width"));
    const auto height = APP_ARG(args.u32("height"));
    return ctx.blocking.run_and_wait(
        [&]() -> Reply {
            // Laid out at the canvas size, as the exported picture is (text
            // sizes are in frame pixels), then scaled down to the box.
            auto image = APP_ARG(render_title_frame_rgba(ctx.state, project, frame));
            // The box sides are clamped too, so a width of 0 asks for a box 64 wide.
            return data_url(thumbnail::shrink_to_fit(std::move(image), num::clamp<std::uint32_t>(width, 64, 1920),
                                          num::clamp<std::uint32_t>(height, 64, 1920)));
        },
        "thumbnail preview task failed");
}

Reply export_thumbnail_cmd(Ctx& ctx, const Args& args) {
    const auto project = APP_ARG(args.project("project"));
    const auto frame = APP_ARG(args.u32("frame"));
    const auto out_path = APP_ARG(args.text("outPath"));
    return ctx.blocking.run_and_wait(
        [&]() -> Reply {
            using Library = tl::expected<std::filesystem::path, std::string>;
            // The library folder is the parent of the assets folder. It is copied out, so the
            // store lock is not held while drawing.
            const auto library = APP_ARG(
                ctx.state.with_store([](store::Store& s) -> Library { return s.assets_dir().parent_path(); }));
            // Both path checks come before the drawing, so a refused name costs no rendering and
            // writes nothing.
            APP_TRY(exporter::check_outside_library(out_path, library).map([] { return 0; }));
            APP_TRY(thumbnail::check_png_name(out_path).map([] { return 0; }));
            const auto image = APP_ARG(render_title_frame_rgba(ctx.state, project, frame));
            // The picture is fully encoded before the output path is written, so a failed encoding
            // never gets as far as the file.
            auto png = APP_TRY(thumbnail::rgba_to_png(image.pixels, image.width, image.height));
            // The page shows the system's reason alone, or the refusal.
            if (auto written = exporter::write_still(out_path, png, library); !written)
                return reject(written.error().chain().back());
            return json_string(out_path);
        },
        "thumbnail export task failed");
}

}  // namespace handlers
}  // namespace app
