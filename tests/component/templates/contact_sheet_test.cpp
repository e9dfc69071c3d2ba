// Contact sheets of the music-video templates for looking at by eye (not run
// by default). Render: every registered template at the entrance, middle and
// exit of a 120-frame chorus over the default background, written as a PNG.
//   SORVEL_CONTACT_SHEET=path.png build/sorvel_tests --gtest_also_run_disabled_tests
//       --gtest_filter='TemplateContactSheet.Render'
// (the default path is /tmp/sorvel_templates.png).
// LinePages: every template with one line of your own, in one frame shape,
// settled (frame 70 of 120), seventy to a page, written as PATH-1.png, …
//   SORVEL_CONTACT_SHEET=PATH SORVEL_CONTACT_LINE='Привет' SORVEL_CONTACT_SHAPE=1080x1920 …
//       --gtest_filter='TemplateContactSheet.LinePages'
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "component/registry.h"
#include "../contexts.h"
#include "scene/cairo_replay.h"
#include "text/font_ctx.h"

namespace {

// Both tests work the same way: the background and then one template's line are drawn into a
// scene, the scene is rasterised at full frame size on its own surface, and that picture is scaled
// down into a cell of a sheet, labelled with the template's id and written as a PNG. The pictures
// are compared with nothing, so a run fails only on a missing background, a bad shape or a PNG
// that can't be written. The DISABLED_ prefix keeps both out of a normal run.
TEST(TemplateContactSheet, DISABLED_Render) {
    constexpr int kW = 1920, kH = 1080, kCellW = 384, kCellH = 216;
    constexpr std::uint32_t kFrames[] = {6, 50, 108};
    text::FontCtx fonts;
    const auto templates = component::all_templates();
    const auto background = component::background_by_id("ember-glow");
    ASSERT_TRUE(background);
    const auto bg_config = background->schema().default_config();

    // Three cells across and one row per template: 1152 pixels wide, and 2160 high for ten
    // templates.
    scene::ImageSurface sheet(kCellW * 3, kCellH * static_cast<int>(templates.size()));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    int row = 0;
    for (const auto& t : templates) {
        const auto config = t->schema().default_config();
        const model::TimedLine line{"l", "Lights are calling", 30, 120, model::LineKind::Chorus};
        for (int col = 0; col < 3; ++col) {
            const std::uint32_t f = kFrames[col];
            scene::Scene s;
            // The background takes the frame counted from before the line's start at 30, the
            // template the frame within the line: 36 and 6 for the first column. It goes in first
            // so that the letters lie over it.
            background->draw(s, component::testing::draw_ctx(bg_config, fonts, 30 + f, kW, kH));
            t->draw_line(s, component::testing::line_ctx(line, config, fonts, f, kW, kH));
            scene::ImageSurface frame(kW, kH);
            scene::render_cairo(s, frame.get(), scene::Color::black());
            cairo_save(cr);
            // Translating before scaling keeps the offset in sheet pixels: column 2 of row 1
            // starts at (768, 216), and the frame is then shrunk to a fifth.
            cairo_translate(cr, col * kCellW, row * kCellH);
            cairo_scale(cr, double(kCellW) / kW, double(kCellH) / kH);
            cairo_set_source_surface(cr, frame.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // The frame is still the source here, so white has to be set again before the label is
        // shown.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 4, row * kCellH + 14);
        cairo_set_font_size(cr, 12);
        cairo_show_text(cr, t->meta().id.c_str());
        ++row;
    }
    cairo_destroy(cr);
    const char* env = std::getenv("SORVEL_CONTACT_SHEET");
    const std::string path = env ? env : "/tmp/sorvel_templates.png";
    EXPECT_EQ(cairo_surface_write_to_png(sheet.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
}

// Every template with one line, in one frame shape, a cell each, pages of
// kColumns × kRows cells.
TEST(TemplateContactSheet, DISABLED_LinePages) {
    constexpr int kColumns = 10, kRows = 7, kCellLong = 240;
    const char* text = std::getenv("SORVEL_CONTACT_LINE");
    const char* shape = std::getenv("SORVEL_CONTACT_SHAPE");
    const char* path = std::getenv("SORVEL_CONTACT_SHEET");
    int w = 1920, h = 1080;
    if (shape) ASSERT_EQ(std::sscanf(shape, "%dx%d", &w, &h), 2) << "SORVEL_CONTACT_SHAPE is WIDTHxHEIGHT";
    // Both sides are divisors below, so zero must stop the test here.
    ASSERT_TRUE(w > 0 && h > 0 && w <= 4096 && h <= 4096);
    // The longer side gets 240 pixels and the other follows in whole pixels: 1080x1920 gives cells
    // of 135 by 240.
    const int cell_w = w >= h ? kCellLong : kCellLong * w / h, cell_h = h >= w ? kCellLong : kCellLong * h / w;
    text::FontCtx fonts;
    const auto templates = component::all_templates();
    const auto background = component::background_by_id("ember-glow");
    ASSERT_TRUE(background);
    const auto bg_config = background->schema().default_config();
    const model::TimedLine line{"l", text ? text : "Lights are calling", 30, 120, model::LineKind::Chorus};
    constexpr std::uint32_t kSettled = 70;
    const std::size_t per_page = kColumns * kRows;
    for (std::size_t first = 0, page = 1; first < templates.size(); first += per_page, ++page) {
        const std::size_t count = std::min(per_page, templates.size() - first);
        // Rounded up, so a last page of 25 templates gets three rows and no empty ones below them.
        const int rows = static_cast<int>((count + kColumns - 1) / kColumns);
        scene::ImageSurface sheet(cell_w * kColumns, cell_h * rows);
        cairo_t* cr = cairo_create(sheet.get());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (std::size_t n = 0; n < count; ++n) {
            const auto& t = templates[first + n];
            const int x = static_cast<int>(n % kColumns) * cell_w, y = static_cast<int>(n / kColumns) * cell_h;
            scene::Scene s;
            background->draw(s, component::testing::draw_ctx(bg_config, fonts, 30 + kSettled, w, h));
            // The temporary config lives until this whole statement ends, which covers the draw
            // call.
            t->draw_line(s, component::testing::line_ctx(line, t->schema().default_config(), fonts, kSettled, w, h));
            scene::ImageSurface frame(w, h);
            scene::render_cairo(s, frame.get(), scene::Color::black());
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, double(cell_w) / w, double(cell_h) / h);
            cairo_set_source_surface(cr, frame.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_move_to(cr, x + 3, y + 11);
            cairo_set_font_size(cr, 10);
            cairo_show_text(cr, t->meta().id.c_str());
        }
        cairo_destroy(cr);
        // The variable is a prefix here, not a file name: "a.png" would give "a.png-1.png".
        const std::string out = std::string(path ? path : "/tmp/sorvel_line") + "-" + std::to_string(page) + ".png";
        // A page that can't be written is reported, and the pages after it are still drawn.
        EXPECT_EQ(cairo_surface_write_to_png(sheet.get(), out.c_str()), CAIRO_STATUS_SUCCESS) << out;
    }
}

}  // namespace
