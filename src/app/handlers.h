// The command handlers, one function per IPC command, grouped by file:
// project_commands.cpp, media_commands.cpp, catalogue_commands.cpp,
// export_command.cpp, align_commands.cpp, thumbnail_commands.cpp,
// update_check.cpp and preview_commands.cpp.
#pragma once

#include "app/args.h"
#include "app/commands.h"

namespace app::handlers {

// Gives every handler the signature that Command::run points to, so its name can stand in the
// command table. A declaration here isn't enough for the page to reach a handler: it also needs a
// row in kCommands.
#define APP_HANDLER(name) Reply name(Ctx& ctx, const Args& args)
APP_HANDLER(new_project);
APP_HANDLER(list_projects);
APP_HANDLER(load_project);
APP_HANDLER(save_project);
APP_HANDLER(duplicate_project);
APP_HANDLER(delete_project);
APP_HANDLER(import_legacy);
APP_HANDLER(parse_lyrics);
APP_HANDLER(import_audio_bytes);
APP_HANDLER(read_asset_bytes);
APP_HANDLER(asset_exists);
// The waveform handlers are run as tasks, so they can overlap with handlers on the main thread.
APP_HANDLER(waveform);
APP_HANDLER(waveform_range);
APP_HANDLER(list_templates);
APP_HANDLER(list_backgrounds);
APP_HANDLER(list_time_visuals);
APP_HANDLER(backdrop_schema);
APP_HANDLER(font_options);
APP_HANDLER(import_backdrop_bytes);
APP_HANDLER(import_backdrop_image_bytes);
// Runs on the main thread but leaves a worker behind that goes on after the reply.
APP_HANDLER(export_video_cmd);
APP_HANDLER(align);
APP_HANDLER(align_service_health);
APP_HANDLER(check_for_update);
APP_HANDLER(render_thumbnail);
APP_HANDLER(thumbnail_preview);
APP_HANDLER(export_thumbnail_cmd);
// The preview handlers are all listed as Runs::Main, so they run on the thread that calls
// dispatch.
APP_HANDLER(preview_attach);
APP_HANDLER(preview_resize);
APP_HANDLER(preview_reposition);
APP_HANDLER(preview_render);
APP_HANDLER(preview_set_visible);
APP_HANDLER(preview_detach);
#undef APP_HANDLER

}  // namespace app::handlers
