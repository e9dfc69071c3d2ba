/*
 * Exercises the asset store against a real temporary folder: creating assets from bytes or from a
 * file, refusing names that lead elsewhere, and importing in two stages. The tests supply the id
 * source, so they decide which names collide and know which file name must come out. Results are
 * read back from disk, and two of the refusal tests count directory entries to show that nothing
 * was left behind. In a two-stage import the pending copy is either accepted under a new id or
 * removed with its object.
 */
#include "store/asset_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "store/file_names.h"
#include "temp_dir.h"

namespace {

using store_test::read_file;
using store_test::TempDir;
using store_test::write_file;

// Hands out the given ids in turn, then "fresh0", "fresh1", ...
struct ScriptedIds {
    std::deque<std::string> ids;
    int fresh = 0;
    // Each call uses up an id, so the order of the script is the order of the store's attempts.
    // Tests that pass std::ref let the store draw from their own object, whose state then carries
    // over to the next call; the others hand in a temporary.
    std::string operator()() {
        if (ids.empty()) return "fresh" + std::to_string(fresh++);
        auto id = ids.front();
        ids.pop_front();
        return id;
    }
};

// The span only points into the string. A call such as as_bytes("second") builds a temporary
// string that lives until the end of the full expression, long enough for the store call around it
// but not for a span kept in a variable.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class StoreAssetFiles : public ::testing::Test {
protected:
    // Must stay declared before assets, whose initialiser uses it: members are initialised in
    // declaration order.
    TempDir dir;
    std::filesystem::path assets = dir / "assets";
    void SetUp() override { std::filesystem::create_directory(assets); }
    // Counts the entries of the temporary folder and of assets without descending further. The
    // assets folder is itself one entry of the first, so only comparing two counts is meaningful.
    std::size_t file_count() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                      std::filesystem::directory_iterator()) +
                                        std::distance(std::filesystem::directory_iterator(assets),
                                                      std::filesystem::directory_iterator()));
    }
};

TEST_F(StoreAssetFiles, WritesBytesUnderIdAndExtension) {
    ScriptedIds ids{{"abc"}};
    // The explicit length 9 keeps the leading NUL; built from the bare literal, the string would
    // end at that NUL and be empty.
    const std::string data("\x00\x01payload", 9);
    const auto id = store::write_new_asset(assets, "wav", as_bytes(data), std::ref(ids));
    ASSERT_TRUE(id) << id.error().full();
    EXPECT_EQ(*id, "abc.wav");
    EXPECT_EQ(read_file(assets / "abc.wav"), data);

    ScriptedIds more{{"def"}};
    // An empty extension still leaves the dot in the name, and an empty span still creates an
    // asset.
    EXPECT_EQ(store::write_new_asset(assets, "", {}, std::ref(more)).value(), "def.");
}

TEST_F(StoreAssetFiles, TakenNameGetsAFreshIdAndIsNotOverwritten) {
    write_file(assets / "same.mp3", "first");
    // A link planted under the next name must not be followed either.
    write_file(dir / "outside.txt", "keep");
    std::filesystem::create_symlink(dir / "outside.txt", assets / "link.mp3");

    // Both scripted ids collide, one with a file and one with a symbolic link, so the third draw,
    // fresh0, is the first free name.
    ScriptedIds ids{{"same", "link"}};
    const auto id = store::write_new_asset(assets, "mp3", as_bytes("second"), std::ref(ids));
    ASSERT_TRUE(id) << id.error().full();
    EXPECT_EQ(*id, "fresh0.mp3");
    EXPECT_EQ(read_file(assets / "same.mp3"), "first");
    EXPECT_EQ(read_file(dir / "outside.txt"), "keep");
    EXPECT_EQ(read_file(assets / "fresh0.mp3"), "second");
}

TEST_F(StoreAssetFiles, EndlessCollisionsGiveUp) {
    write_file(assets / "x.bin", "taken");
    // This source repeats one id for ever, so the store has to limit its attempts; otherwise the
    // test would not return.
    const auto id = store::write_new_asset(assets, "bin", as_bytes("data"), [] { return "x"; });
    ASSERT_FALSE(id);
    EXPECT_EQ(read_file(assets / "x.bin"), "taken");
}

TEST_F(StoreAssetFiles, CopyDuplicatesTheSource) {
    const std::string big(200000, 'q');  // several read chunks
    write_file(dir / "song.flac", big);
    ScriptedIds ids{{"id1"}};
    const auto id = store::copy_new_asset(assets, "flac", dir / "song.flac", std::ref(ids));
    ASSERT_TRUE(id) << id.error().full();
    EXPECT_EQ(read_file(assets / *id), big);
}

TEST_F(StoreAssetFiles, UnreadableSourceCreatesNothing) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Taken after the pipe is made, so that the pipe itself does not look like something the
    // copies left behind.
    const auto before = file_count();
    ScriptedIds ids;
    const auto missing = store::copy_new_asset(assets, "mp3", dir / "nope.mp3", std::ref(ids));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().full(), "No such file or directory");
    // A folder, an endless device and a FIFO without a writer are no media
    // file: refused at once, without filling the disk or waiting.
    for (const auto& source : {dir.path(), std::filesystem::path("/dev/zero"), dir / "pipe"}) {
        SCOPED_TRACE(source.string());
        const auto copied = store::copy_new_asset(assets, "mp3", source, std::ref(ids));
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.error().full(), "not a regular file");
    }
    EXPECT_EQ(file_count(), before);
}

TEST_F(StoreAssetFiles, HostileIdsAndExtensionsAreRefused) {
    write_file(dir / "src.mp3", "audio");
    const auto before = file_count();
    // The backslash is refused too, although it is an ordinary character in a Linux file name.
    for (const std::string bad : {"../x", "/etc/passwd", "a/b", "..", ".", "", "a\\b"}) {
        SCOPED_TRACE(bad);
        const auto path = store::asset_path(assets, bad);
        ASSERT_FALSE(path);
        EXPECT_EQ(path.error().full(), "asset id " + store::quote_debug(bad) +
                                           " is not a plain file name");
    }
    // The length 3 keeps the NUL inside the last string. From the bare literal it would shrink to
    // "a", which is an acceptable extension.
    for (const std::string& bad_ext : {std::string("/../../escape"), std::string("x/y"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(bad_ext);
        ScriptedIds ids;
        EXPECT_FALSE(store::write_new_asset(assets, bad_ext, as_bytes("x"), std::ref(ids)));
        EXPECT_FALSE(store::copy_new_asset(assets, bad_ext, dir / "src.mp3", std::ref(ids)));
    }
    EXPECT_EQ(file_count(), before);
    // file_count() does not look above the temporary folder, so the parent is checked separately.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape"));
}

// A file being imported has no asset id until it is accepted: refused, it
// goes; accepted, it takes a free id; left by an import that was killed
// outright, the next opening of the library removes it, and never the copy
// of an import still running.
TEST_F(StoreAssetFiles, AnImportInProgressIsNamedApartUntilAccepted) {
    write_file(dir / "source.png", "picture bytes");
    write_file(assets / "taken.png", "an asset");
    {
        // The block limits the lifetime of the pending copy: leaving it without a call to accept()
        // must delete the file. Until then the copy carries its own prefix in front of the id.
        auto refused = store::copy_pending_asset(assets, "png", dir / "source.png", ScriptedIds{{"a"}});
        ASSERT_TRUE(refused) << refused.error().full();
        EXPECT_EQ(refused->name(), ".importing-a.png");
        EXPECT_EQ(read_file(assets / refused->name()), "picture bytes");
    }
    EXPECT_FALSE(std::filesystem::exists(assets / ".importing-a.png"));

    auto accepted = store::copy_pending_asset(assets, "png", dir / "source.png", ScriptedIds{{"b"}});
    ASSERT_TRUE(accepted);
    // Accepting draws from an id source of its own. "taken" collides with the existing asset, so
    // "c" is used; the pending id "b" does not become the asset's name.
    const auto id = accepted->accept(ScriptedIds{{"taken", "c"}});
    ASSERT_TRUE(id) << id.error().full();
    EXPECT_EQ(*id, "c.png");
    EXPECT_EQ(read_file(assets / "c.png"), "picture bytes");
    EXPECT_EQ(read_file(assets / "taken.png"), "an asset");
    EXPECT_FALSE(std::filesystem::exists(assets / ".importing-b.png"));

    // One left by a killed import (nothing holds it), one still being
    // imported, one just made: only the first is removed.
    const auto long_ago = [&](const std::string& name) {
        // Sets access and modification time to a moment far in the past, since the sweep spares
        // files that are too young.
        const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (assets / name).c_str(), times, 0), 0);
    };
    write_file(assets / ".importing-dead.png", "left");
    long_ago(".importing-dead.png");
    auto running = store::copy_pending_asset(assets, "png", dir / "source.png", ScriptedIds{{"live"}});
    ASSERT_TRUE(running);
    // Gives the running import the same old time as the dead one, so age alone cannot explain why
    // it survives. The held object is the difference, and it must stay alive until after the
    // sweep.
    long_ago(running->name());
    // Nothing holds this file either, but it is new: the sweep must find a file both old and
    // unheld before removing it.
    write_file(assets / ".importing-new.png", "just made");
    store::sweep_pending_assets(assets);
    EXPECT_FALSE(std::filesystem::exists(assets / ".importing-dead.png"));
    EXPECT_TRUE(std::filesystem::exists(assets / ".importing-live.png"));
    EXPECT_TRUE(std::filesystem::exists(assets / ".importing-new.png"));
    EXPECT_TRUE(std::filesystem::exists(assets / "c.png"));
    EXPECT_TRUE(std::filesystem::exists(assets / "taken.png"));
}

}  // namespace
