// The Notebook pack's steps shared by its files: the entrance, the page the
// line is laid out on, and the members drawn in pack_note_letters.cpp.
#pragma once

#include <numbers>
#include <string_view>

#include "component/context.h"
#include "component/templates/kit/front.h"
#include "scene/scene.h"
#include "util/numeric.h"

namespace component::templates::pack_note {

inline constexpr double kDegree = std::numbers::pi / 180;

// The line's entrance spring (mass 1, no clamping) over clamp(line_frames / 3, 1, cap) frames.
double entrance(const LineCtx& ctx, double damping, double stiffness, double cap);

// The laid-out line with its centre and glyph span (0 without glyphs).
struct Page {
    kit::SizedLine line;
    double cx = 0, cy = 0, gs = 0;
    const kit::LineBlock& block() const { return line.block; }
    double size() const { return line.size; }
    // The span the paper and marks fit: the glyphs, but never less than the text size.
    double fit() const { return num::max(gs, static_cast<double>(line.size)); }
};

Page lay_out(const LineCtx& ctx, float line_height, float spacing, double size_factor = 1, kit::Reach reach = {});

double number(const LineCtx& ctx, std::string_view key);

// The line as `lay_out` sets it with `look`.
kit::LineBlock page_block(const LineCtx& ctx, kit::LineLook look);

// `full` × (1 − s) while the spring travels; `full` before it starts, 0 once it has passed 1.
double still_to_go(double s, double full);

// The members whose letters move each on their own on a bare page.
void draw_marker_write(scene::Scene& scene, const LineCtx& ctx);
void draw_pencil_jitter(scene::Scene& scene, const LineCtx& ctx);
void draw_ink_smudge(scene::Scene& scene, const LineCtx& ctx);

}  // namespace component::templates::pack_note
