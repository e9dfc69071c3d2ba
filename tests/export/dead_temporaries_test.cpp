// A killed export cannot remove its temporary video; the next export to the
// same folder does, and only files whose export no longer runs.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include "../support/temp_dir.h"
#include "export/export_video.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The temporary file of an export that was then killed: made by a child
// process that ends without any clean-up. Returns its name.
std::string left_by_dead_export(const fs::path& out, const char* tag) {
    int names[2];
    if (::pipe(names) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        auto file = exporter::TempFile::create(out, tag);
        const std::string name = file ? file->path().filename().string() : "";
        (void)!::write(names[1], name.data(), name.size());
        ::_exit(0);  // as SIGKILL would: no destructor runs
    }
    ::close(names[1]);
    char buf[256];
    const auto n = ::read(names[0], buf, sizeof buf);
    ::close(names[0]);
    ::waitpid(child, nullptr, 0);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

void age(const fs::path& path) { fs::last_write_time(path, fs::last_write_time(path) - std::chrono::minutes(5)); }

TEST(DeadTemporaries, OnlyThoseOfDeadExportsAreSwept) {
    test_support::TempDir dir;
    const auto folder = dir.path();
    const auto out = folder / "song.mp4";
    const auto dead_video = left_by_dead_export(out, "video");
    const auto dead_mux = left_by_dead_export(folder / "other.mov", "mux");
    const auto fresh = left_by_dead_export(out, "video");  // just made: may still be about to be locked
    ASSERT_FALSE(dead_video.empty());
    auto running = exporter::TempFile::create(out, "video");  // an export of this process, still running
    ASSERT_TRUE(running);
    for (const char* name : {"notes.video-xyz.mp4", "clip.video-cafe.mp4", "song.mp4", "song.video.mp4"})
        std::ofstream(folder / name) << "the user's";
    for (const auto& name : names_in(folder))
        if (name != fresh) age(folder / name);

    exporter::sweep_dead_temporaries(out);
    auto expected = std::vector<std::string>{"notes.video-xyz.mp4", "clip.video-cafe.mp4", "song.mp4",
                                             "song.video.mp4", fresh,
                                             running->path().filename().string()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(folder), expected);
    EXPECT_NE(dead_mux, "");
}

}  // namespace
