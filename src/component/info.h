// Component descriptors: what the component lists hand to the editor page and
// the command line, and the JSON forms of descriptors and metas.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "component/meta.h"
#include "json/writer.h"
#include "schema/schema.h"

namespace component {

// Members in JSON order: "meta", "schema", "defaultConfig".
struct ComponentInfo {
    ComponentMeta meta;
    ::schema::ConfigSchema schema;
    nlohmann::json default_config;  // the schema's default configuration, keys in byte order

    bool operator==(const ComponentInfo&) const = default;
};

// Records with keys in declaration order: "id", "name", "description", then
// "category", "accent" and "previewText" only when present (never null),
// then "tags" (always an array).
void write(json::Writer& w, const ComponentMeta& meta);
void write(json::Writer& w, const ComponentInfo& info);
std::string to_json_text(const ComponentMeta& meta, json::Layout layout = json::Layout::Compact);
std::string to_json_text(const ComponentInfo& info, json::Layout layout = json::Layout::Compact);

// The same content as in-memory JSON values (keys then in byte order), found
// by nlohmann's ADL conversion: `nlohmann::json j = info;`.
void to_json(nlohmann::json& j, const ComponentMeta& meta);
void to_json(nlohmann::json& j, const ComponentInfo& info);

}  // namespace component
