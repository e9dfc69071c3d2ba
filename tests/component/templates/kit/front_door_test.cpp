// The template kit has one front door: a member (a pack's file or a
// stand-alone template beside kit/) includes of the kit only kit/front.h, and
// nothing in kit/ includes a pack or a member, so the kit never runs back up
// into what is built on it; nor does a kit file run back up to a kit file
// built on it: a file and its header taken as one, the kit's includes hold
// no loop. Read from the sources' include lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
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

// The kit file a path from src/ belongs to, its header and source as one
// ("component/templates/kit/fit" for fit.h and fit.cpp); empty outside kit/.
std::string kit_unit(std::string_view path) {
    if (!starts(path, kKit)) return {};
    return std::string(path.substr(0, path.rfind('.')));
}

// A loop of includes among the kit's files (each file and its header one),
// as "a -> b -> a", or nullopt where there is none. `includes` holds each
// file's quoted includes, by its path from src/.
using Includes = std::map<std::string, std::vector<std::string>>;
std::optional<std::string> kit_loop(const Includes& includes) {
    std::map<std::string, std::vector<std::string>> arrows;
    for (const auto& [file, names] : includes) {
        const std::string from = kit_unit(file);
        if (from.empty()) continue;
        auto& to = arrows[from];
        for (const std::string& name : names)
            if (const std::string unit = kit_unit(name); !unit.empty() && unit != from) to.push_back(unit);
    }
    enum class Seen { no, on_path, done };
    std::map<std::string, Seen> seen;
    std::vector<std::string> path;
    std::optional<std::string> loop;
    const auto visit = [&](const auto& self, const std::string& unit) -> void {
        seen[unit] = Seen::on_path;
        path.push_back(unit);
        for (const std::string& next : arrows[unit]) {
            if (loop) return;
            if (seen[next] == Seen::on_path) {
                std::string out;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) out += *it + " -> ";
                loop = out + next;
                return;
            }
            if (seen[next] == Seen::no) self(self, next);
        }
        path.pop_back();
        seen[unit] = Seen::done;
    };
    for (const auto& [unit, to] : arrows)
        if (!loop && seen[unit] == Seen::no) visit(visit, unit);
    return loop;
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

TEST(KitFrontDoor, TheLoopRuleFindsAKitFileRunningBackUp) {
    const std::string k(kKit);
    struct Case {
        const char* what;
        Includes includes;
        std::optional<std::string> loop;
    };
    const Case cases[] = {
        {"a source and its own header are one file",
         {{k + "fit.cpp", {k + "fit.h", k + "safe_area.h"}}, {k + "fit.h", {k + "safe_area.h"}}},
         std::nullopt},
        {"a source that includes the header of a file that includes it back",
         {{k + "fit.cpp", {k + "fit.h", k + "reveal.h"}}, {k + "reveal.cpp", {k + "reveal.h", k + "fit.h"}}},
         k + "fit -> " + k + "reveal -> " + k + "fit"},
        {"a loop through three files, headers and sources mixed",
         {{k + "kit.h", {k + "fit.h"}},
          {k + "fit.cpp", {k + "rows_clear.h"}},
          {k + "rows_clear.cpp", {k + "kit.h"}}},
         k + "fit -> " + k + "rows_clear -> " + k + "kit -> " + k + "fit"},
        {"two files built on one below them",
         {{k + "kit.h", {k + "line_block.h"}},
          {k + "glyph_ink.h", {k + "line_block.h"}},
          {k + "kit.cpp", {k + "glyph_ink.h"}}},
         std::nullopt},
        {"files outside the kit are no part of it",
         {{"text/text.h", {k + "kit.h"}}, {k + "kit.h", {"text/text.h"}}},
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(kit_loop(c.includes), c.loop) << c.what;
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
    Includes includes;
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, src).generic_string();
        includes[rel] = quoted_includes(file);
        for (const std::string& name : includes[rel])
            if (const auto why = breaks_door(rel, name)) broken += "  " + rel + " -> " + name + ": " + *why + "\n";
    }
    EXPECT_TRUE(broken.empty()) << broken;
    EXPECT_EQ(kit_loop(includes), std::nullopt) << "a kit file runs back up to one built on it";
}

}  // namespace
}  // namespace kit_front_door_test
