#include <hb-ot.h>

#include <vector>

#include "text/font_registry_p.h"

namespace text::detail {
namespace {

std::string name_entry(hb_face_t* face, hb_ot_name_id_t id) {
    if (id == HB_OT_NAME_ID_INVALID) return {};
    // HB_LANGUAGE_INVALID picks the default (English) entry.
    unsigned int size = hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr);
    if (size == 0) return {};
    std::string out(size + 1, '\0');
    unsigned int written = size + 1;
    hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &written, out.data());
    out.resize(written);
    return out;
}

// Style name of the named instance sitting at the axes' defaults ("Thin").
std::string default_instance_style(hb_face_t* face) {
    const unsigned int axis_count = hb_ot_var_get_axis_count(face);
    if (axis_count == 0) return {};
    std::vector<hb_ot_var_axis_info_t> axes(axis_count);
    unsigned int n = axis_count;
    hb_ot_var_get_axis_infos(face, 0, &n, axes.data());

    std::vector<float> coords(axis_count);
    const unsigned int instances = hb_ot_var_get_named_instance_count(face);
    for (unsigned int i = 0; i < instances; ++i) {
        unsigned int count = axis_count;
        hb_ot_var_named_instance_get_design_coords(face, i, &count, coords.data());
        bool at_default = count == axis_count;
        for (unsigned int a = 0; at_default && a < axis_count; ++a)
            at_default = coords[a] == axes[a].default_value;
        if (at_default) return name_entry(face, hb_ot_var_named_instance_get_subfamily_name_id(face, i));
    }
    return {};
}

}  // namespace

std::string read_family_name(hb_face_t* face) {
    if (auto typographic = name_entry(face, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY); !typographic.empty())
        return typographic;
    std::string family = name_entry(face, HB_OT_NAME_ID_FONT_FAMILY);
    // Subsetted variable fonts lose their typographic family, and the legacy
    // family then carries the default instance's style ("Montserrat Thin");
    // the family proper is the name without it.
    const std::string style = default_instance_style(face);
    if (!style.empty() && family.size() > style.size() + 1 && family.ends_with(style) &&
        family[family.size() - style.size() - 1] == ' ')
        family.resize(family.size() - style.size() - 1);
    return family;
}

}  // namespace text::detail
