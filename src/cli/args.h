// The parsed command line as typed records: one record per command, its
// fields in the order of the option lists (see command_tree.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace cli {

// In these records build_cli reads each plain member as required and each optional one as
// optional, so only an optional member can tell that its option was left out. A plain bool still
// needs an entry among the parsed values, which is where absent flags are filled in.
struct ProjectNewArgs {
    std::string title;
    std::optional<std::string> audio;
    bool json = false;
};
struct ProjectListArgs {
    bool json = false;
};
struct ProjectShowArgs {
    std::string project;
};
struct ProjectUpdateArgs {
    std::string project;
    // Read in double precision, so that a value far out of range is shown
    // as typed rather than as a single-precision infinity.
    std::optional<double> bpm;
    std::optional<std::string> title;
    std::optional<std::string> resolution;
};
using ProjectCmd = std::variant<ProjectNewArgs, ProjectListArgs, ProjectShowArgs, ProjectUpdateArgs>;

struct LyricsImportArgs {
    std::string project;
    std::optional<std::string> file;
    bool json = false;
};
struct LyricsListArgs {
    std::string project;
    bool json = false;
};
using LyricsCmd = std::variant<LyricsImportArgs, LyricsListArgs>;

struct ComponentsListArgs {
    std::optional<std::string> kind;
    bool json = false;
};
struct ComponentsShowArgs {
    std::string kind;
    std::string id;
};
using ComponentsCmd = std::variant<ComponentsListArgs, ComponentsShowArgs>;

// build_cli fills the fields by position. The first three share a type, so reordering them here
// without reordering the reads there would still compile and would swap, say, kind and id.
struct SetArgs {
    std::string kind;
    std::string id;
    std::string project;
    std::optional<std::string> config;
};

struct BackdropSetArgs {
    std::string project;
    std::string file;
    std::optional<std::string> kind;
    std::optional<std::string> config;
};
struct BackdropSearchArgs {
    std::string query;
    std::optional<std::string> orientation;
    std::optional<std::string> project;
    // Holds only for a record built without a count. On the command line the parsed value replaces
    // it, so the default a user sees comes from the option table.
    std::uint64_t count = 8;
    bool json = false;
};
struct BackdropFetchArgs {
    std::string project;
    // Exactly one of query and photo must be set. The record can't express that, so backdrop_fetch
    // checks it.
    std::optional<std::string> query;
    std::optional<std::string> photo;
    std::optional<std::string> config;
};
struct BackdropConfigArgs {
    std::string project;
    // Required here, unlike in the set and fetch records, and backdrop_config relies on that when
    // it dereferences the checked settings.
    std::string config;
};
struct BackdropClearArgs {
    std::string project;
};
// Empty, but still a type of its own, because backdrop_cmd picks the command by the type held in
// the variant.
struct BackdropSchemaArgs {};
using BackdropCmd = std::variant<BackdropSetArgs, BackdropSearchArgs, BackdropFetchArgs, BackdropConfigArgs,
                                 BackdropClearArgs, BackdropSchemaArgs>;

struct AlignArgs {
    std::string project;
    bool separate = true;
    std::string language;
    std::string device;
};

struct RenderFrameArgs {
    double frame = 0;
    std::string project;
    std::string out;
    bool seconds = false;
    std::optional<std::string> resolution;
};

struct ThumbnailArgs {
    std::string project;
    std::string out;
    std::optional<double> at;
};

struct ExportArgs {
    std::string project;
    std::string out;
    std::string codec = "h264";
    std::string quality = "medium";
    std::optional<std::string> start_line;
    std::optional<std::string> end_line;
    std::optional<std::string> resolution;
};

// The top-level commands in the order of the help listing.
using Cmd = std::variant<ProjectCmd, LyricsCmd, ComponentsCmd, SetArgs, BackdropCmd, AlignArgs, RenderFrameArgs,
                         ThumbnailArgs, ExportArgs>;

struct Cli {
    Cmd cmd;
};

}  // namespace cli
