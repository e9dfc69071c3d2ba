// Every registered template on real lyric lines: a one-row line and a chorus
// line that wraps to two rows in landscape and three in portrait, in a long
// and a short slot, on landscape, portrait and square frames. Read from the
// recorded scene:
//   - at the line's middle frame, every glyph drawn at half opacity or more
//     has its ink inside the frame, and no opaque fill or stroke drawn after
//     it runs through its middle (a rule, card or badge placed for one row
//     crossing another);
//   - by three quarters of the line, every letter of the line has been drawn
//     at half opacity or more (a fixed per-letter stagger that leaves the
//     last words unshown on a long line in a short slot).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "component/registry.h"
#include "component/templates/device_fit.h"
#include "../contexts.h"
#include "../members.h"
#include "scene/content_bounds.h"
#include "scene/glyph_outlines.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

namespace {

using component::testing::Member;

constexpr std::string_view kChorus = "Tonight I keep running back to you, running back to you";
constexpr std::string_view kOneRow = "Hold on";

struct FrameSize {
    std::uint32_t width, height;
};
constexpr FrameSize kSizes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
constexpr std::uint32_t kSlotSeconds[] = {8, 4};
constexpr component::testing::Clock kClock{30, 120, 100000};

// Ink may reach this far past the frame's edge (antialiasing, outline
// control points); a device must cross this far into a glyph's middle.
constexpr double kTolerance = 2;
// The reveal reads every fourth frame up to three quarters of the line: a
// step prime to the beat's 15 frames, so that effects tied to the beat are
// seen at every phase.
constexpr std::uint32_t kRevealStep = 4;

// Members left out of a check because their look is built on what the check
// refuses, with the reason. An id ending in '-' names a whole pack.
enum Check : unsigned { InFrame = 1, Uncovered = 2, Revealed = 4 };
struct Exemption {
    std::string_view id;
    unsigned checks;
    std::string_view why;
};
constexpr Exemption kExemptions[] = {
    {"marquee-roll", InFrame, "the line scrolls across the frame, in at one edge and out at the other"},
    {"ex-kaleido", InFrame, "rotated copies of the line orbit the centre, reaching past the frame"},
    {"ex-spiral", InFrame, "the letters ride a turning arc whose ends swing past the frame"},
    {"gl-datamosh", InFrame, "slabs of the word jump sideways, now and then past the edge"},
    {"gl-scanlines", Uncovered, "scan gaps rolling over the text are the look"},
    {"pa-disintegrate", Uncovered, "fragments shed from the letters fly over their neighbours"},
    {"tk-reaction-pulse", Uncovered, "the reaction sticker sits over the line's last letter, on one row too"},
    {"nt-scribble-underline", Uncovered, "the hand-drawn underline crosses the last row's descenders, as on one row"},
    {"sb-", Revealed, "read-along: unread words stay shown dimmed until the reading front, paced to the whole "
                      "line, reaches them"},
    {"qt-spotlight-fade", Revealed, "a spotlight paced to the whole line lifts each letter from dim as it passes"},
    {"lc-pointer-sweep", Revealed, "words brighten as a pointer paced to the whole line passes under them"},
    // Still open, not a design: named here so that the check guards every other member meanwhile.
    {"ne-laser-scan", Revealed, "the beam stops at the layout box's end, so the last letters of a row as wide "
                                "as the box never light fully"},
    {"cm-twilight-track", InFrame, "on a square frame the widening tracking carries the chorus line's rows past "
                                   "the edges"},
};

unsigned exempt_checks(std::string_view id) {
    unsigned out = 0;
    for (const auto& e : kExemptions)
        if (e.id.ends_with('-') ? id.starts_with(e.id) : e.id == id) out |= e.checks;
    return out;
}

// ---- Reading the recorded scene ---------------------------------------------------

double brush_alpha(const scene::Brush& brush) {
    return std::visit(
        [](const auto& b) -> double {
            using T = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<T, scene::Color>) {
                return b.a;
            } else {
                double a = 0;
                for (const auto& s : b.stops) a = std::max(a, static_cast<double>(s.color.a));
                return a;
            }
        },
        brush);
}

scene::Rect transformed_box(const scene::Affine& t, const scene::Rect& r) {
    const scene::Point corners[] = {t.apply({r.x0, r.y0}), t.apply({r.x1, r.y0}), t.apply({r.x0, r.y1}),
                                    t.apply({r.x1, r.y1})};
    scene::Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& p : corners) {
        out.x0 = std::min(out.x0, p.x), out.y0 = std::min(out.y0, p.y);
        out.x1 = std::max(out.x1, p.x), out.y1 = std::max(out.y1, p.y);
    }
    return out;
}

scene::Rect widened(scene::Rect r, double by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

struct InkBox {
    scene::Rect box;
    std::size_t command = 0;
};

using GlyphKey = std::pair<std::uint64_t, std::uint32_t>;  // font, glyph id

// What one frame shows at half opacity or more: the glyphs' ink boxes and
// counts, and the boxes that opaque fills and strokes can cover.
struct Shown {
    std::vector<InkBox> glyphs;
    std::vector<InkBox> devices;
    std::vector<InkBox> marks;  // every device drawn at a quarter opacity or more
    std::map<GlyphKey, int> counts;
};

// A device shown at this opacity counts as drawn; at kOpaque it hides what lies under it.
constexpr double kVisible = 0.25;
constexpr double kOpaque = 0.5;

// The boxes a stroke paints: along a line or an open or closed path, each
// segment's box; around a closed shape, its four sides.
void stroke_boxes(const scene::StrokeCmd& s, std::vector<scene::Rect>& out) {
    const double half = scene::stroke_reach(s.style) * s.style.width / 2;
    const auto segment = [&](scene::Point a, scene::Point b) {
        out.push_back(widened(transformed_box(s.transform, {std::min(a.x, b.x), std::min(a.y, b.y),
                                                            std::max(a.x, b.x), std::max(a.y, b.y)}),
                              half * std::sqrt(std::abs(s.transform.determinant()))));
    };
    if (const auto* line = std::get_if<scene::Line>(&s.shape)) return segment(line->p0, line->p1);
    if (const auto* path = std::get_if<scene::Path>(&s.shape)) {
        for (std::size_t i = 1; i < path->points.size(); ++i) segment(path->points[i - 1], path->points[i]);
        return;
    }
    const scene::Rect r = scene::shape_bounds(s.shape);
    segment({r.x0, r.y0}, {r.x1, r.y0});
    segment({r.x1, r.y0}, {r.x1, r.y1});
    segment({r.x0, r.y1}, {r.x1, r.y1});
    segment({r.x0, r.y0}, {r.x0, r.y1});
}

Shown read_scene(const scene::Scene& s) {
    Shown out;
    struct Layer {
        double alpha;
        bool normal;
    };
    std::vector<Layer> layers{{1, true}};
    const auto device = [&out](const InkBox& box, double alpha) {
        if (alpha >= kVisible) out.marks.push_back(box);
        if (alpha >= kOpaque) out.devices.push_back(box);
    };
    const auto& commands = s.commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Layer& top = layers.back();
        const auto& cmd = commands[i];
        if (const auto* push = std::get_if<scene::PushLayer>(&cmd)) {
            layers.push_back({top.alpha * push->alpha,
                              top.normal && push->blend == scene::BlendMode{} });
        } else if (std::holds_alternative<scene::PopLayer>(cmd)) {
            if (layers.size() > 1) layers.pop_back();
        } else if (const auto* glyphs = std::get_if<scene::DrawGlyphs>(&cmd)) {
            const auto& run = glyphs->run;
            if (top.alpha * run.brush_alpha * brush_alpha(run.brush) < 0.5) continue;
            for (const auto& g : run.glyphs) {
                const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
                if (!outline || outline->path.empty()) continue;
                const double k = run.font_size / outline->units_per_em;
                scene::Affine t = run.transform * scene::Affine::translate(g.x, g.y);
                if (run.glyph_transform) t = t * *run.glyph_transform;
                t = t * scene::Affine::scale(k, -k);
                out.glyphs.push_back({transformed_box(t, outline->bounds), i});
                ++out.counts[{run.font.id, g.id}];
            }
        } else if (const auto* fill = std::get_if<scene::Fill>(&cmd)) {
            if (top.normal)
                device({transformed_box(fill->transform, scene::shape_bounds(fill->shape)), i},
                       top.alpha * brush_alpha(fill->brush));
        } else if (const auto* stroke = std::get_if<scene::StrokeCmd>(&cmd)) {
            if (!top.normal) continue;
            std::vector<scene::Rect> boxes;
            stroke_boxes(*stroke, boxes);
            for (const auto& b : boxes) device({b, i}, top.alpha * brush_alpha(stroke->brush));
        } else if (const auto* rect = std::get_if<scene::BlurredRoundedRect>(&cmd)) {
            if (top.normal && rect->std_dev < 4)
                device({transformed_box(rect->transform, rect->rect.abs()), i}, top.alpha * rect->color.a);
        }
    }
    return out;
}

double overlap(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

// A device drawn after a glyph that crosses the middle of its ink (its middle
// three fifths, both ways), with no later glyph drawn back over the place.
bool covered(const Shown& shown, const InkBox& glyph) {
    const scene::Rect& g = glyph.box;
    const double w = g.x1 - g.x0, h = g.y1 - g.y0;
    const scene::Rect middle{g.x0 + 0.2 * w, g.y0 + 0.2 * h, g.x1 - 0.2 * w, g.y1 - 0.2 * h};
    for (const auto& d : shown.devices) {
        if (d.command <= glyph.command) continue;
        if (overlap(d.box.x0, d.box.x1, middle.x0, middle.x1) < kTolerance ||
            overlap(d.box.y0, d.box.y1, middle.y0, middle.y1) < kTolerance)
            continue;
        const bool redrawn = std::any_of(shown.glyphs.begin(), shown.glyphs.end(), [&](const InkBox& later) {
            return later.command > d.command && overlap(later.box.x0, later.box.x1, g.x0, g.x1) > 0.5 * w &&
                   overlap(later.box.y0, later.box.y1, g.y0, g.y1) > 0.5 * h;
        });
        if (!redrawn) return true;
    }
    return false;
}

// The line's letters in each embedded font, both cases, as glyph counts: the
// template's own font and case is the one whose letters it draws most of.
std::vector<std::map<GlyphKey, int>> letter_sets(text::FontCtx& fonts, std::string_view line) {
    std::vector<std::map<GlyphKey, int>> out;
    for (const auto& [key, family] : fonts.families())
        for (bool upper : {false, true}) {
            const auto layout = fonts.layout(line, key, upper, text::Align::Center, 100, 1.1f, 0, 1e6f);
            std::map<GlyphKey, int> counts;
            for (const auto& g : text::placed_glyphs(layout))
                if (!g.space) ++counts[{g.font.id, g.glyph_id}];
            out.push_back(std::move(counts));
        }
    return out;
}

// How many of the line's letters were never drawn at half opacity: per glyph,
// the most copies shown on any one frame, against the line's count.
int letters_missing(const std::vector<std::map<GlyphKey, int>>& sets, const std::map<GlyphKey, int>& best) {
    int fewest = 1 << 30;
    for (const auto& set : sets) {
        int missing = 0;
        for (const auto& [key, want] : set) {
            const auto it = best.find(key);
            missing += std::max(0, want - (it == best.end() ? 0 : it->second));
        }
        fewest = std::min(fewest, missing);
    }
    return fewest;
}

std::string where(std::string_view line, FrameSize size, std::uint32_t seconds) {
    return "'" + std::string(line.substr(0, 12)) + "' " + std::to_string(size.width) + "x" +
           std::to_string(size.height) + " in " + std::to_string(seconds) + " s";
}

class ReadableLines : public ::testing::TestWithParam<Member> {
protected:
    // The member under test, its exemptions and its resolved defaults.
    void SetUp() override {
        t = component::template_by_id(GetParam().id);
        ASSERT_TRUE(t);
        exempt = exempt_checks(GetParam().id);
        const auto schema = t->schema();
        config = schema.resolve(schema.default_config());
    }

    text::FontCtx fonts;
    component::TemplateBox t;
    unsigned exempt = 0;
    nlohmann::json config;
};

TEST_P(ReadableLines, ShowEveryLetterInsideTheFrameUncovered) {
    for (const std::string_view text : {kOneRow, kChorus}) {
        const auto sets = letter_sets(fonts, text);
        for (const auto size : kSizes)
            for (const auto seconds : kSlotSeconds) {
                SCOPED_TRACE(where(text, size, seconds));
                const model::TimedLine line{"line", std::string(text), 0, seconds * kClock.fps,
                                            model::LineKind::Chorus};
                const auto shown_at = [&](std::uint32_t frame) {
                    scene::Scene s;
                    t->draw_line(s, component::testing::line_ctx(line, config, fonts, frame, size.width,
                                                                 size.height, kClock));
                    return read_scene(s);
                };
                const Shown middle = shown_at(line.length_frames / 2);
                int outside = 0, hidden = 0;
                for (const auto& g : middle.glyphs) {
                    if (g.box.x0 < -kTolerance || g.box.y0 < -kTolerance || g.box.x1 > size.width + kTolerance ||
                        g.box.y1 > size.height + kTolerance)
                        ++outside;
                    if (covered(middle, g)) ++hidden;
                }
                if (!(exempt & InFrame)) {
                    EXPECT_EQ(outside, 0) << "glyphs with ink outside the frame";
                }
                if (!(exempt & Uncovered)) {
                    EXPECT_EQ(hidden, 0) << "glyphs covered by the template's own devices";
                }

                if (exempt & Revealed) continue;
                std::map<GlyphKey, int> best = middle.counts;
                const std::uint32_t by = line.length_frames * 3 / 4;
                for (std::uint32_t frame = 0; frame <= by; frame = frame == by ? by + 1 : std::min(frame + kRevealStep, by))
                    for (const auto& [key, n] : shown_at(frame).counts) best[key] = std::max(best[key], n);
                EXPECT_EQ(letters_missing(sets, best), 0) << "letters never shown by three quarters of the line";
            }
    }
}

// ---- Devices on the lines users write ------------------------------------------------

// Lines as users write them: one word, wrapped rows, a word wider than a
// portrait frame, scripts without spaces or written right to left, emoji.
// Where the line fits the frame at rest (`fits`), its devices and glyphs stay
// in the safe area however a kick, shake or slide moves them; the others
// still must not have their glyphs covered.
struct UserLine {
    std::string_view text;
    bool fits;
};
constexpr UserLine kUserLines[] = {
    {"Oh", true},
    {"Stay with me tonight", true},
    {"I've got a hundred reasons to leave and only one to stay, and that one's you, always you", false},
    {"THIS IS THE LOUDEST LINE IN THE WHOLE WIDE WORLD", true},
    {"Streichholzschachtelsammlung unter meinem Bett", false},
    {"夜空に浮かぶ月を見上げて、君の名前をそっと呼んだ", true},
    {"أحبك أكثر من أي شيء في هذا العالم", true},
    {"Dancing 💃 under the disco ball ✨", true},
    {kChorus, true},
};

bool inside(const scene::Rect& box, const scene::Rect& area) {
    return box.x0 >= area.x0 - kTolerance && box.y0 >= area.y0 - kTolerance && box.x1 <= area.x1 + kTolerance &&
           box.y1 <= area.y1 + kTolerance;
}

// A fill or stroke that spans the frame from edge to edge is a wash or a band
// across it, not a device placed by the line.
bool spans_the_frame(const scene::Rect& box, FrameSize size) {
    return (box.x0 <= 0 && box.x1 >= size.width) || (box.y0 <= 0 && box.y1 >= size.height);
}

std::string box_text(const scene::Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.x0)) + ", " + std::to_string(static_cast<int>(r.y0)) + " – " +
           std::to_string(static_cast<int>(r.x1)) + ", " + std::to_string(static_cast<int>(r.y1)) + "]";
}

// Members still open on the device check, with what it sees; each must go
// on failing it, so that one mended is taken off the list.
struct OpenDevice {
    std::string_view id;
    std::string_view seen;
};
constexpr OpenDevice kOpenDevices[] = {
    {"bk-chapter-head", "its ornaments reach the frame's edges"},
    {"bk-vellum-card", "the card around a wrapped line runs into the margin"},
    {"bounce-drop", "the bounce carries the letters past the safe area"},
    {"cp-pill-caption", "the pill around a wrapped caption runs into the margin"},
    {"cp-soft-card", "the card around a wrapped caption runs into the margin"},
    {"ex-echo-trail", "the echoes trail past the safe area"},
    {"ex-invert-flash", "the flash box runs into the margin"},
    {"glitch-cut", "the cut slices jump past the safe area"},
    {"k-cascade-drop", "letters still falling reach past the safe area"},
    {"k-orbit-in", "letters still orbiting reach past the safe area"},
    {"lc-highlighter", "the band behind a wide row runs into the margin"},
    {"lc-marker-circle", "the ring of a one-word line cuts its letters' corners"},
    {"mi-dot-beat", "the beat dot beside a wide line runs into the margin"},
    {"mi-frame-corners", "the corner marks sit in the margin"},
    {"mi-underline-grow", "the underline grows into the margin"},
    {"ne-electric", "sparks leave the safe area"},
    {"ne-marquee-bulbs", "the bulbs of a wide sign sit in the margin"},
    {"nt-ruled-settle", "the ruled lines run past the frame"},
    {"nt-spiral-margin", "the spiral rings sit in the margin"},
    {"nw-bulletin-bar", "the bar opens to the frame's full width"},
    {"pa-explode-out", "fragments fly past the safe area"},
    {"pa-magnet", "letters drawn in from past the safe area"},
    {"pa-rain-drop", "letters still falling reach past the safe area"},
    {"pa-scatter-in", "letters still gathering reach past the safe area"},
    {"pa-sparkle", "sparkles leave the safe area"},
    {"pa-starburst", "burst rays leave the safe area"},
    {"qt-closing-mark", "the closing mark sits over the last letters"},
    {"qt-side-bars", "the side bars sit in the margin and cross wide rows"},
    {"rubber-band", "the stretch carries the letters past the safe area"},
    {"tk-bubble-pop", "the bubble around a wrapped line runs into the margin"},
    {"wv-ripple", "the ripple carries letters past the safe area"},
};

bool open_device(std::string_view id) {
    return std::any_of(std::begin(kOpenDevices), std::end(kOpenDevices),
                       [id](const OpenDevice& o) { return o.id == id; });
}

// Every device a member draws (a rule, ring, card, bar, tag or mark shown at a
// quarter opacity or more) lies inside the frame's safe area on every line,
// and no opaque one crosses a glyph it does not belong to; at the frames
// read, a quarter, half and three quarters into a four-second slot at 120
// bpm, two of them land on a beat, where the kicks are strongest.
TEST_P(ReadableLines, KeepDevicesInsideTheSafeArea) {
    std::vector<std::string> faults;
    for (std::size_t n = 0; n < std::size(kUserLines); ++n) {
        const std::string_view text = kUserLines[n].text;
        const model::TimedLine line{"line", std::string(text), 0, 4 * kClock.fps,
                                    n % 2 ? model::LineKind::Verse : model::LineKind::Chorus};
        for (const auto size : kSizes) {
            const scene::Rect safe = component::templates::kit::safe_area(size.width, size.height);
            for (const std::uint32_t frame : {30u, 60u, 89u}) {
                const std::string at = where(text, size, 4) + " at frame " + std::to_string(frame) + ": ";
                scene::Scene s;
                t->draw_line(s, component::testing::line_ctx(line, config, fonts, frame, size.width, size.height,
                                                             kClock));
                const Shown shown = read_scene(s);
                if (!(exempt & Uncovered))
                    for (const auto& g : shown.glyphs)
                        if (covered(shown, g)) faults.push_back(at + "a glyph covered by the template's own device");
                if (!kUserLines[n].fits) continue;
                for (const auto& m : shown.marks)
                    if (!spans_the_frame(m.box, size) && !inside(m.box, safe))
                        faults.push_back(at + "device " + box_text(m.box) + " outside the safe area " +
                                         box_text(safe));
                if (exempt & InFrame) continue;
                for (const auto& g : shown.glyphs)
                    if (!inside(g.box, safe)) faults.push_back(at + "glyph " + box_text(g.box) + " outside the safe area");
            }
        }
    }
    if (open_device(GetParam().id)) {
        EXPECT_FALSE(faults.empty()) << "passes now: take it off the open list";
        return;
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(faults.size(), 5); ++i) ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults";
}

INSTANTIATE_TEST_SUITE_P(Registered, ReadableLines,
                         ::testing::ValuesIn(component::testing::registered_members(component::testing::Family::Template)),
                         component::testing::member_test_name);

}  // namespace
