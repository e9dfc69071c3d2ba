// The registered components the tests draw, looked up by id once and kept
// for the whole test run (a box only points at its constant descriptor).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "component/registry.h"
#include "schema/schema.h"

namespace component::testing {

namespace detail {
template <class Box, class Lookup>
const auto& kept(std::string_view id, Lookup lookup) {
    static std::map<std::string, Box, std::less<>> boxes;
    auto it = boxes.find(id);
    if (it == boxes.end()) it = boxes.emplace(std::string(id), lookup(id)).first;
    if (!it->second) ADD_FAILURE() << "no registered component " << id;
    return *it->second;
}
}  // namespace detail

inline const Template& registered_template(std::string_view id) {
    return detail::kept<TemplateBox>(id, template_by_id);
}
inline const Background& registered_background(std::string_view id) {
    return detail::kept<BackgroundBox>(id, background_by_id);
}
inline const TimeVisual& registered_time_visual(std::string_view id) {
    return detail::kept<TimeVisualBox>(id, time_visual_by_id);
}

}  // namespace component::testing
