// The outward JSON form of schemas, as text (compact or indented, keys in
// declaration order) and as an in-memory value.
#include "schema/schema.h"

namespace schema {

void write(json::Writer& w, const SelectOption& option) {
    w.begin_object();
    w.key("value");
    w.string(option.value);
    w.key("label");
    w.string(option.label);
    w.end_object();
}

// The text shows keys in the order of these calls, so moving a block changes the output.
void write(json::Writer& w, const Field& field) {
    w.begin_object();
    w.key("key");
    w.string(field.key);
    w.key("control");
    w.string(control_name(field.control));
    w.key("label");
    w.string(field.label);
    if (field.group) {
        w.key("group");
        w.string(*field.group);
    }
    // Bounds and step are doubles: written as floats ("0.0", "1.6").
    const std::pair<const char*, const std::optional<double>&> numbers[] = {
        {"min", field.min}, {"max", field.max}, {"step", field.step}};
    for (const auto& [name, v] : numbers) {
        // Skips the key together with the number; a key alone would leave the object malformed.
        if (!v) continue;
        w.key(name);
        w.f64(*v);
    }
    // Tests presence, not size: a select without choices still gets an empty array.
    if (field.options) {
        w.key("options");
        w.begin_array();
        for (const auto& o : *field.options) write(w, o);
        w.end_array();
    }
    w.key("default");
    w.value(field.default_value);
    w.end_object();
}

void write(json::Writer& w, const ConfigSchema& schema) {
    w.begin_object();
    w.key("fields");
    w.begin_array();
    for (const auto& f : schema.fields) write(w, f);
    w.end_array();
    w.end_object();
}

std::string to_json_text(const ConfigSchema& schema, json::Layout layout) {
    json::Writer w(layout);
    write(w, schema);
    return w.take();
}

// Stores the name; without this overload nlohmann would convert the enum to its underlying
// integer. The Field conversion below relies on it for "control".
void to_json(nlohmann::json& j, ControlKind kind) { j = std::string(control_name(kind)); }

void to_json(nlohmann::json& j, const SelectOption& option) {
    j = nlohmann::json::object();
    j["value"] = option.value;
    j["label"] = option.label;
}

void to_json(nlohmann::json& j, const Field& field) {
    // Replaces whatever j held before, since indexing by key throws on a value such as an array or
    // a string.
    j = nlohmann::json::object();
    j["key"] = field.key;
    j["control"] = field.control;
    j["label"] = field.label;
    if (field.group) j["group"] = *field.group;
    if (field.min) j["min"] = *field.min;
    if (field.max) j["max"] = *field.max;
    if (field.step) j["step"] = *field.step;
    if (field.options) {
        // A reference to the array inside j, so the loop fills it in place, converting each option
        // through the overload above.
        auto& options = j["options"] = nlohmann::json::array();
        for (const auto& o : *field.options) options.push_back(o);
    }
    j["default"] = field.default_value;
}

void to_json(nlohmann::json& j, const ConfigSchema& schema) {
    // Built apart and moved in at the end, which spares a copy of the array. An empty schema still
    // gets "fields", holding an empty array.
    auto fields = nlohmann::json::array();
    for (const auto& f : schema.fields) fields.push_back(f);
    j = nlohmann::json::object();
    j["fields"] = std::move(fields);
}

}  // namespace schema
