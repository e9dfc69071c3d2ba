// The font registry: the eight embedded fonts, their families and keys.
#include "text/font_ctx.h"

#include <gtest/gtest.h>
#include <hb-ot.h>

#include <map>
#include <string>

#include "util/embedded.h"

namespace {

// Points straight at the embedded bytes, so tests can tell fonts apart by address; `row` is the
// position in the embedded set and is not range-checked here.
const unsigned char* font_bytes(std::size_t row) { return util::embedded_set("fonts")[row].data; }

// The font of the first run of a one-line layout.
const uint8_t* laid_out_font(text::FontCtx& fonts, std::string_view key) {
    auto layout = fonts.layout("Hello", key, false, text::Align::Start, 40, 1.2f, 0, 1000);
    EXPECT_EQ(layout.lines.size(), 1u);
    // An ASSERT can't be used in a function that returns a value, so an empty layout is turned
    // into null here before anything is indexed.
    if (layout.lines.empty() || layout.lines[0].runs.empty()) return nullptr;
    return layout.lines[0].runs[0].font.data;
}

TEST(FontCtx, RegistersTheEightFamiliesReadFromTheFiles) {
    text::FontCtx fonts;
    // The transparent comparator is part of the map's type, and comparing two maps with == needs
    // the same type on both sides.
    const std::map<std::string, std::string, std::less<>> want = {
        {"anton", "Anton"},         {"bebas", "Bebas Neue"},        {"oswald", "Oswald"},
        {"archivo", "Archivo Black"}, {"teko", "Teko"},             {"montserrat", "Montserrat"},
        {"poppins", "Poppins"},     {"pacifico", "Pacifico"},
    };
    EXPECT_EQ(fonts.families(), want);
    EXPECT_EQ(fonts.default_family(), "Anton");
}

TEST(FontCtx, EachKeyLaysOutInItsOwnEmbeddedFile) {
    text::FontCtx fonts;
    const char* keys[] = {"anton", "bebas", "oswald", "archivo", "teko", "montserrat", "poppins", "pacifico"};
    // Stops the test before the loop below indexes eight rows of a set of another size.
    ASSERT_EQ(util::embedded_set("fonts").size(), 8u);
    // The keys stand in the order of the embedded rows; the comparison is of pointers, so an
    // identical copy of a file would not pass.
    for (std::size_t row = 0; row < 8; ++row) EXPECT_EQ(laid_out_font(fonts, keys[row]), font_bytes(row)) << keys[row];
}

TEST(FontCtx, UnknownKeysFallBackToTheDefaultFamily) {
    text::FontCtx fonts;
    // Keys match exactly: neither case nor a leading space is forgiven, and row 0 is Anton, the
    // default.
    for (const char* key : {"Bebas", " bebas", "", "BEBAS", "comic-sans"})
        EXPECT_EQ(laid_out_font(fonts, key), font_bytes(0)) << '"' << key << '"';
}

TEST(FontCtx, VariableFontsAreDrawnAtNormalWeight) {
    text::FontCtx fonts;
    auto coords = [&](std::string_view key) {
        return fonts.layout("a", key, false, text::Align::Start, 40, 1, 0, 100).lines.at(0).runs.at(0).variation_coords;
    };
    EXPECT_TRUE(coords("anton").empty());
    EXPECT_TRUE(coords("oswald").empty());  // 400 is its default instance
    // Teko (300..700) and Montserrat (100..900) default to light weights;
    // normal weight lies a little way up their axes.
    for (const char* key : {"teko", "montserrat"}) {
        // Coordinates are normalized so that 0 is the axis default and 16384 its maximum. Weight
        // 400 on Teko is (400 - 300) / (700 - 300) = 0.25, or 4096; on Montserrat it is 300 / 800
        // = 0.375, or 6144, just under the upper bound. A font's own axis mapping may shift these.
        auto c = coords(key);
        ASSERT_EQ(c.size(), 1u) << key;
        EXPECT_GT(c[0], 2000) << key;
        EXPECT_LT(c[0], 6200) << key;
    }
}

// The committed files have the weight axes the registry table expects.
TEST(FontCtx, EmbeddedVariableFontsKeepTheirFullWeightAxis) {
    struct Axis {
        std::size_t row;
        float min, def, max;
    };
    // Rows 2, 4 and 5 are Oswald, Teko and Montserrat, in the key order used above.
    const Axis want[] = {{2, 200, 400, 700}, {4, 300, 300, 700}, {5, 100, 100, 900}};
    const auto files = util::embedded_set("fonts");
    for (const auto& w : want) {
        // The blob borrows the embedded bytes without a destroy callback, so releasing it leaves
        // them alone.
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(files[w.row].data),
                                         static_cast<unsigned>(files[w.row].size), HB_MEMORY_MODE_READONLY, nullptr,
                                         nullptr);
        hb_face_t* face = hb_face_create(blob, 0);
        hb_ot_var_axis_info_t info{};
        ASSERT_TRUE(hb_ot_var_find_axis_info(face, HB_OT_TAG_VAR_AXIS_WEIGHT, &info)) << files[w.row].name;
        EXPECT_EQ(info.min_value, w.min) << files[w.row].name;
        EXPECT_EQ(info.default_value, w.def) << files[w.row].name;
        EXPECT_EQ(info.max_value, w.max) << files[w.row].name;
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
}

TEST(FontCtx, MovedContextKeepsWorking) {
    text::FontCtx a;
    // From here only `b` is used; laying out text shows that the fonts moved along with the names.
    text::FontCtx b(std::move(a));
    EXPECT_EQ(b.default_family(), "Anton");
    EXPECT_EQ(b.layout("x", "bebas", false, text::Align::Start, 10, 1, 0, 100).lines.size(), 1u);
}

}  // namespace
