/*
 * Turns plain arguments into schema fields and collects them in call order. The helpers make one
 * Field at a time: make_field fills the parts common to all of them, then the helper for a kind
 * adds its default, bounds or options. Each builder operation has a form for named builders, which
 * appends to fields_, and one for temporaries, which delegates to the first and moves the result
 * out. build ends the chain by moving the list into a ConfigSchema.
 */
#include <cmath>

#include "schema/schema.h"

namespace schema {
namespace {

// Enough for almost every component's settings, so a schema is built with a
// single allocation for its field list.
constexpr std::size_t kTypicalFieldCount = 16;

// The group is set even when its text is empty, so the JSON form of a field made here carries a
// "group" key. Bounds, step and options stay absent until the caller fills them.
Field make_field(std::string_view key, ControlKind control, std::string_view label, std::string_view group) {
    Field f;
    f.key = key;
    f.control = control;
    f.label = label;
    f.group.emplace(group);
    return f;
}

Field color_field(std::string_view key, std::string_view label, std::string_view default_color,
                  std::string_view group) {
    Field f = make_field(key, ControlKind::Color, label, group);
    f.default_value = std::string(default_color);
    return f;
}

Field slider_field(std::string_view key, std::string_view label, std::string_view group, double default_value,
                   double min, double max, double step) {
    Field f = make_field(key, ControlKind::Slider, label, group);
    // With both bounds present, resolve limits a stored number on both sides: for 0.5 and 1.6, a
    // stored 2 becomes 1.6.
    f.min = min;
    f.max = max;
    f.step = step;
    // A JSON document cannot hold NaN or an infinity; the integer 0 stands in.
    if (std::isfinite(default_value))
        f.default_value = default_value;
    else
        f.default_value = 0;
    return f;
}

Field toggle_field(std::string_view key, std::string_view label, bool default_value, std::string_view group) {
    Field f = make_field(key, ControlKind::Toggle, label, group);
    f.default_value = default_value;
    return f;
}

Field select_field(std::string_view key, std::string_view label, std::string_view default_value,
                   std::span<const Choice> choices, std::string_view group) {
    Field f = make_field(key, ControlKind::Select, label, group);
    // Filled before the loop, so an empty span still leaves a list, which the JSON form writes as
    // an empty array.
    auto& options = f.options.emplace();
    options.reserve(choices.size());
    for (const auto& [value, text] : choices) options.push_back({std::string(value), std::string(text)});
    f.default_value = std::string(default_value);
    return f;
}

}  // namespace

std::string_view control_name(ControlKind kind) {
    switch (kind) {
        case ControlKind::Color: return "color";
        case ControlKind::Slider: return "slider";
        case ControlKind::Toggle: return "toggle";
        case ControlKind::Select: return "select";
        case ControlKind::Text: return "text";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind lacks its case.
    return "text";
}

SchemaBuilder SchemaBuilder::create() {
    SchemaBuilder b;
    b.fields_.reserve(kTypicalFieldCount);
    return b;
}

SchemaBuilder& SchemaBuilder::color(std::string_view key, std::string_view label, std::string_view default_color,
                                    std::string_view group) & {
    fields_.push_back(color_field(key, label, default_color, group));
    return *this;
}
SchemaBuilder SchemaBuilder::color(std::string_view key, std::string_view label, std::string_view default_color,
                                   std::string_view group) && {
    // Inside a member function *this is an lvalue, so this call picks the & overload and does not
    // recurse. That overload returns a reference; std::move lets the returned builder take over
    // the field list instead of copying it.
    return std::move(color(key, label, default_color, group));
}

SchemaBuilder& SchemaBuilder::slider(std::string_view key, std::string_view label, std::string_view group,
                                     double default_value, double min, double max, double step) & {
    fields_.push_back(slider_field(key, label, group, default_value, min, max, step));
    return *this;
}
SchemaBuilder SchemaBuilder::slider(std::string_view key, std::string_view label, std::string_view group,
                                    double default_value, double min, double max, double step) && {
    return std::move(slider(key, label, group, default_value, min, max, step));
}

SchemaBuilder& SchemaBuilder::toggle(std::string_view key, std::string_view label, bool default_value,
                                     std::string_view group) & {
    fields_.push_back(toggle_field(key, label, default_value, group));
    return *this;
}
SchemaBuilder SchemaBuilder::toggle(std::string_view key, std::string_view label, bool default_value,
                                    std::string_view group) && {
    return std::move(toggle(key, label, default_value, group));
}

SchemaBuilder& SchemaBuilder::select(std::string_view key, std::string_view label, std::string_view default_value,
                                     std::span<const Choice> choices, std::string_view group) & {
    fields_.push_back(select_field(key, label, default_value, choices, group));
    return *this;
}
SchemaBuilder SchemaBuilder::select(std::string_view key, std::string_view label, std::string_view default_value,
                                    std::span<const Choice> choices, std::string_view group) && {
    return std::move(select(key, label, default_value, choices, group));
}

// Moves the list out, hence the && qualifier: a named builder has to be passed as
// std::move(b).build().
ConfigSchema SchemaBuilder::build() && { return ConfigSchema{std::move(fields_)}; }

}  // namespace schema
