#include "component/templates/pack_talk.h"
#include "component/templates/pack_talk_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_talk {

// ---- The pack's shared steps (pack_talk_steps.h) ----------------------------------------

double pad_scale(const LineCtx& ctx, const kit::LineBlock& block, const Look& look) {
    return kit::set_ratio(block.size, kit::asked_size(ctx, look.size), 1);
}

Chat lay_out(const LineCtx& ctx, const Look& look, kit::DeviceMotion devices) {
    kit::LineLook line_look{look.line_height, look.spacing, look.reach};
    if (devices && look.open) line_look.reach = kit::device_motion_reach(ctx, devices, look.open, line_look);
    auto line = kit::sized_line(ctx, line_look, look.size);
    Chat c{std::move(line)};
    c.cx = c.line.block.x + c.line.block.width / 2;
    c.cy = c.line.block.y + c.line.block.height / 2;
    return c;
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

scene::Color paint(const LineCtx& ctx, std::string_view key, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, key), opacity);
}

double beat(const LineCtx& ctx) { return num::max(static_cast<double>(ctx.frames_per_beat), 1.0); }

double row_height_of(const kit::LineBlock& block) {
    return block.height / num::max<double>(static_cast<double>(block.layout->lines.size()), 1);
}

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kBubbleTags[] = {"mood:playful", "mood:warm", "energy:mid", "format:podcast"};
constexpr std::string_view kTypingTags[] = {"mood:playful", "mood:focused", "energy:mid", "format:podcast"};
constexpr std::string_view kThreadTags[] = {"mood:playful", "mood:warm", "energy:mid", "format:podcast",
                                            "topic:story"};
constexpr std::string_view kVoiceTags[] = {"mood:playful", "mood:focused", "energy:mid", "format:podcast",
                                           "format:music"};
constexpr std::string_view kReplyTags[] = {"mood:focused", "mood:calm", "energy:low", "format:podcast"};
constexpr std::string_view kStickerTags[] = {"mood:playful", "mood:euphoric", "energy:high", "format:podcast"};
constexpr std::string_view kReactionTags[] = {"mood:playful", "mood:romantic", "energy:mid", "format:podcast",
                                              "topic:love"};
constexpr std::string_view kReceiptTags[] = {"mood:playful", "mood:focused", "energy:low", "format:podcast"};
constexpr std::string_view kGroupTags[] = {"mood:playful", "mood:euphoric", "energy:high", "format:podcast"};
constexpr std::string_view kMentionTags[] = {"mood:playful", "mood:warm", "energy:mid", "format:podcast"};

constexpr std::array<MetaRow, 10> kRows{{
    {"tk-bubble-pop", "Bubble Pop",
     "The line drops into a rounded chat bubble with a little tail and springs to life. Friendly and instantly "
     "readable \xe2\x80\x94 perfect for conversational clips.",
     "Talk", "#22c55e", kBubbleTags, "hey!"},
    {"tk-typing-dots", "Typing Dots",
     "Three beat-locked dots pulse like someone's typing, then the line lands in their place. A clever reveal for "
     "question-and-answer moments.",
     "Talk", "#38bdf8", kTypingTags, "..."},
    {"tk-slide-thread", "Slide Thread",
     "Lines alternate sliding in from the left and right like a two-person text thread, each nudged to its own "
     "side. Tells a back-and-forth story at a glance.",
     "Talk", "#a78bfa", kThreadTags, "you"},
    {"tk-voice-note", "Voice Note",
     "The line sits in a rounded voice-message bar with a row of waveform bars that dance on the beat. Great for "
     "spoken-word and podcast highlights.",
     "Talk", "#f472b6", kVoiceTags, "listen"},
    {"tk-reply-indent", "Reply Indent",
     "A thin accent thread-line draws downward on the left while the indented line types into being. Feels like a "
     "quoted reply in a chat.",
     "Talk", "#34d399", kReplyTags, "re:"},
    {"tk-sticker-slap", "Sticker Slap",
     "The line slaps onto the screen oversized and rotated, bounces once, and settles at a jaunty tilt like a "
     "slapped-on sticker. Big, fun energy.",
     "Talk", "#fb923c", kStickerTags, "LOL"},
    {"tk-reaction-pulse", "Reaction Pulse",
     "The line fades in, then a little heart (or star) pops above its end and pulses on every beat like a tapped "
     "reaction. Sweet and lively.",
     "Talk", "#f43f5e", kReactionTags, "love"},
    {"tk-read-receipt", "Read Receipt",
     "The line fades in, then two little check ticks draw themselves at its end and flash to the accent color "
     "\xe2\x80\x94 message seen. Subtle and knowing.",
     "Talk", "#0ea5e9", kReceiptTags, "seen"},
    {"tk-group-stack", "Group Stack",
     "The line splits into word clusters that pop in one after another and rise like a flurry of rapid-fire "
     "group-chat messages. Busy, energetic, fun.",
     "Talk", "#eab308", kGroupTags, "guys"},
    {"tk-mention-glow", "Mention Glow",
     "The line fades in with its first word wrapped in a softly pulsing accent backdrop, like an @mention lighting "
     "up. Draws the eye to the name.",
     "Talk", "#6366f1", kMentionTags, "@you"},
}};

constexpr schema::Choice kShapeChoices[] = {{"heart", "Heart"}, {"star", "Star"}};

constexpr FieldRow kBubbleOwn[] = {
    color_row("bubbleColor", "Bubble", "#1f2937"),
    slider_row("padding", "Bubble padding", "Style", 34, 8, 80, 1),
    slider_row("bounce", "Pop bounce", "Motion", 9, 3, 18, 0.5),
};
constexpr FieldRow kTypingOwn[] = {
    slider_row("typeBeats", "Typing beats", "Motion", 2, 0.5, 6, 0.5),
    slider_row("dotSize", "Dot size", "Style", 16, 6, 40, 1),
    slider_row("dotBob", "Dot bob", "Motion", 10, 0, 30, 1),
};
constexpr FieldRow kThreadOwn[] = {
    slider_row("slide", "Slide distance", "Motion", 360, 0, 900, 10),
    slider_row("offset", "Side offset", "Style", 90, 0, 300, 5),
    slider_row("damp", "Settle bounce", "Motion", 16, 5, 30, 0.5),
};
constexpr FieldRow kVoiceOwn[] = {
    color_row("barColor", "Bar", "#111827"),
    slider_row("bars", "Waveform bars", "Style", 7, 3, 16, 1),
    slider_row("dance", "Bar dance", "Motion", 1, 0, 1, 0.05),
};
constexpr FieldRow kReplyOwn[] = {
    slider_row("indent", "Indent", "Style", 70, 0, 220, 5),
    slider_row("thickness", "Thread width", "Style", 6, 1, 20, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.6, 0, 5, 0.1),
};
constexpr FieldRow kStickerOwn[] = {
    slider_row("tilt", "Held tilt", "Style", 7, -20, 20, 0.5),
    slider_row("overshoot", "Slap overshoot", "Motion", 1, 0, 1, 0.05),
    slider_row("bounce", "Bounce", "Motion", 8, 3, 16, 0.5),
};
constexpr FieldRow kReactionOwn[] = {
    select_row("shape", "Reaction", "heart", kShapeChoices, "Style"),
    slider_row("reactSize", "Reaction size", "Style", 38, 12, 90, 2),
    slider_row("pop", "Beat pop", "Motion", 0.4, 0, 1, 0.05),
};
constexpr FieldRow kReceiptOwn[] = {
    slider_row("tickSize", "Tick size", "Style", 22, 8, 60, 1),
    slider_row("tickWidth", "Tick stroke", "Style", 5, 1, 14, 0.5),
    slider_row("drawBeats", "Draw beats", "Motion", 1, 0.25, 4, 0.25),
};
constexpr FieldRow kGroupOwn[] = {
    color_row("bubbleColor", "Bubble", "#1f2937"),
    slider_row("rise", "Rise per cluster", "Motion", 18, 0, 80, 2),
    slider_row("clusterBeats", "Beats apart", "Motion", 0.5, 0.1, 2, 0.05),
};
constexpr FieldRow kMentionOwn[] = {
    slider_row("glow", "Glow amount", "Style", 14, 0, 40, 1),
    slider_row("pulse", "Pulse depth", "Motion", 0.35, 0, 1, 0.05),
    slider_row("padding", "Pill padding", "Style", 16, 2, 50, 1),
};

constexpr auto kBubbleFields = kit::pack_fields("poppins", false, "#22c55e", kBubbleOwn);
constexpr auto kTypingFields = kit::pack_fields("poppins", false, "#38bdf8", kTypingOwn);
constexpr auto kThreadFields = kit::pack_fields("montserrat", false, "#a78bfa", kThreadOwn);
constexpr auto kVoiceFields = kit::pack_fields("poppins", false, "#f472b6", kVoiceOwn);
constexpr auto kReplyFields = kit::pack_fields("montserrat", false, "#34d399", kReplyOwn);
constexpr auto kStickerFields = kit::pack_fields("anton", true, "#fb923c", kStickerOwn);
constexpr auto kReactionFields = kit::pack_fields("poppins", false, "#f43f5e", kReactionOwn);
constexpr auto kReceiptFields = kit::pack_fields("montserrat", false, "#0ea5e9", kReceiptOwn);
constexpr auto kGroupFields = kit::pack_fields("poppins", false, "#eab308", kGroupOwn);
constexpr auto kMentionFields = kit::pack_fields("montserrat", false, "#6366f1", kMentionOwn);

// ---- Shared steps -----------------------------------------------------------------

// A rounded rectangle with its corner radius at most half its shorter side.
scene::RoundedRect rounded(const scene::Rect& rect, double radius) {
    const double half = num::min(std::fabs(rect.width()), std::fabs(rect.height())) / 2;
    return scene::RoundedRect::make(rect, num::min(radius, half));
}


double spring(const LineCtx& ctx, double damping, double stiffness, double frames, double frame) {
    return anim::spring({1, damping, stiffness, false}, frame, ctx.fps, frames);
}
double spring(const LineCtx& ctx, double damping, double stiffness, double frames) {
    return spring(ctx, damping, stiffness, frames, ctx.frame_in_line);
}

// The ink of glyphs first..last in frame x: from the left of the leftmost to
// the advance end of the rightmost glyph that is not white space, so a space
// hanging at a row's end (or after a word) widens no bubble or pill. Nothing
// when every glyph there is white space.
std::optional<kit::GlyphExtent> ink_of(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                                       kit::GlyphSpan span) {
    std::optional<kit::GlyphExtent> ink;
    for (std::size_t i = span.first; i <= span.last && i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        if (g.space) continue;
        const double left = block.x + g.x, right = left + g.advance;
        if (!ink) ink = kit::GlyphExtent{left, right};
        ink->left = num::min(ink->left, left);
        ink->right = num::max(ink->right, right);
    }
    return ink;
}

// The middle of a block across; of its rows down.
scene::Point centre_of(const kit::LineBlock& block) {
    return {block.x + block.width / 2, block.y + block.height / 2};
}

// The line's ink across all its rows; at the block's middle without ink.
kit::GlyphExtent ink_span(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const double cx = centre_of(block).x;
    if (glyphs.empty()) return {cx, cx};
    return ink_of(block, glyphs, {0, glyphs.size() - 1}).value_or(kit::GlyphExtent{cx, cx});
}
kit::GlyphExtent ink_span(const Chat& c) { return ink_span(c.block(), c.glyphs()); }

// Every glyph scaled by k about the block centre, then moved by (0, dy).
void draw_scaled_line(scene::Scene& scene, const Chat& c, const scene::Color& colour, double k, double dy = 0,
                      kit::GlyphSpan span = {0, SIZE_MAX}) {
    for (std::size_t i = span.first; i <= span.last && i < c.glyphs().size(); ++i)
        kit::draw_glyph_about(scene, c.block(), c.glyphs()[i], colour, {c.cx, c.cy}, k, k, 0, dy);
}

// Every glyph moved by (dx, dy).
void draw_moved(scene::Scene& scene, const Chat& c, const scene::Color& colour, double dx, double dy) {
    for (const auto& g : c.glyphs()) kit::draw_glyph_pivot(scene, c.block(), g, colour, dx, dy, 1, 1, 0, 0, 0);
}

// How far the chat bubble's tail hangs below it, in pixels.
constexpr double kTailDrop = 22;

// The side a line's thread bubble sits on, from its id: −1 left, +1 right.
double thread_side(std::string_view id) {
    double seed = 0;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const double b = static_cast<unsigned char>(id[i]);
        seed += ((static_cast<double>(i) + 1) * (b + 1)) * 17.31;
    }
    return kit::hash01(seed) < 0.5 ? -1 : 1;
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

constexpr Look kBubbleLook{0.88, 0.01f, 1.1f, set_at<88>};

// The bubble at rest, before its pop: `padding` past the ink across and 0.7
// of it past the rows above and below, centred on the block; its tail hangs
// a further 22 pixels below.
struct Bubble {
    scene::Point centre;
    double half_w = 0, half_h = 0, drop = 0;
};
Bubble bubble_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const double k = pad_scale(ctx, block, kBubbleLook), padding = k * number(ctx, "padding");
    const kit::GlyphExtent ink = ink_span(block, glyphs);
    return {centre_of(block), (ink.right - ink.left) / 2 + padding, block.height / 2 + 0.7 * padding,
            k * kTailDrop};
}

// The bubble and its tail at rest, for the room the layout keeps.
void bubble_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<scene::Rect>& out) {
    const Bubble b = bubble_of(at, block, glyphs);
    out.push_back({b.centre.x - b.half_w, b.centre.y - b.half_h, b.centre.x + b.half_w,
                   b.centre.y + b.half_h + b.drop});
}

void draw_bubble_pop(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = spring(ctx, number(ctx, "bounce"), 180, 20);
    const double o = num::clamp(kit::knee_ramp(s, 0.4) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
    if (!(o > 0)) return;
    const Chat c = lay_out(ctx, kBubbleLook, bubble_box);
    const Bubble b = bubble_of(ctx, c.block(), c.glyphs());
    const double half_w = b.half_w, half_h = b.half_h, drop = b.drop;
    // Its pop overshoots no further than the safe area lets the bubble and
    // the letters grow: the bubble is centred on the block, and letters set
    // off its middle (white space before or after them) reach past it.
    const scene::Rect at_rest{c.cx - half_w, c.cy - half_h, c.cx + half_w, c.cy + half_h + drop};
    const double k = kit::fit_growth(kit::united(at_rest, kit::inked_box(c.block(), c.glyphs())), {c.cx, c.cy},
                                     num::max(s, 0.01), ctx.width, ctx.height);
    const double hw = k * half_w, hh = k * half_h;
    const double r0 = num::max(0.85 * hh, 2.0);
    const scene::Color bubble = paint(ctx, "bubbleColor", o);
    kit::fill_shape(scene, rounded({c.cx - hw, c.cy - hh, c.cx + hw, c.cy + hh}, r0), bubble);
    // The tail hangs below the bubble's lower left.
    const double left = c.cx - hw, bottom = c.cy + hh;
    scene::Path tail;
    tail.move_to(left + 0.35 * hw, bottom - 0.2 * r0)
        .line_to(left + 0.05 * hw, bottom + drop * k)
        .line_to(left + 0.7 * hw, bottom - 0.2 * r0)
        .close();
    kit::fill_shape(scene, tail, bubble);
    draw_scaled_line(scene, c, paint(ctx, "textColor", o), k);
}

// Frames the Typing Dots line takes to land once the dots are gone.
constexpr double kLandFrames = 16;

// The typing window, shortened where the line would land too late to be read.
double typing_window(const LineCtx& ctx) {
    return kit::fitted_lead(ctx, num::max(beat(ctx) * number(ctx, "typeBeats"), 1.0), kLandFrames);
}

// The line landing once the typing window ends: each letter from 26 pixels
// lower and 85 % of its size, grown about its middle: a letter with its
// marks, and in a script that joins its letters a whole word, as one.
// Nothing shows while the dots type.
struct Landing {
    double settled = 0;  // the landing spring, 0 to 1
    double opacity = 0;
};
Landing landing(const LineCtx& at) {
    const double T = typing_window(at), F = at.frame_in_line;
    if (F < T) return {};
    const double cs = num::clamp(spring(at, 14, 170, kLandFrames, F - T), 0.0, 1.0);
    return {cs, num::clamp((1 - kit::exit_fade(at, 0.84)) * cs, 0.0, 1.0)};
}

void typing_land_poses(const LineCtx& at, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const Landing land = landing(at);
    if (!(land.opacity > 0)) return;
    const double scale = 0.85 + 0.15 * land.settled;
    out.assign(glyphs.size(), {.dy = 26 * (1 - land.settled), .sx = scale, .sy = scale, .opacity = land.opacity});
    kit::pose_in_pieces(at.line.text, glyphs, out);
}

void draw_typing_dots(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double B = beat(ctx), F = ctx.frame_in_line;
    const double T = typing_window(ctx);
    if (F < T) {
        // Dots: they fade in over the first fifth of the window and out over its last quarter.
        const double in = F > 0.2 * T ? 1 : 0.2 * T < kEpsilon ? 0 : F / (0.2 * T);
        const double out = F < 0.75 * T ? 0 : 0.25 * T < kEpsilon ? 0 : (F - 0.75 * T) / (0.25 * T);
        const double d = num::clamp(in * (1 - out), 0.0, 1.0);
        if (!(d > 0)) return;
        const double phase = 2 * kPi * F / B;
        const double size = number(ctx, "dotSize"), bob = number(ctx, "dotBob");
        const scene::Color accent = kit::config_color(ctx.config, "accentColor");
        for (int i = 0; i < 3; ++i) {
            const double b = num::max(std::sin(phase - i * 2 * kPi / 3), 0.0);
            const scene::Circle dot{{ctx.width / 2.0 + (i - 1) * 2.8 * size, ctx.height / 2.0 - b * bob}, size};
            kit::fill_shape(scene, dot, kit::at_opacity(accent, num::min((0.55 + 0.45 * b) * d, 1.0)));
        }
        return;
    }
    // The line's own entrance starts when the typing window ends.
    if (!(landing(ctx).opacity > 0)) return;
    // A line that fills the safe area keeps room for the landing: its last
    // row's descenders, 26 pixels low, would hang below it.
    const auto line = kit::sized_moving_block(ctx, {1.05f, 0.02f}, typing_land_poses);
    std::vector<kit::GlyphPose> poses;
    typing_land_poses(ctx, line.block, line.glyphs, poses);
    kit::draw_posed(scene, line.block, line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

void draw_slide_thread(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = spring(ctx, number(ctx, "damp"), 170, 20);
    const double o = num::clamp(kit::knee_ramp(s, 0.45) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
    if (!(o > 0)) return;
    const Chat c = lay_out(ctx, {0.92, 0.02f, 1.1f});
    const double side = thread_side(ctx.line.id);
    // s is not clamped: the line overshoots towards the centre before it
    // settles. Its rows keep inside the safe area: a wide line gives up
    // its offset to the side.
    // The ink is taken a twentieth of the size wider, and as far as any
    // outline reaches: a 'j' or an italic reaches well past its advance.
    const kit::GlyphExtent ink = ink_span(c);
    const double slack = 0.05 * c.line.size;
    double left = ink.left - slack, right = ink.right + slack;
    if (const auto drawn = kit::line_ink(c.block(), c.glyphs()))
        left = num::min(left, drawn->x0), right = num::max(right, drawn->x1);
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    const double dx = side * (1 - s) * number(ctx, "slide") + side * number(ctx, "offset");
    draw_moved(scene, c, paint(ctx, "textColor", o), kit::fit_shift(left, right, dx, safe.x0, safe.x1), 0);
}

void draw_voice_note(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = spring(ctx, 18, 160, 18);
    const double o = num::clamp(kit::knee_ramp(s, 0.45) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
    if (!(o > 0)) return;
    const Chat c = lay_out(ctx, {0.8, 0.01f, 1.1f});
    const kit::GlyphExtent ink = ink_span(c);
    const double ww = 1.6 * c.line.size, wl = ink.left - ww - 28, hh = c.height() / 2 + 24;
    // Pill, waveform and text kept in the safe area together: a wrapped
    // line's rows run close to the frame's edges and the waveform would push
    // the pill past the left one.
    const double x0 = wl - 28, x1 = ink.right + 28;
    const scene::Affine t =
        kit::fit_transform({x0, c.cy - hh, x1, c.cy + hh}, kit::safe_area(ctx.width, ctx.height));
    const auto fill = [&](const scene::Shape& shape, const scene::Color& colour) {
        kit::fill_fitted(scene, t, shape, colour);
    };
    fill(rounded({x0, c.cy - hh, x1, c.cy + hh}, std::fabs(hh)), paint(ctx, "barColor", o));
    // Bars a full step wide, so neighbours touch; at most 16 of them.
    const int n = num::min(num::sat<int>(num::max(number(ctx, "bars"), 1.0)), 16);
    const double step = ww / n;
    const double amp = 0.4 + 0.6 * kit::beat_envelope(ctx, 2);
    const double phase = 2 * kPi * ctx.frame_in_line / beat(ctx);
    const double dance = number(ctx, "dance");
    const scene::Color accent = paint(ctx, "accentColor", o);
    for (int i = 0; i < n; ++i) {
        const double x = wl + step * (i + 0.5);
        const double wave = 0.5 + 0.5 * std::sin(phase + 0.9 * i);
        const double hb = num::max(0.7 * hh * (0.15 + dance * (0.3 + amp * 0.7 * wave)), step / 2);
        fill(rounded({x - step / 2, c.cy - hb, x + step / 2, c.cy + hb}, step / 2), accent);
    }
    const double rise = 14 * (1 - num::clamp(s, 0.0, 1.0));
    for (const auto& g : c.glyphs())
        kit::draw_glyph(scene, g, paint(ctx, "textColor", o),
                        t * kit::glyph_pivot_transform(c.block(), g, 0, rise, 1, 1, 0, 0, 0));
}

void draw_reply_indent(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double v = num::clamp(1 - kit::exit_fade(ctx, 0.84), 0.0, 1.0);
    if (!(v > 0)) return;
    const Chat c = lay_out(ctx, {0.92, 0.02f, 1.1f});
    const double indent = number(ctx, "indent");
    const double grown = num::clamp(spring(ctx, 18, 150, 18), 0.0, 1.0);
    // The thread stands 26 pixels left of the indented text's ink, that of
    // every row (a wrapped row wider than the first starts further left),
    // from the top of the block down; thread and text together kept in the
    // safe area. On a line read from the right thread and indent stand at
    // its right, its start.
    const double ahead = kit::SweepAxis(c.block().width, c.glyphs()).from_right() ? -1 : 1;
    const double step_in = ahead * indent;
    const kit::GlyphExtent ink = ink_span(c);
    const double start = c.glyphs().empty() ? c.block().x + c.block().width / 2 : ahead > 0 ? ink.left : ink.right;
    const double half = number(ctx, "thickness") / 2;
    const double xt = start + ahead * (indent - 26), hl = c.height() / 2 + 10;
    const scene::Rect thread{xt - std::fabs(half), c.cy - hl, xt + std::fabs(half), c.cy + hl};
    // The text's box across is its glyphs' ink where a glyph's reaches past its advance.
    scene::Rect box{ink.left, c.block().y, ink.right, c.block().y + c.height()};
    if (const auto drawn = kit::line_ink(c.block(), c.glyphs())) box = kit::united(box, *drawn);
    const scene::Affine fit = kit::fit_transform(kit::united(thread, {box.x0 + step_in, box.y0, box.x1 + step_in, box.y1}),
                                                 kit::safe_area(ctx.width, ctx.height));
    if (grown > 0.01)
        kit::fill_fitted(scene, fit,
                         rounded({xt - half, c.cy - hl, xt + half, c.cy - hl + 2 * hl * grown}, std::fabs(half)),
                         paint(ctx, "accentColor", v));
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), c.glyphs(), 14);
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    for (std::size_t i = 0; i < c.glyphs().size(); ++i) {
        if (!kit::glyph_started(ctx, stagger, i)) continue;
        const double si = kit::glyph_spring(ctx, {1, 18, 160, false}, stagger, i, 14);
        const double oi = num::clamp(v * kit::knee_ramp(si, 0.6), 0.0, 1.0);
        if (!(oi > 0)) continue;
        kit::draw_glyph(scene, c.glyphs()[i], kit::at_opacity(text, oi),
                        fit * kit::glyph_pivot_transform(c.block(), c.glyphs()[i], step_in, 0, 1, 1, 0, 0, 0));
    }
}

// Rows turned as one by the held tilt are read along the frame's rows as
// well: a letter's corners, turned, reach |sin tilt| of half an em past its
// upright box above and below, so wrapped rows keep that much more room
// between them (closely set Cyrillic capitals read as touching).
Look sticker_look(const LineCtx& ctx) {
    Look look{1, 0.03f, 1.05f};
    look.reach.between = static_cast<float>(0.5 * std::fabs(std::sin(number(ctx, "tilt") * kPi / 180)));
    return look;
}

void draw_sticker_slap(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = spring(ctx, number(ctx, "bounce"), 200, 20);
    const double o = num::clamp(kit::knee_ramp(s, 0.3) * (1 - kit::exit_fade(ctx, 0.82)), 0.0, 1.0);
    if (!(o > 0)) return;
    const Chat c = lay_out(ctx, sticker_look(ctx));
    const double overshoot = number(ctx, "overshoot");
    const double k = num::max(1 + (1 - s) * 0.6 * overshoot, 0.05);
    const double theta = s * number(ctx, "tilt") * kPi / 180 + (1 - s) * 0.5 * overshoot;
    const scene::Color text = paint(ctx, "textColor", o);
    // The whole sticker, grown and turned about its middle, is fitted to the
    // safe area: a tall block turned reaches past it at its corners.
    const scene::Affine pose = scene::Affine::translate(c.cx, c.cy) * scene::Affine::rotate(theta) *
                               scene::Affine::scale(k, k) * scene::Affine::translate(-c.cx, -c.cy);
    const scene::Affine fit =
        kit::fit_transform(kit::transformed_box(pose, kit::inked_box(c.block(), c.glyphs())),
                           kit::hair_inside_safe_area(ctx.width, ctx.height));
    for (const auto& g : c.glyphs())
        kit::draw_glyph(scene, g, text,
                        fit * kit::glyph_pivot_transform(c.block(), g, 0, 0, k, k, theta,
                                                         c.cx - (c.block().x + g.x + g.advance / 2),
                                                         c.cy - (c.block().y + g.y)));
}

constexpr Look kGroupLook{0.82, 0.02f, 1.1f, set_at<82>};

// A word's bubble at rest, before its pop and lift: 18 pixels past the
// word's ink across and 14 past its row above and below, about the word's
// middle on its row. None for a word without ink.
struct WordBubble {
    scene::Point centre;
    double ink_half = 0, row_half = 0;  // the word's half width and its row's half height
    double pad_x = 0, pad_y = 0;        // what the bubble adds to them, unscaled by the pop
    scene::Rect at(double m, double dy) const {
        const double hw = ink_half * m + pad_x, hh = row_half * m + pad_y;
        return {centre.x - hw, centre.y + dy - hh, centre.x + hw, centre.y + dy + hh};
    }
};
std::optional<WordBubble> word_bubble(const LineCtx& ctx, const kit::LineBlock& block,
                                      std::span<const text::PlacedGlyph> glyphs, kit::GlyphSpan word) {
    constexpr double kAcross = 18, kDown = 14;
    const auto ink = ink_of(block, glyphs, word);
    if (!ink) return std::nullopt;
    const double k = pad_scale(ctx, block, kGroupLook);
    return WordBubble{{(ink->left + ink->right) / 2, kit::row_mid(block, glyphs[word.first].row)},
                      (ink->right - ink->left) / 2, row_height_of(block) / 2, k * kAcross, k * kDown};
}

// Every word's bubble at rest, for the room the layout keeps.
void word_bubble_boxes(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<scene::Rect>& out) {
    for (const auto& word : kit::word_spans(glyphs))
        if (const auto b = word_bubble(at, block, glyphs, word)) out.push_back(b->at(1, 0));
}

// The word (of `words`) each glyph pops with: its own, but for a glyph
// whose letter is white space (a mark typed after a space) and whose ink
// lies on another glyph's, which pops with that glyph's word.
std::vector<std::size_t> popping_words(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                                       std::span<const kit::GlyphSpan> words) {
    std::vector<std::size_t> out(glyphs.size(), 0);
    for (std::size_t k = 0; k < words.size(); ++k)
        for (std::size_t i = words[k].first; i <= words[k].last && i < out.size(); ++i) out[i] = k;
    const kit::MovingPieces letters = kit::find_pieces(text, glyphs);
    const std::vector<kit::DrawnOn> on = kit::drawn_on(glyphs);
    std::vector<std::size_t> own = out;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[letters.lead[i]].space && i < on.size() && !on[i].glyphs.empty()) out[i] = own[on[i].glyphs.front()];
    return out;
}

void draw_group_stack(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double v = num::clamp(1 - kit::exit_fade(ctx, 0.84), 0.0, 1.0);
    if (!(v > 0)) return;
    const Chat c = lay_out(ctx, kGroupLook, word_bubble_boxes);
    if (c.glyphs().empty()) return;
    const std::vector<kit::GlyphSpan> words = kit::words_in_reading_order(c.glyphs());
    const kit::Stagger delay =
        kit::stagger_for(ctx, num::max(beat(ctx) * number(ctx, "clusterBeats"), 1.0), words.size(), 16);
    const double F = ctx.frame_in_line;
    // The first word's bubble is lifted furthest, once per word after it:
    // each lift is no more than keeps that bubble inside the safe area.
    const auto first = word_bubble(ctx, c.block(), c.glyphs(), words.front());
    const double top =
        first ? first->at(1, 0).y0 - kit::safe_area(ctx.width, ctx.height).y0 : 0;
    const double rise = num::min(number(ctx, "rise"),
                                 num::max(top, 0.0) / num::max(static_cast<double>(words.size()) - 1, 1.0));
    const scene::Color bubble = kit::config_color(ctx.config, "bubbleColor");
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // The words pop in reading order, the first on the line's first frame; each
    // one that pops lifts those before it by `rise`.
    std::vector<double> popped(words.size()), lifted(words.size());
    for (std::size_t k = 0; k < words.size(); ++k)
        popped[k] = spring(ctx, 14, 170, 16, F - delay.start(k));
    // How far the words after k have popped, together.
    for (std::size_t k = words.size() - 1; k > 0; --k)
        lifted[k - 1] = lifted[k] + num::clamp(popped[k], 0.0, 1.0);
    // Each shown word's opacity, scale and lift.
    struct Shown {
        std::size_t k;
        double ok, m, dy;
    };
    std::vector<Shown> shown;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (!kit::glyph_started(ctx, delay, k)) continue;
        const double sk = popped[k];
        const double ck = num::clamp(sk, 0.0, 1.0);
        const double ok = num::clamp(v * kit::knee_ramp(sk, 0.4), 0.0, 1.0);
        if (ok > 0) shown.push_back({k, ok, 0.7 + 0.3 * ck, 30 * (1 - ck) - rise * lifted[k]});
    }
    // The bubbles first: a bubble overlaps its neighbours, and lies under
    // every word, not over the end of the word before it. Each word pops
    // about its own middle, inside its bubble: grown about the block's
    // middle, a word still popping was drawn over the word beside it.
    std::vector<std::optional<WordBubble>> bubbles(words.size());
    for (const auto& w : shown) bubbles[w.k] = word_bubble(ctx, c.block(), c.glyphs(), words[w.k]);
    for (const auto& w : shown)
        if (const auto& b = bubbles[w.k]) {
            const scene::Rect box = b->at(w.m, w.dy);
            kit::fill_shape(scene, rounded(box, num::max(num::min(box.height(), box.width()) / 2, 2.0)),
                            kit::at_opacity(bubble, w.ok));
        }
    // A mark typed after a space is of the space's word in the text, but
    // lies on the next word's first letter: it pops with the word it lies on.
    const std::vector<std::size_t> word_of = popping_words(ctx.line.text, c.glyphs(), words);
    for (const auto& w : shown) {
        const scene::Point about = bubbles[w.k] ? bubbles[w.k]->centre : scene::Point{c.cx, c.cy};
        for (std::size_t i = 0; i < c.glyphs().size(); ++i)
            if (word_of[i] == w.k)
                kit::draw_glyph_about(scene, c.block(), c.glyphs()[i], kit::at_opacity(text, w.ok), about, w.m, w.m,
                                      0, w.dy);
    }
}

constexpr Look kMentionLook{1, 0.02f, 1.05f, set_at<100>};

// The pill behind the first word read with ink: `padding` past the word across,
// which may open a row, and half that past its row above and below. None
// for a line of white space.
std::optional<scene::Rect> mention_pill(const LineCtx& ctx, const kit::LineBlock& block,
                                        std::span<const text::PlacedGlyph> glyphs) {
    for (const auto& span : kit::words_in_reading_order(glyphs))
        if (const auto word = ink_of(block, glyphs, span)) {
            const double mid = kit::row_mid(block, glyphs[span.first].row);
            const double padding = pad_scale(ctx, block, kMentionLook) * number(ctx, "padding");
            const double hh = row_height_of(block) / 2 + 0.5 * padding;
            return scene::Rect{word->left - padding, mid - hh, word->right + padding, mid + hh};
        }
    return std::nullopt;
}

// The pill, for the room the layout keeps.
void mention_pill_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                      std::vector<scene::Rect>& out) {
    if (const auto pill = mention_pill(at, block, glyphs)) out.push_back(*pill);
}

void draw_mention_glow(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double o = kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82));  // not clamped
    if (!(o > 0)) return;
    const Chat c = lay_out(ctx, kMentionLook, mention_pill_box);
    if (c.glyphs().empty()) return;
    if (const auto pill = mention_pill(ctx, c.block(), c.glyphs())) {
        const double pulse = number(ctx, "pulse") * (0.5 + 0.5 * std::sin(2 * kPi * ctx.frame_in_line / beat(ctx)));
        const double P = num::clamp(o * (0.45 + 0.5 * pulse), 0.0, 1.0);
        const double glow = (pulse + 0.6) * number(ctx, "glow");
        const scene::Rect& box = *pill;
        const double r = num::max(box.height() / 2, 2.0);
        const scene::Color accent = kit::config_color(ctx.config, "accentColor");
        if (glow > 0.1)
            scene.draw_blurred_rounded_rect(scene::Affine::identity(), box,
                                            kit::at_opacity(accent, num::clamp(0.8 * P, 0.0, 1.0)), r, glow);
        kit::fill_shape(scene, rounded(box, r), kit::at_opacity(accent, P));
    }
    kit::draw_block_moved(scene, c.block(), paint(ctx, "textColor", num::min(o, 1.0)));
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kBubbleFields, draw_bubble_pop},       {kRows[1], kTypingFields, draw_typing_dots},
    {kRows[2], kThreadFields, draw_slide_thread},     {kRows[3], kVoiceFields, draw_voice_note},
    {kRows[4], kReplyFields, draw_reply_indent},      {kRows[5], kStickerFields, draw_sticker_slap},
    {kRows[6], kReactionFields, draw_reaction_pulse}, {kRows[7], kReceiptFields, draw_read_receipt},
    {kRows[8], kGroupFields, draw_group_stack},       {kRows[9], kMentionFields, draw_mention_glow},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_talk
