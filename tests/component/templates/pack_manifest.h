// The manifest check of a template pack: each member's meta, schema and
// default configuration against the pack's tables, written out here as the
// expected rows, and the pack registered whole in its order.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "component/member.h"
#include "component/member_records.h"
#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "line_fixture.h"
#include "../registered.h"

namespace template_test {

struct ManifestEntry {
    const char* id;
    const char* name;
    const char* description;
    const char* accent;
    const char* preview;
    std::vector<std::string> tags;
    const char* font;
    bool uppercase;
    std::vector<component::FieldRow> own;  // after the six base settings
    const char* text_color = nullptr;      // the text's default where it is not the family's
};

inline void expect_manifest(std::span<const component::TemplateMember> members, std::string_view category,
                            const std::vector<ManifestEntry>& entries) {
    namespace kit = component::templates::kit;
    ASSERT_EQ(members.size(), entries.size());
    const auto all = component::all_templates();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        SCOPED_TRACE(e.id);
        const auto t = component::template_by_id(e.id);
        ASSERT_NE(t, nullptr);
        const auto meta = t->meta();
        EXPECT_EQ(members[i].meta.id, e.id);
        EXPECT_EQ(meta.name, e.name);
        EXPECT_EQ(meta.description, e.description);
        EXPECT_EQ(meta.category, category);
        EXPECT_EQ(meta.accent, e.accent);
        EXPECT_EQ(meta.preview_text, e.preview);
        EXPECT_EQ(meta.tags, e.tags);

        std::vector<component::FieldRow> rows;
        for (const auto& row : kit::base_rows(e.font, e.uppercase, e.accent)) rows.push_back(row);
        if (e.text_color) rows.front() = component::color_row("textColor", "Text", e.text_color);
        rows.insert(rows.end(), e.own.begin(), e.own.end());
        const auto want = component::schema_of(rows);
        const auto schema = t->schema();
        EXPECT_EQ(schema.fields, want.fields);
        EXPECT_EQ(schema.default_config(), want.default_config());

    }
    // Registered whole, in pack order, one after another.
    std::size_t at = 0;
    while (at < all.size() && all[at]->meta().id != entries.front().id) ++at;
    ASSERT_LE(at + entries.size(), all.size());
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(all[at + i]->meta().id, entries[i].id);
}

// A line for the registered template `id` with its default configuration.
inline Line member_line(text::FontCtx& fonts, const char* id, const char* text, std::uint32_t frame,
                        std::uint32_t frames, model::LineKind kind = model::LineKind::Verse) {
    Line l{fonts, timed(text, kind, frames)};
    l.config = component::testing::registered_template(id).schema().default_config();
    l.frame_in_line = frame;
    l.line_frames = frames;
    return l;
}

inline scene::Scene draw_member(const char* id, const Line& l) {
    scene::Scene s;
    component::testing::registered_template(id).draw_line(s, l.ctx());
    return s;
}

// The commands of one kind, in order.
template <class T>
std::vector<T> commands_of(const scene::Scene& s) {
    std::vector<T> out;
    for (const auto& c : s.commands())
        if (const auto* x = std::get_if<T>(&c)) out.push_back(*x);
    return out;
}

// Each glyph a scene draws, in the order drawn: its id, its origin on the
// frame and its opacity (the run's colour's alpha times the run's).
struct ShownGlyph {
    std::uint32_t id = 0;
    scene::Point at;
    double alpha = 0;
};
inline std::vector<ShownGlyph> shown_glyphs(const scene::Scene& s) {
    std::vector<ShownGlyph> out;
    for (const auto& cmd : commands_of<scene::DrawGlyphs>(s)) {
        const auto* colour = std::get_if<scene::Color>(&cmd.run.brush);
        const double alpha = colour ? colour->a * cmd.run.brush_alpha : cmd.run.brush_alpha;
        for (const auto& g : cmd.run.glyphs) out.push_back({g.id, cmd.run.transform.apply({g.x, g.y}), alpha});
    }
    return out;
}

// A section line draws only the kit's label; the first frame of a line draws
// nothing and a later one something.
inline void expect_section_and_first_frame(text::FontCtx& fonts, const char* id) {
    SCOPED_TRACE(id);
    const auto section = member_line(fonts, id, "Part two", 9, 120, model::LineKind::Section);
    scene::Scene want;
    component::templates::kit::draw_section_label(want, section.ctx(), section.config);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(draw_member(id, section), want);
    EXPECT_TRUE(draw_member(id, member_line(fonts, id, "Say it plainly", 0, 120)).empty());
    EXPECT_FALSE(draw_member(id, member_line(fonts, id, "Say it plainly", 40, 120)).empty());
}

// A test fixture drawing registered members by id with their defaults, on a
// 120-frame verse line unless told otherwise.
class MemberDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;

    Line line(const char* id, const char* text, std::uint32_t frame, std::uint32_t frames = 120) {
        return member_line(fonts, id, text, frame, frames);
    }
    static scene::Scene draw(const char* id, const Line& l) { return draw_member(id, l); }
    // The glyph runs among the commands, in order.
    static std::vector<scene::GlyphRun> runs(const scene::Scene& s) {
        std::vector<scene::GlyphRun> out;
        for (const auto& g : commands_of<scene::DrawGlyphs>(s)) out.push_back(g.run);
        return out;
    }
};

}  // namespace template_test
