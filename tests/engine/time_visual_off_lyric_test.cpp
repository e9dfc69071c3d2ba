// Every registered time visual, drawn over the lyric with the most rows the
// fit makes in each frame shape and on the longest song the program accepts,
// leaves the lyric's ink uncovered. What the visual paints is read from the
// frame as recorded: the frame drawn with no time visual is the lyric's, the
// commands the visual adds after it are the visual's; where either cannot be
// read, the check fails rather than guess.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../component/ink_reader.h"
#include "../component/members.h"
#include "component/lyric_area.h"
#include "component/registry.h"
#include "engine/composition.h"
#include "scene/content_bounds.h"
#include "model/limits.h"
#include "schema/schema.h"
#include "text/font_ctx.h"

namespace time_visual_off_lyric {
namespace {

using component::testing::ink::Outline;
using scene::Point;

// Lines that wrap to many rows: a long English line, and long lines of
// scripts with tall stacks and deep marks.
constexpr const char* kLongLines[] = {
    "I keep the light on in the window every single night just in case you find your way back home to me",
    "உன்னை நினைத்து நான் வாழ்கிறேன், உன்னை நினைத்து நான் வாழ்கிறேன்",
    "ငါ မင်းကို ချစ်တယ် ငါ မင်းကို ချစ်တယ် ငါ မင်းကို ချစ်တယ်",
};
constexpr std::uint32_t kFps = 30;
constexpr auto kSongFrames = static_cast<std::uint32_t>(model::kMaxSongSeconds * kFps);

struct Shape {
    std::uint32_t width, height;
    std::size_t least_rows;  // the most rows the fit makes here, at least
};
constexpr Shape kShapes[] = {{1920, 1080, 4}, {1080, 1920, 5}, {1080, 1080, 5}};
// Early in the song, and its last frame (the widest time).
constexpr std::uint32_t kFrames[] = {90, kSongFrames};

// A background that draws nothing: the frame holds the lyric and the visual alone.
struct NoBackground final : component::Background {
    component::ComponentMeta meta() const override { return component::ComponentMeta::create("nb", "Nb", ""); }
    schema::ConfigSchema schema() const override { return schema::SchemaBuilder::create().build(); }
    void draw(scene::Scene&, const component::DrawCtx&) const override {}
};

engine::Composition composition(const char* line, const Shape& shape, std::string_view time_visual) {
    engine::Composition c;
    c.lines = {model::TimedLine{"0", line, 0, kSongFrames + 1, model::LineKind::Verse}};
    c.lyric_template = component::template_by_id(component::all_templates().front()->meta().id);
    c.template_config = c.lyric_template->schema().default_config();
    c.background = std::make_unique<NoBackground>();
    c.background_config = nlohmann::json::object();
    c.time_visual = component::time_visual_by_id(time_visual);
    c.time_visual_config = c.time_visual->schema().default_config();
    c.width = shape.width;
    c.height = shape.height;
    c.fps = kFps;
    c.bpm = 120;
    c.total_frames = kSongFrames;
    return c;
}

// Where a time visual's commands paint, read one command at a time under the
// clips of the layers they are drawn in.
class Painted {
public:
    // Reads commands [first, last) of `s`; `unread` names the first command
    // whose ink cannot be told.
    Painted(const scene::Scene& s, std::size_t first, std::size_t last) {
        std::vector<std::size_t> open;
        for (std::size_t i = first; i < last; ++i) {
            double alpha = 1;
            for (const auto l : open) alpha *= layers_[l].second;
            std::visit([&](const auto& c) { read(c, i, open, alpha); }, s.commands()[i]);
        }
    }
    std::string unread;

    // Whether any of its paint reaches into the box of `o`.
    bool reaches(const Outline& o) const {
        return std::ranges::any_of(marks_, [&](const Mark& m) {
            const double pad = std::max(m.half, 0.0);
            return m.shape.x0 - pad <= o.x1 && o.x0 <= m.shape.x1 + pad && m.shape.y0 - pad <= o.y1 &&
                   o.y0 <= m.shape.y1 + pad;
        });
    }

    // The command that paints p at 5 % or more, if any.
    std::optional<std::size_t> at(const Point& p) const {
        for (const auto& m : marks_) {
            if (!m.shape.near(p, std::max(m.half, 0.0)) || m.alpha < 0.05) continue;
            const bool on = m.half < 0 ? component::testing::ink::inside(m.shape, p, m.rule)
                                       : component::testing::ink::on_edge(m.shape, p, m.half, m.shape.closed);
            if (!on) continue;
            bool shown = true;
            for (const auto l : m.clips) shown = shown && component::testing::ink::inside(layers_[l].first, p);
            if (shown && m.alpha * brush_alpha(m, p) >= 0.05) return m.command;
        }
        return std::nullopt;
    }

private:
    struct Mark {
        std::size_t command;
        Outline shape;
        scene::FillRule rule = scene::FillRule::NonZero;
        double half = -1;  // half a stroke's width; below 0 for a fill
        std::vector<std::size_t> clips;
        double alpha = 1;
        std::optional<scene::Brush> brush;
        scene::Affine brush_to_device;
    };
    static double brush_alpha(const Mark& m, const Point& p) {
        return m.brush ? component::testing::ink::alpha_at(*m.brush, m.brush_to_device, p) : 1.0;
    }
    void cannot_tell(std::size_t i, const char* why) {
        if (unread.empty()) unread = "command " + std::to_string(i) + ": " + why;
    }
    void read(const scene::PushLayer& c, std::size_t i, std::vector<std::size_t>& open, double) {
        if (!c.transform.is_finite()) cannot_tell(i, "a layer placed by numbers that are not finite");
        layers_.emplace_back(component::testing::ink::outline(c.clip, c.transform), c.alpha);
        open.push_back(layers_.size() - 1);
    }
    void read(const scene::PopLayer&, std::size_t, std::vector<std::size_t>& open, double) {
        if (!open.empty()) open.pop_back();
    }
    void add(std::size_t i, const scene::Shape& shape, const scene::Affine& t, const scene::Brush& brush,
             const std::optional<scene::Affine>& bt, scene::FillRule rule, double half,
             const std::vector<std::size_t>& open, double alpha) {
        if (!t.is_finite()) return cannot_tell(i, "paint placed by numbers that are not finite");
        marks_.push_back({i, component::testing::ink::outline(shape, t), rule, half, open, alpha, brush,
                          bt ? t * *bt : t});
    }
    void read(const scene::Fill& c, std::size_t i, std::vector<std::size_t>& open, double alpha) {
        add(i, c.shape, c.transform, c.brush, c.brush_transform, c.rule, -1, open, alpha);
    }
    void read(const scene::StrokeCmd& c, std::size_t i, std::vector<std::size_t>& open, double alpha) {
        // Square caps and miters reach a little past half the width.
        const double half = c.style.width / 2 * scene::stroke_reach(c.style) *
                            std::sqrt(std::fabs(c.transform.determinant()));
        add(i, c.shape, c.transform, c.brush, c.brush_transform, scene::FillRule::NonZero, half, open, alpha);
    }
    void read(const scene::DrawGlyphs& c, std::size_t i, std::vector<std::size_t>& open, double alpha) {
        for (const auto& g : c.run.glyphs) {
            const auto shape = scene::glyph_outline(c.run.font, c.run.normalized_coords, g.id);
            if (!shape) return cannot_tell(i, "a glyph whose outline cannot be read");
            if (shape->path.empty()) continue;
            const auto t = component::testing::ink::glyph_to_device(c.run, g, shape->units_per_em);
            if (!t.is_finite()) return cannot_tell(i, "a glyph placed by numbers that are not finite");
            Mark m{i, component::testing::ink::outline(shape->path, t), scene::FillRule::NonZero, -1, open,
                   alpha * c.run.brush_alpha, c.run.brush, c.run.transform};
            m.shape.closed = true;
            marks_.push_back(std::move(m));
        }
    }
    void read(const scene::BlurredRoundedRect& c, std::size_t i, std::vector<std::size_t>& open, double alpha) {
        // Its blur reaches visibly two deviations past its box.
        const double d = 2 * std::max(c.std_dev, 0.0);
        const scene::Rect r = c.rect.abs();
        add(i, scene::RoundedRect::make({r.x0 - d, r.y0 - d, r.x1 + d, r.y1 + d}, c.radius + d), c.transform,
            c.color, std::nullopt, scene::FillRule::NonZero, -1, open, alpha);
    }
    void read(const scene::DrawImage& c, std::size_t i, std::vector<std::size_t>& open, double alpha) {
        add(i, scene::Rect{0, 0, double(c.image.width), double(c.image.height)}, c.transform, scene::Color::white(),
            std::nullopt, scene::FillRule::NonZero, -1, open, alpha * c.alpha);
    }

    std::vector<Mark> marks_;
    std::vector<std::pair<Outline, double>> layers_;  // clip, alpha
};

// Copies a command into `out`.
void push(scene::Scene& out, const scene::Fill& c) { out.fill(c.rule, c.transform, c.brush, c.brush_transform, c.shape); }
void push(scene::Scene& out, const scene::StrokeCmd& c) {
    out.stroke(c.style, c.transform, c.brush, c.brush_transform, c.shape);
}
void push(scene::Scene& out, const scene::PushLayer& c) { out.push_layer(c.blend, c.alpha, c.transform, c.clip); }
void push(scene::Scene& out, const scene::PopLayer&) { out.pop_layer(); }
void push(scene::Scene& out, const scene::DrawGlyphs& c) { out.draw_glyphs(c.run); }
void push(scene::Scene& out, const scene::BlurredRoundedRect& c) {
    out.draw_blurred_rounded_rect(c.transform, c.rect, c.color, c.radius, c.std_dev);
}
void push(scene::Scene& out, const scene::DrawImage& c) { out.draw_image(c.image, c.transform, c.alpha); }

// The same kind of command, and for glyphs the same glyphs.
bool same_kind(const scene::Command& a, const scene::Command& b) {
    if (a.index() != b.index()) return false;
    const auto* ga = std::get_if<scene::DrawGlyphs>(&a);
    const auto* gb = std::get_if<scene::DrawGlyphs>(&b);
    if (!ga) return true;
    return std::ranges::equal(ga->run.glyphs, gb->run.glyphs, [](const auto& x, const auto& y) { return x.id == y.id; });
}

class TimeVisualOffLyric : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(const engine::Composition& c, std::uint32_t f) {
        scene::Scene s;
        engine::build_scene(s, c, f, fonts);
        return s;
    }
    void expect_lyric_uncovered(std::size_t line, const Shape& shape, std::uint32_t f);
    void expect_lyric_uncovered_in(const Shape& shape);
};

TEST_F(TimeVisualOffLyric, TheLinesCheckedWrapToTheMostRowsTheFitMakes) {
    for (const auto& shape : kShapes) {
        std::size_t most = 0;
        for (const char* line : kLongLines)
            most = std::max(most, component::lyric_rows_of(frame(composition(line, shape, "none"), kFrames[1]), 0).size());
        EXPECT_GE(most, shape.least_rows) << shape.width << "x" << shape.height;
    }
}


// What a time visual drawn over the lyric on frame `s` covers of the lyric's
// ink, `lyric` being the same frame drawn with no time visual: empty when
// nothing, else what it covers or what cannot be told.
std::string covered(const scene::Scene& lyric, const scene::Scene& s) {
    // The lyric's commands, as drawn without a time visual (the same glyphs,
    // placed where the frame fits them), come first with the visual over
    // them, or last with the visual beneath.
    const auto lyric_at = [&](std::size_t first) {
        return std::equal(lyric.commands().begin(), lyric.commands().end(),
                          s.commands().begin() + static_cast<std::ptrdiff_t>(first),
                          [](const scene::Command& a, const scene::Command& b) { return same_kind(a, b); });
    };
    if (lyric.empty()) return "no lyric drawn";
    if (s.size() < lyric.size()) return "cannot tell the lyric's commands from the time visual's";
    if (s.size() > lyric.size() && !lyric_at(0) && lyric_at(s.size() - lyric.size())) {
        const Painted beneath(s, 0, s.size() - lyric.size());
        return beneath.unread.empty() ? "" : "cannot tell what it paints";
    }
    if (!lyric_at(0)) return "cannot tell the lyric's commands from the time visual's";
    const Painted painted(s, lyric.size(), s.size());
    if (!painted.unread.empty()) return "cannot tell what it paints, " + painted.unread;
    // Samples of the lyric's ink, where this frame placed it: each glyph on a grid.
    scene::Scene own_lyric;
    for (std::size_t i = 0; i < lyric.size(); ++i) std::visit([&](const auto& c) { push(own_lyric, c); }, s.commands()[i]);
    std::size_t covered = 0, all = 0;
    std::optional<std::size_t> by;
    for (const auto& g : component::testing::ink::read(own_lyric).glyphs) {
        if (!painted.reaches(g.outline)) continue;
        for (const auto& p : component::testing::ink::samples_of(g.outline, 10)) {
            ++all;
            if (const auto c = painted.at(p)) ++covered, by = c;
        }
    }
    if (covered == 0) return "";
    return std::to_string(covered) + " of " + std::to_string(all) + " lyric ink samples it reaches covered, last by command " +
           std::to_string(by.value_or(0));
}

// Every time visual drawn over `line` on frame `f` of a `shape` frame leaves
// the lyric's ink uncovered.
void TimeVisualOffLyric::expect_lyric_uncovered(std::size_t n, const Shape& shape, std::uint32_t f) {
    const char* line = kLongLines[n];
    // One composition for every member: what the lyric paints over its life is read once.
    auto c = composition(line, shape, "none");
    const scene::Scene lyric = frame(c, f);
    ASSERT_FALSE(lyric.empty());
    for (const auto& info : component::all_time_visuals()) {
        const std::string id(info->meta().id);
        c.time_visual = component::time_visual_by_id(id);
        c.time_visual_config = c.time_visual->schema().default_config();
        const std::string why = covered(lyric, frame(c, f));
        EXPECT_EQ(why, "") << id << " " << shape.width << "x" << shape.height << " line " << n << " frame " << f;
    }
}

// One shape a test, each well within a test's time.
void TimeVisualOffLyric::expect_lyric_uncovered_in(const Shape& shape) {
    for (std::size_t n = 0; n < std::size(kLongLines); ++n)
        for (const std::uint32_t f : kFrames) expect_lyric_uncovered(n, shape, f);
}

TEST_F(TimeVisualOffLyric, NoTimeVisualCoversALyricOfManyRowsInLandscape) { expect_lyric_uncovered_in(kShapes[0]); }
TEST_F(TimeVisualOffLyric, NoTimeVisualCoversALyricOfManyRowsInPortrait) { expect_lyric_uncovered_in(kShapes[1]); }
TEST_F(TimeVisualOffLyric, NoTimeVisualCoversALyricOfManyRowsInTheSquare) { expect_lyric_uncovered_in(kShapes[2]); }

// The longest lines a project accepts make the most rows: the fit sets a
// line smaller only down to its smallest readable size, and wraps it on.
// Per shape, the templates whose fit makes the most rows, measured over every
// registered template with the English line repeated to the longest line a
// project accepts and to 600 bytes (rows that still leave part of the frame
// free), the rows each made then.
struct MostRows {
    Shape shape;
    const char* template_id;
    std::size_t bytes;
    std::size_t rows;
};
constexpr MostRows kMostRows[] = {
    {kShapes[0], "lc-definition-card", model::kMaxLineBytes, 94},
    {kShapes[0], "dc-kicker-stack", model::kMaxLineBytes, 65},
    {kShapes[0], "lc-definition-card", 600, 26},
    {kShapes[1], "lc-definition-card", model::kMaxLineBytes, 160},
    {kShapes[1], "dc-kicker-stack", model::kMaxLineBytes, 113},
    {kShapes[1], "lc-definition-card", 600, 48},
    {kShapes[2], "lc-definition-card", model::kMaxLineBytes, 170},
    {kShapes[2], "dc-index-mark", model::kMaxLineBytes, 120},
    {kShapes[2], "lc-definition-card", 600, 36},
};

// The English line's words repeated to at most `bytes`.
std::string line_of(std::size_t bytes) {
    const std::string words = kLongLines[0];
    std::string out = words;
    while (out.size() + 1 + words.size() <= bytes) out += " " + words;
    return out;
}

// Each case's composition and its frames with no time visual, made once for
// every member: what a lyric of many rows lays out and paints over its life
// is read once.
struct Prepared {
    engine::Composition composition;
    std::vector<scene::Scene> lyric;  // on each of kFrames
};

class MostRowsOffLyric : public ::testing::TestWithParam<component::testing::Member> {
protected:
    static text::FontCtx& fonts() {
        static text::FontCtx shared;
        return shared;
    }
    static Prepared& prepared(std::size_t k) {
        static std::vector<std::unique_ptr<Prepared>> cases(std::size(kMostRows));
        if (!cases[k]) {
            const auto& m = kMostRows[k];
            const std::string line = line_of(m.bytes);
            auto p = std::make_unique<Prepared>();
            p->composition = composition(line.c_str(), m.shape, "none");
            p->composition.lyric_template = component::template_by_id(m.template_id);
            p->composition.template_config = p->composition.lyric_template->schema().default_config();
            for (const std::uint32_t f : kFrames) {
                scene::Scene s;
                engine::build_scene(s, p->composition, f, fonts());
                p->lyric.push_back(std::move(s));
            }
            cases[k] = std::move(p);
        }
        return *cases[k];
    }
};

TEST(MostRowsTheFitMakes, TheTemplatesCheckedStillMakeThem) {
    text::FontCtx fonts;
    for (const auto& m : kMostRows) {
        auto c = composition(line_of(m.bytes).c_str(), m.shape, "none");
        c.lyric_template = component::template_by_id(m.template_id);
        ASSERT_TRUE(c.lyric_template) << m.template_id;
        c.template_config = c.lyric_template->schema().default_config();
        scene::Scene s;
        engine::build_scene(s, c, kSongFrames / 2, fonts);
        EXPECT_GE(component::lyric_rows_of(s, 0).size(), m.rows)
            << m.template_id << " " << m.shape.width << "x" << m.shape.height << ", " << m.bytes << " bytes";
    }
}

TEST_P(MostRowsOffLyric, TheTimeVisualCoversNoneOfIt) {
    ASSERT_TRUE(component::time_visual_by_id(GetParam().id));
    for (std::size_t k = 0; k < std::size(kMostRows); ++k) {
        auto& p = prepared(k);
        p.composition.time_visual = component::time_visual_by_id(GetParam().id);
        p.composition.time_visual_config = p.composition.time_visual->schema().default_config();
        for (std::size_t i = 0; i < std::size(kFrames); ++i) {
            scene::Scene s;
            engine::build_scene(s, p.composition, kFrames[i], fonts());
            EXPECT_EQ(covered(p.lyric[i], s), "")
                << GetParam().id << " over " << kMostRows[k].template_id << " at " << kMostRows[k].shape.width << "x"
                << kMostRows[k].shape.height << ", a line of " << kMostRows[k].bytes << " bytes, frame " << kFrames[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, MostRowsOffLyric,
                         ::testing::ValuesIn(component::testing::registered_members(component::testing::Family::TimeVisual)),
                         component::testing::member_test_name);

}  // namespace
}  // namespace time_visual_off_lyric
