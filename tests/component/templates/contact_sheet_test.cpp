// Contact sheet of the music-video templates for looking at by eye (not run
// by default): every registered template at the entrance, middle and exit of
// a 120-frame chorus over the default background, written as a PNG.
//   SORVEL_CONTACT_SHEET=path.png build/sorvel_tests --gtest_also_run_disabled_tests
//       --gtest_filter='TemplateContactSheet.*'
// (the default path is /tmp/sorvel_templates.png).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "component/registry.h"
#include "../contexts.h"
#include "scene/cairo_replay.h"
#include "text/font_ctx.h"

namespace {

TEST(TemplateContactSheet, DISABLED_Render) {
    constexpr int kW = 1920, kH = 1080, kCellW = 384, kCellH = 216;
    constexpr std::uint32_t kFrames[] = {6, 50, 108};
    text::FontCtx fonts;
    const auto templates = component::all_templates();
    const auto background = component::background_by_id("ember-glow");
    ASSERT_TRUE(background);
    const auto bg_config = background->schema().default_config();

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
            background->draw(s, component::testing::draw_ctx(bg_config, fonts, 30 + f, kW, kH));
            t->draw_line(s, component::testing::line_ctx(line, config, fonts, f, kW, kH));
            scene::ImageSurface frame(kW, kH);
            scene::render_cairo(s, frame.get(), scene::Color::black());
            cairo_save(cr);
            cairo_translate(cr, col * kCellW, row * kCellH);
            cairo_scale(cr, double(kCellW) / kW, double(kCellH) / kH);
            cairo_set_source_surface(cr, frame.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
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

}  // namespace
