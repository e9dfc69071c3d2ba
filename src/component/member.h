// A component as data: its descriptor row, its setting rows and the one
// function that draws it. Every pack file writes its members in these terms
// and exports them as a span; the registry wraps each descriptor in its
// family's interface, and builds the meta record and the schema from the rows
// (component/rows.cpp), so no component file needs the JSON library.
//
//   constexpr std::string_view kTags[] = {"mood:calm", "energy:low"};
//   constexpr FieldRow kFields[] = {
//       color_row("textColor", "Text", "#fafaf9"),
//       slider_row("size", "Size", "Type", 280, 60, 600, 1),
//   };
//   void draw_big_clock(scene::Scene& scene, const DrawCtx& ctx) { ... }
//
//   constexpr TimeVisualMember kMembers[] = {
//       {{"big-clock", "Big Clock", "Massive centered timecode.", "Minimal", "#fafaf9", kTags}, kFields,
//        draw_big_clock},
//   };
//   std::span<const TimeVisualMember> members() { return kMembers; }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "component/context.h"
#include "schema/control.h"

namespace scene {
class Scene;
}

namespace component {

// ---- Descriptor row ---------------------------------------------------------------

// What the meta record holds, as constants. The category, the accent and
// the preview text (templates only) are written when they are not empty.
struct MetaRow {
    std::string_view id;
    std::string_view name;
    std::string_view description;
    std::string_view category;
    std::string_view accent;
    std::span<const std::string_view> tags;
    std::string_view preview_text = {};
};

// ---- Setting rows -------------------------------------------------------------------

// How a row becomes a schema field: the four controls, and the font select,
// whose choices are the embedded fonts.
enum class RowKind : std::uint8_t { Color, Slider, Toggle, Select, Font };

// One setting. Builders below fill the members that their kind uses.
struct FieldRow {
    RowKind kind = RowKind::Color;
    std::string_view key, label, group;
    std::string_view text_default;  // colour, select or font
    double number_default = 0, min = 0, max = 0, step = 0;
    bool flag_default = false;
    std::span<const schema::Choice> choices = {};
};

// A colour picker; the default text is stored as given.
constexpr FieldRow color_row(std::string_view key, std::string_view label, std::string_view def,
                             std::string_view group = "Colors") {
    return {RowKind::Color, key, label, group, def};
}
// A slider. The group comes third, before the numbers, as in the schema builder.
constexpr FieldRow slider_row(std::string_view key, std::string_view label, std::string_view group, double def,
                              double min, double max, double step) {
    return {RowKind::Slider, key, label, group, {}, def, min, max, step};
}
constexpr FieldRow toggle_row(std::string_view key, std::string_view label, bool def,
                              std::string_view group = "Options") {
    return {RowKind::Toggle, key, label, group, {}, 0, 0, 0, 0, def};
}
// A select over `choices` (value, label) in display order.
constexpr FieldRow select_row(std::string_view key, std::string_view label, std::string_view def,
                              std::span<const schema::Choice> choices, std::string_view group) {
    return {RowKind::Select, key, label, group, def, 0, 0, 0, 0, false, choices};
}
// The select of the eight embedded fonts, in their registry order.
constexpr FieldRow font_row(std::string_view def, std::string_view label = "Font", std::string_view group = "Type",
                            std::string_view key = "font") {
    return {RowKind::Font, key, label, group, def};
}

// The rows of `first` followed by those of `rest`: a family's shared rows
// joined with a member's own, as one constant array.
//   constexpr auto kFields = join(base_rows(...), {slider_row(...), ...});
template <std::size_t N, std::size_t M>
constexpr std::array<FieldRow, N + M> join(const std::array<FieldRow, N>& first, const FieldRow (&rest)[M]) {
    std::array<FieldRow, N + M> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = first[i];
    for (std::size_t i = 0; i < M; ++i) out[N + i] = rest[i];
    return out;
}
template <std::size_t N, std::size_t M>
constexpr std::array<FieldRow, N + M> join(const std::array<FieldRow, N>& first, const std::array<FieldRow, M>& rest) {
    std::array<FieldRow, N + M> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = first[i];
    for (std::size_t i = 0; i < M; ++i) out[N + i] = rest[i];
    return out;
}

// ---- Members --------------------------------------------------------------------------

enum class Family : std::uint8_t { Template, Background, TimeVisual };

// One component: the descriptor row, every setting in schema order, and the
// draw function. The draw function reads only its context, appends to the
// scene, cannot fail, and draws nothing on a canvas without area.
template <class Ctx, Family F>
struct Member {
    MetaRow meta;
    std::span<const FieldRow> fields;
    void (*draw)(scene::Scene& scene, const Ctx& ctx);
};

using TemplateMember = Member<LineCtx, Family::Template>;
using BackgroundMember = Member<DrawCtx, Family::Background>;
using TimeVisualMember = Member<DrawCtx, Family::TimeVisual>;

}  // namespace component
