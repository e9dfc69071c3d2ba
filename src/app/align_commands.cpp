/*
 * Commands that get line start times and the service's health from the alignment client. align
 * reads its arguments, looks up the audio file, sends the sung lines as blocking work and writes
 * the answer as a JSON object of line id to seconds.
 */
#include "app/align_commands.h"

#include "align/sidecar.h"
#include "app/handlers.h"
#include "app/json_text.h"
#include "store/asset_files.h"

namespace app {

align::AppHandle align_handle(Host& host) {
    align::AppHandle handle;
    // Copied into the service's reader threads, which may outlive the command:
    // nothing here refers back to the host.
    handle.data_dir = [dir = host.data_dir()] { return dir; };
    handle.resource_dir = host.resource_dir();
    handle.emit = [sink = host.event_sink()](const std::string& name, const nlohmann::json& payload) {
        sink(name, payload.dump());
    };
    return handle;
}

namespace handlers {

Reply align(Ctx& ctx, const Args& args) {
    auto project = APP_ARG(args.project("project"));
    const auto language = APP_ARG(args.opt_text("language"));
    const auto separate = APP_ARG(args.opt_boolean("separate"));
    const auto device = APP_ARG(args.opt_text("device"));

    // The store lock is held for this lookup only; the path is returned as its own string, so the
    // long alignment runs without the lock.
    const auto audio_path = APP_ARG(ctx.state.with_store([&](store::Store& s) -> tl::expected<std::string, std::string> {
        if (!project.audio) return reject("project has no audio");
        auto path = store::existing_asset(s.assets_dir(), project.audio->asset_id);
        if (!path) return reject("audio asset is missing on disk");
        return path->string();
    }));

    std::vector<align::AlignLine> lines;
    // Section lines are not sent to the service; pin_sections below gets the full line list
    // together with the starts found for the sung ones.
    for (const auto& line : project.lines)
        if (!model::is_section(line.kind)) lines.push_back({line.id, line.text});
    if (lines.empty()) return reject("no sung lyric lines to align");

    // The task uses this function's locals by reference, so it relies on run_and_wait not
    // returning before the task has ended.
    return ctx.blocking.run_and_wait(
        [&]() -> Reply {
            // Left-out arguments get their defaults here: separation is on, while language and
            // device become empty text.
            auto starts = APP_TRY(ctx.state.align.align(align_handle(ctx.host), audio_path,
                                                        project.audio->duration_sec, lines,
                                                        language.value_or(""), separate.value_or(true),
                                                        device.value_or("")));
            json::Writer w;
            w.begin_object();
            for (const auto& [id, sec] : pin_sections(project.lines, std::move(starts))) {
                w.key(id);
                w.f64(sec);
            }
            w.end_object();
            return w.take();
        },
        "alignment task failed");
}

Reply align_service_health(Ctx& ctx, const Args&) {
    // Called directly on the command's thread, without the blocking runner that align uses.
    auto info = APP_TRY(ctx.state.align.health(align_handle(ctx.host)));
    return align::write_compact(info);
}

}  // namespace handlers
}  // namespace app
