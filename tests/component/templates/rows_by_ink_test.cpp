// Rows keep apart by the ink of their letters: at chorus size the hook of ह
// in "यह" and the ै of "है" on the row below, or Vietnamese accents stacked
// over accents, never meet the row next to them, in the members that set
// their rows tightest, in every frame shape, on a frame where the line is
// held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../ink_reader.h"
#include "pack_manifest.h"

namespace {

namespace ink = component::testing::ink;
using template_test::draw_member;
using template_test::member_line;

// The nearest the ink of two neighbouring rows comes, above and below each
// other, in ems of the larger glyph: the rows are told apart by their
// baselines (half an em apart or more).
double nearest_rows(const ink::Reading& r) {
    double nearest = 1e9;
    for (const auto& a : r.glyphs)
        for (const auto& b : r.glyphs) {
            const double em = std::max(a.em, b.em);
            if (a.alpha < 0.5 || b.alpha < 0.5 || !(b.origin.y - a.origin.y > 0.5 * em)) continue;
            if (!(a.outline.x0 < b.outline.x1 && b.outline.x0 < a.outline.x1)) continue;
            nearest = std::min(nearest, (b.outline.y0 - a.outline.y1) / em);
        }
    return nearest;
}

TEST(RowsByInk, NeighbouringRowsNeverMeet) {
    text::FontCtx fonts;
    const struct {
        std::uint32_t width, height;
    } shapes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
    for (const char* id : {"mi-quiet-float", "ci-light-sweep", "im-zoom-slam", "rubber-band"})
        for (const char* text : {"तुम्हारे बिना यह रात बहुत लंबी है", "Tôi yêu em, Ấy Ỷ Ẫ Ẵ Ỗ Ợ Ữ ỗ ẫ"})
            for (const auto& shape : shapes) {
                SCOPED_TRACE(std::string(id) + " " + text + " " + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height));
                auto l = member_line(fonts, id, text, 70, 120, model::LineKind::Chorus);
                l.width = shape.width, l.height = shape.height;
                const auto reading = ink::read(draw_member(id, l));
                ASSERT_FALSE(reading.glyphs.empty());
                const double nearest = nearest_rows(reading);
                if (nearest > 1e8) continue;  // one row
                EXPECT_GE(nearest, 0.04);
            }
}

}  // namespace
