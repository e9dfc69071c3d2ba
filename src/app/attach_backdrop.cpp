/*
 * Looks up a project's backdrop file and turns it into a source that a composition can draw. The
 * work is split in two: the lookup goes through the store, while the opening works from the path
 * alone and never touches the application state. A caller passes the path it got from the first
 * step to the second.
 */
#include "app/attach_backdrop.h"

#include "backdrop/backdrop.h"
#include "backdrop/decoder.h"
#include "backdrop/player.h"
#include "backdrop/still.h"
#include "backdrop/still_render_source.h"
#include "store/asset_files.h"

namespace app {
tl::expected<std::optional<std::filesystem::path>, std::string> backdrop_file(AppState& state,
                                                                              const model::Project& project) {
    using R = tl::expected<std::optional<std::filesystem::path>, std::string>;
    // Answered before the store lock is taken. The empty path is a success value, so callers can
    // tell "no backdrop" from a store error.
    if (!project.background_video) return R(std::nullopt);
    return state.with_store(
        [&](store::Store& s) -> R { return R(store::existing_asset(s.assets_dir(), project.background_video->asset_id)); });
}

tl::expected<void, std::string> attach_backdrop(engine::Composition& comp, const model::Project& project,
                                                const std::filesystem::path& path, std::uint32_t box_width,
                                                std::uint32_t box_height, BackdropOpen mode) {
    const bool image = project.background_video && project.background_video->kind == model::BackdropKind::Image;
    auto config = backdrop::resolve_config(project.background_video_config);
    auto open = [&]() -> util::Result<backdrop::BackdropSource> {
        // Only a video opened for Preview gets the player. An image takes the still source in
        // either mode: image with Preview calls open_still_render_source with image = true.
        if (!image && mode == BackdropOpen::Preview)
            return backdrop::BackdropSource(TRY(backdrop::BackdropPlayer::open(path, box_width, box_height)));
        return backdrop::open_still_render_source(path, image, box_width, box_height);
    };
    auto source = open();
    // Returning before `comp` is touched leaves its earlier settings and backdrop in place when
    // the file can't be opened.
    if (!source) return tl::unexpected(source.error().message());
    comp.backdrop_config = config;
    comp.backdrop.attach(std::make_unique<backdrop::Backdrop>(std::move(*source)));
    return {};
}

}  // namespace app
