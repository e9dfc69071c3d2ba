// Rows a time-visual pack's manifest test compares with the registry: the
// schema rows in the text form of tv_scene.h, written from the pack's tables,
// and a check that a pack's members stand together in registry order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "component/info.h"
#include "component/registry.h"
#include "tv_scene.h"

namespace component::testing::tv::manifest {

inline std::string num(double v) { return nlohmann::json(v).dump(); }

inline std::string position(const std::string& def) {
    return "position|select|Position|Layout|\"" + def + "\"||||positions";
}
inline std::string slider(const std::string& key, const std::string& label, const std::string& group, double def,
                          double lo, double hi, double step) {
    return key + "|slider|" + label + "|" + group + "|" + num(def) + "|" + num(lo) + "|" + num(hi) + "|" + num(step) +
           "|";
}
inline std::string size(const std::string& label, double def, double lo, double hi) {
    return slider("size", label, "Layout", def, lo, hi, 1);
}
inline std::string color(const std::string& key, const std::string& label, const std::string& def) {
    return key + "|color|" + label + "|Colors|\"" + def + "\"||||";
}
inline std::string font(const std::string& def) { return "font|select|Font|Type|\"" + def + "\"||||fonts"; }
inline std::string toggle(const std::string& key, const std::string& label) {
    return key + "|toggle|" + label + "|Options|true||||";
}

struct Member {
    std::string meta;
    std::vector<std::string> fields;
};

// The members stand in this order from the first one's place on, with their
// metas, schemas and default configurations.
inline void expect_pack(const std::vector<Member>& expected) {
    const auto infos = component::list_time_visuals();
    ASSERT_FALSE(expected.empty());
    const std::string first_id = expected[0].meta.substr(0, expected[0].meta.find('|'));
    std::size_t first = 0;
    while (first < infos.size() && infos[first].meta.id != first_id) ++first;
    ASSERT_LE(first + expected.size(), infos.size()) << first_id;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& info = infos[first + i];
        SCOPED_TRACE(info.meta.id);
        EXPECT_EQ(meta_row(info.meta), expected[i].meta);
        EXPECT_EQ(rows(info.schema), expected[i].fields);
        nlohmann::json defaults = nlohmann::json::object();
        for (const auto& f : info.schema.fields) defaults[f.key] = f.default_value;
        EXPECT_EQ(info.default_config, defaults);
    }
}

}  // namespace component::testing::tv::manifest
