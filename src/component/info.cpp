/*
 * Turns metas and whole component descriptors into JSON along two parallel routes. The write
 * functions stream into a json::Writer, where the order of calls is the order of keys, and
 * to_json_text wraps them to return a string; the to_json functions fill an nlohmann value
 * instead. A field added to one route has to be added to the other to keep their content equal.
 */
#include "component/info.h"

namespace component {

namespace {

// Leaves out key and value together when unset; a set but empty string is still written.
void optional_string(json::Writer& w, std::string_view key, const std::optional<std::string>& value) {
    if (!value) return;
    w.key(key);
    w.string(*value);
}

}  // namespace

void write(json::Writer& w, const ComponentMeta& meta) {
    w.begin_object();
    w.key("id");
    w.string(meta.id);
    w.key("name");
    w.string(meta.name);
    w.key("description");
    w.string(meta.description);
    optional_string(w, "category", meta.category);
    optional_string(w, "accent", meta.accent);
    optional_string(w, "previewText", meta.preview_text);
    w.key("tags");
    w.begin_array();
    for (const auto& tag : meta.tags) w.string(tag);
    w.end_array();
    w.end_object();
}

void write(json::Writer& w, const ComponentInfo& info) {
    w.begin_object();
    w.key("meta");
    // The nested call writes a complete object, which becomes the value of the key just written.
    write(w, info.meta);
    w.key("schema");
    ::schema::write(w, info.schema);
    w.key("defaultConfig");
    w.value(info.default_config);
    w.end_object();
}

std::string to_json_text(const ComponentMeta& meta, json::Layout layout) {
    json::Writer w(layout);
    write(w, meta);
    return w.take();
}

std::string to_json_text(const ComponentInfo& info, json::Layout layout) {
    json::Writer w(layout);
    write(w, info);
    return w.take();
}

void to_json(nlohmann::json& j, const ComponentMeta& meta) {
    // Starting from a fresh object drops whatever `j` held before, so no stale optional key
    // survives.
    j = nlohmann::json::object();
    j["id"] = meta.id;
    j["name"] = meta.name;
    j["description"] = meta.description;
    if (meta.category) j["category"] = *meta.category;
    if (meta.accent) j["accent"] = *meta.accent;
    if (meta.preview_text) j["previewText"] = *meta.preview_text;
    j["tags"] = meta.tags;
}

void to_json(nlohmann::json& j, const ComponentInfo& info) {
    j = nlohmann::json::object();
    j["meta"] = info.meta;
    j["schema"] = info.schema;
    j["defaultConfig"] = info.default_config;
}

}  // namespace component
