/*
 * Screens a layer by handing the shared row walker a function for one run of pixels, and returns
 * the walker's answer unchanged.
 */
#include "scene/screen_composite.h"

namespace scene {

bool screen_group(cairo_t* cr, cairo_pattern_t* group, const detail::ClipPixels* box) {
    return detail::for_each_group_row(cr, group, CAIRO_OPERATOR_SCREEN, box,
                                      [](const uint32_t* s, uint32_t* d, int n) {
                                          detail::screen_row(s, d, static_cast<size_t>(n));
                                      });
}

}  // namespace scene
