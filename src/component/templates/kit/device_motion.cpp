/*
 * Measures how far a line's devices reach beyond its ink over the whole line, and remembers the
 * answer. A request builds a key from the line, frame, look and settings; on a miss, the devices
 * are run on sampled frames of a laid-out block, their boxes are pooled, and the overshoot past
 * the ink is turned into ems. The store is shared by all callers.
 */
#include "component/templates/kit/device_motion.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "component/config_read.h"
#include "component/templates/kit/motion_reach.h"
#include "component/templates/kit/once_per_line.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Lines remembered at once; all are dropped together past this.
constexpr std::size_t kRemembered = 512;

// What the room of a line's devices depends on.
using Key = std::tuple<DeviceMotion, OpenLine, std::string, model::LineKind, std::uint32_t, std::uint32_t,
                       std::uint32_t, std::uint32_t, float, float, float, float, float, float, std::string>;

using Remembered = OncePerLine<Reach, std::map<Key, std::shared_ptr<FoundOnce<Reach>>>, kRemembered>;

Remembered& remembered() {
    // Created on first use and kept until the program ends.
    static Remembered r;
    return r;
}

Reach sampled(const LineCtx& ctx, DeviceMotion devices, const LineBlock& block) {
    const auto glyphs = block.layout.glyphs();
    std::vector<scene::Rect> boxes, frame;
    for (const std::uint32_t f : sampled_frames(ctx.line_frames)) {
        LineCtx at = ctx;
        // Only the frame number changes between samples, so the devices must derive their boxes
        // from it and not from earlier calls.
        at.frame_in_line = f;
        // `frame` is emptied for each sample while `boxes` keeps growing, so the reach covers
        // every sampled frame.
        frame.clear();
        devices(at, block, glyphs, frame);
        boxes.insert(boxes.end(), frame.begin(), frame.end());
    }
    return reach_of_boxes(block, glyphs, boxes);
}

Reach find(const LineCtx& ctx, DeviceMotion devices, OpenLine open, const LineLook& look) {
    return room_read_on_both_layouts(ctx, open, look,
                                     [&](const LineBlock& block) { return sampled(ctx, devices, block); });
}

}  // namespace

Reach reach_of_boxes(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::span<const scene::Rect> boxes) {
    const auto ink = line_ink(block, glyphs);
    if (!ink) return {};
    double across = 0, down = 0;
    for (const scene::Rect& b : boxes) {
        // A box inside the ink gives negative differences, which the start at 0 discards. With ink
        // from 100 to 300, a box from 90 to 340 and a size of 50, the reach across is 40 / 50 =
        // 0.8 em.
        across = num::max(across, num::max(ink->x0 - b.x0, b.x1 - ink->x1));
        down = num::max(down, num::max(ink->y0 - b.y0, b.y1 - ink->y1));
    }
    const double em = num::max(static_cast<double>(block.size), 1.0);
    return {static_cast<float>(across / em), static_cast<float>(down / em)};
}

Reach device_motion_reach(const LineCtx& ctx, DeviceMotion devices, OpenLine open, const LineLook& look) {
    // No room for a line not drawn as a sung line.
    if (ctx.empty_canvas() || model::is_section(ctx.line.kind)) return {};
    // The current frame is left out on purpose, since sampling replaces it and one room serves the
    // whole line. Anything else that comes to affect the room has to join the key, or lines that
    // differ in it would share an answer.
    Key key{devices,          open,      ctx.line.text,      ctx.line.kind,    ctx.line_frames,
            ctx.fps,          ctx.width, ctx.height,         ctx.frames_per_beat, look.line_height,
            look.letter_spacing, look.reach.across, look.reach.down, look.reach.between,
            config_fingerprint(ctx.config)};
    return remembered().get(std::move(key), [&] { return find(ctx, devices, open, look); });
}

}  // namespace component::templates::kit
