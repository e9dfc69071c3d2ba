/*
 * Multiplies a popped layer onto its target run by run, skipping zero source words; cairo's own
 * MULTIPLY paints the pixels cut by a fractional box.
 */
#include "scene/multiply_composite.h"

namespace scene {

bool multiply_group(cairo_t* cr, cairo_pattern_t* group, const detail::ClipPixels* box) {
    return detail::for_each_group_row(cr, group, CAIRO_OPERATOR_MULTIPLY, box,
                                      [](const uint32_t* s, uint32_t* d, int n) {
                                          for (int x = 0; x < n; ++x)
                                              if (s[x] != 0) d[x] = multiply_pixel(s[x], d[x]);
                                      });
}

}  // namespace scene
