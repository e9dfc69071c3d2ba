// Media brought into the library: written or copied under a new asset id in
// the assets folder, then probed.
#include "store/asset_files.h"
#include "store/file_names.h"
#include "store/probe.h"
#include "store/store.h"

namespace store {

namespace {

// The extension an imported file keeps, or `fallback` when its name has none,
// it is not UTF-8, or it could not be part of a plain asset id (a backslash).
std::string import_extension(const std::filesystem::path& path, std::string_view fallback) {
    const auto name = file_name(path.native());
    auto ext = name ? extension(*name) : std::nullopt;
    if (!ext || !is_valid_utf8(*ext) || !is_plain_file_name("x." + *ext)) return std::string(fallback);
    return *ext;
}

// The file name shown for an import, or `fallback` when there is none or it
// is not UTF-8.
std::string display_name(const std::filesystem::path& path, std::string_view fallback) {
    auto name = file_name(path.native());
    if (!name || !is_valid_utf8(*name)) return std::string(fallback);
    return *name;
}

const IdMaker kUid = [] { return model::uid(); };

}  // namespace

util::Result<std::string> Store::write_asset_bytes(std::string_view extension,
                                                   std::span<const std::uint8_t> bytes) {
    return write_new_asset(assets_dir_, extension, bytes, kUid);
}

util::Result<model::AudioMeta> Store::import_audio(const std::filesystem::path& path) {
    const std::string ext = import_extension(path, "audio");
    // Measured under a name no asset has: killed meanwhile, it leaves no asset.
    auto copy = copy_pending_asset(assets_dir_, ext, path, kUid);
    if (!copy) return util::fail(std::move(copy.error()).context("copying audio " + quote_debug(path.native())));
    const auto duration = probe_duration(assets_dir_ / copy->name());
    auto id = TRY(copy->accept(kUid));
    return model::AudioMeta{display_name(path, "audio"), std::move(id), duration.value_or(0.0)};
}

util::Result<model::BackgroundVideoMeta> Store::import_backdrop_file(
    const std::filesystem::path& path, bool still_image) {
    const std::string ext = import_extension(path, still_image ? "png" : "mp4");
    auto copy = copy_pending_asset(assets_dir_, ext, path, kUid);
    if (!copy)
        return util::fail(std::move(copy.error()).context("copying backdrop " + quote_debug(path.native())));
    // A file that does not probe is refused, and its copy goes with it; only
    // a file accepted gets an asset id.
    auto meta = TRY(backdrop_meta_for_asset(copy->name(), display_name(path, "backdrop"), still_image));
    meta.asset_id = TRY(copy->accept(kUid));
    return meta;
}

util::Result<model::BackgroundVideoMeta> Store::backdrop_meta_for_asset(std::string asset_id,
                                                                        std::string name,
                                                                        bool still_image) {
    const auto file = TRY(asset_path(asset_id));
    const VideoProbe probe = TRY(probe_video(file));
    model::BackgroundVideoMeta meta;
    meta.name = std::move(name);
    meta.asset_id = std::move(asset_id);
    meta.duration_sec = still_image ? 0.0 : probe.duration_sec;
    meta.width = probe.width;
    meta.height = probe.height;
    meta.kind = still_image ? model::BackdropKind::Image : model::BackdropKind::Video;
    return meta;
}

}  // namespace store
