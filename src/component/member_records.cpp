/*
 * Expands the constant rows of a member into the records built from them: a meta record and a
 * configuration schema. Both go through chained builders, and a row's kind decides which builder
 * call it becomes.
 */
#include "component/member_records.h"

#include <array>

#include "text/font_table.h"

namespace component {
namespace {

// The font select's choices: each embedded font's key with its family name.
constexpr auto kFontChoices = [] {
    // Filled at compile time with static storage, so spans over it stay valid for the whole run.
    std::array<::schema::Choice, text::kFontTable.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = {text::kFontTable[i].key, text::kFontTable[i].family};
    return out;
}();

void add_field(::schema::SchemaBuilder& b, const FieldRow& r) {
    // A kind without a case here would drop its field silently. Slider takes its group third, the
    // others last; all are string views, so a swap would still compile.
    switch (r.kind) {
        case RowKind::Color: b.color(r.key, r.label, r.text_default, r.group); break;
        case RowKind::Slider: b.slider(r.key, r.label, r.group, r.number_default, r.min, r.max, r.step); break;
        case RowKind::Toggle: b.toggle(r.key, r.label, r.flag_default, r.group); break;
        case RowKind::Select: b.select(r.key, r.label, r.text_default, r.choices, r.group); break;
        case RowKind::Font: b.select(r.key, r.label, r.text_default, kFontChoices, r.group); break;
    }
}

}  // namespace

ComponentMeta meta_of(const MetaRow& row) {
    auto meta = ComponentMeta::create(row.id, row.name, row.description).with_tags(row.tags);
    // The move picks the `&&` builder, avoiding a copy of the record. An empty text leaves the
    // optional unset, which keeps its key out of the JSON.
    if (!row.category.empty()) meta = std::move(meta).with_category(row.category);
    if (!row.accent.empty()) meta = std::move(meta).with_accent(row.accent);
    if (!row.preview_text.empty()) meta = std::move(meta).with_preview_text(row.preview_text);
    return meta;
}

::schema::ConfigSchema schema_of(std::span<const FieldRow> rows) {
    auto b = ::schema::SchemaBuilder::create();
    for (const auto& r : rows) add_field(b, r);
    return std::move(b).build();
}

}  // namespace component
