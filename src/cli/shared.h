// What every command handler shares: where the project library lives, how it
// is opened and a project loaded, the component kinds and canvas presets a
// user may type, and the indented JSON the commands print.
//
// Every function fails with one plain message, the text the user sees after
// "error: ". Nothing is cached: the library is found and opened per command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/project.h"
#include "store/project_summary.h"
#include "store/store.h"
#include "unsplash/photo.h"
#include "util/data_dir.h"
#include "util/result.h"

namespace cli {

// Reads one environment variable as raw bytes; none when unset.
using EnvLookup = util::EnvLookup;

// `BRUMEL_STORE_DIR` when set to valid UTF-8 (unchanged: relative stays
// relative, empty means the working directory); otherwise the XDG data
// directory (util/data_dir.h) joined with the configuration's "identifier".
util::Result<std::filesystem::path> app_data_dir();
util::Result<std::filesystem::path> app_data_dir(const EnvLookup& env, std::string_view app_config);

// The library in "store" under the data directory, created when missing.
util::Result<store::Store> open_store();

// The project with this id, or "project {} not found (...)".
util::Result<model::Project> load_project(store::Store& store, std::string_view id);

// The command's one save of the project; errors: the store's outermost message.
util::Result<void> save_project(store::Store& store, const model::Project& project);

// A command's own change to a project, applied to whatever is stored.
using ProjectChange = std::function<util::Result<void>(model::Project& project)>;

// Applies `change` to the project and saves it. Another program (the editor,
// a command running beside this one) may save the project in between: then
// the newer project is loaded and the change applied to it again, so neither
// change is lost. `loaded`, when given, is the project as this store loaded
// it earlier (a long command computes its change from it). Returns the
// project as saved; a change that fails stops the update with its error.
util::Result<model::Project> update_project(store::Store& store, std::string_view id, const ProjectChange& change,
                                            std::optional<model::Project> loaded = std::nullopt);

// "template", "background" or "timevisual" for any accepted spelling.
util::Result<std::string_view> parse_kind(std::string_view typed);

// Width and height of "landscape", "vertical" or "square".
util::Result<std::pair<std::uint32_t, std::uint32_t>> resolution_preset(std::string_view name);

// Replaces the project's canvas by the named preset, in memory only; nothing
// happens without a name.
util::Result<void> apply_resolution(model::Project& project, const std::optional<std::string>& name);

// Indented JSON (two spaces, keys in the record's order, no final newline).
std::string to_json(const model::Project& project);
std::string to_json(const std::vector<model::LyricLine>& lines);
std::string to_json(const std::vector<store::ProjectSummary>& summaries);
std::string to_json(const std::vector<unsplash::Photo>& photos);

// A project's title as typed, refused when it is longer than a title may be,
// or empty or white space only (a project listed under no name cannot be told
// apart).
util::Result<void> check_title(std::string_view title);

// Whether the project library exists under the data directory; `project
// list` reads an absent one as empty instead of creating it.
util::Result<bool> library_exists();

// Nothing when the file's metadata can be read (it exists and is reachable);
// else "{what} file is a symbolic link loop: {shown}" when its links lead in
// a circle, or "{what} file not found: {shown}".
util::Result<void> check_metadata_readable(const std::filesystem::path& path, std::string_view what,
                                           std::string_view shown);

// Frame `frame` as seconds with two decimals ("{:.2}"); fps 0 counts as 1.
std::string seconds_text(std::uint32_t frame, std::uint32_t fps);

// The text of a `--config` option as JSON, or "--config is not valid JSON: {}".
util::Result<nlohmann::json> parse_config_json(std::string_view text);

// A failed schema check: the header line, "  - {}" per problem, then the hint.
std::string problem_list(std::string_view header, const std::vector<std::string>& problems,
                         std::string_view hint);

}  // namespace cli
