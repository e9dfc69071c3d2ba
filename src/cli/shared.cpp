/*
 * Finds and opens the project library, loads and saves projects in it, and turns typed words and
 * records into the values and text that commands use. app_data_dir picks the data folder, and both
 * open_store and library_exists build on it, so they look in the same place. A handler opens the
 * store first and passes it to load_project, save_project or update_project, which keep no state
 * between calls. Store errors become util::fail messages here, and TRY hands them up to the
 * handler.
 */
#include "cli/shared.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "cli/app_config.h"
#include "cli/utf8.h"
#include "json/reader.h"
#include "lyrics/unicode_text.h"
#include "model/limits.h"
#include "json/writer.h"
#include "util/data_dir.h"
#include "util/numeric.h"

namespace cli {

namespace {

struct Preset {
    std::string_view name;
    std::uint32_t width, height;
};
constexpr std::array<Preset, 3> presets{{{"landscape", 1920, 1080}, {"vertical", 1080, 1920}, {"square", 1080, 1080}}};

// Matching is exact and case-sensitive. parse_kind returns a view of `canonical`, a string
// literal, so its result outlives the typed text.
struct KindSpelling {
    std::string_view typed, canonical;
};
constexpr std::array<KindSpelling, 9> kind_spellings{{
    {"template", "template"},
    {"templates", "template"},
    {"background", "background"},
    {"backgrounds", "background"},
    {"timevisual", "timevisual"},
    {"timevisuals", "timevisual"},
    {"time-visual", "timevisual"},
    {"time-visuals", "timevisual"},
    {"hud", "timevisual"},
}};

}  // namespace

util::Result<std::filesystem::path> app_data_dir(const EnvLookup& env, std::string_view app_config) {
    // A usable override returns before the configuration is parsed, so a broken configuration
    // matters only without it.
    if (auto dir = env("BRUMEL_STORE_DIR"); dir && is_valid_utf8(*dir)) return std::filesystem::path(*dir);
    auto config = json::parse(app_config);
    if (!config) return util::fail("reading the built-in application configuration: " + config.error().message());
    auto id = config->find("identifier");
    if (!config->is_object() || id == config->end() || !id->is_string())
        return util::fail("the built-in application configuration has no \"identifier\" text");
    return util::app_data_dir(id->get<std::string>(), env);
}

util::Result<std::filesystem::path> app_data_dir() { return app_data_dir(util::process_env, embedded_app_config()); }

namespace {
// Shared by open_store and library_exists, which must agree on the folder.
std::string_view kLibraryFolder = "store";
}

util::Result<store::Store> open_store() {
    auto data = TRY(app_data_dir());
    auto dir = data / kLibraryFolder;
    auto opened = store::Store::open(dir);
    if (!opened) return util::fail("opening store at " + dir.string() + ": " + opened.error().full());
    return std::move(*opened);
}

util::Result<bool> library_exists() {
    namespace fs = std::filesystem;
    const auto db = TRY(app_data_dir()) / kLibraryFolder / store::kDatabaseFile;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link at the database path counts as
    // existing and is left to open_store to report.
    if (fs::symlink_status(db, ec).type() != fs::file_type::not_found) return true;
    // Absent, unless something other than a folder stands in its way (a
    // file named like the data folder): opening the library names that.
    for (auto up = db.parent_path(); !up.empty(); up = up.parent_path()) {
        // Walks up to the nearest ancestor that exists. With a regular file at "/d/data",
        // "/d/data/store" reads as not found, then "/d/data" is no directory and the answer is
        // true.
        const auto type = fs::status(up, ec).type();
        if (type == fs::file_type::directory) return false;
        if (type != fs::file_type::not_found) return true;
        // The parent of "/" is "/" itself, so without this the loop would not end; a relative path
        // ends as an empty one instead.
        if (up == up.parent_path()) break;
    }
    return false;
}

util::Result<void> check_title(std::string_view title) {
    TRY_VOID(model::check_limit(model::Limit::TitleChars, double(model::title_length(title))));
    // One character that is not white space is enough to pass; an empty title skips the loop and
    // fails below.
    for (char32_t c : lyrics::uni::decode(title))
        if (!lyrics::uni::is_white_space(c)) return {};
    return util::fail("the title is blank: give the project a name with --title");
}

util::Result<model::Project> load_project(store::Store& store, std::string_view id) {
    std::vector<std::string> notes;
    auto found = store.load_project(id, &notes);
    // Printed before the result is checked, so notes show even when the load fails, and on
    // standard error, so JSON on standard output stays intact.
    for (const auto& note : notes) std::cerr << "warning: " << escape_controls(note) << "\n";
    if (!found) return util::fail(found.error().message());
    // Two layers: the outer one holds a store failure, the inner one is empty when no project has
    // this id.
    if (!*found) return util::fail("project " + escape_controls(id) + " not found (try `sorvel cli project list`)");
    return std::move(**found);
}

util::Result<void> save_project(store::Store& store, const model::Project& project) {
    auto saved = store.save_project(project);
    if (!saved) return util::fail(saved.error().message());
    return {};
}

// `change` may run up to 50 times, each time on a freshly loaded project after a lost race, so it
// must set its results anew and not add to those of an earlier run.
util::Result<model::Project> update_project(store::Store& store, std::string_view id, const ProjectChange& change,
                                            std::optional<model::Project> loaded) {
    // Each lost race means another save went through, so a few rounds settle
    // even a busy project; a short random pause keeps racers out of step.
    constexpr int kAttempts = 50;
    std::minstd_rand jitter(std::random_device{}());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        model::Project project = loaded ? std::move(*loaded) : TRY(load_project(store, id));
        // A moved-from optional still holds a value; without the reset, the next round would reuse
        // the emptied project instead of loading the newer one.
        loaded.reset();
        TRY_VOID(change(project));
        auto saved = store.save_project_if_unchanged(project);
        if (!saved) return util::fail(saved.error().message());
        // False means the stored project was changed since it was loaded: wait 1 to 20 ms, then
        // load again.
        if (*saved) return project;
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + jitter() % 20));
    }
    return util::fail("project " + escape_controls(id) +
                      " kept being changed by other programs while saving; nothing was saved (try again)");
}

util::Result<std::string_view> parse_kind(std::string_view typed) {
    for (const auto& k : kind_spellings)
        if (k.typed == typed) return k.canonical;
    // The valid kinds are written out here, so a new canonical kind in the table must be added to
    // this text too.
    return util::fail("unknown kind `" + std::string(typed) + "` (valid: template, background, timevisual)");
}

util::Result<std::pair<std::uint32_t, std::uint32_t>> resolution_preset(std::string_view name) {
    // Collected during the search, so after a complete miss it names every preset in table order.
    std::string valid;
    for (const auto& p : presets) {
        if (p.name == name) return std::pair{p.width, p.height};
        if (!valid.empty()) valid += ", ";
        valid += p.name;
    }
    return util::fail("unknown resolution `" + std::string(name) + "` (valid: " + valid + ")");
}

util::Result<void> apply_resolution(model::Project& project, const std::optional<std::string>& name) {
    if (!name) return {};
    // An unknown name returns here, before either side is set, so the canvas never ends up half
    // changed.
    const auto [w, h] = TRY(resolution_preset(*name));
    project.width = w;
    project.height = h;
    return {};
}

std::string to_json(const model::Project& project) { return project.serialize(json::Layout::Indented); }

std::string to_json(const std::vector<model::LyricLine>& lines) {
    return model::serialize_lines(lines, json::Layout::Indented);
}

std::string to_json(const std::vector<store::ProjectSummary>& summaries) {
    return store::serialize(summaries, json::Layout::Indented);
}

namespace {

// Writes an ordered value with its members in their own order.
void write_ordered(json::Writer& w, const nlohmann::ordered_json& v) {
    if (v.is_object()) {
        w.begin_object();
        for (const auto& [k, member] : v.items()) {
            w.key(k);
            write_ordered(w, member);
        }
        w.end_object();
    } else if (v.is_array()) {
        w.begin_array();
        for (const auto& e : v) write_ordered(w, e);
        w.end_array();
    } else {
        // Only scalars get here. Plain nlohmann::json sorts object keys, so converting a whole
        // object would lose the member order.
        w.value(nlohmann::json(v));
    }
}

}  // namespace

std::string to_json(const std::vector<unsplash::Photo>& photos) {
    // Made an array explicitly: a default value is null, which is what an empty photo list would
    // otherwise print.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& p : photos) list.push_back(unsplash::to_json(p));
    json::Writer w(json::Layout::Indented);
    write_ordered(w, list);
    return w.take();
}

util::Result<void> check_metadata_readable(const std::filesystem::path& path, std::string_view what,
                                           std::string_view shown) {
    std::error_code ec;
    (void)std::filesystem::status(path, ec);
    // Only the error code matters, not the file type, so a directory passes as well.
    if (!ec) return {};
    if (ec == std::errc::too_many_symbolic_link_levels)
        return util::fail(std::string(what) + " file is a symbolic link loop: " + std::string(shown));
    return util::fail(std::string(what) + " file not found: " + std::string(shown));
}

std::string seconds_text(std::uint32_t frame, std::uint32_t fps) {
    // The cast avoids integer division: frame 45 at 30 fps gives 1.50, not 1.
    return num::fixed(frame / static_cast<double>(num::max(fps, 1u)), 2);
}

util::Result<nlohmann::json> parse_config_json(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return util::fail("--config is not valid JSON: " + parsed.error().message());
    return std::move(*parsed);
}

std::string problem_list(std::string_view header, const std::vector<std::string>& problems,
                         std::string_view hint) {
    std::string text(header);
    text += "\n";
    // Each problem ends its own line, so the hint starts on a new one and the text gets no final
    // newline of its own.
    for (const auto& problem : problems) text += "  - " + problem + "\n";
    text += hint;
    return text;
}

}  // namespace cli
