/*
 * Turns the parser's matches into the typed record of one command. The command words pick a row of
 * a fixed table, and that row's builder reads its values by field name through a small reader,
 * which remembers the first required value it could not find. The builder always returns a record,
 * so the reader's error has to be checked before that record is used.
 */
#include "cli/build_cli.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

namespace {

// Reads fields by name; the first missing required one is kept as the error.
class Fields {
public:
    // Keeps a reference, so the matches must outlive the reader.
    explicit Fields(const Matches& m) : m_(m) {}

    template <class T>
    T req(std::string_view field) {
        // On a missing value this records the field and returns an empty T, so that a builder can
        // run to its end without a check at each read. Later misses leave the first message in
        // place.
        if (auto v = opt<T>(field)) return std::move(*v);
        if (error_.empty()) error_ = "the following required argument was not provided: " + std::string(field);
        return T{};
    }
    template <class T>
    std::optional<T> opt(std::string_view field) const {
        // The map's transparent comparator lets a string_view be looked up without building a
        // string.
        auto it = m_.values.find(field);
        if (it == m_.values.end()) return std::nullopt;
        // A value held under another type counts as absent. A field declared as F32 but read here
        // as double would be reported as missing, so the types asked for must match the parser's.
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }
    const std::string& error() const { return error_; }

private:
    const Matches& m_;
    std::string error_;
};

using S = std::string;
using Builder = std::function<Cmd(Fields&)>;

struct Route {
    std::string_view group;  // empty for a top-level leaf
    std::string_view name;
    Builder build;
};

// Built on the first call and shared afterwards. Each row must agree with the declared command
// tree in its words, field names and value types, since nothing here checks that at compile time.
const std::vector<Route>& routes() {
    static const std::vector<Route> table = {
        {"project", "new",
         [](Fields& f) -> Cmd {
             return ProjectCmd{ProjectNewArgs{f.req<S>("title"), f.opt<S>("audio"), f.req<bool>("json")}};
         }},
        {"project", "list", [](Fields& f) -> Cmd { return ProjectCmd{ProjectListArgs{f.req<bool>("json")}}; }},
        {"project", "show", [](Fields& f) -> Cmd { return ProjectCmd{ProjectShowArgs{f.req<S>("project")}}; }},
        {"project", "update",
         [](Fields& f) -> Cmd {
             // Values in a braced list are read from left to right, so with several missing the
             // first one in record order is the one reported.
             return ProjectCmd{ProjectUpdateArgs{f.req<S>("project"), f.opt<double>("bpm"), f.opt<S>("title"),
                                                 f.opt<S>("resolution")}};
         }},
        {"lyrics", "import",
         [](Fields& f) -> Cmd {
             return LyricsCmd{LyricsImportArgs{f.req<S>("project"), f.opt<S>("file"), f.req<bool>("json")}};
         }},
        {"lyrics", "list",
         [](Fields& f) -> Cmd { return LyricsCmd{LyricsListArgs{f.req<S>("project"), f.req<bool>("json")}}; }},
        {"components", "list",
         [](Fields& f) -> Cmd { return ComponentsCmd{ComponentsListArgs{f.opt<S>("kind"), f.req<bool>("json")}}; }},
        {"components", "show",
         [](Fields& f) -> Cmd { return ComponentsCmd{ComponentsShowArgs{f.req<S>("kind"), f.req<S>("id")}}; }},
        {"", "set",
         [](Fields& f) -> Cmd {
             return SetArgs{f.req<S>("kind"), f.req<S>("id"), f.req<S>("project"), f.opt<S>("config")};
         }},
        {"backdrop", "set",
         [](Fields& f) -> Cmd {
             return BackdropCmd{
                 BackdropSetArgs{f.req<S>("project"), f.req<S>("file"), f.opt<S>("kind"), f.opt<S>("config")}};
         }},
        {"backdrop", "search",
         [](Fields& f) -> Cmd {
             // The count must arrive as an unsigned 64-bit value; the record's own default of 8 is
             // not used on this path.
             return BackdropCmd{BackdropSearchArgs{f.req<S>("query"), f.opt<S>("orientation"), f.opt<S>("project"),
                                                   f.req<std::uint64_t>("count"), f.req<bool>("json")}};
         }},
        {"backdrop", "fetch",
         [](Fields& f) -> Cmd {
             return BackdropCmd{BackdropFetchArgs{f.req<S>("project"), f.opt<S>("query"), f.opt<S>("photo"),
                                                  f.opt<S>("config")}};
         }},
        {"backdrop", "config",
         [](Fields& f) -> Cmd { return BackdropCmd{BackdropConfigArgs{f.req<S>("project"), f.req<S>("config")}}; }},
        {"backdrop", "clear", [](Fields& f) -> Cmd { return BackdropCmd{BackdropClearArgs{f.req<S>("project")}}; }},
        {"backdrop", "schema", [](Fields&) -> Cmd { return BackdropCmd{BackdropSchemaArgs{}}; }},
        {"", "align",
         [](Fields& f) -> Cmd {
             return AlignArgs{f.req<S>("project"), f.req<bool>("separate"), f.req<S>("language"), f.req<S>("device")};
         }},
        {"", "render-frame",
         [](Fields& f) -> Cmd {
             return RenderFrameArgs{f.req<double>("frame"), f.req<S>("project"), f.req<S>("out"),
                                    f.req<bool>("seconds"), f.opt<S>("resolution")};
         }},
        {"", "thumbnail",
         [](Fields& f) -> Cmd { return ThumbnailArgs{f.req<S>("project"), f.req<S>("out"), f.opt<double>("at")}; }},
        {"", "export",
         [](Fields& f) -> Cmd {
             return ExportArgs{f.req<S>("project"),    f.req<S>("out"),      f.req<S>("codec"),
                               f.req<S>("quality"),    f.opt<S>("start_line"), f.opt<S>("end_line"),
                               f.opt<S>("resolution")};
         }},
    };
    return table;
}

bool is_group(std::string_view word) {
    // Top-level commands have an empty group, so "backdrop" is found here while "export" is not.
    for (const auto& r : routes())
        if (r.group == word) return true;
    return false;
}

}  // namespace

tl::expected<Cli, std::string> build_cli(const Matches& matches) {
    const auto& path = matches.path;
    // A group word alone, such as "backdrop", names no command. After this test the path has at
    // least one word, which the reads of path[0] and path.back() below rely on.
    if (path.empty() || (path.size() == 1 && is_group(path[0])))
        return tl::unexpected<std::string>("a subcommand is required but one was not provided");
    // The path "backdrop", "set" gives group "backdrop" and name "set"; the path "set" alone gives
    // an empty group and name "set".
    std::string_view group = path.size() >= 2 ? std::string_view(path[0]) : std::string_view();
    std::string_view name = path.size() >= 2 ? std::string_view(path[1]) : std::string_view(path[0]);
    for (const auto& r : routes()) {
        // Both parts must match, because names repeat: "set" is a top-level command and a backdrop
        // one, and "list" occurs in three groups.
        if (r.group != group || r.name != name) continue;
        Fields fields(matches);
        Cmd cmd = r.build(fields);
        if (!fields.error().empty()) return tl::unexpected(fields.error());
        return Cli{std::move(cmd)};
    }
    return tl::unexpected("the subcommand '" + std::string(path.back()) + "' wasn't recognized");
}

}  // namespace cli
