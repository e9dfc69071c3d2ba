/*
 * Checks the plain functions behind alignment and export on projects built in memory, with no
 * window, store or encoder. Aligned times are spread to section headers, a pair of line ids
 * becomes a range of frames, a title becomes a file name, and a lost song becomes a note. Results
 * are compared whole where possible, including the exact words of the refusals, so a change of
 * wording in the app has to be made here too.
 */
#include <gtest/gtest.h>

#include "app/align_commands.h"
#include "app/export_command.h"

namespace {

// The end time is left unset, so a range that ends with such a line has to find its end elsewhere:
// at the next line's start or the song's end.
model::LyricLine line(std::string id, model::LineKind kind, std::optional<double> start = std::nullopt) {
    return model::LyricLine{std::move(id), "text", kind, start, std::nullopt};
}

// S1 takes 10.0 from L1, and S2 and S3 both take 20.5 from L3. L2 has no time and gets no entry;
// S4 has no line after it and is left out as well.
TEST(PinSections, SectionsTakeTheNextTimedSungLine) {
    using K = model::LineKind;
    const std::vector<model::LyricLine> lines = {line("S1", K::Section), line("L1", K::Verse),   line("L2", K::Verse),
                                                 line("S2", K::Section), line("S3", K::Section), line("L3", K::Chorus),
                                                 line("L4", K::Adlib),   line("S4", K::Section)};
    const std::map<std::string, double> service = {{"L1", 10.0}, {"L3", 20.5}, {"L4", 25.0}};
    const std::map<std::string, double> expected = {{"S1", 10.0}, {"L1", 10.0}, {"S2", 20.5},
                                                    {"S3", 20.5}, {"L3", 20.5}, {"L4", 25.0}};
    EXPECT_EQ(app::pin_sections(lines, service), expected);
    EXPECT_TRUE(app::pin_sections(lines, {}).empty());
}

// At 30 fps the 20 s song is 600 frames long. Lines a, b and c start at 1.0, 5.0 and 19.9 s, and u
// has no time.
TEST(ExportRange, LinesToFrames) {
    using K = model::LineKind;
    auto p = model::Project::empty("p");
    p.fps = 30;
    p.audio = model::AudioMeta{"a", "a.mp3", 20.0};
    p.lines = {line("a", K::Verse, 1.0), line("b", K::Verse, 5.0), line("c", K::Verse, 19.9), line("u", K::Verse)};

    auto whole = app::export_frame_range(p, std::nullopt, std::nullopt);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->start, 0u);
    // An unset end means that the export runs to the end of the video.
    EXPECT_FALSE(whole->end);

    auto only_end = app::export_frame_range(p, std::nullopt, "a");
    ASSERT_TRUE(only_end);
    EXPECT_EQ(only_end->start, 0u);
    // Line b starts at 5.0 s, and 5.0 x 30 = 150.
    EXPECT_EQ(*only_end->end, 150u) << "line a runs until line b starts";

    auto same = app::export_frame_range(p, "b", "b");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->start, 150u);

    // No timed line follows c, which starts at about frame 597, so its end is bounded by the song:
    // 20 x 30 = 600.
    auto to_total = app::export_frame_range(p, "c", "c");
    ASSERT_TRUE(to_total);
    EXPECT_GT(*to_total->end, to_total->start);
    EXPECT_LE(*to_total->end, 600u) << "cut at the song's end";

    EXPECT_TRUE(app::export_frame_range(p, "u", std::nullopt)) << "untimed lines are found";
    EXPECT_EQ(app::export_frame_range(p, "zz", "a").error(), "export range: lyric line zz not found");
    EXPECT_EQ(app::export_frame_range(p, "a", "zz").error(), "export range: lyric line zz not found");
    // Line a ends at frame 150, just where b starts, which leaves no frame between them.
    EXPECT_EQ(app::export_frame_range(p, "b", "a").error(),
              "export range is empty: the end line ends before the start line begins");
}

TEST(ExportRange, TitleSlug) {
    // Characters other than letters and numbers each become a dash, runs are not merged, and
    // dashes at either end are dropped: the four characters between a and b in "a/../b" give four
    // dashes. When nothing is left the name is "export".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"My Song!", "My-Song"}, {"  a  b ", "a--b"}, {"?!", "export"}, {"", "export"},
        {"Café Ñandú 3", "Café-Ñandú-3"}, {"日本の歌", "日本の歌"}, {"a/../b", "a----b"}, {"Ⅻ½", "Ⅻ½"}};
    for (const auto& [title, slug] : cases) EXPECT_EQ(app::title_slug(title), slug) << title;
}

// A title as long as a verse still gives a default file name the file system
// takes: the slug is cut to 200 bytes, between characters, without a
// trailing dash.
TEST(ExportRange, TitleSlugOfALongTitle) {
    EXPECT_EQ(app::title_slug(std::string(1000, 'a')), std::string(200, 'a'));
    // The é takes bytes 200 and 201, so a cut at 200 would split it; the whole character goes.
    EXPECT_EQ(app::title_slug(std::string(199, 'a') + "\xC3\xA9z"), std::string(199, 'a'));
    // The space becomes a dash at byte 200, which the cut leaves last, so it is dropped too.
    EXPECT_EQ(app::title_slug(std::string(199, 'a') + " b"), std::string(199, 'a'));
}

}  // namespace

namespace {

// The note is said only when the project has a song and its file was not
// found; it names the song as the user knows it, with control characters
// escaped, and not by the library's id for its file.
TEST(MissingSongNote, OnlyForASongWhoseFileIsGone) {
    auto p = model::Project::empty("p");
    exporter::ExportSettings found;
    found.audio_path = "/library/assets/s.wav";
    // Default settings have no audio path, which is how a song that was not found shows in them.
    const exporter::ExportSettings gone;

    EXPECT_EQ(app::missing_song_note(p, gone), std::nullopt) << "no song at all";
    p.audio = model::AudioMeta{"My song.wav", "s.wav", 3.0};
    EXPECT_EQ(app::missing_song_note(p, found), std::nullopt);
    EXPECT_EQ(app::missing_song_note(p, gone),
              "the song My song.wav is missing from the library; the video will have no sound");
    p.audio->name = "two\nlines.wav";
    const auto note = app::missing_song_note(p, gone);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->find('\n'), std::string::npos) << *note;
}

}  // namespace
