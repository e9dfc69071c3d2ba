// What the template pack tests share: the manifest check (every member's
// meta, schema and defaults against the pack's tables, and the members
// registered together in pack order), a fixture that draws a member's line
// with its default settings, and scene readers.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "component/member.h"
#include "component/member_records.h"
#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "line_fixture.h"

namespace template_test {

struct ManifestRow {
    const char* id;
    const char* name;
    const char* preview;
    const char* accent;
    std::vector<std::string> tags;
    const char* font;
    bool uppercase;
    const char* own;  // own slider defaults, JSON
    std::vector<std::string> labels;
    std::vector<std::string> groups;
};

inline void check_pack_manifest(std::span<const component::TemplateMember> members,
                                const std::vector<ManifestRow>& rows, const std::string& category) {
    ASSERT_EQ(members.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.id);
        const auto t = component::template_by_id(members[i].meta.id);
        ASSERT_TRUE(t);
        const auto meta = t->meta();
        EXPECT_EQ(meta.id, r.id);
        EXPECT_EQ(meta.name, r.name);
        EXPECT_EQ(meta.category, category);
        EXPECT_EQ(meta.accent, r.accent);
        EXPECT_EQ(meta.preview_text, r.preview);
        EXPECT_EQ(meta.tags, r.tags);
        EXPECT_FALSE(meta.description.empty());

        const auto schema = t->schema();
        const auto base = component::schema_of(component::templates::kit::base_rows(r.font, r.uppercase, r.accent));
        ASSERT_EQ(schema.fields.size(), base.fields.size() + r.labels.size());
        for (std::size_t f = 0; f < base.fields.size(); ++f) EXPECT_EQ(schema.fields[f], base.fields[f]);
        auto defaults = base.default_config();
        defaults.update(nlohmann::json::parse(r.own));
        EXPECT_EQ(schema.default_config(), defaults);
        ASSERT_EQ(r.groups.size(), r.labels.size());
        for (std::size_t f = 0; f < r.labels.size(); ++f) {
            const auto& field = schema.fields[base.fields.size() + f];
            EXPECT_EQ(field.label, r.labels[f]);
            EXPECT_EQ(field.group, r.groups[f]);
            EXPECT_EQ(field.control, schema::ControlKind::Slider);
        }
    }
    // Registered together, in pack order.
    const auto all = component::all_templates();
    std::size_t at = 0;
    while (at < all.size() && all[at]->meta().id != rows[0].id) ++at;
    ASSERT_LE(at + rows.size(), all.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(all[at + i]->meta().id, rows[i].id);
}

// Draws one member of a pack on a 100-frame line (15 frames a beat, 30 fps,
// 1920 × 1080) with the member's default settings.
class PackDraw : public ::testing::Test {
protected:
    PackDraw(std::span<const component::TemplateMember> members, const char* text)
        : members_(members), text_(text) {}

    Line line(std::size_t member, std::uint32_t frame, const char* text = nullptr,
              model::LineKind kind = model::LineKind::Chorus) {
        Line l{fonts, timed(text ? text : text_, kind, 100)};
        l.config = component::template_by_id(members_[member].meta.id)->schema().default_config();
        l.frame_in_line = frame;
        l.line_frames = 100;
        return l;
    }
    scene::Scene draw(std::size_t member, const Line& l) {
        scene::Scene s;
        component::template_by_id(members_[member].meta.id)->draw_line(s, l.ctx());
        return s;
    }

    text::FontCtx fonts;

private:
    std::span<const component::TemplateMember> members_;
    const char* text_;
};

// The commands of one kind, in drawing order.
template <class T>
std::vector<T> all_of(const scene::Scene& s) {
    std::vector<T> out;
    for (const auto& c : s.commands())
        if (const auto* v = std::get_if<T>(&c)) out.push_back(*v);
    return out;
}

// A "#rrggbb" colour as 0xrrggbb at an opacity, as the templates paint it.
inline scene::Color rgb(std::uint32_t hex, double opacity) {
    return scene::Color::rgb8(hex >> 16, (hex >> 8) & 0xff, hex & 0xff).with_alpha(
        component::templates::kit::quantize_opacity(opacity));
}
inline constexpr std::uint32_t kText = 0xf8fafc;  // the base text colour

}  // namespace template_test
