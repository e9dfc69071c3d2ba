#include <sqlite3.h>

#include <gtest/gtest.h>

#include "store/file_names.h"
#include "store/sqlite.h"
#include "store/store.h"
#include "temp_dir.h"

namespace {

using store::Store;
using store_test::read_file;
using store_test::TempDir;
using store_test::write_file;

// Media made once for the whole suite: ffmpeg takes a moment per file.
class StoreAssets : public ::testing::Test {
protected:
    static inline TempDir* media = nullptr;
    static void SetUpTestSuite() {
        media = new TempDir;
        store_test::make_sine_wav(*media / "sine.wav");
        store_test::make_video(*media / "clip.mp4");
        store_test::make_png(*media / "still.png");
    }
    static void TearDownTestSuite() {
        delete media;
        media = nullptr;
    }
    static std::filesystem::path m(const std::string& name) { return *media / name; }

    TempDir dir;
    Store s = std::move(Store::open(dir / "lib").value());

    std::size_t asset_count() const {
        return static_cast<std::size_t>(std::distance(
            std::filesystem::directory_iterator(s.assets_dir()), std::filesystem::directory_iterator()));
    }
    // Copies a media file under another name, to test the naming rules.
    std::filesystem::path renamed(const std::string& media_name, const std::string& name) {
        const auto to = dir / name;
        std::filesystem::copy_file(m(media_name), to);
        return to;
    }
};

bool ends_with(const std::string& s, const std::string& tail) { return s.ends_with(tail); }

TEST_F(StoreAssets, ImportAudioCopiesAndProbes) {
    const auto meta = s.import_audio(m("sine.wav"));
    ASSERT_TRUE(meta) << meta.error().full();
    EXPECT_EQ(meta->name, "sine.wav");
    EXPECT_TRUE(ends_with(meta->asset_id, ".wav")) << meta->asset_id;
    EXPECT_NEAR(meta->duration_sec, 1.0, 0.01);
    EXPECT_EQ(read_file(s.assets_dir() / meta->asset_id), read_file(m("sine.wav")));
}

TEST_F(StoreAssets, ImportAudioNamingRules) {
    struct Case { std::string file; std::string id_tail; };
    const Case cases[] = {
        {"track.MP3", ".MP3"},      // case kept
        {"noext", ".audio"},
        {".hidden", ".audio"},      // a leading dot alone is no extension
        {"track.", "."},            // an empty extension stays empty
        {"a.b.ogg", ".ogg"},
        {"bad\xFF.w\xFFv", ".audio"},  // not UTF-8
        {"odd.mp\\3", ".audio"},     // a backslash cannot go into an asset id
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto meta = s.import_audio(renamed("sine.wav", c.file));
        ASSERT_TRUE(meta) << meta.error().full();
        EXPECT_TRUE(ends_with(meta->asset_id, c.id_tail)) << meta->asset_id;
        EXPECT_EQ(meta->asset_id.size() - c.id_tail.size(), meta->asset_id.find('.'));
        EXPECT_EQ(meta->name, store::is_valid_utf8(c.file) ? c.file : "audio");
    }
}

TEST_F(StoreAssets, UnreadableAudioStillImportsWithZeroDuration) {
    write_file(dir / "noise.mp3", std::string(3000, '\x5a'));
    const auto meta = s.import_audio(dir / "noise.mp3");
    ASSERT_TRUE(meta) << meta.error().full();
    EXPECT_EQ(meta->duration_sec, 0.0);
    EXPECT_TRUE(std::filesystem::exists(s.assets_dir() / meta->asset_id));
}

TEST_F(StoreAssets, MissingSourceFailsWithContextAndCopiesNothing) {
    const auto audio = s.import_audio(dir / "gone.wav");
    ASSERT_FALSE(audio);
    EXPECT_EQ(audio.error().full(),
              "copying audio \"" + (dir / "gone.wav").string() + "\": No such file or directory");
    const auto backdrop = s.import_backdrop_file(dir / "gone.mp4", false);
    ASSERT_FALSE(backdrop);
    EXPECT_EQ(backdrop.error().message(), "copying backdrop \"" + (dir / "gone.mp4").string() + "\"");
    EXPECT_EQ(asset_count(), 0u);
}

TEST_F(StoreAssets, ImportBackdropVideoAndImage) {
    const auto video = s.import_backdrop_file(m("clip.mp4"), false);
    ASSERT_TRUE(video) << video.error().full();
    EXPECT_EQ(video->name, "clip.mp4");
    EXPECT_TRUE(ends_with(video->asset_id, ".mp4"));
    EXPECT_NEAR(video->duration_sec, 2.0, 0.05);
    EXPECT_EQ(video->width, 64u);
    EXPECT_EQ(video->height, 48u);
    EXPECT_EQ(video->kind, model::BackdropKind::Video);

    const auto image = s.import_backdrop_file(m("still.png"), true);
    ASSERT_TRUE(image) << image.error().full();
    EXPECT_EQ(image->duration_sec, 0.0);
    EXPECT_EQ(image->width, 64u);
    EXPECT_EQ(image->height, 48u);
    EXPECT_EQ(image->kind, model::BackdropKind::Image);
}

TEST_F(StoreAssets, BackdropWithoutExtensionTakesTheKindsDefault) {
    const auto image = s.import_backdrop_file(renamed("still.png", "picture"), true);
    ASSERT_TRUE(image) << image.error().full();
    EXPECT_TRUE(ends_with(image->asset_id, ".png"));
    EXPECT_EQ(image->name, "picture");
    const auto video = s.import_backdrop_file(renamed("clip.mp4", "movie"), false);
    ASSERT_TRUE(video) << video.error().full();
    EXPECT_TRUE(ends_with(video->asset_id, ".mp4"));
}

// A refused backdrop leaves no orphan copy in the library.
TEST_F(StoreAssets, UnprobeableBackdropFailsAndRemovesItsCopy) {
    const auto audio_only = s.import_backdrop_file(m("sine.wav"), false);
    ASSERT_FALSE(audio_only);
    EXPECT_EQ(audio_only.error().full(), "not a picture or video that can be read");
    write_file(dir / "damaged.mp4", std::string(5000, '\x01'));
    EXPECT_FALSE(s.import_backdrop_file(dir / "damaged.mp4", false));
    EXPECT_EQ(asset_count(), 0u);
}

TEST_F(StoreAssets, BackdropMetaForAnExistingAsset) {
    const auto id = s.import_audio(renamed("clip.mp4", "clip.mp4")).value().asset_id;
    const auto meta = s.backdrop_meta_for_asset(id, "Shown name", false);
    ASSERT_TRUE(meta) << meta.error().full();
    EXPECT_EQ(meta->asset_id, id);
    EXPECT_EQ(meta->name, "Shown name");
    EXPECT_EQ(meta->width, 64u);
}

TEST_F(StoreAssets, WriteAssetBytes) {
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255};
    const auto id = s.write_asset_bytes("mp3", bytes);
    ASSERT_TRUE(id) << id.error().full();
    EXPECT_TRUE(ends_with(*id, ".mp3"));
    EXPECT_EQ(read_file(s.assets_dir() / *id), std::string("\0\1\2\xff", 4));
    const auto empty_ext = s.write_asset_bytes("", bytes);
    ASSERT_TRUE(empty_ext);
    EXPECT_TRUE(ends_with(*empty_ext, ".")) << *empty_ext;
    EXPECT_NE(*empty_ext, *id);
}

TEST_F(StoreAssets, HostileIdsAndExtensionsNeverLeaveTheFolder) {
    // A file beside the library that a crafted id could reach.
    write_file(dir / "secret.mp4", read_file(m("clip.mp4")));
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    const auto before = asset_count();
    for (const std::string bad : {"../secret.mp4", "../../secret.mp4", "/etc/passwd", "a/b", "..", ".", "",
                                  "sub\\..\\x"}) {
        SCOPED_TRACE(bad);
        const auto meta = s.backdrop_meta_for_asset(bad, "x", false);
        ASSERT_FALSE(meta);
        EXPECT_EQ(meta.error().full(), "asset id " + store::quote_debug(bad) + " is not a plain file name");
        EXPECT_FALSE(s.asset_path(bad));
        // As an extension only a separator makes it unsafe ("uid.." is a plain name).
        if (bad.find_first_of("/\\") != std::string::npos) {
            EXPECT_FALSE(s.write_asset_bytes(bad, bytes));
        }
        EXPECT_FALSE(s.write_asset_bytes("mp3/" + bad, bytes));
    }
    EXPECT_EQ(asset_count(), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "lib" / "secret.mp4"));
}

}  // namespace

namespace {

// A song or backdrop the saved project lets go of leaves the library, unless
// another project still uses it; while any stored project cannot be read, or
// the id is not a plain file name, every file stays.
TEST_F(StoreAssets, AssetsLetGoLeaveTheLibraryUnlessAProjectUsesThem) {
    const auto asset = [&](const char* ext) { return s.write_asset_bytes(ext, std::vector<std::uint8_t>{1}).value(); };
    const auto on_disk = [&](const std::string& id) { return std::filesystem::exists(s.assets_dir() / id); };
    const auto backdrop = [](const std::string& id) {
        return model::BackgroundVideoMeta{id, id, 0.0, 4, 4, model::BackdropKind::Image};
    };
    const std::string song = asset("wav"), sound = asset("mp3"), photo = asset("png"), shared = asset("jpg");
    auto a = model::Project::empty("a");
    a.audio = model::AudioMeta{"song", song, 1.0};
    a.background_sound = model::AudioMeta{"rain", sound, 1.0};
    a.background_video = backdrop(photo);
    ASSERT_TRUE(s.save_project(a));
    auto b = model::Project::empty("b");
    b.background_video = backdrop(shared);
    ASSERT_TRUE(s.save_project(b));
    EXPECT_EQ(s.stored_asset_ids("a"), (std::vector<std::string>{song, sound, photo}));
    EXPECT_TRUE(s.stored_asset_ids("none").empty());

    // The song replaced, the backdrop changed to the one b uses: the old song
    // and photo go, the sound a keeps and the file b uses stay.
    const auto before = s.stored_asset_ids("a");
    const std::string new_song = asset("wav");
    a.audio = model::AudioMeta{"song 2", new_song, 1.0};
    a.background_video = backdrop(shared);
    ASSERT_TRUE(s.save_project(a));
    EXPECT_EQ(s.remove_assets_let_go(before, a), 2u);
    EXPECT_FALSE(on_disk(song));
    EXPECT_FALSE(on_disk(photo));
    EXPECT_TRUE(on_disk(sound));
    EXPECT_TRUE(on_disk(new_song));
    EXPECT_TRUE(on_disk(shared));

    // Cleared in a while b still uses it: it stays.
    a.background_video.reset();
    ASSERT_TRUE(s.save_project(a));
    EXPECT_EQ(s.remove_assets_let_go({new_song, sound, shared}, a), 0u);
    EXPECT_TRUE(on_disk(shared));

    // Ids that are not one plain file name never reach outside the folder.
    write_file(dir / "lib" / "outside.png", "x");
    EXPECT_EQ(s.remove_assets_let_go({"../outside.png", "/etc/passwd"}, a), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / "lib" / "outside.png"));

    // A stored project that cannot be read might use it: it stays.
    {
        auto conn = store::sqlite::Connection::open((dir / "lib" / std::string(store::kDatabaseFile)).native(),
                                                    SQLITE_OPEN_READWRITE);
        ASSERT_TRUE(conn);
        auto insert = conn->prepare("INSERT INTO projects (id, title, json, updated_at) VALUES ('x', 'x', '{', 1)");
        ASSERT_TRUE(insert && insert->step());
    }
    b.background_video.reset();
    ASSERT_TRUE(s.save_project(b));
    EXPECT_EQ(s.remove_assets_let_go({shared}, b), 0u);
    EXPECT_TRUE(on_disk(shared));
}

}  // namespace
