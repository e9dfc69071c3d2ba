// The Talk pack's steps shared by its files: how a member sets its line,
// the chat line laid out, and the members drawn in pack_talk_line_end.cpp.
#pragma once

#include <string_view>

#include "component/context.h"
#include "component/templates/kit/front.h"
#include "scene/scene.h"
#include "util/numeric.h"

namespace component::templates::pack_talk {

// The least span a ramp divides by: double precision's machine epsilon.
inline constexpr double kEpsilon = 2.220446049250313e-16;

// A line of `ctx` set at `Percent` % of the sung size with `look`.
template <int Percent>
inline kit::LineBlock set_at(const LineCtx& ctx, kit::LineLook look) {
    return kit::sized_line(ctx, look, Percent / 100.0).block;
}

// How a member sets its line: the size factor on the sung size (and the
// layout that sets it so, which the room of its devices is read on), the
// letter spacing as a factor of the size, the line height, and the room its
// rows keep besides that of its devices.
struct Look {
    double size;
    float spacing;
    float line_height;
    kit::OpenLine open = nullptr;
    kit::Reach reach{};
};

// A laid-out line with its block centre.
struct Chat {
    kit::SizedLine line;
    double cx = 0;  // the canvas's horizontal centre
    double cy = 0;  // the block's vertical centre

    const kit::LineBlock& block() const { return line.block; }
    const text::SharedGlyphs& glyphs() const { return line.glyphs; }
    double height() const { return line.block.height; }
};

// A device's pixels at the size a line of `look` was set at (at most 1).
double pad_scale(const LineCtx& ctx, const kit::LineBlock& block, const Look& look);

// The line set with `look`, keeping the room of `devices` (the frame boxes
// of the member's chat shapes, the same function the draw places them by).
Chat lay_out(const LineCtx& ctx, const Look& look, kit::DeviceMotion devices = nullptr);

double number(const LineCtx& ctx, std::string_view key);

scene::Color paint(const LineCtx& ctx, std::string_view key, double opacity);

// Frames per beat, at least 1.
double beat(const LineCtx& ctx);

// One row's height: the block's for a single row.
double row_height_of(const kit::LineBlock& block);

// The members whose marks stand after the line's end.
void draw_reaction_pulse(scene::Scene& scene, const LineCtx& ctx);
void draw_read_receipt(scene::Scene& scene, const LineCtx& ctx);

}  // namespace component::templates::pack_talk
