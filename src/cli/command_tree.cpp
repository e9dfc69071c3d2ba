/*
 * Builds the table of commands, options and positional values that the command line is described
 * by, and answers two lookups on its nodes. Small row builders fix how type, required and default
 * combine for one argument; build_tree assembles the commands from those rows, and command_tree
 * builds the result once and hands out references to it. The texts are views of string literals
 * and constants, so they outlive the tree and copying a row copies no text. Order matters
 * throughout: rows and commands appear in help in the order they are written here.
 */
#include "cli/command_tree.h"

#include <algorithm>

namespace cli {

namespace {

using T = ValueType;

// Row builders, so the table below reads like the option lists it mirrors.
ArgSpec opt(std::string_view field, std::string_view name, std::string_view value_name, ValueType type,
            std::string_view help = {}) {
    // Neither required nor defaulted, so the table supplies nothing when the option is left out.
    // The builders fill ArgSpec by position: `false` is `required` and `nullopt` is
    // `default_value`, so a change to the member order in ArgSpec has to be carried into each of
    // them.
    return ArgSpec{field, name, value_name, type, false, std::nullopt, help};
}
ArgSpec req(std::string_view field, std::string_view name, std::string_view value_name, ValueType type,
            std::string_view help = {}) {
    // Required with no default; the usage line spells such an option out by name instead of
    // folding it into `[OPTIONS]`.
    return ArgSpec{field, name, value_name, type, true, std::nullopt, help};
}
ArgSpec dflt(std::string_view field, std::string_view name, std::string_view value_name, ValueType type,
             std::string_view default_value, std::string_view help) {
    // Not required, because the default stands in when the option is absent. The default is kept
    // as text and parsed like a typed value, so it has to be valid for `type`: "8" for a U64,
    // "true" for a Bool. Help adds it after the help text as `[default: 8]`.
    return ArgSpec{field, name, value_name, type, false, default_value, help};
}
ArgSpec flag(std::string_view field, std::string_view name, std::string_view help = {}) {
    // The Flag type is what makes takes_value() false, so the empty value name is never printed
    // and the label is just `--json`.
    return ArgSpec{field, name, {}, ValueType::Flag, false, std::nullopt, help};
}
ArgSpec pos(std::string_view field, std::string_view value_name, ValueType type, std::string_view help = {}) {
    // The empty long name is what makes positional() true. These rows are marked required too, and
    // the order of such rows within a command is the order in which the values are typed.
    return ArgSpec{field, {}, value_name, type, true, std::nullopt, help};
}
// Shared by the commands that cannot run without a project. `backdrop search` declares its own
// `project` row instead, because there the option may be left out.
ArgSpec project_id() { return req("project", "project", "PROJECT", T::Text); }

CommandSpec build_tree() {
    // A group: its own argument list is empty and its subcommands are not, which is what
    // is_group() tests. Each subcommand is a leaf with an empty last list. The usage line of `new`
    // ends in `[OPTIONS] --title <TITLE>`, since `title` is required while `audio` and `json` are
    // not.
    CommandSpec project{
        "project",
        "Create, list, inspect, or tune projects in the shared library",
        {},
        {
            {"new",
             "Create a project (optionally importing its audio) and print its id",
             {req("title", "title", "TITLE", T::Text),
              opt("audio", "audio", "AUDIO", T::Path,
                  "Path to the song audio (mp3/wav/m4a/…). Copied into the asset store"),
              flag("json", "json", "Print the full project JSON instead of just the id")},
             {}},
            {"list", "List the library, most-recently-updated first", {flag("json", "json")}, {}},
            {"show", "Print one project as JSON", {project_id()}, {}},
            {"update",
             "Update project-level settings (tempo, title, canvas)",
             {project_id(), opt("bpm", "bpm", "BPM", T::F64, "Tempo in BPM — drives all beat-synced animation"),
              opt("title", "title", "TITLE", T::Text),
              opt("resolution", "resolution", "RESOLUTION", T::Text,
                  "Canvas preset: landscape (1920×1080), vertical (1080×1920), square (1080×1080)")},
             {}},
        }};

    // Help texts name other commands and options as plain words, such as `export
    // --start-line/--end-line` here. Nothing ties them to the rows they mean, so renaming an
    // option calls for a search through these strings as well.
    CommandSpec lyrics{
        "lyrics",
        "Import lyrics text into a project (section parsing included)",
        {},
        {
            {"import",
             "Parse lyrics (sections like `[Verse]` / `[Chorus 2]` become section lines; chorus blocks get "
             "chorus styling) and replace the project's lines",
             {project_id(), opt("file", "file", "FILE", T::Path, "Lyrics text file; omit to read from stdin"),
              flag("json", "json", "Print the parsed lines as JSON")},
             {}},
            {"list",
             "List the project's lyric lines: id, kind, timing, text — one per line. The ids feed `export "
             "--start-line/--end-line` (clip a chorus/hook)",
             {project_id(), flag("json", "json", "Full line JSON instead of the compact table")},
             {}},
        }};

    // `kind` is plain Text, so the table accepts any word; the handler resolves it and fails on an
    // unknown one. In `show` the kind comes before the id because positional values are matched in
    // declaration order.
    CommandSpec components{
        "components",
        "Inspect the component registry (templates / backgrounds / time-visuals)",
        {},
        {
            {"list",
             "Dump the registry: id + name + category + tags + schema per component",
             {opt("kind", "kind", "KIND", T::Text, "Filter to one kind: template | background | timevisual"),
              flag("json", "json", "Full JSON (schemas included). Default is a compact id/name/tags table")},
             {}},
            {"show",
             "Print one component (meta + schema + default config) as JSON",
             {pos("kind", "KIND", T::Text, "template | background | timevisual"), pos("id", "ID", T::Text)},
             {}},
        }};

    // A leaf at the top level: it has arguments and an empty subcommand list. Usage lists required
    // options before positional values whatever the order here, so it reads `[OPTIONS] --project
    // <PROJECT> <KIND> <ID>`.
    CommandSpec set{"set",
                    "Activate a component on a project, with schema-validated config",
                    {pos("kind", "KIND", T::Text, "What to set: template | background | timevisual"),
                     pos("id", "ID", T::Text, "The component id (see `components list`)"), project_id(),
                     opt("config", "config", "CONFIG", T::Text,
                         "Config JSON, validated against the component's schema with field-level errors. "
                         "Omitted fields take their defaults")},
                    {}};

    // The subcommands differ in how they treat the project: required for `set`, `fetch`, `config`
    // and `clear`, optional for `search`, absent for `schema`. ArgSpec has no field for a range, a
    // list of choices or a relation between options, so the limits of `count` and the interplay of
    // `--query` and `--photo` are told in help text only.
    CommandSpec backdrop{
        "backdrop",
        "Manage the image/video backdrop layer (local files or Unsplash)",
        {},
        {
            {"set",
             "Use a local image or video file as the project's backdrop layer (renders behind the procedural "
             "background, which blends over it)",
             {project_id(),
              req("file", "file", "FILE", T::Path,
                  "Image (png/jpg/webp/…) or video (mp4/mov/…) file. Copied into the asset store"),
              opt("kind", "kind", "KIND", T::Text, "Override the extension-based detection: image | video"),
              opt("config", "config", "CONFIG", T::Text,
                  "Blend config JSON, validated (see `backdrop schema`): fit, scrim, blur, brightness, blendMode, "
                  "overlayOpacity")},
             {}},
            {"search",
             "Search Unsplash for backdrop photos. Prints id, size, dominant color, and description per hit so "
             "the caller can pick the best mood match",
             {req("query", "query", "QUERY", T::Text),
              opt("orientation", "orientation", "ORIENTATION", T::Text,
                  "landscape | portrait | squarish. Omit to match the project's canvas via --project, or \"any\""),
              opt("project", "project", "PROJECT", T::Text,
                  "Project whose canvas decides the orientation (when --orientation is omitted)"),
              dflt("count", "count", "COUNT", T::U64, "8", "How many results (1–30)"), flag("json", "json")},
             {}},
            {"fetch",
             "Download a photo from Unsplash (sized to cover the canvas) and set it as the backdrop. Prints the "
             "required attribution line",
             {project_id(),
              opt("query", "query", "QUERY", T::Text,
                  "Search query — the top result is used. (Prefer `backdrop search` first, then `--photo <id>` "
                  "for a deliberate pick.)"),
              opt("photo", "photo", "PHOTO", T::Text, "A specific photo id from `backdrop search`"),
              opt("config", "config", "CONFIG", T::Text, "Blend config JSON, validated (see `backdrop schema`)")},
             {}},
            {"config",
             "Update only the blend config of the current backdrop (validated; omitted fields take their "
             "defaults)",
             {project_id(), req("config", "config", "CONFIG", T::Text)},
             {}},
            {"clear", "Remove the backdrop — the procedural background draws alone again", {project_id()}, {}},
            {"schema", "Print the backdrop blend-config schema (field kinds, ranges, options)", {}, {}},
        }};

    // `separate` is a Bool, not a Flag, because it is on by default: a flag can only be present or
    // absent, while this one can be switched off with `--separate false`.
    CommandSpec align{
        "align",
        "Force-align the project's lyrics to its audio (an external alignment service, started on loopback)",
        {project_id(),
         dflt("separate", "separate", "SEPARATE", T::Bool, "true",
              "Run the Demucs vocal-separation pre-pass (better on dense mixes; slower)"),
         dflt("language", "language", "LANGUAGE", T::Text, "",
              "ISO language code hint (e.g. \"en\", \"sn\"). Empty = auto"),
         dflt("device", "device", "DEVICE", T::Text, "",
              "Force a torch device (\"cuda\" / \"mps\" / \"cpu\"). Empty = auto")},
        {}};

    // `frame` is a floating-point value so that one argument serves both readings, a frame index
    // or, with `--seconds`, a time such as 70.5.
    CommandSpec render_frame{
        "render-frame",
        "Render one frame to a PNG (the visual-QA loop)",
        {pos("frame", "FRAME", T::F64, "Composition frame index to render (a time like `70.5` with --seconds)"),
         project_id(), req("out", "out", "OUT", T::Path, "Output PNG path"),
         flag("seconds", "seconds", "Interpret `frame` as seconds instead of a frame index"),
         opt("resolution", "resolution", "RESOLUTION", T::Text,
             "Render at a canvas preset (landscape | vertical | square) without changing the stored project — QA "
             "stills for a `--resolution` export")},
        {}};

    // `at` has no default in the table because mid-track depends on the length of the song, which
    // a fixed text cannot express; the help text states the rule instead.
    CommandSpec thumbnail{
        "thumbnail",
        "Render a YouTube-style thumbnail: the project's full look with the song title as the lyric text",
        {project_id(), req("out", "out", "OUT", T::Path, "Output PNG path"),
         opt("at", "at", "AT", T::F64,
             "Moment to capture, in seconds — picks the backdrop/animation phase the still shows. Defaults to "
             "mid-track")},
        {}};

    // The variable cannot be called `export`, which is a C++ keyword. The two line options show
    // why a row holds both a field and a long name: the record field is `start_line`, the typed
    // option is `--start-line`.
    CommandSpec export_cmd{
        "export",
        "Export the project to an MP4",
        {project_id(), req("out", "out", "OUT", T::Path, "Output MP4 path"),
         dflt("codec", "codec", "CODEC", T::Text, "h264", "h264 | hevc | av1"),
         dflt("quality", "quality", "QUALITY", T::Text, "medium", "low | medium | high"),
         opt("start_line", "start-line", "START_LINE", T::Text,
             "First lyric line of the clip — a line id from `lyrics list`. The clip starts at that line's first "
             "on-screen frame. Omit to start at the top"),
         opt("end_line", "end-line", "END_LINE", T::Text,
             "Last lyric line of the clip (inclusive) — the clip runs through that line's last on-screen frame. "
             "Omit to run to the end of the song"),
         opt("resolution", "resolution", "RESOLUTION", T::Text,
             "Export at a canvas preset (landscape | vertical | square) without changing the stored project — "
             "e.g. a vertical chorus clip for Shorts from a landscape library project")},
        {}};

    // The order of this list is the order of the Commands section on the top-level help screen.
    // The locals are moved from here, so nothing may read them afterwards.
    return CommandSpec{program_name,
                       "Sorvel — turn audio + lyrics into animated lyric videos",
                       {},
                       {std::move(project), std::move(lyrics), std::move(components), std::move(set),
                        std::move(backdrop), std::move(align), std::move(render_frame), std::move(thumbnail),
                        std::move(export_cmd)}};
}

}  // namespace

// Matches the whole word exactly, including case, and returns null when nothing fits, which is
// also the answer for any word on a leaf. The pointer refers into this node's own vector, so it
// lives only as long as the node does. The `help` entry shown on group screens is not in the tree
// and is not found here.
const CommandSpec* CommandSpec::find_subcommand(std::string_view word) const {
    for (const auto& sub : subcommands)
        if (sub.name == word) return &sub;
    return nullptr;
}

// Looks at this command's own arguments only, not at those of its subcommands, so the groups in
// this tree answer false.
bool CommandSpec::has_positionals() const {
    return std::any_of(args.begin(), args.end(), [](const ArgSpec& a) { return a.positional(); });
}

const CommandSpec& command_tree() {
    // Built on the first call and once only, even with several threads calling, as the language
    // guarantees for a local static. Pointers and references into the tree therefore stay valid
    // while the program runs.
    static const CommandSpec tree = build_tree();
    return tree;
}

}  // namespace cli
