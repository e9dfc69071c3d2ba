// The six preview commands. All of their work runs on the main thread.
#include "app/preview_commands.h"

#include <string>

#include "app/attach_backdrop.h"
#include "app/handlers.h"
#include "app/project_sig.h"
#include "backdrop/backdrop.h"
#include "backdrop/player.h"
#include "util/numeric.h"

namespace app {
namespace {

// Where the preview sits in the page, in CSS pixels. The pane size (paneW, paneH) comes separately
// and sets how many pixels are rendered.
struct Rect {
    double x, y, w, h;
};

tl::expected<Rect, std::string> read_rect(const Args& args) {
    return Rect{APP_ARG(args.f64("x")), APP_ARG(args.f64("y")), APP_ARG(args.f64("w")), APP_ARG(args.f64("h"))};
}

// The project's composition with its backdrop decoded no larger than the box.
tl::expected<engine::Composition, std::string> composition_for(AppState& state, const model::Project& project,
                                                               std::uint32_t box_w, std::uint32_t box_h) {
    auto comp = engine::Composition::from_project(project);
    if (auto file = APP_ARG(backdrop_file(state, project))) {
        // Each side is capped on its own: a 1920x1080 composition in a 1280x720 box asks for
        // 1280x720, while a 2560x1440 box leaves it at 1920x1080.
        auto attached = attach_backdrop(comp, project, *file, num::min(comp.width, box_w),
                                        num::min(comp.height, box_h), BackdropOpen::Preview);
        if (!attached) return tl::unexpected(attached.error());
    }
    return comp;
}

// Paused, the preview shows what the export shows at that frame: the clip's
// picture of that time, not the newest one its decoding thread has ready. It
// waits for that picture a while; a clip that decodes slower shows an earlier
// picture (none, when just loaded) rather than hold the window, and the page
// is told "preview_backdrop_ready" with the frame once the picture is in, to
// ask for that frame again.
void settle_backdrop(Ctx& ctx, const engine::Composition& comp, std::uint32_t frame) {
    comp.backdrop.borrow([&](backdrop::Backdrop& attached) {
        auto* player = std::get_if<backdrop::BackdropPlayer>(&attached.source.variant());
        // Only a BackdropPlayer has a picture to wait for; other kinds of source need no settling.
        if (!player) return;
        const double t = engine::frame_clock(comp.fps, comp.bpm, comp.total_frames, frame).t;
        // The callback may run after this command has returned, so it holds the event sink and the
        // frame by value and nothing of ctx. For frame 120 the payload is {"frame":120}.
        player->settle(t, ctx.state.backdrop_wait, [emit = ctx.host.event_sink(), frame] {
            emit("preview_backdrop_ready", "{\"frame\":" + std::to_string(frame) + "}");
        });
    });
}

}  // namespace

namespace handlers {

Reply preview_attach(Ctx& ctx, const Args& args) {
    const auto project = APP_ARG(args.project("project"));
    const auto pane_w = APP_ARG(args.u32("paneW"));
    const auto pane_h = APP_ARG(args.u32("paneH"));
    const auto r = APP_ARG(read_rect(args));
    // The lambda may capture the locals by reference because on_main hands back its Reply, so they
    // outlive the call.
    return ctx.host.on_main([&]() -> Reply {
        const double scale = APP_ARG(ctx.host.scale_factor());
        auto renderer = APP_ARG(ctx.state.renderer.lock());
        // Created at the first attach with that project's size, then kept: preview_detach leaves
        // it in place and later attaches reuse it.
        if (!*renderer) {
            auto made = render::FrameRenderer::create(project.width, project.height);
            if (!made) return reject(made.error());
            *renderer = std::move(*made);
        }
        auto view = APP_ARG(ctx.host.create_preview_view(scale));
        auto surface = (*renderer)->create_preview_render_surface(pane_w, pane_h);
        if (!surface) {
            // The new view is already in the window, so it is taken out before the error is
            // returned. The slot has not been touched, and an earlier preview stays as it was.
            view->detach();
            return reject(surface.error());
        }
        view->reposition(r.x, r.y, r.w, r.h, scale);
        auto preview = APP_ARG(ctx.state.preview.lock());
        auto& slot = preview->get();
        // The old view leaves the window only now that its replacement is complete. The pane size
        // stored with the new one is what preview_render draws at.
        if (slot) slot->view->detach();
        slot = PreviewSurface{std::move(view), std::move(*surface), pane_w, pane_h};
        return std::string(kNull);
    });
}

Reply preview_resize(Ctx& ctx, const Args& args) {
    const auto pane_w = APP_ARG(args.u32("paneW"));
    const auto pane_h = APP_ARG(args.u32("paneH"));
    const auto r = APP_ARG(read_rect(args));
    return ctx.host.on_main([&]() -> Reply {
        const double scale = APP_ARG(ctx.host.scale_factor());
        auto renderer = APP_ARG(ctx.state.renderer.lock());
        auto preview = APP_ARG(ctx.state.preview.lock());
        if (!*renderer) return reject(kNoRenderer);
        auto& slot = preview->get();
        // No preview to resize counts as success here, unlike in preview_render, which rejects it.
        if (!slot) return std::string(kNull);
        if (pane_w != slot->pane_width || pane_h != slot->pane_height) {
            // The surface takes its new size at the next present.
            slot->pane_width = pane_w;
            slot->pane_height = pane_h;
        }
        // Done even when the pane size is unchanged, since the rectangle may have moved alone.
        // Until the next render the widget stretches its last frame to the new rectangle.
        slot->view->reposition(r.x, r.y, r.w, r.h, scale);
        return std::string(kNull);
    });
}

Reply preview_reposition(Ctx& ctx, const Args& args) {
    const auto r = APP_ARG(read_rect(args));
    return ctx.host.on_main([&]() -> Reply {
        const double scale = APP_ARG(ctx.host.scale_factor());
        auto preview = APP_ARG(ctx.state.preview.lock());
        if (auto& slot = preview->get()) slot->view->reposition(r.x, r.y, r.w, r.h, scale);
        return std::string(kNull);
    });
}

Reply preview_render(Ctx& ctx, const Args& args) {
    const auto project = APP_ARG(args.project("project"));
    const auto frame = APP_ARG(args.u32("frame"));
    const bool playing = APP_ARG(args.opt_boolean("playing")).value_or(false);
    return ctx.host.on_main([&]() -> Reply {
        // The pane size is copied out under a short lock, so the preview is not held while the
        // composition is built and the backdrop settles.
        std::uint32_t pane_w = 0, pane_h = 0;
        {
            auto preview = APP_ARG(ctx.state.preview.lock());
            auto& slot = preview->get();
            if (!slot) return reject(kNotAttached);
            pane_w = slot->pane_width;
            pane_h = slot->pane_height;
        }
        const auto box_w = decode_box_side(pane_w);
        const auto box_h = decode_box_side(pane_h);
        const auto sig = project_sig(project);
        auto cache = APP_ARG(ctx.state.composition.lock());
        auto& cached = cache->get();
        // The same signature reuses the composition along with its attached backdrop, so stepping
        // through the frames of an unchanged project does not open the clip again.
        if (!cached || cached->sig != sig) {
            // Built completely before the cache is assigned, so a failure here leaves the previous
            // composition cached.
            auto comp = APP_ARG(composition_for(ctx.state, project, box_w, box_h));
            cached = CachedComposition{std::move(comp), sig};
        }
        // During playback nothing waits for the exact picture, as that could hold up each frame. A
        // call without "playing" counts as paused.
        if (!playing) settle_backdrop(ctx, cached->composition, frame);
        // Renderer before preview, the same order as in preview_attach and preview_resize; keep
        // it, so that no two commands can wait on each other's lock.
        auto renderer = APP_ARG(ctx.state.renderer.lock());
        auto preview = APP_ARG(ctx.state.preview.lock());
        if (!*renderer) return reject(kNoRenderer);
        auto& slot = preview->get();
        // Tested again because the lock was released after the first look. The size is also read
        // afresh from the slot, not from the copies above.
        if (!slot) return reject(kNotAttached);
        auto presented = (*renderer)->present_to_surface(slot->surface, cached->composition, frame,
                                                         slot->pane_width, slot->pane_height);
        if (!presented) return reject(presented.error());
        // Must follow the present: the view copies the surface's front image into a frame of its
        // own and redraws from that.
        slot->view->show(slot->surface);
        return std::string(kNull);
    });
}

Reply preview_set_visible(Ctx& ctx, const Args& args) {
    const auto visible = APP_ARG(args.boolean("visible"));
    return ctx.host.on_main([&]() -> Reply {
        auto preview = APP_ARG(ctx.state.preview.lock());
        // Hiding keeps the surface, the pane size and the cached composition, so the preview can
        // be shown again without a new attach.
        if (auto& slot = preview->get()) slot->view->set_alpha(visible ? 1.0 : 0.0);
        return std::string(kNull);
    });
}

Reply preview_detach(Ctx& ctx, const Args&) {
    return ctx.host.on_main([&]() -> Reply {
        auto preview = APP_ARG(ctx.state.preview.lock());
        auto& slot = preview->get();
        if (slot) {
            // Taken out of the window before the slot is emptied, which destroys the view and its
            // surface.
            slot->view->detach();
            slot.reset();
        }
        // The composition goes too, and its backdrop with it; the next render builds it anew. If
        // this lock fails the command still succeeds, as the preview itself is already gone.
        if (auto cache = ctx.state.composition.lock()) (*cache)->get().reset();
        return std::string(kNull);
    });
}

}  // namespace handlers
}  // namespace app
