// Configuration schemas: the settings a component (or the backdrop) declares,
// field by field, and the three operations that turn a stored configuration
// into what the drawing code reads.
//
//   schema::ConfigSchema s = schema::SchemaBuilder::create()
//       .color("textColor", "Text", "#f8fafc", "Colors")
//       .slider("fontScale", "Font scale", "Type", 1.0, 0.5, 1.6, 0.05)
//       .build();
//
// Schemas only travel outward (to the editor page and the command line); none
// is ever read back from JSON.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include "json/writer.h"
#include "schema/control.h"

namespace schema {

// "color", "slider", "toggle", "select" or "text".
std::string_view control_name(ControlKind kind);

struct SelectOption {
    std::string value;  // what a configuration stores ("anton")
    std::string label;  // what the editor shows ("Anton")

    bool operator==(const SelectOption&) const = default;
};

// Members in JSON key order.
struct Field {
    std::string key;
    ControlKind control = ControlKind::Color;
    std::string label;
    std::optional<std::string> group;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
    std::optional<std::vector<SelectOption>> options;
    // Written as "default" (a C++ keyword, hence the longer name).
    nlohmann::json default_value;

    bool operator==(const Field&) const = default;
};

// Either the complete configuration object or every problem found, in order.
using Validation = tl::expected<nlohmann::json, std::vector<std::string>>;

struct ConfigSchema {
    std::vector<Field> fields;  // in the order they were added; may be empty

    // Every field's key with a copy of its default; with duplicate keys the
    // later field wins.
    nlohmann::json default_config() const;

    // Lenient: merges `config` over the defaults, keeping only values of the
    // right type (sliders bounded, selects among their options) and dropping
    // unknown keys. Anything but an object gives the defaults. Never fails.
    nlohmann::json resolve(const nlohmann::json& config) const;

    // Strict: the complete object when every key is known and every value
    // fits, otherwise all problems (unknown keys in key order, then at most one
    // per field in schema order). Never clamps.
    Validation validate(const nlohmann::json& config) const;

    bool operator==(const ConfigSchema&) const = default;
};

// A field list under construction. Each operation appends exactly one field
// and hands the builder back, so calls chain; it checks nothing (duplicate
// keys, colour texts, select defaults and crossed bounds are all kept as
// given). Text arguments are copied.
//
// On a temporary the builder is moved along the chain; on a named builder
// the operations append in place and return it by reference.
class SchemaBuilder {
public:
    // An empty builder (the `new` of the design: a C++ keyword).
    static SchemaBuilder create();

    // Colour picker; the default text is stored unchanged as a JSON string.
    [[nodiscard]] SchemaBuilder color(std::string_view key, std::string_view label,
                                      std::string_view default_color, std::string_view group) &&;
    SchemaBuilder& color(std::string_view key, std::string_view label,
                         std::string_view default_color, std::string_view group) &;

    // Slider. Note the group comes third, before the numbers. A non-finite
    // default is stored as the JSON integer 0.
    [[nodiscard]] SchemaBuilder slider(std::string_view key, std::string_view label, std::string_view group,
                                       double default_value, double min, double max, double step) &&;
    SchemaBuilder& slider(std::string_view key, std::string_view label, std::string_view group,
                          double default_value, double min, double max, double step) &;

    // On/off toggle with a boolean default.
    [[nodiscard]] SchemaBuilder toggle(std::string_view key, std::string_view label, bool default_value,
                                       std::string_view group) &&;
    SchemaBuilder& toggle(std::string_view key, std::string_view label, bool default_value,
                          std::string_view group) &;

    // Select with its choices (value, label) in display order; an empty list
    // still gives an (empty) options list.
    [[nodiscard]] SchemaBuilder select(std::string_view key, std::string_view label, std::string_view default_value,
                                       std::span<const Choice> choices, std::string_view group) &&;
    SchemaBuilder& select(std::string_view key, std::string_view label, std::string_view default_value,
                          std::span<const Choice> choices, std::string_view group) &;
    [[nodiscard]] SchemaBuilder select(std::string_view key, std::string_view label, std::string_view default_value,
                                       std::initializer_list<Choice> choices, std::string_view group) && {
        return std::move(*this).select(key, label, default_value, std::span<const Choice>(choices), group);
    }
    SchemaBuilder& select(std::string_view key, std::string_view label, std::string_view default_value,
                          std::initializer_list<Choice> choices, std::string_view group) & {
        return select(key, label, default_value, std::span<const Choice>(choices), group);
    }

    // The fields, in the order of the calls.
    [[nodiscard]] ConfigSchema build() &&;

    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

// JSON forms. The writers produce {"fields": [...]} with each field's keys in
// declaration order ("key", "control", "label", "group", "min", "max", "step",
// "options", "default"); absent optional members are left out, never null.
void write(json::Writer& w, const ConfigSchema& schema);
void write(json::Writer& w, const Field& field);
void write(json::Writer& w, const SelectOption& option);
std::string to_json_text(const ConfigSchema& schema, json::Layout layout = json::Layout::Compact);

// The same content as an in-memory JSON value (so its objects hold their keys
// in byte order). Found by nlohmann's ADL conversion: `nlohmann::json j = schema;`.
void to_json(nlohmann::json& j, ControlKind kind);
void to_json(nlohmann::json& j, const SelectOption& option);
void to_json(nlohmann::json& j, const Field& field);
void to_json(nlohmann::json& j, const ConfigSchema& schema);

}  // namespace schema
