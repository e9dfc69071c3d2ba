/*
 * Checks how one frame of a composition becomes recorded scene commands, and how a project is
 * resolved into a composition. The marker fakes write the numbers they were given into a filled
 * rectangle whose red value tells who drew it. The fixture's draw records a frame, markers picks
 * out the rectangles with one tag, and the tests compare the coordinates with values worked out by
 * hand. The clock and the frame count are checked directly, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "component/lyric_area.h"
#include "component/registry.h"
#include "engine/composition.h"
#include "text/draw.h"
#include "text/font_ctx.h"

namespace {

constexpr auto kU32Max = std::numeric_limits<std::uint32_t>::max();

// Fakes that leave one marker command per call, carrying the context's
// numbers in a rectangle so the recorded scene shows what each call got.
scene::Color marker(float r) { return scene::Color{r, 0, 0, 1}; }

void mark(scene::Scene& s, float tag, scene::Rect r) {
    // The four numbers land in x0, y0, x1 and y1 in that order. They are data, not geometry, so x1
    // may well be less than x0.
    s.fill(scene::FillRule::NonZero, scene::Affine::identity(), marker(tag), std::nullopt, r);
}

struct FakeBackground final : component::Background {
    component::ComponentMeta meta() const override { return component::ComponentMeta::create("bg", "Bg", ""); }
    schema::ConfigSchema schema() const override { return schema::SchemaBuilder::create().build(); }
    void draw(scene::Scene& s, const component::DrawCtx& c) const override {
        // Reads back as x0 time in seconds, y0 duration in seconds, x1 progress and y1 frames per
        // beat.
        mark(s, 0.1f, {c.t, c.duration, c.progress, c.frames_per_beat});
    }
};

struct FakeTimeVisual final : component::TimeVisual {
    component::ComponentMeta meta() const override { return component::ComponentMeta::create("tv", "Tv", ""); }
    schema::ConfigSchema schema() const override { return schema::SchemaBuilder::create().build(); }
    void draw(scene::Scene& s, const component::DrawCtx& c) const override {
        // Reads back as x0 frame, y0 frame rate, x1 width and y1 height.
        mark(s, 0.3f, {double(c.frame), double(c.fps), double(c.width), double(c.height)});
        // The configuration reaches the component: echo one value.
        if (c.config.contains("v")) mark(s, 0.35f, {c.config["v"].get<double>(), 0, 0, 0});
    }
};

// Records the line's index in the composition (its id) and the line values.
struct FakeTemplate final : component::Template {
    component::ComponentMeta meta() const override { return component::ComponentMeta::create("tp", "Tp", ""); }
    schema::ConfigSchema schema() const override { return schema::SchemaBuilder::create().build(); }
    void draw_line(scene::Scene& s, const component::LineCtx& c) const override {
        // std::stod throws on an id that is not a number, so lines drawn with this fake need ids
        // like those timed() makes. y0 is the frame counted from the line's start, x1 the line's
        // length.
        mark(s, 0.2f, {std::stod(c.line.id), double(c.frame_in_line), double(c.line_frames), c.frames_per_beat});
    }
};

// Sets the line's text in letters 50 px tall with its top-left at (100, 500).
struct LetterTemplate final : component::Template {
    component::ComponentMeta meta() const override { return component::ComponentMeta::create("tl", "Tl", ""); }
    schema::ConfigSchema schema() const override { return schema::SchemaBuilder::create().build(); }
    void draw_line(scene::Scene& s, const component::LineCtx& c) const override {
        text::draw(s, c.fonts.layout(c.line.text, "anton", false, text::Align::Start, 50, 1, 0, 1000),
                   scene::Affine::translate(100, 500), scene::Color::white());
    }
};

// Marks each lyric row it is told of.
struct RowsTimeVisual final : component::TimeVisual {
    component::ComponentMeta meta() const override { return component::ComponentMeta::create("tr", "Tr", ""); }
    schema::ConfigSchema schema() const override { return schema::SchemaBuilder::create().build(); }
    // Its marks paint nothing, so the frame is not shared out around them:
    // the rows it reads are the lyric's as drawn.
    void draw(scene::Scene& s, const component::DrawCtx&) const override {
        // lyric_rows takes no scene or context: it reads state that is filled while a frame is
        // built and empty afterwards. It therefore has to be called here, inside draw, once the
        // lyric is down.
        for (const auto& row : component::lyric_rows())
            s.fill(scene::FillRule::NonZero, scene::Affine::identity(), scene::Color{0.4f, 0, 0, 0}, std::nullopt, row);
    }
};

// A 2 x 2 white still with the scrim off: the backdrop draws its layer, its
// image and the pop.
std::unique_ptr<backdrop::Backdrop> still_backdrop() {
    // 2 x 2 pixels of four bytes make the 16, all at full value for opaque white.
    auto pixels = std::make_shared<const backdrop::Frame>(16, std::uint8_t{255});
    return std::make_unique<backdrop::Backdrop>(backdrop::BackdropSource(backdrop::StaticBackdrop{pixels, 2, 2}));
}

// The defaults give round numbers: 300 frames at 30 fps last 10 seconds, and 120 beats a minute
// make 30 x 60 / 120 = 15 frames a beat.
engine::Composition fake_composition(std::vector<model::TimedLine> lines = {}) {
    engine::Composition c;
    c.lines = std::move(lines);
    c.lyric_template = std::make_unique<FakeTemplate>();
    c.background = std::make_unique<FakeBackground>();
    c.time_visual = std::make_unique<FakeTimeVisual>();
    // Empty objects rather than null: with no "v" key the time visual leaves one mark, which the
    // command counts in the tests rely on.
    c.template_config = c.background_config = c.time_visual_config = nlohmann::json::object();
    c.width = 1920;
    c.height = 1080;
    c.fps = 30;
    c.bpm = 120;
    c.total_frames = 300;
    return c;
}

model::TimedLine timed(int index, std::uint32_t first, std::uint32_t length) {
    // The index becomes the id, which FakeTemplate turns back into a number.
    return model::TimedLine{std::to_string(index), "x", first, length, model::LineKind::Verse};
}

struct Marker {
    float tag;
    scene::Rect r;
};
std::vector<Marker> markers(const scene::Scene& s, float tag) {
    std::vector<Marker> out;
    // Comparing floats exactly works because the tag searched for is the same literal that was
    // stored. std::get throws for a fill whose brush is not a plain colour, or for a matching one
    // whose shape is not a rectangle.
    for (const auto& cmd : s.commands())
        if (const auto* f = std::get_if<scene::Fill>(&cmd); f && std::get<scene::Color>(f->brush).r == tag)
            out.push_back({tag, std::get<scene::Rect>(f->shape)});
    return out;
}

class BuildScene : public ::testing::Test {
protected:
    text::FontCtx fonts;
    scene::Scene draw(const engine::Composition& c, std::uint32_t frame) {
        scene::Scene s;
        // The scene starts empty on each call, so sizes and positions in it belong to one frame
        // alone.
        engine::build_scene(s, c, frame, fonts);
        return s;
    }
};

TEST(FrameClock, ValuesOfTheFrame) {
    struct Case {
        std::uint32_t fps;
        float bpm;
        std::uint32_t total, frame;
        double t, duration, progress;
        std::uint32_t ctx_fps;
        float frames_per_beat;
    };
    // A tempo of 0, 0.5, NaN or -60 counts as one beat a minute, hence 30 x 60 / 1 = 1,800 frames
    // a beat. Time runs on past the end while progress stops at 1: frame 450 of 300 is at 15 s.
    // With no frames at all, progress is 0 instead of a division by zero.
    const Case cases[] = {
        {30, 120, 300, 0, 0.0, 10.0, 0.0, 30, 15.0f},
        {30, 120, 300, 150, 5.0, 10.0, 0.5, 30, 15.0f},
        {30, 120, 300, 300, 10.0, 10.0, 1.0, 30, 15.0f},
        {30, 120, 300, 450, 15.0, 10.0, 1.0, 30, 15.0f},
        {30, 0, 300, 0, 0.0, 10.0, 0.0, 30, 1800.0f},
        {30, 0.5f, 300, 0, 0.0, 10.0, 0.0, 30, 1800.0f},
        {30, NAN, 300, 0, 0.0, 10.0, 0.0, 30, 1800.0f},
        {30, -60, 300, 0, 0.0, 10.0, 0.0, 30, 1800.0f},
        {0, 120, 10, 7, 7.0, 10.0, 0.7, 1, 0.0f},  // fps 0: contexts carry 1, beats collapse to 0
        {30, 120, 0, 5, 5.0 / 30, 0.0, 0.0, 30, 15.0f},
        {kU32Max, 1, kU32Max, kU32Max, 1.0, 1.0, 1.0, kU32Max, float(kU32Max) * 60.0f},
    };
    for (const auto& c : cases) {
        const auto k = engine::frame_clock(c.fps, c.bpm, c.total, c.frame);
        SCOPED_TRACE(testing::Message() << "fps " << c.fps << " bpm " << c.bpm << " frame " << c.frame);
        EXPECT_DOUBLE_EQ(k.t, c.t);
        EXPECT_DOUBLE_EQ(k.duration, c.duration);
        EXPECT_DOUBLE_EQ(k.progress, c.progress);
        EXPECT_EQ(k.fps, c.ctx_fps);
        EXPECT_EQ(k.frames_per_beat, c.frames_per_beat);
    }
}

TEST(Composition, FrameCountFromAudioOrTenSeconds) {
    struct Case {
        std::optional<double> audio_seconds;
        std::uint32_t fps;
        std::uint32_t expected;
    };
    // Seconds times rate, rounded to the nearest frame: 12.34 x 24 = 296.16 gives 296, and 0.25 x
    // 10 = 2.5 gives 3. The result stays between 1 and the largest 32-bit value, even for
    // negative, NaN or infinite lengths. Audio of zero length gives one frame; the ten seconds
    // apply only when there is no audio.
    const Case cases[] = {
        {std::nullopt, 30, 300}, {0.0, 30, 1},          {12.34, 24, 296},     {std::nullopt, 0, 1},
        {-5.0, 30, 1},           {NAN, 30, 1},          {1e12, 60, kU32Max},  {0.25, 10, 3},
        {INFINITY, 30, kU32Max}, {std::nullopt, kU32Max, kU32Max},
    };
    for (const auto& c : cases) {
        auto p = model::Project::empty("p");
        p.fps = c.fps;
        if (c.audio_seconds) p.audio = model::AudioMeta{"a.mp3", "a.mp3", *c.audio_seconds};
        // In the failure message, -1 s stands for a project without audio.
        EXPECT_EQ(engine::total_frames_of(p), c.expected) << c.audio_seconds.value_or(-1) << " s at " << c.fps;
    }
}

TEST_F(BuildScene, LayersInOrderAndLineValues) {
    const auto comp = fake_composition({timed(0, 30, 150)});
    const auto s = draw(comp, 45);
    ASSERT_EQ(s.size(), 3u);
    const auto bg = markers(s, 0.1f), line = markers(s, 0.2f), tv = markers(s, 0.3f);
    ASSERT_EQ(bg.size(), 1u);
    // Frame 45 at 30 fps is 1.5 s into 10 s, and 45 / 300 is 0.15 of the way.
    EXPECT_EQ(bg[0].r, (scene::Rect{1.5, 10.0, 0.15, 15.0}));
    ASSERT_EQ(line.size(), 1u);
    // The line starts at frame 30, so frame 45 is its frame 15 of 150.
    EXPECT_EQ(line[0].r, (scene::Rect{0, 15, 150, 15}));
    ASSERT_EQ(tv.size(), 1u);
    EXPECT_EQ(tv[0].r, (scene::Rect{45, 30, 1920, 1080}));
    // Background first, time visual last.
    EXPECT_EQ(std::get<scene::Color>(std::get<scene::Fill>(s.commands()[0]).brush), marker(0.1f));
    EXPECT_EQ(std::get<scene::Color>(std::get<scene::Fill>(s.commands()[2]).brush), marker(0.3f));
}

TEST_F(BuildScene, TheTimeVisualLearnsTheRowsOfTheLyricDrawnUnderIt) {
    // The line covers frames 30 to 179, so it shows on frame 45 and is gone by frame 200.
    auto comp = fake_composition({model::TimedLine{"0", "HOLD ON", 30, 150, model::LineKind::Verse}});
    comp.lyric_template = std::make_unique<LetterTemplate>();
    comp.time_visual = std::make_unique<RowsTimeVisual>();
    const auto rows = markers(draw(comp, 45), 0.4f);
    ASSERT_EQ(rows.size(), 1u);
    // The row holds the letters, from above their tops to below their baseline.
    const auto& r = rows[0].r;
    // The bounds are loose on purpose, as the exact extents depend on the font. Letters 50 px tall
    // from y = 500 end near 550, and staying under 600 shows that the box does not take in a
    // second row's height.
    EXPECT_LE(r.x0, 100);
    EXPECT_GT(r.x1, 200);
    EXPECT_LE(r.y0, 500);
    EXPECT_GE(r.y1, 550);
    EXPECT_LT(r.y1, 600);
    // No lyric shows: no rows; and none outlive the frame.
    EXPECT_TRUE(markers(draw(comp, 200), 0.4f).empty());
    EXPECT_TRUE(component::lyric_rows().empty());
}

TEST_F(BuildScene, LineVisibleExactlyOverItsSpan) {
    // The span is half open: 30 + 150 = 180 is the first frame without the line, and 179 is the
    // line's frame 149.
    const auto comp = fake_composition({timed(0, 30, 150)});
    EXPECT_TRUE(markers(draw(comp, 29), 0.2f).empty());
    EXPECT_EQ(markers(draw(comp, 30), 0.2f).at(0).r.y0, 0);
    EXPECT_EQ(markers(draw(comp, 179), 0.2f).at(0).r.y0, 149);
    EXPECT_TRUE(markers(draw(comp, 180), 0.2f).empty());
}

TEST_F(BuildScene, OverlappingLinesInProjectOrder) {
    const auto comp = fake_composition({timed(0, 100, 50), timed(1, 0, 10), timed(2, 90, 30), timed(3, 110, 1)});
    const auto lines = markers(draw(comp, 110), 0.2f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].r.x0, 0);
    EXPECT_EQ(lines[1].r.x0, 2);
    EXPECT_EQ(lines[2].r.x0, 3);
}

TEST_F(BuildScene, LineSpanPastThe32BitRange) {
    // In 32 bits, start plus length would wrap to kU32Max - 6, before the start, and hide the
    // line.
    const auto comp = fake_composition({timed(0, kU32Max - 5, kU32Max)});
    const auto at_end = markers(draw(comp, kU32Max), 0.2f);
    ASSERT_EQ(at_end.size(), 1u);
    EXPECT_EQ(at_end[0].r.y0, 5);
    // Frame 3 minus the start wraps to 9, which is less than the length, so the start has to be
    // compared before subtracting.
    EXPECT_TRUE(markers(draw(comp, 3), 0.2f).empty());
}

TEST_F(BuildScene, TimeVisualGetsItsOwnConfiguration) {
    auto comp = fake_composition();
    // Both configurations use the key "v" with different values, so a mix-up would read back as 1
    // instead of 7.5.
    comp.time_visual_config = {{"v", 7.5}};
    comp.background_config = {{"v", 1.0}};
    const auto echoed = markers(draw(comp, 0), 0.35f);
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].r.x0, 7.5);
}

TEST_F(BuildScene, BackgroundBlendedOverAnAttachedBackdrop) {
    auto comp = fake_composition({timed(0, 0, 100)});
    comp.backdrop_config = backdrop::BackdropConfig{scene::Mix::Multiply, 0.0};
    // The positions in cmds below count on the scrim adding no command of its own.
    comp.backdrop_config.scrim = 0;
    // Without a backdrop the settings change nothing: no layer.
    const auto plain = draw(comp, 60);
    ASSERT_EQ(plain.size(), 3u);
    for (const auto& cmd : plain.commands()) EXPECT_TRUE(std::holds_alternative<scene::Fill>(cmd));

    // The same composition is drawn again, so what changes from the plain frame comes from the
    // attached backdrop.
    comp.backdrop.attach(still_backdrop());
    const auto s = draw(comp, 60);
    // Three commands for the backdrop, three for the background inside its layer, then the line
    // and the time visual.
    ASSERT_EQ(s.size(), 8u);
    const auto& cmds = s.commands();
    // The backdrop first, covering the frame.
    EXPECT_TRUE(std::holds_alternative<scene::PushLayer>(cmds[0]));
    // The expected transform comes from placement itself, so this checks that it is applied with
    // the right sizes, not its arithmetic.
    EXPECT_EQ(std::get<scene::DrawImage>(cmds[1]).transform, backdrop::placement(2, 2, 1920, 1080, false));
    EXPECT_TRUE(std::holds_alternative<scene::PopLayer>(cmds[2]));
    // The background alone sits in the layer, at opacity 0: invisible; the
    // line and the time visual come after the layer, fully visible.
    const auto& layer = std::get<scene::PushLayer>(cmds[3]);
    // Opacity 0 still records the layer and the background in it; nothing is skipped.
    EXPECT_EQ(layer.alpha, 0.0f);
    EXPECT_EQ(layer.blend, scene::BlendMode(scene::Mix::Multiply, scene::Compose::SrcOver));
    EXPECT_EQ(layer.clip, scene::Shape(scene::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(std::get<scene::Color>(std::get<scene::Fill>(cmds[4]).brush), marker(0.1f));
    EXPECT_TRUE(std::holds_alternative<scene::PopLayer>(cmds[5]));
    EXPECT_EQ(std::get<scene::Color>(std::get<scene::Fill>(cmds[6]).brush), marker(0.2f));
    EXPECT_EQ(std::get<scene::Color>(std::get<scene::Fill>(cmds[7]).brush), marker(0.3f));
    // The backdrop keeps its processed image between frames.
    EXPECT_EQ(std::get<scene::DrawImage>(draw(comp, 61).commands()[1]).image,
              std::get<scene::DrawImage>(cmds[1]).image);
}

TEST_F(BuildScene, NothingOnACanvasWithoutArea) {
    for (auto [w, h] : {std::pair{0u, 1080u}, std::pair{1920u, 0u}, std::pair{0u, 0u}}) {
        // A line that shows on frame 0 and an attached backdrop make sure that only the missing
        // area can explain an empty scene.
        auto comp = fake_composition({timed(0, 0, 10)});
        comp.backdrop.attach(still_backdrop());
        comp.width = w;
        comp.height = h;
        EXPECT_TRUE(draw(comp, 0).empty()) << w << "x" << h;
    }
}

// The registry's fallbacks and the resolution of stored configurations.
TEST(Composition, FromProjectResolvesComponentsLinesAndClock) {
    if (component::all_templates().empty() || component::all_backgrounds().empty())
        GTEST_SKIP() << "needs the default template and background registered";
    auto p = model::Project::empty("p");
    p.template_id = "no-such-template";
    // Found despite the capitals: the id resolves to "ember-glow" below, whereas the unknown
    // template and time visual ids fall back to other components.
    p.background_id = "Ember-Glow";
    p.time_visual_id = "no-such-visual";
    // This value was stored for a visual that is not found. It must not reach the fallback "none",
    // whose configuration comes out as an empty object.
    p.time_visual_config = {{"stale", 1}};
    p.fps = 24;
    // The composition keeps the 0 as stored; frame_clock is where a tempo below 1 gets its lower
    // limit.
    p.bpm = 0;
    p.width = 1080;
    p.height = 1920;
    p.audio = model::AudioMeta{"a.mp3", "a.mp3", 12.34};
    // From 1 s to 2 s at 24 fps, which becomes first frame 24 and length 24.
    p.lines = {{"l1", "Hello", model::LineKind::Verse, 1.0, 2.0}};
    // The scrim of 5 is out of range: the configuration expected below holds no number above 1.
    p.background_video_config = {{"blendMode", "darken"}, {"fit", "contain"}, {"scrim", 5}};
    const auto c = engine::Composition::from_project(p);
    EXPECT_EQ(c.lyric_template->meta().id, "letter-dance");
    EXPECT_EQ(c.background->meta().id, "ember-glow");
    EXPECT_EQ(c.time_visual->meta().id, "none");
    EXPECT_EQ(c.time_visual_config, nlohmann::json::object());
    EXPECT_EQ(c.template_config, c.lyric_template->schema().default_config());
    EXPECT_EQ(c.total_frames, 296u);
    EXPECT_EQ(c.lines, (std::vector<model::TimedLine>{{"l1", "Hello", 24, 24, model::LineKind::Verse}}));
    EXPECT_EQ(c.fps, 24u);
    EXPECT_EQ(c.bpm, 0.0f);
    EXPECT_EQ(c.width, 1080u);
    EXPECT_EQ(c.height, 1920u);
    // Settings for a background video do not bring a backdrop with them; it is attached
    // separately, as the tests above do.
    EXPECT_FALSE(c.backdrop.has_value());
    EXPECT_EQ(c.backdrop_config, (backdrop::BackdropConfig{scene::Mix::Darken, 1.0, 0.9, 0.0, 1.0, true}));
}

}  // namespace
