// The contact sheet tool: usage on --help, a sheet per pack by id prefix, and
// pages when the grid is taller than a PNG may be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/build_paths.h"
#include "../fakes/test_support.h"

namespace {

struct Run {
    int code = -1;
    std::string out, err;
};

// The tool run inside `dir` with `args`.
Run contact_sheet(const std::filesystem::path& dir, const std::string& args) {
    const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(test_paths::contact_sheet_binary()) + "' " + args +
                            " > out.txt 2> err.txt";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fakes::read_file(dir / "out.txt"),
            fakes::read_file(dir / "err.txt")};
}

TEST(ContactSheet, HelpPrintsUsageAndWritesNothing) {
    fakes::TempDir dir;
    for (const char* args : {"--help", "-h", "sheet.png --help"}) {
        SCOPED_TRACE(args);
        const auto run = contact_sheet(dir.path(), args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out.rfind("usage: contact_sheet OUT.png", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--prefix"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "--help"));
    EXPECT_FALSE(std::filesystem::exists(dir / "sheet.png"));
    // An option where the output file belongs is a usage error, not a file name.
    const auto run = contact_sheet(dir.path(), "--kind template");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "--kind"));
}

TEST(ContactSheet, OneSheetPerPrefixAndPagesPastTheCanvasLimit) {
    fakes::TempDir dir;
    auto run = contact_sheet(dir.path(), "one.png --prefix k-heartbeat --frames 34");
    ASSERT_EQ(run.code, 0) << run.err;
    // 240 label pixels, one 320-pixel cell and the gaps; one 180-pixel row.
    EXPECT_EQ(run.out, "1 components, 572x192 pixels: one.png\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "one.png"));

    run = contact_sheet(dir.path(), "none.png --prefix no-such-pack-");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no-such-pack-"), std::string::npos) << run.err;

    // Rows of 2000 pixels: two to a page of at most 4,320 (the renderer's
    // 7680 x 4320 pixels at any width it allows).
    run = contact_sheet(dir.path(), "tall.png --prefix k- --kind template --size 64x2000 --frames 0");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("2 components, 316x4018 pixels: tall-1.png\n"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "tall-1.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "tall-2.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "tall.png"));
}

}  // namespace
