// The template kit has one front door: a member (a pack's file or a
// stand-alone template beside kit/) includes of the kit only kit/front.h, and
// nothing in kit/ includes a pack or a member, so the kit never runs back up
// into what is built on it. Read from the sources' include lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../../../support/build_paths.h"

namespace kit_front_door_test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemplates = "component/templates/";
constexpr std::string_view kKit = "component/templates/kit/";
constexpr std::string_view kFrontDoor = "component/templates/kit/front.h";

bool starts(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Why the include of `name` by `file` (both from src/) breaks the kit's
// front door, or nullopt where it keeps it. Only the templates' folder is
// ruled; a file's own header and the kit's files among themselves are free.
std::optional<std::string> breaks_door(std::string_view file, std::string_view name) {
    if (!starts(file, kTemplates) || !starts(name, kTemplates)) return std::nullopt;
    const bool file_in_kit = starts(file, kKit), name_in_kit = starts(name, kKit);
    if (file_in_kit && !name_in_kit) return "the kit includes a pack or a member";
    if (!file_in_kit && name_in_kit && name != kFrontDoor) return "a member passes by the kit's front door";
    return std::nullopt;
}

// The quoted includes of a file, in order.
std::vector<std::string> quoted_includes(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!starts(line, "#include \"")) continue;
        const std::size_t end = line.find('"', 10);
        if (end != std::string::npos) out.push_back(line.substr(10, end - 10));
    }
    return out;
}

TEST(KitFrontDoor, TheRuleTellsEachIncludeApart) {
    struct Case {
        std::string_view file, name;
        bool breaks;
    };
    const Case cases[] = {
        {"component/templates/pack_calm.cpp", "component/templates/kit/front.h", false},
        {"component/templates/pack_calm.cpp", "component/templates/pack_calm.h", false},
        {"component/templates/pack_calm.cpp", "component/templates/kit/ink_apart.h", true},
        {"component/templates/pack_news.h", "component/templates/kit/entering.h", true},
        {"component/templates/kit/gaps.cpp", "component/templates/kit/ink_apart.h", false},
        {"component/templates/kit/kit.cpp", "component/templates/marquee_roll.h", true},
        {"component/templates/kit/front.h", "component/templates/enters_from_outside.h", true},
        {"component/registry.cpp", "component/templates/kit/motion_room.h", false},
        {"thumbnail/title_card.cpp", "component/templates/kit/rest_frame.h", false},
        {"component/templates/pack_calm.cpp", "util/numeric.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breaks_door(c.file, c.name).has_value(), c.breaks) << c.file << " -> " << c.name;
}

TEST(KitFrontDoor, EveryTemplateFileKeepsIt) {
    const fs::path src = fs::path(test_paths::source_dir()) / "src";
    const fs::path templates = src / "component" / "templates";
    ASSERT_TRUE(fs::is_regular_file(src / kFrontDoor));
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(templates))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 60u);
    std::string broken;
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, src).generic_string();
        for (const std::string& name : quoted_includes(file))
            if (const auto why = breaks_door(rel, name)) broken += "  " + rel + " -> " + name + ": " + *why + "\n";
    }
    EXPECT_TRUE(broken.empty()) << broken;
}

}  // namespace
}  // namespace kit_front_door_test
