/*
 * Turns the embedded font files, and system fonts as they are needed, into HarfBuzz fonts held in
 * one list and referred to by index. The constructor loads the table's rows in order and then
 * works out each one's neighbours; system_fallback appends later faces behind them. Both go
 * through load, whose null hb marks an entry as unusable, and the lookups skip such entries.
 * Entries are not removed before destruction, so an index stays valid.
 */
#include <hb-ot.h>

#include <array>

#include "text/font_registry_p.h"
#include "text/font_table.h"
#include "text/system_fonts_p.h"
#include "util/embedded.h"
#include "util/numeric.h"

namespace text::detail {
namespace {

// Normal weight: variable fonts are instanced at wght 400, which HarfBuzz
// clamps to the font's axis.
constexpr float kDefaultWeight = 400;

const util::EmbeddedFile* embedded_font(std::string_view file) {
    for (const auto& f : util::embedded_set("fonts"))
        if (file == f.name) return &f;
    return nullptr;
}

// Reads face `index` of the font bytes into `out`; leaves `out.hb` null when
// HarfBuzz finds no glyphs.
void load(const std::uint8_t* data, std::size_t size, unsigned int index, RegisteredFont& out) {
    out.font = scene::Font::from_memory(data, size, index);
    // Read-only blob over bytes that live for the whole process: HarfBuzz does
    // not copy them.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data), num::sat_int<unsigned int>(size),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, index);
    // The face holds its own reference to the blob, so only the local one is dropped here.
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        return;
    }
    out.family = read_family_name(face);
    out.units_per_em = static_cast<float>(hb_face_get_upem(face));

    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);  // the font keeps its own reference
    hb_ot_var_axis_info_t weight;
    if (hb_ot_var_find_axis_info(hb_font_get_face(font), HB_OT_TAG_VAR_AXIS_WEIGHT, &weight)) {
        const hb_variation_t variation{HB_OT_TAG_VAR_AXIS_WEIGHT, kDefaultWeight};
        hb_font_set_variations(font, &variation, 1);
        unsigned int length = 0;
        const int* normalized = hb_font_get_var_coords_normalized(font, &length);
        bool all_default = true;
        for (unsigned int i = 0; i < length; ++i) all_default = all_default && normalized[i] == 0;
        // Coordinates are kept only when some axis is off its default. On a 300 to 700 axis with
        // default 300 and no remapping, 400 normalises to 0.25, stored as 4096; with default 400
        // it gives 0 and coords stays empty.
        if (!all_default)
            for (unsigned int i = 0; i < length; ++i) out.coords.push_back(num::sat_int<std::int16_t>(normalized[i]));
    }
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font, &extents);
    out.ascender = static_cast<float>(extents.ascender);
    // HarfBuzz gives a descender below the baseline as negative: -200 becomes 200. The font's
    // scale is still the default, units per em, so these are font units.
    out.descender = static_cast<float>(-extents.descender);
    out.hb = font;
}

}  // namespace

bool RegisteredFont::covers(std::uint32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    return hb != nullptr && hb_font_get_nominal_glyph(hb, codepoint, &glyph);
}

FontRegistry::FontRegistry() {
    fonts_.reserve(kFontTable.size());
    for (const auto& row : kFontTable) {
        // An entry is added even when its file is missing or unreadable, so indexes match the
        // table's rows.
        RegisteredFont& entry = fonts_.emplace_back();
        if (const auto* file = embedded_font(row.file)) load(file->data, file->size, 0, entry);
        if (entry.family.empty()) entry.family = row.family;
        entry.look = row.look;
        if (fonts_.size() == 1) default_family_ = entry.family;
        families_.emplace(row.key, entry.family);
    }
    bundled_ = fonts_.size();
    for (std::size_t i = 0; i < bundled_; ++i) neighbours_.push_back(neighbours_of(i));
}

FontRegistry::~FontRegistry() {
    for (auto& f : fonts_)
        if (f.hb) hb_font_destroy(f.hb);
}

int FontRegistry::system_fallback(std::u32string_view codepoints, Ink ink, FaceLook look) {
    const SystemFace* face = system_face_for(codepoints, ink, look);
    if (!face) return -1;
    // A remembered -1 is returned too, so a face that failed to load is not tried again.
    if (auto it = system_fonts_.find(face); it != system_fonts_.end()) return it->second;
    RegisteredFont loaded;
    load(face->data, face->size, face->index, loaded);
    int index = -1;
    if (loaded.usable()) {
        index = static_cast<int>(fonts_.size());
        // This may reallocate the list: references into fonts() do not survive it, indexes do.
        fonts_.push_back(std::move(loaded));
    }
    system_fonts_.emplace(face, index);
    return index;
}

int FontRegistry::find_family(std::string_view family) const {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].usable() && fonts_[i].family == family) return static_cast<int>(i);
    return -1;
}

int FontRegistry::font_for_key(std::string_view key) const {
    auto it = families_.find(key);
    int index = find_family(it != families_.end() ? std::string_view(it->second) : std::string_view(default_family_));
    if (index < 0) index = find_family(default_family_);
    // Runs only while no font is found, and stops at the first usable one.
    for (std::size_t i = 0; index < 0 && i < fonts_.size(); ++i)
        if (fonts_[i].usable()) index = static_cast<int>(i);
    return index;
}

}  // namespace text::detail
