// The title card of every registered template shows its whole title, read
// from the recorded scene: at the song's first frame (where the title line
// must have begun before the song) and in the middle of the song, every
// letter of a 25-character title at full opacity, however long the
// template's staggered entrance takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../component/ink_reader.h"
#include "../component/members.h"
#include "../component/templates/letter_sets.h"
#include "../component/templates/readable_listed.h"
#include "engine/composition.h"
#include "scene/scene.h"
#include "text/font_ctx.h"
#include "thumbnail/thumbnail.h"

namespace {

namespace ink = component::testing::ink;
using component::testing::Member;

// Accented, Korean and a long dash, as titles are written: 25 characters.
constexpr const char* kTitle = "Été à Séoul — 여름 노래 2026!";
constexpr double kFull = 0.9;

text::FontCtx& title_fonts() {
    static text::FontCtx fonts;
    return fonts;
}

model::Project song_with_template(const std::string& template_id) {
    auto p = model::Project::empty("p");
    p.title = kTitle;
    p.fps = 30;
    p.audio = model::AudioMeta{"song.mp3", "song.mp3", 60.0};
    p.template_id = template_id;
    p.lines = {{"l", "a lyric line the card leaves out", model::LineKind::Verse, 0.0, 5.0}};
    return p;
}

// How many letters of the title the card at `frame` lacks at `opacity`.
int letters_missing(const model::Project& p, std::uint32_t frame, double opacity) {
    auto& fonts = title_fonts();
    const auto comp = thumbnail::title_composition(p, frame);
    scene::Scene s;
    engine::build_scene(s, comp, frame, fonts);
    const auto reading = ink::read(s);
    template_test::Counts full;
    for (const auto& g : reading.glyphs)
        if (g.alpha >= opacity && (g.clips.empty() || reading.in_clips(g.clips, g.outline.middle())))
            ++full[{g.font, g.id}];
    return template_test::missing(template_test::letter_sets(fonts, kTitle), full);
}

class TitleCard : public ::testing::TestWithParam<Member> {};

TEST_P(TitleCard, ShowsEveryLetterOfTheTitle) {
    const auto& id = GetParam().id;
    // Members never shown whole at full opacity by design (a dim look, a
    // ticker wider than the frame) are read by their own checks.
    if (template_test::listed_rules(template_test::kByDesign, id) & template_test::Revealed)
        GTEST_SKIP() << id << " never shows a line whole at full opacity";
    const auto p = song_with_template(id);
    ASSERT_EQ(engine::total_frames_of(p), 1800u);
    for (const std::uint32_t frame : {0u, 900u, 1799u})
        EXPECT_EQ(letters_missing(p, frame, kFull), 0) << id << " at frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, TitleCard,
                         ::testing::ValuesIn(component::testing::registered_members(
                             component::testing::Family::Template)),
                         component::testing::member_test_name);

}  // namespace
