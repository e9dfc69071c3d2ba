// backdrop set | search | fetch | config | clear | schema
#include <array>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "backdrop/config.h"
#include "cli/backdrop_layer.h"
#include "cli/dispatch.h"
#include "cli/shared.h"
#include "cli/utf8.h"
#include "json/writer.h"
#include "store/asset_files.h"
#include "unsplash/client.h"
#include "util/numeric.h"
#include "util/text.h"

namespace cli {
namespace {

// Entries in both tables are lower case and without the dot, the form is_image brings an extension
// into before it compares.
constexpr std::array<std::string_view, 10> image_extensions{"png", "jpg",  "jpeg", "bmp",  "tif",
                                                            "tiff", "webp", "avif", "heic", "heif"};
// An animated format such as gif counts as video here, so a still gif needs --kind image to be
// taken as an image.
constexpr std::array<std::string_view, 7> video_extensions{"mp4", "mov", "m4v", "mkv", "avi", "webm", "gif"};

bool listed(std::string_view ext, auto const& table) {
    for (auto e : table)
        if (e == ext) return true;
    return false;
}

// Whether the file is a still image: by --kind when given, else by extension.
util::Result<bool> is_image(const std::string& file, const std::optional<std::string>& kind) {
    // A given kind settles the matter without a look at the file name. The match is exact, so
    // "Image" is refused.
    if (kind) {
        if (*kind == "image") return true;
        if (*kind == "video") return false;
        return util::fail("unknown --kind `" + *kind + "` (valid: image, video)");
    }
    // For "clip.MP4" this gives ".MP4", then "MP4", then "mp4", which is a video. A name without
    // an extension gives an empty string, as does a name like ".png", whose leading dot does not
    // start an extension.
    std::string ext = std::filesystem::path(file).extension().string();
    if (!ext.empty()) ext.erase(0, 1);  // the dot
    // An extension that isn't valid UTF-8 becomes empty: it matches neither table, and the raw
    // bytes stay out of the message below.
    ext = is_valid_utf8(ext) ? util::ascii_lower(ext) : std::string();
    if (listed(ext, image_extensions)) return true;
    if (listed(ext, video_extensions)) return false;
    return util::fail("can't tell image from video for `." + ext + "` \u2014 pass --kind image|video");
}

// The photo orientation that suits a canvas, compared in single precision.
std::string orientation_of(std::uint32_t width, std::uint32_t height) {
    // A zero side has no usable ratio, and a zero height would divide by zero.
    if (width == 0 || height == 0) return "landscape";
    const float r = static_cast<float>(width) / static_cast<float>(height);
    // A ratio within 0.05 of 1 counts as square: 1000x1040 gives about 0.96 and is squarish,
    // 1920x1080 gives about 1.78 and is landscape, 1080x1920 gives about 0.56 and is portrait.
    if (std::fabs(r - 1.0f) <= 0.05f) return "squarish";
    return r >= 1.0f ? "landscape" : "portrait";
}

util::Result<std::string> access_key() {
    const auto data_dir = TRY(app_data_dir());
    return unsplash::access_key(data_dir);
}

// Checks the file, its kind, the settings and the project before importing, so that a mistake in
// the arguments ends the command before anything is copied into the library. The project is
// changed last, once the imported file's details are known.
util::Result<void> backdrop_set(const BackdropSetArgs& a, Io io) {
    TRY_VOID(check_metadata_readable(a.file, "backdrop", escape_controls(a.file)));
    const bool image = TRY(is_image(a.file, a.kind));
    auto config = TRY(validated_backdrop_config(a.config));
    auto store = TRY(open_store());
    (void)TRY(load_project(store, a.project));
    auto meta = store.import_backdrop_file(a.file, image);
    if (!meta) return util::fail("importing backdrop: " + meta.error().full());
    // Guards the new copy until keep() is called. A failed update returns before that call, so the
    // copy is never marked as kept by a project that doesn't refer to it.
    store::UnsavedAsset copy(store.assets_dir(), meta->asset_id);
    io.out << "imported " << (image ? "image" : "video") << " backdrop: " << escape_controls(meta->name) << " (" << meta->width << "x"
           << meta->height << (meta->duration_sec > 0 ? ", " + num::fixed(meta->duration_sec, 1) + "s" : "")
           << ")\n";
    // Filled inside the update, from the project as it stands just before the change, not from the
    // earlier load, which may be out of date by then.
    std::vector<std::string> before;
    const auto saved = TRY(update_project(store, a.project, [&](model::Project& p) -> util::Result<void> {
        before = store::asset_ids(p);
        p.background_video = *meta;
        // Without --config the project's existing blend settings stay as they are and apply to the
        // new backdrop.
        if (config) p.background_video_config = *config;
        return {};
    }));
    copy.keep();
    // Must follow the save: it compares the assets named before with those in the saved project,
    // and a failed save returns early with the old backdrop still in use.
    store.remove_assets_let_go(before, saved);
    io.out << "set backdrop on " << a.project << "\n";
    return {};
}

util::Result<void> backdrop_search(const BackdropSearchArgs& a, Io io, const unsplash::Client& client) {
    // The key is looked up first, so a missing key is reported before a wrong --orientation.
    const auto key = TRY(access_key());
    std::string orientation;  // empty: any
    if (a.orientation) {
        if (*a.orientation == "landscape" || *a.orientation == "portrait" || *a.orientation == "squarish")
            orientation = *a.orientation;
        else if (*a.orientation != "any")
            return util::fail("unknown --orientation `" + *a.orientation +
                              "` (valid: landscape, portrait, squarish, any)");
    } else if (a.project) {
        // Reached only without --orientation: an explicit choice, even "any", wins, and the
        // project is then not loaded at all.
        auto store = TRY(open_store());
        const auto project = TRY(load_project(store, *a.project));
        orientation = orientation_of(project.width, project.height);
    }
    const auto photos = TRY(client.search(key, a.query, orientation, num::sat_int<std::uint32_t>(a.count)));
    // Tested before the empty case, so that a script asking for JSON gets JSON even when nothing
    // was found.
    if (a.json) {
        io.out << to_json(photos) << "\n";
    } else if (photos.empty()) {
        io.out << "(no results for \"" << escape_controls(a.query) << "\")\n";
    } else {
        for (const auto& p : photos)
            io.out << escape_controls(p.id) << "  " << p.width << "x" << p.height << "  " << escape_controls(p.color)
                   << "  " << escape_controls(p.author) << "  \u2014 "
                   << (p.description.empty() ? "(no description)" : escape_controls(p.description)) << "\n";
    }
    return {};
}

util::Result<void> backdrop_fetch(const BackdropFetchArgs& a, Io io, const unsplash::Client& client) {
    auto config = TRY(validated_backdrop_config(a.config));
    const auto key = TRY(access_key());
    auto store = TRY(open_store());
    auto project = TRY(load_project(store, a.project));
    // Equal means both given or both missing. The test runs after the settings, key and project
    // are read, so their errors come first, but before any request is made.
    if (a.query.has_value() == a.photo.has_value()) return util::fail("pass exactly one of --query or --photo");

    unsplash::Photo photo;
    if (a.photo) {
        photo = TRY(client.get_photo(key, *a.photo));
    } else {
        // Asks for a single hit in the orientation of the project's canvas, so the first result is
        // taken without a choice.
        auto hits = TRY(client.search(key, *a.query, orientation_of(project.width, project.height), 1));
        if (hits.empty()) return util::fail("no Unsplash results for \"" + *a.query + "\"");
        photo = std::move(hits.front());
    }
    io.out << "downloading " << escape_controls(photo.id) << " (" << photo.width << "x" << photo.height << ", "
           << escape_controls(photo.color)
           << ") \u2026\n";
    const auto bytes = TRY(client.download(key, photo, project.width, project.height));
    auto asset = store.write_asset_bytes("jpg", bytes);
    if (!asset) return util::fail(asset.error().full());
    // Guarded before the file is probed, so that a failed probe, like a failed save, returns
    // without keep().
    store::UnsavedAsset copy(store.assets_dir(), *asset);
    // The size recorded is that of the stored file, which can differ from the photo's own size
    // printed above.
    auto meta = store.backdrop_meta_for_asset(*asset, "Unsplash " + photo.id + " \u2014 " + photo.author, true);
    if (!meta) return util::fail("probing downloaded image: " + meta.error().message());
    io.out << "stored " << escape_controls(meta->name) << " (" << meta->width << "x" << meta->height << " after sizing)\n";

    std::vector<std::string> before;
    const auto saved = TRY(update_project(store, a.project, [&](model::Project& p) -> util::Result<void> {
        before = store::asset_ids(p);
        p.background_video = *meta;
        if (config) p.background_video_config = *config;
        return {};
    }));
    copy.keep();
    store.remove_assets_let_go(before, saved);
    io.out << "set backdrop on " << a.project << "\n"
           << "attribution: Photo by " << escape_controls(photo.author) << " on Unsplash \u2014 "
           << escape_controls(photo.page_url) << "\n";
    return {};
}

util::Result<void> backdrop_config(const BackdropConfigArgs& a, Io io) {
    auto config = TRY(validated_backdrop_config(a.config));
    auto store = TRY(open_store());
    (void)TRY(update_project(store, a.project, [&](model::Project& p) -> util::Result<void> {
        // Tested inside the update, on the very project about to be saved. The failure returned
        // here ends the update, and the settings are left unassigned.
        if (!p.background_video)
            return util::fail("project has no backdrop \u2014 set one first (`backdrop set`/`fetch`)");
        // Replaces the settings as a whole. Since the checked object is complete, a field left out
        // of the text goes back to its default instead of keeping its earlier value.
        p.background_video_config = *config;
        return {};
    }));
    io.out << "updated backdrop config on " << a.project << "\n";
    return {};
}

// Clearing keeps the backdrop's file in the library (only a replaced one
// leaves it).
util::Result<void> backdrop_clear(const BackdropClearArgs& a, Io io) {
    auto store = TRY(open_store());
    // Carries the earlier state out of the update for the message. Clearing a project without a
    // backdrop still succeeds, and its blend settings are left in place.
    bool had_backdrop = true;
    (void)TRY(update_project(store, a.project, [&](model::Project& p) -> util::Result<void> {
        had_backdrop = p.background_video.has_value();
        p.background_video.reset();
        return {};
    }));
    if (!had_backdrop) io.out << "(project had no backdrop)\n";
    io.out << "cleared backdrop on " << a.project << "\n";
    return {};
}

// A free JSON value: every object's keys come out sorted.
util::Result<void> backdrop_schema(Io io) {
    const auto schema = backdrop::schema();
    nlohmann::json shown = nlohmann::json::object();
    shown["default"] = schema.resolve(nlohmann::json::object());
    shown["schema"] = schema;
    io.out << json::dump(shown, json::Layout::Indented) << "\n";
    return {};
}

}  // namespace

// Takes the client from the caller, so that one set up differently can be used. The final else
// covers whatever has no branch of its own, at present only the schema command; a new alternative
// needs a branch above it, or it would print the schema.
util::Result<void> backdrop_cmd(const BackdropCmd& cmd, Io io, const unsplash::Client& client) {
    return std::visit(
        [&](const auto& a) -> util::Result<void> {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, BackdropSetArgs>) return backdrop_set(a, io);
            else if constexpr (std::is_same_v<A, BackdropSearchArgs>) return backdrop_search(a, io, client);
            else if constexpr (std::is_same_v<A, BackdropFetchArgs>) return backdrop_fetch(a, io, client);
            else if constexpr (std::is_same_v<A, BackdropConfigArgs>) return backdrop_config(a, io);
            else if constexpr (std::is_same_v<A, BackdropClearArgs>) return backdrop_clear(a, io);
            else return backdrop_schema(io);
        },
        cmd);
}

// The temporary client lives until the whole call has returned, so the commands may hold it by
// reference.
util::Result<void> backdrop_cmd(const BackdropCmd& cmd, Io io) { return backdrop_cmd(cmd, io, unsplash::Client()); }

}  // namespace cli
