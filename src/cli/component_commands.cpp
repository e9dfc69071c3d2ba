// components list | show, and set
#include <array>
#include <variant>

#include <nlohmann/json.hpp>

#include "cli/dispatch.h"
#include "cli/shared.h"
#include "component/info.h"
#include "component/registry.h"
#include "json/writer.h"

namespace cli {

namespace {

// One row per canonical kind: its family list and the project members `set` writes.
struct Family {
    // Has to equal the spelling parse_kind returns, since family_of compares the two. It is also
    // the key in the JSON listing and the word in messages.
    std::string_view kind;
    // Returns a new vector on each call, so a pointer into one result must not be kept after that
    // vector is gone.
    std::vector<component::ComponentInfo> (*list)();
    // Pointers to members let set_cmd write the right pair of fields without branching on the
    // kind.
    std::string model::Project::*id_member;
    nlohmann::json model::Project::*config_member;
};

// Row order decides the order of the compact table when no kind is given: templates first. The
// JSON listing sorts its keys, so `background` leads there.
const std::array<Family, 3> families{{
    {"template", component::list_templates, &model::Project::template_id, &model::Project::template_config},
    {"background", component::list_backgrounds, &model::Project::background_id, &model::Project::background_config},
    {"timevisual", component::list_time_visuals, &model::Project::time_visual_id,
     &model::Project::time_visual_config},
}};

// The typed word goes through parse_kind first, and its error is passed on. The pointer returned
// refers to the constant table and stays valid for the whole run.
util::Result<const Family*> family_of(std::string_view typed) {
    auto kind = TRY(parse_kind(typed));
    for (const auto& f : families)
        if (f.kind == kind) return &f;
    return util::fail("unknown kind `" + std::string(typed) + "`");  // the kind table and this one agree
}

// The list is a temporary that ends with the loop, so the match is moved out and returned by
// value; a pointer to it would dangle.
std::optional<component::ComponentInfo> find(const Family& family, std::string_view id) {
    for (auto& info : family.list())
        if (info.meta.id == id) return std::move(info);
    return std::nullopt;
}

// Tags `a` and `b` give `a b`; no tags give an empty text, which the table prints as `[]`.
std::string joined_tags(const std::vector<std::string>& tags) {
    std::string out;
    for (const auto& t : tags) {
        if (!out.empty()) out += " ";
        out += t;
    }
    return out;
}

util::Result<void> components_list(const ComponentsListArgs& a, Io io) {
    std::vector<const Family*> taken;
    // An unknown kind returns here, before anything is written.
    if (a.kind)
        taken.push_back(TRY(family_of(*a.kind)));
    else
        for (const auto& f : families) taken.push_back(&f);

    if (a.json) {
        // Built as a free JSON value: every object's keys come out sorted.
        nlohmann::json listing = nlohmann::json::object();
        // The kind stays as a key even when only one was asked for, so the document has the same
        // shape with and without the filter.
        for (const Family* f : taken) listing[std::string(f->kind)] = f->list();
        io.out << json::dump(listing, json::Layout::Compact) << "\n";
        return {};
    }
    for (const Family* f : taken)
        for (const auto& info : f->list())
            io.out << f->kind << "  " << info.meta.id << "  " << info.meta.name << "  [" << joined_tags(info.meta.tags)
                   << "]\n";
    return {};
}

util::Result<void> components_show(const ComponentsShowArgs& a, Io io) {
    const Family* f = TRY(family_of(a.kind));
    auto info = find(*f, a.id);
    if (!info) return util::fail("no " + std::string(f->kind) + " with id `" + a.id + "`");
    io.out << component::to_json_text(*info, json::Layout::Indented) << "\n";
    return {};
}

}  // namespace

util::Result<void> components_cmd(const ComponentsCmd& cmd, Io io) {
    return std::visit(
        [&](const auto& a) -> util::Result<void> {
            // The `else` branch takes whatever is not the list record, so a third alternative
            // would need its own branch before it.
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, ComponentsListArgs>) return components_list(a, io);
            else return components_show(a, io);
        },
        cmd);
}

// The configuration is checked in full before the library is opened, so an
// invalid one never reaches a stored project.
util::Result<void> set_cmd(const SetArgs& a, Io io) {
    const Family* f = TRY(family_of(a.kind));
    std::string kind(f->kind);
    auto info = find(*f, a.id);
    if (!info) return util::fail("no " + kind + " with id `" + a.id + "` (see `components list`)");

    // Without `--config` an empty object is still validated, so both cases take the same path and
    // what gets stored is always the validated result, not the typed text.
    nlohmann::json requested = nlohmann::json::object();
    if (a.config) requested = TRY(parse_config_json(*a.config));
    auto checked = info->schema.validate(requested);
    if (!checked)
        return util::fail(problem_list("invalid config for " + kind + " `" + a.id + "`:", checked.error(),
                                       "(see `sorvel cli components show " + kind + " " + a.id + "` for the schema)"));

    auto store = TRY(open_store());
    (void)TRY(update_project(store, a.project, [&](model::Project& p) -> util::Result<void> {
        // The id and the configuration change in the same update, so the project does not end up
        // with one component's id and another's settings. `set template x` touches only the
        // template pair.
        p.*(f->id_member) = a.id;
        p.*(f->config_member) = *checked;
        return {};
    }));
    io.out << "set " << kind << " = " << a.id << " on " << a.project << "\n";
    return {};
}

}  // namespace cli
