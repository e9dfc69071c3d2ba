#include <gtest/gtest.h>

#include "../fakes/test_support.h"
#include "app/save_path.h"

namespace {

TEST(SaveDialogPath, TypedNameWithoutExtensionGetsTheFiltersOne) {
    test_support::TempDir dir;
    fakes::write_file(dir / "taken.mp4", "an earlier export");
    struct Case {
        std::string typed, extension, answered;
    };
    const Case cases[] = {
        {"My Song", "mp4", "My Song.mp4"},
        {"clip.mov", "mp4", "clip.mov"},       // an extension of the user's own stays
        {"cover.mp4", "mp4", "cover.mp4"},
        {"thumb", "png", "thumb.png"},
        {"My Song", "", "My Song"},            // a dialog without a filter
        {"taken", "mp4", "taken"},             // never over a file the dialog did not ask about
        {"My Song", "mp4/../../x", "My Song"}, // an extension that is not plain adds nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::with_filter_extension(dir / c.typed, c.extension), dir / c.answered) << c.typed;
    }
}

}  // namespace
