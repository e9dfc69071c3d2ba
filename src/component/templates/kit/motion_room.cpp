#include "component/templates/kit/motion_room.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "component/config_read.h"
#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/motion_reach.h"
#include "component/templates/kit/once_per_line.h"
#include "component/templates/kit/safe_area.h"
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

// The larger room of the two on each side and each growth.
Reach widest(const Reach& a, const Reach& b) {
    return {num::max(a.across, b.across), num::max(a.down, b.down), num::max(a.between, b.between),
            num::max(a.grow_across, b.grow_across), num::max(a.grow_down, b.grow_down)};
}

// What the room of a line depends on.
struct Key {
    const void* motion;  // the member's function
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
        mix(std::hash<const void*>{}(k.motion));
        mix(std::hash<const void*>{}(reinterpret_cast<const void*>(k.open)));
        mix(static_cast<std::size_t>(k.kind));
        mix(k.line_frames), mix(k.fps), mix(k.width), mix(k.height);
        mix(std::hash<float>{}(k.frames_per_beat));
        mix(std::hash<std::string>{}(k.config));
        return h;
    }
};

// What is found once per line, by the line's key; `V` what is kept.
template <class V>
using Remembered = OncePerLine<V, std::unordered_map<Key, std::shared_ptr<FoundOnce<V>>, KeyHash>, kRemembered>;

template <class V>
Remembered<V>& remembered() {
    static Remembered<V> r;
    return r;
}

Key key_of(const LineCtx& ctx, const void* motion, OpenLine open, const LineLook& look) {
    return {motion,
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
}

// `find()` for the line of `key`, found once and kept for later frames and
// other threads.
template <class V, class Find>
V remember(Key key, Find&& find) {
    return remembered<V>().get(std::move(key), std::forward<Find>(find));
}

// The poses `motion` gives on the line laid out as `block` on each frame of
// `frames`, damped to `share` of the motion.
std::vector<std::vector<GlyphPose>> sampled_poses(const LineCtx& ctx, Motion motion, const LineBlock& block,
                                                  std::span<const std::uint32_t> frames, double share) {
    const auto glyphs = block.layout.glyphs();
    std::vector<std::vector<GlyphPose>> poses(frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        LineCtx at = ctx;
        at.frame_in_line = frames[k];
        motion(at, block, glyphs, poses[k]);
        damp(poses[k], share);
    }
    return poses;
}

// The room `motion` takes on the line laid out as `block`.
Reach sampled_reach(const LineCtx& ctx, Motion motion, const LineBlock& block, double share = 1) {
    const auto poses = sampled_poses(ctx, motion, block, sampled_frames(ctx.line_frames), share);
    return reach_of_poses(block, block.layout.glyphs(), poses);
}

// Read on the line laid out without the motion's room, then, where keeping
// it sets the line otherwise, once more on that line: a motion stated in
// pixels carries a letter further in ems of a smaller size.
Reach find_reach(const LineCtx& ctx, Motion motion, OpenLine open,
                 const LineLook& look, double share = 1) {
    return room_read_on_both_layouts(ctx, open, look, [&](const LineBlock& block) {
        return sampled_reach(ctx, motion, block, share);
    });
}

// Each glyph's ink about its origin, none for a glyph without ink.
std::vector<std::optional<scene::Rect>> inks_about_origin(std::span<const text::PlacedGlyph> glyphs) {
    const auto at_rest = rest_inks(glyphs);
    std::vector<std::optional<scene::Rect>> inks(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].space) continue;
        if (const auto& ink = (*at_rest)[i])
            inks[i] = scene::Rect{ink->x0 - glyphs[i].x, ink->y0 - glyphs[i].y, ink->x1 - glyphs[i].x,
                                  ink->y1 - glyphs[i].y};
    }
    return inks;
}

// The ink of glyph `i` of `glyphs` (laid out as `block`) in pose `p`.
scene::Rect posed_ink(const LineBlock& block, const text::PlacedGlyph& glyph, const scene::Rect& ink,
                      const GlyphPose& p) {
    return transformed_box(
        glyph_pivot_transform(block, glyph, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy), ink);
}

}  // namespace

Reach reach_of_poses(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::span<const std::vector<GlyphPose>> frames) {
    // Each glyph's ink about its origin and where it rests, found once for every frame.
    const auto inks = inks_about_origin(glyphs);
    std::vector<scene::Rect> rest(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (inks[i]) rest[i] = posed_ink(block, glyphs[i], *inks[i], {});
    double across = 0, up = 0, down = 0;
    for (const auto& poses : frames)
        for (std::size_t k = 0; k < poses.size() && !glyphs.empty(); ++k) {
            const std::size_t i = k % glyphs.size();
            const GlyphPose& p = poses[k];
            if (!inks[i] || !(p.opacity >= kReadOpacity)) continue;
            const scene::Rect& at_rest = rest[i];
            const scene::Rect moved = posed_ink(block, glyphs[i], *inks[i], p);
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
    return remember<Reach>(key_of(ctx, reinterpret_cast<const void*>(motion), open, look),
                           [&] { return find_reach(ctx, motion, open, look); });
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

// ---- A motion kept inside the frame ----------------------------------------------

namespace {

// Steps of halving the share a line too long for its motion keeps.
constexpr int kShareSteps = 6;
// How far past its bounds a posed letter may reach: rounding where it is drawn.
constexpr double kPastBounds = 0.25;

scene::Rect joined(const scene::Rect& a, const scene::Rect& b) {
    return {num::min(a.x0, b.x0), num::min(a.y0, b.y0), num::max(a.x1, b.x1), num::max(a.y1, b.y1)};
}

// Whether no letter `motion` shows on `block` (damped to `share`) is
// carried past the safe area or past the ink of the rows at rest.
bool keeps_inside(const LineCtx& ctx, Motion motion, const LineBlock& block, double share) {
    const auto glyphs = block.layout.glyphs();
    if (glyphs.empty()) return true;
    scene::Rect bounds = safe_area(ctx.width, ctx.height);
    if (const auto ink = line_ink(block, glyphs)) bounds = joined(bounds, *ink);
    const auto inks = inks_about_origin(glyphs);
    const auto frames = sampled_frames(ctx.line_frames);
    std::vector<GlyphPose> poses;
    for (const std::uint32_t f : frames) {
        LineCtx at = ctx;
        at.frame_in_line = f;
        motion(at, block, glyphs, poses);
        for (std::size_t k = 0; k < poses.size(); ++k) {
            const std::size_t i = k % glyphs.size();
            if (!inks[i] || !(poses[k].opacity >= kReadOpacity)) continue;
            const scene::Rect ink = posed_ink(block, glyphs[i], *inks[i], damped(poses[k], share));
            if (ink.x0 < bounds.x0 - kPastBounds || ink.x1 > bounds.x1 + kPastBounds ||
                ink.y0 < bounds.y0 - kPastBounds || ink.y1 > bounds.y1 + kPastBounds)
                return false;
        }
    }
    return true;
}

KeptMotion find_kept(const LineCtx& ctx, Motion motion, OpenLine open, const LineLook& look) {
    // The room of `share` of the motion, where the line laid out keeping it
    // holds every letter inside.
    const auto room_of = [&](double share) -> std::optional<Reach> {
        const Reach found = find_reach(ctx, motion, open, look, share);
        LineLook kept = look;
        kept.reach = plus(look.reach, found);
        if (!keeps_inside(ctx, motion, open(ctx, kept), share)) return std::nullopt;
        return found;
    };
    if (const auto whole = room_of(1)) return {*whole, 1};
    // At rest no letter passes its bounds.
    KeptMotion best{find_reach(ctx, motion, open, look, 0), 0};
    double too_much = 1;
    for (int step = 0; step < kShareSteps; ++step) {
        const double share = (best.share + too_much) / 2;
        if (const auto room = room_of(share))
            best = {*room, share};
        else
            too_much = share;
    }
    return best;
}

}  // namespace

GlyphPose damped(const GlyphPose& pose, double share) {
    GlyphPose out = pose;
    out.dx *= share, out.dy *= share;
    out.sx = 1 + (pose.sx - 1) * share, out.sy = 1 + (pose.sy - 1) * share;
    out.angle *= share;
    return out;
}

void damp(std::vector<GlyphPose>& poses, double share) {
    if (share == 1) return;
    for (auto& p : poses) p = damped(p, share);
}

KeptMotion kept_motion(const LineCtx& ctx, Motion motion, OpenLine open, const LineLook& look) {
    return remember<KeptMotion>(key_of(ctx, reinterpret_cast<const void*>(motion), open, look),
                                [&] { return find_kept(ctx, motion, open, look); });
}

std::optional<MovingLine> open_kept_line(scene::Scene& scene, const LineCtx& ctx, LineLook look, Motion motion) {
    if (!begin_line(scene, ctx)) return std::nullopt;
    const KeptMotion kept = kept_motion(ctx, motion, line_block, look);
    look.reach = plus(look.reach, kept.reach);
    MovingLine line{{line_block(ctx, look), {}}, kept.share};
    line.glyphs = line.block.layout.glyphs();
    return line;
}

void kept_poses(const LineCtx& ctx, const MovingLine& line, Motion motion, std::vector<GlyphPose>& out) {
    motion(ctx, line.block, line.glyphs, out);
    damp(out, line.share);
}

void draw_kept_line(scene::Scene& scene, const LineCtx& ctx, const LineLook& look, Motion motion) {
    const auto line = open_kept_line(scene, ctx, look, motion);
    if (!line || line->glyphs.empty()) return;
    std::vector<GlyphPose> poses;
    kept_poses(ctx, *line, motion, poses);
    draw_posed(scene, line->block, line->glyphs, poses, config_color(ctx.config, "textColor"));
}

Reach remembered_room(const LineCtx& ctx, const void* what, const std::function<Reach()>& find) {
    return remember<Reach>(key_of(ctx, what, nullptr, {}), find);
}

Reach room_read_on_both_layouts(const LineCtx& ctx, OpenLine open, const LineLook& look,
                                const std::function<Reach(const LineBlock&)>& sample) {
    const LineBlock plain = open(ctx, look);
    const Reach found = sample(plain);
    LineLook kept = look;
    kept.reach = plus(look.reach, found);
    const LineBlock roomy = open(ctx, kept);
    if (roomy.size == plain.size && roomy.width == plain.width &&
        roomy.layout->lines.size() == plain.layout->lines.size())
        return found;
    return widest(found, sample(roomy));
}

}  // namespace component::templates::kit
