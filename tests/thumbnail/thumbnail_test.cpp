#include "thumbnail/thumbnail.h"

#include <gtest/gtest.h>

#include "component/registry.h"
#include "engine/composition.h"

namespace {

TEST(ThumbnailTest, SampleProjectsByKind) {
    const std::string letter_dance_text = *component::template_by_id("letter-dance")->meta().preview_text;
    struct Case {
        const char* kind;
        const char* id;
        std::uint32_t frame;
        const char* template_id;
        const char* background_id;
        const char* time_visual_id;
        std::optional<std::string> line_text;
    };
    const Case cases[] = {
        {"template", "letter-dance", 34, "letter-dance", "ember-glow", "none", letter_dance_text},
        {"template", "no-such-template", 34, "no-such-template", "ember-glow", "none", "Lyrics"},
        {"background", "ember-glow", 48, "letter-dance", "ember-glow", "none", std::nullopt},
        {"time-visual", "none", 1800, "letter-dance", "ember-glow", "none", std::nullopt},
        {"Template", "letter-dance", 30, "letter-dance", "ember-glow", "none", std::nullopt},
        {"", "x", 30, "letter-dance", "ember-glow", "none", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.id);
        const auto s = thumbnail::representative(c.kind, c.id, 320, 200);
        EXPECT_EQ(s.frame, c.frame);
        EXPECT_EQ(s.project.id, "thumb");
        EXPECT_EQ(s.project.width, 320u);
        EXPECT_EQ(s.project.height, 200u);
        EXPECT_EQ(s.project.fps, 30u);
        EXPECT_EQ(s.project.bpm, 120.0f);
        ASSERT_TRUE(s.project.audio);
        EXPECT_EQ(*s.project.audio, (model::AudioMeta{"thumb", "none", 100.0}));
        EXPECT_EQ(engine::total_frames_of(s.project), 3000u);
        EXPECT_EQ(s.project.template_id, c.template_id);
        EXPECT_EQ(s.project.background_id, c.background_id);
        EXPECT_EQ(s.project.time_visual_id, c.time_visual_id);
        if (c.line_text) {
            ASSERT_EQ(s.project.lines.size(), 1u);
            EXPECT_EQ(s.project.lines[0],
                      (model::LyricLine{"l", *c.line_text, model::LineKind::Chorus, 0.0, 8.0}));
        } else {
            EXPECT_TRUE(s.project.lines.empty());
        }
    }
}

TEST(ThumbnailTest, RenderGivesTheSampleFrameAtTheAskedSize) {
    auto r = render::FrameRenderer::create(8, 8, 2);
    ASSERT_TRUE(r);
    const auto rgba = thumbnail::render(*r, "template", "letter-dance", 96, 64);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->size(), 96u * 64u * 4u);
    // The same pixels as rendering the sample project's frame directly.
    const auto s = thumbnail::representative("template", "letter-dance", 96, 64);
    const auto direct = r->render_project(engine::Composition::from_project(s.project), s.frame);
    ASSERT_TRUE(direct);
    EXPECT_TRUE(*rgba == *direct);
}

TEST(ThumbnailTest, TitleLineIsPlacedBeforeTheFrame) {
    struct Case {
        std::uint32_t fps, frame, first, length;
    };
    const Case cases[] = {
        {30, 100, 65, 275},  // lead 35: [65, 340)
        {30, 10, 0, 275},    // near the start: from frame 0
        {24, 100, 72, 28 + 192},
        {25, 100, 71, 29 + 200},
        {60, 100, 31, 69 + 480},
        {0, 100, 99, 9},  // 0 fps counts as 1: lead 1
    };
    for (const auto& c : cases) {
        auto p = model::Project::empty("p");
        p.title = "My Song";
        p.fps = c.fps;
        p.lines = {{"x", "dropped", model::LineKind::Verse, 0.0, 1.0}};
        const auto comp = thumbnail::title_composition(p, c.frame);
        ASSERT_EQ(comp.lines.size(), 1u);
        EXPECT_EQ(comp.lines[0],
                  (model::TimedLine{"thumb-title", "My Song", c.first, c.length, model::LineKind::Chorus}))
            << c.fps << " fps, frame " << c.frame;
        EXPECT_EQ(comp.width, p.width);
        EXPECT_EQ(comp.fps, c.fps);
    }
}

TEST(ThumbnailTest, TitleIsTrimmedOfUnicodeWhiteSpace) {
    struct Case {
        const char* title;
        const char* shown;
    };
    const Case cases[] = {
        {"  Song  ", "Song"},
        {"\t\n Song \r", "Song"},
        {"\u3000\u00a0Song\u2003", "Song"},  // ideographic, no-break and em spaces
        {"Two  Words", "Two  Words"},
        {"   ", "Untitled"},
        {"", "Untitled"},
        {"\u2028", "Untitled"},
        {"\xff bad", "\xff bad"},  // invalid UTF-8 is kept
    };
    for (const auto& c : cases) {
        auto p = model::Project::empty("p");
        p.title = c.title;
        EXPECT_EQ(thumbnail::title_composition(p, 50).lines.at(0).text, c.shown) << c.title;
    }
}

}  // namespace
