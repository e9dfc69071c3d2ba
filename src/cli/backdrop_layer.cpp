/*
 * Checks blend settings text against the backdrop schema, and opens a project's stored backdrop as
 * a layer of a composition. The two steps are independent: the first serves commands that save
 * settings, the second those that draw.
 */
#include "cli/backdrop_layer.h"

#include <memory>

#include "backdrop/backdrop.h"
#include "backdrop/config.h"
#include "backdrop/still_render_source.h"
#include "cli/shared.h"
#include "store/asset_files.h"

namespace cli {

util::Result<std::optional<nlohmann::json>> validated_backdrop_config(const std::optional<std::string>& text) {
    if (!text) return std::optional<nlohmann::json>();
    auto value = TRY(parse_config_json(*text));
    auto checked = backdrop::schema().validate(value);
    if (!checked)
        return util::fail(problem_list("invalid backdrop config:", checked.error(),
                                       "(see `sorvel cli backdrop schema` for the fields)"));
    return std::optional<nlohmann::json>(std::move(*checked));
}

util::Result<void> attach_backdrop(const std::filesystem::path& assets_dir, const model::Project& project,
                                   engine::Composition& comp) {
    if (!project.background_video) return {};
    auto file = store::existing_asset(assets_dir, project.background_video->asset_id);
    // A missing file leaves the composition without a backdrop, while a file that exists but can't
    // be opened is an error below.
    if (!file) return {};
    const bool image = project.background_video->kind == model::BackdropKind::Image;
    // Needs the composition's width and height already set, as the source is opened for that size.
    auto source = backdrop::open_still_render_source(*file, image, comp.width, comp.height);
    if (!source) return util::fail(source.error().message());
    comp.backdrop.attach(std::make_unique<backdrop::Backdrop>(std::move(*source)));
    return {};
}

}  // namespace cli
