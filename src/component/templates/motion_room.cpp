#include "component/templates/motion_room.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "component/config_read.h"
#include "component/templates/device_fit.h"
#include "component/templates/motion_reach.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Lines up to this many frames are read on every frame; longer ones on this
// many at their start and as many at their end: a line's motion enters,
// repeats with the beat and leaves, and a long line's middle repeats what
// its first few hundred frames show.
constexpr std::uint32_t kEveryFrameUpTo = 900;
constexpr std::uint32_t kEndFrames = 450;

// Lines remembered at once; the oldest are dropped together past this.
constexpr std::size_t kRemembered = 512;

float at_least_0(double v) { return static_cast<float>(num::max(v, 0.0)); }

// What the room of a line depends on.
struct Key {
    Motion motion;
    OpenLine open;
    std::string text;
    model::LineKind kind;
    std::uint32_t line_frames, fps, width, height;
    float frames_per_beat;
    float line_height, letter_spacing;
    float reach[5];
    std::string config;  // config_fingerprint

    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::size_t h = std::hash<std::string>{}(k.text);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<const void*>{}(reinterpret_cast<const void*>(k.motion)));
        mix(std::hash<const void*>{}(reinterpret_cast<const void*>(k.open)));
        mix(static_cast<std::size_t>(k.kind));
        mix(k.line_frames), mix(k.fps), mix(k.width), mix(k.height);
        mix(std::hash<float>{}(k.frames_per_beat));
        mix(std::hash<std::string>{}(k.config));
        return h;
    }
};

struct Remembered {
    std::mutex mutex;
    std::unordered_map<Key, Reach, KeyHash> rooms;
};

Remembered& remembered() {
    static Remembered r;
    return r;
}

// The room `motion` takes on the line laid out as `block`.
Reach sampled_reach(const LineCtx& ctx, Motion motion, const LineBlock& block) {
    const auto glyphs = block.layout.glyphs();
    const auto frames = sampled_frames(ctx.line_frames);
    std::vector<std::vector<GlyphPose>> poses(frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        LineCtx at = ctx;
        at.frame_in_line = frames[k];
        motion(at, block, glyphs, poses[k]);
    }
    return reach_of_poses(block, glyphs, poses);
}

// Read on the line laid out without the motion's room, then, where keeping
// it sets the line otherwise, once more on that line: a motion stated in
// pixels carries a letter further in ems of a smaller size.
Reach find_reach(const LineCtx& ctx, Motion motion, OpenLine open,
                 const LineLook& look) {
    const LineBlock plain = open(ctx, look);
    const Reach found = sampled_reach(ctx, motion, plain);
    LineLook kept = look;
    kept.reach = plus(look.reach, found);
    const LineBlock roomy = open(ctx, kept);
    if (roomy.size == plain.size && roomy.width == plain.width &&
        roomy.layout->lines.size() == plain.layout->lines.size())
        return found;
    return widest(found, sampled_reach(ctx, motion, roomy));
}

}  // namespace

Reach reach_of_poses(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::span<const std::vector<GlyphPose>> frames) {
    // Each glyph's ink about its origin, looked up once for every frame.
    const LineBlock at_origin{};
    std::vector<std::optional<scene::Rect>> inks(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].space) continue;
        if (const auto ink = glyph_ink(at_origin, glyphs[i]))
            inks[i] = scene::Rect{ink->x0 - glyphs[i].x, ink->y0 - glyphs[i].y, ink->x1 - glyphs[i].x,
                                  ink->y1 - glyphs[i].y};
    }
    double across = 0, up = 0, down = 0;
    for (const auto& poses : frames)
        for (std::size_t k = 0; k < poses.size() && !glyphs.empty(); ++k) {
            const std::size_t i = k % glyphs.size();
            const GlyphPose& p = poses[k];
            if (!inks[i] || !(p.opacity >= kReadOpacity)) continue;
            const scene::Affine rest = glyph_pivot_transform(block, glyphs[i], 0, 0, 1, 1, 0, 0, 0);
            const scene::Affine posed =
                glyph_pivot_transform(block, glyphs[i], p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy);
            const scene::Rect at_rest = transformed_box(rest, *inks[i]);
            const scene::Rect moved = transformed_box(posed, *inks[i]);
            across = num::max(across, num::max(at_rest.x0 - moved.x0, moved.x1 - at_rest.x1));
            up = num::max(up, at_rest.y0 - moved.y0);
            down = num::max(down, moved.y1 - at_rest.y1);
        }
    const double em = num::max(static_cast<double>(block.size), 1.0);
    // Rows are set apart by twice `between`: one row's letters swing down as
    // the next row's swing up.
    return {at_least_0(across / em), at_least_0(num::max(up, down) / em), at_least_0((up + down) / 2 / em)};
}

std::vector<std::uint32_t> sampled_frames(std::uint32_t line_frames) {
    std::vector<std::uint32_t> out;
    const std::uint32_t n = num::max(line_frames, 1u);
    if (n <= kEveryFrameUpTo) {
        for (std::uint32_t f = 0; f < n; ++f) out.push_back(f);
        return out;
    }
    for (std::uint32_t f = 0; f < kEndFrames; ++f) out.push_back(f);
    for (std::uint32_t f = n - kEndFrames; f < n; ++f) out.push_back(f);
    return out;
}

Reach motion_reach(const LineCtx& ctx, Motion motion, OpenLine open,
                   const LineLook& look) {
    Key key{motion,
            open,
            ctx.line.text,
            ctx.line.kind,
            ctx.line_frames,
            ctx.fps,
            ctx.width,
            ctx.height,
            ctx.frames_per_beat,
            look.line_height,
            look.letter_spacing,
            {look.reach.across, look.reach.down, look.reach.between, look.reach.grow_across, look.reach.grow_down},
            config_fingerprint(ctx.config)};
    Remembered& r = remembered();
    {
        std::lock_guard lock(r.mutex);
        if (const auto it = r.rooms.find(key); it != r.rooms.end()) return it->second;
    }
    // Found outside the lock: another thread may find the same room at once.
    const Reach found = find_reach(ctx, motion, open, look);
    std::lock_guard lock(r.mutex);
    if (r.rooms.size() >= kRemembered) r.rooms.clear();
    r.rooms.emplace(std::move(key), found);
    return found;
}

Reach plus(const Reach& reach, const Reach& more) {
    return {reach.across + more.across, reach.down + more.down, reach.between + more.between,
            num::max(reach.grow_across, more.grow_across), num::max(reach.grow_down, more.grow_down)};
}

std::optional<GlyphLine> open_moving_line(scene::Scene& scene, const LineCtx& ctx, LineLook look, Motion motion) {
    if (!begin_line(scene, ctx)) return std::nullopt;
    look.reach = plus(look.reach, motion_reach(ctx, motion, line_block, look));
    GlyphLine line{line_block(ctx, look), {}};
    line.glyphs = line.block.layout.glyphs();
    return line;
}

void draw_moving_line(scene::Scene& scene, const LineCtx& ctx, const LineLook& look, Motion motion) {
    const auto line = open_moving_line(scene, ctx, look, motion);
    if (!line || line->glyphs.empty()) return;
    std::vector<GlyphPose> poses;
    motion(ctx, line->block, line->glyphs, poses);
    draw_posed(scene, line->block, line->glyphs, poses, config_color(ctx.config, "textColor"));
}

void draw_posed(scene::Scene& scene, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::span<const GlyphPose> poses, const scene::Color& colour) {
    for (std::size_t i = 0; i < glyphs.size() && i < poses.size(); ++i) {
        const GlyphPose& p = poses[i];
        if (!(p.opacity > 0)) continue;
        draw_glyph_pivot(scene, block, glyphs[i], at_opacity(colour, p.opacity), p.dx, p.dy, p.sx, p.sy, p.angle,
                         p.pivot_dx, p.pivot_dy);
    }
}

}  // namespace component::templates::kit
