// The manifest check of a background pack: every member's descriptor,
// settings and defaults against the pack's tables, written out here as text
// so that the check does not read the tables it checks.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "component/component.h"
#include "component/registry.h"
#include "schema/schema.h"

namespace component::testing {

struct ExpectedBackground {
    std::string_view id, name, description, category, accent;
    std::vector<std::string_view> tags;
    double intensity;
    // The member's own settings, one per line: "key|Label|#colour" (group
    // "Colors"), "key|Label|Group|default|min|max|step", or a toggle
    // "key|Label|Group|true".
    std::string_view fields;
    double speed = 1;  // the `speed` default
};

inline std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

inline schema::ConfigSchema expected_schema(const ExpectedBackground& e) {
    auto b = schema::SchemaBuilder::create()
                 .slider("speed", "Tempo speed", "Motion", e.speed, 0.25, 4, 0.25)
                 .slider("intensity", "Intensity", "Motion", e.intensity, 0, 1, 0.05);
    for (const auto& line : split(e.fields, '\n')) {
        const auto p = split(line, '|');
        if (p.size() == 3)
            b.color(p[0], p[1], p[2], "Colors");
        else if (p.size() == 4)
            b.toggle(p[0], p[1], p[3] == "true", p[2]);
        else if (p.size() == 7)
            b.slider(p[0], p[1], p[2], std::stod(p[3]), std::stod(p[4]), std::stod(p[5]), std::stod(p[6]));
        else
            ADD_FAILURE() << "bad field row: " << line;
    }
    return std::move(b).build();
}

// Checks the members in order against the expected rows.
template <class Members>
void expect_manifest(const Members& members, const std::vector<ExpectedBackground>& expected) {
    ASSERT_EQ(members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(std::string(e.id));
        const auto bg = component::background_by_id(members[i].meta.id);
        ASSERT_TRUE(bg);
        const auto meta = bg->meta();
        EXPECT_EQ(meta, ComponentMeta::create(e.id, e.name, e.description)
                            .with_category(e.category)
                            .with_accent(e.accent)
                            .with_tags(std::span<const std::string_view>(e.tags)));
        EXPECT_FALSE(meta.preview_text);
        const auto want = expected_schema(e);
        EXPECT_EQ(bg->schema(), want);
        // Defaults: the speed, the intensity, then every own default.
        const auto defaults = bg->schema().default_config();
        EXPECT_EQ(defaults.at("speed"), e.speed);
        EXPECT_EQ(defaults.at("intensity"), e.intensity);
        EXPECT_EQ(defaults.size(), want.fields.size());
        EXPECT_EQ(defaults, want.default_config());
    }
}

}  // namespace component::testing
