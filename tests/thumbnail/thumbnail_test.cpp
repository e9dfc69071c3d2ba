/*
 * Checks the two sources of thumbnails: a sample project for a library member, and a title card
 * built from a user's project. Both yield a composition or project plus a frame, which a
 * FrameRenderer turns into RGBA pixels. The first tests compare the data and timing without
 * drawing, and the last one follows a title card through rendering and PNG encoding to a data URL.
 */
#include "thumbnail/thumbnail.h"

#include <gtest/gtest.h>

#include "component/registry.h"
#include "engine/composition.h"
#include "thumbnail/png.h"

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
    // An unknown template id is kept and gets the text "Lyrics". Kinds match by exact case, so
    // "Template" falls back to frame 30 with the default members and no line, as the empty kind
    // does.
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
        // 100 s of audio at 30 fps gives 3000 frames, so even the time visual's frame 1800 lies
        // inside the song.
        EXPECT_EQ(engine::total_frames_of(s.project), 3000u);
        EXPECT_EQ(s.project.template_id, c.template_id);
        EXPECT_EQ(s.project.background_id, c.background_id);
        EXPECT_EQ(s.project.time_visual_id, c.time_visual_id);
        if (c.line_text) {
            // This must stop the test on failure, since the next check indexes the first line.
            ASSERT_EQ(s.project.lines.size(), 1u);
            EXPECT_EQ(s.project.lines[0],
                      (model::LyricLine{"l", *c.line_text, model::LineKind::Chorus, 0.0, 8.0}));
        } else {
            EXPECT_TRUE(s.project.lines.empty());
        }
    }
}

TEST(ThumbnailTest, RenderGivesTheSampleFrameAtTheAskedSize) {
    // The renderer starts at 8 by 8, so the 96 by 64 result shows that the size comes from the
    // call and not from how the renderer was created.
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

// The title line is 1.15 s + 8 s long and the chosen frame shows it in the
// middle of its hold, where every template has it whole and at rest; near
// the start the line's clock runs ahead, so that it began before the song.
TEST(ThumbnailTest, TitleLineStandsAtRestOnTheFrame) {
    struct Case {
        std::uint32_t fps, frame, first, length, line_lead;
    };
    // The frame's place within the line is frame - first + line_lead, and it stays the same for a
    // given rate. At 30 fps, 300 - 95 and 100 - 0 + 105 both give 205. The length is the rounded
    // lead plus 8 s: 34.5 rounds to 35, and 35 + 240 = 275. When the line would have to start
    // before frame 0, first stays 0 and the shortfall goes to line_lead.
    const Case cases[] = {
        {30, 300, 95, 275, 0},   // hold 203.25..206.25 of the line: frame 205 of it
        {30, 205, 0, 275, 0},
        {30, 100, 0, 275, 105},  // near the start: begun before the song
        {30, 0, 0, 275, 205},
        {24, 300, 136, 28 + 192, 0},
        {25, 300, 130, 29 + 200, 0},
        {60, 500, 90, 69 + 480, 0},
        {0, 100, 95, 9, 0},  // 0 fps counts as 1: lead 1
        {0, 2, 0, 9, 3},
    };
    for (const auto& c : cases) {
        auto p = model::Project::empty("p");
        p.title = "My Song";
        p.fps = c.fps;
        // The project's own lyric must not reach the card: the checks below expect one line,
        // holding the title.
        p.lines = {{"x", "dropped", model::LineKind::Verse, 0.0, 1.0}};
        const auto comp = thumbnail::title_composition(p, c.frame);
        ASSERT_EQ(comp.lines.size(), 1u);
        EXPECT_EQ(comp.lines[0],
                  (model::TimedLine{"thumb-title", "My Song", c.first, c.length, model::LineKind::Chorus}))
            << c.fps << " fps, frame " << c.frame;
        EXPECT_EQ(comp.line_lead, c.line_lead) << c.fps << " fps, frame " << c.frame;
        EXPECT_EQ(comp.width, p.width);
        // The composition keeps a rate of 0 as it is; only the timing above counts it as 1.
        EXPECT_EQ(comp.fps, c.fps);
    }
}

TEST(ThumbnailTest, TitleIsTrimmedOfUnicodeWhiteSpace) {
    struct Case {
        const char* title;
        const char* shown;
    };
    // Only the ends are trimmed, so the double space inside "Two  Words" stays. A title with
    // nothing left after trimming becomes "Untitled".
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

namespace {

TEST(ThumbnailTest, TitleCardBecomesAPngDataUrl) {
    auto p = model::Project::empty("p");
    p.title = "Ember Song";
    p.width = 160;
    p.height = 90;
    auto r = render::FrameRenderer::create(p.width, p.height);
    ASSERT_TRUE(r);
    // The same frame goes to both calls, because the title line is placed around the frame it is
    // built for; drawing another one could miss the hold.
    const auto rgba = r->render_project(thumbnail::title_composition(p, 100), 100);
    ASSERT_TRUE(rgba);
    // The title is drawn: some pixels are far brighter than the background.
    std::size_t bright = 0;
    // One step is one RGBA pixel, and it counts once when both red and green exceed 200.
    for (std::size_t i = 0; i < rgba->size(); i += 4) bright += (*rgba)[i] > 200 && (*rgba)[i + 1] > 200;
    EXPECT_GT(bright, 50u);
    const auto png = thumbnail::rgba_to_png(*rgba, p.width, p.height);
    ASSERT_TRUE(png);
    const auto url = thumbnail::png_data_url(*png);
    // The prefix is the base64 of the 8-byte PNG signature. Its last character also takes two bits
    // from the next byte, which is 0 as the top byte of the IHDR length.
    EXPECT_EQ(url.rfind("data:image/png;base64,iVBORw0KGgo", 0), 0u);
    EXPECT_EQ(url.find('\n'), std::string::npos);
}

}  // namespace
