// The one resolution of a stored project into export settings that the
// command line and the editor share.
#include "export/project_settings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The files the assets folder holds in every case; ids not listed are gone.
constexpr const char* kPresent[] = {"song.wav", "clip.mp4", "still.png", "rain.wav"};

// The display names differ from the ids on purpose ("Song.wav" against "song.wav"): the expected
// paths are built from the ids, so a lookup by display name would not match them. An id left as
// nullopt leaves that medium unattached. The volume is stored as given, even out of range, because
// limiting it is the job of the code under test.
model::Project project_with(std::optional<std::string> audio, std::optional<std::string> backdrop,
                            model::BackdropKind kind, std::optional<std::string> sound, double volume) {
    model::Project p;
    if (audio) p.audio = model::AudioMeta{"Song.wav", *audio, 3.0};
    if (backdrop) p.background_video = model::BackgroundVideoMeta{"Backdrop", *backdrop, 2.0, 64, 48, kind};
    if (sound) p.background_sound = model::AudioMeta{"Rain.wav", *sound, 1.0};
    p.background_sound_volume = volume;
    p.background_sound_loop = false;
    return p;
}

TEST(ExportSettingsFor, ResolvesTheProjectsMediaFiles) {
    test_support::TempDir dir;
    // The assets folder sits one level down so that an id such as "../song.wav" leads to a file
    // that really exists. Without the copies above and below it, the ids that leave the folder
    // would be dropped merely for naming missing files, and the test would prove nothing about the
    // id check.
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "sub");
    for (const char* name : kPresent) {
        std::ofstream(assets / name) << "x";
        std::ofstream(assets / "sub" / name) << "x";  // reachable only through an id that is not a plain name
        std::ofstream(dir / name) << "x";             // likewise, above the folder
    }
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    using K = model::BackdropKind;

    // One stored project and the settings it must resolve to. The expected names are relative to
    // the assets folder, and nullopt means the setting must be absent.
    struct Case {
        const char* what;
        model::Project project;
        std::optional<std::string> audio, backdrop;  // expected file names
        bool image;
        std::optional<std::string> sound;
        // Compared only when a sound is expected; the rows without one carry a 0 that is never
        // looked at.
        float volume;
    };
    // Each medium is resolved on its own: a song that is gone does not take the backdrop or the
    // rain with it. The image flag follows the resolved file and not just the stored kind, so an
    // image backdrop whose file is gone gives false. Volumes are limited to 0 to 1, with NaN
    // giving 0. The 1e300 row needs the limit applied before narrowing to float, since converting
    // a double beyond float's range is undefined.
    const Case cases[] = {
        {"everything present, video backdrop", project_with("song.wav", "clip.mp4", K::Video, "rain.wav", 0.25),
         "song.wav", "clip.mp4", false, "rain.wav", 0.25f},
        {"image backdrop", project_with("song.wav", "still.png", K::Image, std::nullopt, 0.5), "song.wav",
         "still.png", true, std::nullopt, 0},
        {"nothing attached", project_with(std::nullopt, std::nullopt, K::Video, std::nullopt, 0.5), std::nullopt,
         std::nullopt, false, std::nullopt, 0},
        {"song file gone", project_with("gone.wav", "clip.mp4", K::Video, "rain.wav", 1.0), std::nullopt,
         "clip.mp4", false, "rain.wav", 1.0f},
        {"image backdrop file gone", project_with("song.wav", "gone.png", K::Image, std::nullopt, 0.5), "song.wav",
         std::nullopt, false, std::nullopt, 0},
        {"background sound gone", project_with("song.wav", std::nullopt, K::Video, "gone.wav", 0.5), "song.wav",
         std::nullopt, false, std::nullopt, 0},
        {"id that leaves the folder", project_with("../song.wav", "sub/clip.mp4", K::Video, "..", 0.5),
         std::nullopt, std::nullopt, false, std::nullopt, 0},
        {"volume above 1", project_with(std::nullopt, std::nullopt, K::Video, "rain.wav", 1.7), std::nullopt,
         std::nullopt, false, "rain.wav", 1.0f},
        {"volume below 0", project_with(std::nullopt, std::nullopt, K::Video, "rain.wav", -0.5), std::nullopt,
         std::nullopt, false, "rain.wav", 0.0f},
        {"volume far out of float range", project_with(std::nullopt, std::nullopt, K::Video, "rain.wav", 1e300),
         std::nullopt, std::nullopt, false, "rain.wav", 1.0f},
        {"volume NaN", project_with(std::nullopt, std::nullopt, K::Video, "rain.wav", nan), std::nullopt,
         std::nullopt, false, "rain.wav", 0.0f},
    };
    // Turns an expected name into the full path the settings should hold, keeping "absent" as
    // absent so that both sides compare as optionals.
    const auto file = [&](const std::optional<std::string>& name) -> std::optional<fs::path> {
        if (!name) return std::nullopt;
        return assets / *name;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The output path, empty range, codec and quality are the same for every row; they only
        // fill the parameters here and are checked in the next test.
        const auto s = exporter::export_settings_for(c.project, assets, "out.mp4", {}, encode::VideoCodec::H264,
                                                     encode::Quality::Medium);
        EXPECT_EQ(s.audio_path, file(c.audio));
        EXPECT_EQ(s.backdrop_path, file(c.backdrop));
        EXPECT_EQ(s.backdrop_is_image, c.image);
        // Presence is asserted first because the checks below dereference the sound. A mismatch
        // ends the whole test, so later rows are not run.
        ASSERT_EQ(s.background_sound.has_value(), c.sound.has_value());
        if (c.sound) {
            EXPECT_EQ(s.background_sound->path, assets / *c.sound);
            // Exact comparison works because 0.25, 0 and 1 have exact float values.
            EXPECT_EQ(s.background_sound->volume, c.volume);
            EXPECT_FALSE(s.background_sound->looped);
        }
    }
}

// The other half of the resolution: what the caller asks for must come through unchanged, next to
// what is read from the project. Codec, quality and range are all given explicitly, and looping is
// on here where the table above has it off, so a hard-wired value for it would fail one of the two
// tests.
TEST(ExportSettingsFor, CarriesTheRequestAsAsked) {
    test_support::TempDir dir;
    model::Project p;
    p.background_sound = model::AudioMeta{"Rain.wav", "rain.wav", 1.0};
    p.background_sound_loop = true;
    std::ofstream(dir / "rain.wav") << "x";
    // The temporary folder itself serves as the assets folder, and the output lies in it too; only
    // the sound's id has to name a file there.
    const auto s = exporter::export_settings_for(p, dir.path(), dir / "clip.mp4", exporter::FrameRange{12, 90},
                                                 encode::VideoCodec::Hevc, encode::Quality::High);
    EXPECT_EQ(s.out_path, dir / "clip.mp4");
    EXPECT_EQ(s.start_frame, 12u);
    // The end frame is optional in the settings, so the check covers both that it is set and that
    // it is 90.
    EXPECT_EQ(s.end_frame, std::optional<std::uint32_t>(90));
    EXPECT_EQ(s.codec, encode::VideoCodec::Hevc);
    EXPECT_EQ(s.quality, encode::Quality::High);
    // Neither this flag nor the next is a parameter of the call: both come out on without being
    // asked for.
    EXPECT_TRUE(s.hardware);
    EXPECT_TRUE(s.gpu_yuv);
    ASSERT_TRUE(s.background_sound);
    EXPECT_TRUE(s.background_sound->looped);
    EXPECT_EQ(s.background_sound->volume, 0.5f);  // the project's default
}

}  // namespace
