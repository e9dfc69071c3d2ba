/*
 * Lays out components as rows of scaled-down frames and renders them page by page to RGBA pixels.
 * make_sheets collects the matching rows, checks that a page can fit the renderer's canvas, and
 * then draws each cell at full frame size, shrinks it and places it in a scene beside its label.
 * One renderer serves all the cells, while each page gets a canvas of its own height. The first
 * error ends the whole call, and no pages are returned.
 */
#include "contact_sheet/sheet.h"

#include <memory>

#include "component/info.h"
#include "component/registry.h"
#include "engine/composition.h"
#include "render/frame_renderer.h"
#include "text/draw.h"
#include "text/font_ctx.h"
#include "util/numeric.h"
#include "thumbnail/shrink.h"
#include "thumbnail/thumbnail.h"

namespace contact_sheet {
namespace {

constexpr std::uint32_t kLabelWidth = 240;
constexpr std::uint32_t kGap = 6;
// A sheet is drawn by the frame renderer in one piece, so it stays within
// the renderer's canvas: its widest side, and the height that any such width
// leaves within the renderer's pixel limit.
constexpr std::uint32_t kMaxWidth = render::kMaxCanvasSide;
constexpr std::uint32_t kMaxHeight = static_cast<std::uint32_t>(render::kMaxCanvasPixels / render::kMaxCanvasSide);

struct Row {
    std::string kind;
    std::string id;
};

// An empty kind selects all three families and an empty prefix matches every id. The order of the
// calls below is the order of rows on the sheet.
std::vector<Row> rows_for(const std::string& kind, const std::string& prefix) {
    std::vector<Row> rows;
    const auto add = [&](const char* k, const std::vector<component::ComponentInfo>& infos) {
        if (!kind.empty() && kind != k) return;
        for (const auto& info : infos)
            if (info.meta.id.starts_with(prefix)) rows.push_back({k, info.meta.id});
    };
    add("template", component::list_templates());
    add("background", component::list_backgrounds());
    add("time-visual", component::list_time_visuals());
    return rows;
}

// The family's sample frame with a moment before and after it.
std::vector<std::uint32_t> default_frames(const std::string& kind) {
    if (kind == "template") return {8, 34, 120, 230};  // entrance, settled, held, leaving (line 0..240)
    if (kind == "background") return {0, 48, 200, 900};
    return {0, 600, 1800, 2999};
}

// The pixels are moved into shared, constant storage, so the image owns them after the local cell
// in the drawing loop is gone.
scene::Image image_of(std::vector<std::uint8_t> rgba, std::uint32_t w, std::uint32_t h) {
    return {std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba)), w, h};
}


}  // namespace

std::size_t rows_per_page(std::uint32_t cell_height) {
    // A page of n rows is n * (cell + gap) + gap high, so five rows of 180 need 936. The minimum
    // of 1 matters to make_sheets: a step of zero would keep its page loop from ending.
    return num::max<std::size_t>((kMaxHeight - kGap) / (std::size_t{cell_height} + kGap), 1);
}

util::Result<std::vector<Sheet>> make_sheets(const Options& o) {
    const auto rows = rows_for(o.kind, o.id_prefix);
    if (rows.empty())
        return util::fail("no component" + (o.kind.empty() ? std::string() : " of kind \"" + o.kind + "\"") +
                          (o.id_prefix.empty() ? std::string() : " with an id starting \"" + o.id_prefix + "\""));
    std::size_t columns = o.frames.size();
    // A given frame list applies to every row and sets the column count; otherwise the longest
    // default list does.
    for (const auto& r : rows) columns = std::max(columns, o.frames.empty() ? default_frames(r.kind).size() : 0);
    // Computed in 64 bits so that large cells cannot wrap past the check below. Four columns of
    // 320 give 240 + 4 * 326 + 6 = 1550.
    const std::uint64_t width = kLabelWidth + columns * (std::uint64_t{o.cell_width} + kGap) + kGap;
    if (width > kMaxWidth || o.cell_height + 2 * kGap > kMaxHeight)
        return util::fail("a sheet would be " + std::to_string(width) + "x" + std::to_string(o.cell_height + 2 * kGap) + " pixels or more; choose fewer frames or smaller cells");

    auto cells = TRY(render::FrameRenderer::create(o.frame_width, o.frame_height));
    text::FontCtx fonts;
    std::vector<Sheet> pages;
    const std::size_t per_page = rows_per_page(o.cell_height);
    for (std::size_t first = 0; first < rows.size(); first += per_page) {
        const std::size_t count = num::min(per_page, rows.size() - first);
        // This stays within the limit because a page holds at most rows_per_page rows, and the
        // check above made sure that one row fits.
        const std::uint64_t height = count * (std::uint64_t{o.cell_height} + kGap) + kGap;
        scene::Scene sheet;
        for (std::size_t k = 0; k < count; ++k) {
            const Row& row = rows[first + k];
            const double y = kGap + static_cast<double>(k) * (o.cell_height + kGap);
            const auto label = fonts.layout(row.kind + "\n" + row.id, "", false, text::Align::Start, 18, 1.3f, 0,
                                            kLabelWidth - 2 * kGap);
            text::draw(sheet, label, scene::Affine::translate(kGap, y), scene::Color::rgb8(230, 230, 230));
            auto sample = thumbnail::representative(row.kind, row.id, o.frame_width, o.frame_height);
            // The overrides apply to the sample's first line only, and an option left unset keeps
            // the sample's own value.
            if (row.kind == "template" && !sample.project.lines.empty()) {
                auto& line = sample.project.lines.front();
                if (!o.line_text.empty()) line.text = o.line_text;
                if (o.line_seconds > 0) line.end_sec = o.line_seconds;
            }
            const auto comp = engine::Composition::from_project(sample.project);
            const auto frames = o.frames.empty() ? default_frames(row.kind) : o.frames;
            for (std::size_t c = 0; c < frames.size(); ++c) {
                auto cell = thumbnail::shrink_to_fit({TRY(cells.render_project(comp, frames[c])), o.frame_width,
                                                      o.frame_height},
                                                     o.cell_width, o.cell_height);
                // With cells 320 wide, the second column starts at 240 + 6 + 326 = 572.
                const double x = kLabelWidth + kGap + static_cast<double>(c) * (o.cell_width + kGap);
                sheet.draw_image(image_of(std::move(cell.pixels), cell.width, cell.height),
                                 scene::Affine::translate(x, y));
                const auto caption = fonts.layout("frame " + std::to_string(frames[c]), "", false,
                                                  text::Align::Start, 12, 1.2f, 0, static_cast<float>(o.cell_width));
                // The caption lies inside the cell's own area, so it is added after the image.
                text::draw(sheet, caption, scene::Affine::translate(x + 4, y + 2), scene::Color::rgb8(255, 255, 255));
            }
        }
        auto canvas = TRY(render::FrameRenderer::create(static_cast<std::uint32_t>(width),
                                                        static_cast<std::uint32_t>(height)));
        auto rgba = TRY(canvas.present_scene(sheet));
        pages.push_back(Sheet{std::move(rgba), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                              count});
    }
    return pages;
}

}  // namespace contact_sheet
