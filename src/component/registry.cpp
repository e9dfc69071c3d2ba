// Registration tables. Each family is the concatenation of its groups in
// registry order (stand-alone components first, then the packs); a group is a
// module's `members()`, its factories in the module's own order. Adding a pack
// is one line in its family's table, at the pack's place.
#include "component/registry.h"

#include <span>

#include "component/backgrounds/ember_glow.h"
#include "component/templates/letter_dance.h"
#include "component/time_visuals/none.h"

namespace component {

namespace {

template <class Factory>
using Group = std::span<const Factory> (*)();

// Function-local tables: the lists may be asked for during static
// initialisation (test generators), before namespace-scope tables exist.

// Templates, position 0 "letter-dance" first.
const std::vector<Group<TemplateFactory>>& template_groups() {
    static const std::vector<Group<TemplateFactory>> groups = {
        templates::letter_dance::members,  // position 0
    };
    return groups;
}

// Backgrounds, position 0 "ember-glow" first.
const std::vector<Group<BackgroundFactory>>& background_groups() {
    static const std::vector<Group<BackgroundFactory>> groups = {
        backgrounds::ember_glow::members,  // position 0
    };
    return groups;
}

// Time visuals: "none" with the stand-alone time visuals, then the packs.
const std::vector<Group<TimeVisualFactory>>& time_visual_groups() {
    static const std::vector<Group<TimeVisualFactory>> groups = {
        time_visuals::none::members,  // position 0
    };
    return groups;
}

template <class Box, class Factory>
std::vector<Box> build(const std::vector<Group<Factory>>& groups) {
    std::vector<Box> out;
    for (const auto& group : groups)
        for (const auto& factory : group()) out.push_back(factory());
    return out;
}

template <class Box>
std::vector<ComponentInfo> describe(std::vector<Box> list) {
    std::vector<ComponentInfo> out;
    out.reserve(list.size());
    for (const auto& c : list) {
        auto schema = c->schema();
        auto meta = c->meta();
        auto defaults = schema.default_config();
        out.push_back(ComponentInfo{std::move(meta), std::move(schema), std::move(defaults)});
    }
    return out;
}

template <class Box>
Box find(std::vector<Box> list, std::string_view id) {
    for (auto& c : list)
        if (c->meta().id == id) return std::move(c);
    return nullptr;
}

}  // namespace

std::vector<TemplateBox> all_templates() { return build<TemplateBox>(template_groups()); }
std::vector<BackgroundBox> all_backgrounds() { return build<BackgroundBox>(background_groups()); }
std::vector<TimeVisualBox> all_time_visuals() { return build<TimeVisualBox>(time_visual_groups()); }

std::vector<ComponentInfo> list_templates() { return describe(all_templates()); }
std::vector<ComponentInfo> list_backgrounds() { return describe(all_backgrounds()); }
std::vector<ComponentInfo> list_time_visuals() { return describe(all_time_visuals()); }

TemplateBox template_by_id(std::string_view id) { return find(all_templates(), id); }
BackgroundBox background_by_id(std::string_view id) { return find(all_backgrounds(), id); }
TimeVisualBox time_visual_by_id(std::string_view id) { return find(all_time_visuals(), id); }

}  // namespace component
