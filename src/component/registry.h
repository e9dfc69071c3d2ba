// The one place that names every component: the three family lists in their
// fixed order, lookups by id and the descriptor lists.
//
// Lists are rebuilt on every call and owned by the caller; nothing is cached
// (a box only points at its constant descriptor, so it costs nothing).
// Position 0 of each family is the family's first entry, on which the
// composition falls back.
#pragma once

#include <string_view>
#include <vector>

#include "component/component.h"

namespace component {

struct ComponentInfo;  // component/info.h

// The family lists. (`templates`, `backgrounds` and `time_visuals` name the
// families' namespaces, hence the `all_` prefix.)
std::vector<TemplateBox> all_templates();
std::vector<BackgroundBox> all_backgrounds();
std::vector<TimeVisualBox> all_time_visuals();

// One descriptor per component, in registry order (include component/info.h
// to use them).
std::vector<ComponentInfo> list_templates();
std::vector<ComponentInfo> list_backgrounds();
std::vector<ComponentInfo> list_time_visuals();

// The component whose meta id equals `id` byte for byte (case matters,
// nothing is trimmed), or null. Never falls back on its own.
TemplateBox template_by_id(std::string_view id);
BackgroundBox background_by_id(std::string_view id);
TimeVisualBox time_visual_by_id(std::string_view id);

}  // namespace component
