#include "scene/screen_composite.h"

#include "scene/group_rows.h"

namespace scene {

bool screen_group(cairo_t* cr, cairo_pattern_t* group) {
    return detail::for_each_group_row(cr, group, [](const uint32_t* s, uint32_t* d, int n) {
        detail::screen_row(s, d, static_cast<size_t>(n));
    });
}

}  // namespace scene
