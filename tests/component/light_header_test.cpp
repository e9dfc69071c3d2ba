// Component files stay light: no file under src/component/ may reach the full
// JSON library, the schema header, the component info record, cairo, FFmpeg
// or SQLite, directly or through the project headers it includes. Seventy
// pack files are written against these headers; one heavy include in a kit
// header would be compiled into every one of them.
//
// The walk reads the sources, not the compiler: every `#include` line counts,
// conditional or not, and a project header ("...") is followed wherever it
// is found under src/. System headers (<...>) are only matched by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include "../support/build_paths.h"

namespace {

namespace fs = std::filesystem;

// The framework's own implementation files, which turn rows into records and
// therefore must see JSON and schemas. Component files never include them
// (a file that does is caught through its chain, since only the files named
// here are exempt, not their includers).
//   registry.cpp        builds ComponentInfo (meta, schema, default config) for every descriptor
//   member_records.*    builds ConfigSchema and ComponentMeta from the constant rows
//   info.h / info.cpp   the descriptor record with its schema and JSON default configuration
//   config_read.cpp     reads a resolved configuration's JSON values for the draw calls
constexpr std::array<std::string_view, 6> kAllowed = {
    "component/registry.cpp", "component/member_records.h", "component/member_records.cpp",
    "component/info.h",       "component/info.cpp",         "component/config_read.cpp",
};

// An include that no component file may reach, or nullopt. `name` is the
// text between the quotes or angle brackets.
std::optional<std::string_view> heavy_reason(std::string_view name) {
    const auto starts = [&](std::string_view p) { return name.substr(0, p.size()) == p; };
    if (name == "nlohmann/json.hpp") return "the full JSON library";
    if (name == "schema/schema.h") return "the schema header (it pulls the JSON library)";
    if (name == "component/info.h") return "the component info record (JSON and schemas)";
    if (starts("cairo")) return "cairo";
    if (starts("libav") || starts("libsw")) return "FFmpeg";
    if (starts("sqlite3")) return "SQLite";
    return std::nullopt;
}

struct Include {
    std::string name;
    bool quoted = false;  // "..." rather than <...>
};

// Every `#include` line of a file, in order.
std::vector<Include> includes_of(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        i = line.find_first_of("\"<", i + 7);
        if (i == std::string::npos) continue;
        const char close = line[i] == '"' ? '"' : '>';
        const std::size_t end = line.find(close, i + 1);
        if (end == std::string::npos) continue;
        out.push_back({line.substr(i + 1, end - i - 1), close == '"'});
    }
    return out;
}

// Walks the includes of every file under `src`/component and reports each
// file that reaches a heavy header, with the chain that leads there.
class IncludeWalk {
public:
    explicit IncludeWalk(fs::path src) : src_(std::move(src)) {}

    // One line per offending file: "file: reason via a -> b -> <header>".
    std::vector<std::string> violations(const fs::path& dir) {
        std::vector<std::string> found;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string rel = fs::relative(file, src_).generic_string();
            if (std::find(kAllowed.begin(), kAllowed.end(), rel) != kAllowed.end()) continue;
            std::set<std::string> seen{rel};
            std::vector<std::string> chain{rel};
            if (auto hit = first_heavy(file, chain, seen)) found.push_back(*hit);
        }
        return found;
    }

private:
    // Depth first: the first heavy include reachable from `file`.
    std::optional<std::string> first_heavy(const fs::path& file, std::vector<std::string>& chain,
                                           std::set<std::string>& seen) {
        for (const auto& inc : includes_of(file)) {
            if (auto why = heavy_reason(inc.name)) {
                std::string text = chain.front() + ": " + std::string(*why) + " via ";
                for (std::size_t i = 0; i < chain.size(); ++i) text += chain[i] + " -> ";
                return text + (inc.quoted ? "\"" + inc.name + "\"" : "<" + inc.name + ">");
            }
            if (!inc.quoted) continue;
            const auto header = project_header(file, inc.name);
            if (!header) continue;
            const std::string rel = fs::relative(*header, src_).generic_string();
            if (!seen.insert(rel).second) continue;
            chain.push_back(rel);
            if (auto hit = first_heavy(*header, chain, seen)) return hit;
            chain.pop_back();
        }
        return std::nullopt;
    }

    // A quoted include as the project resolves it: from src/, then beside
    // the including file; none for a generated or missing header.
    std::optional<fs::path> project_header(const fs::path& from, const std::string& name) const {
        for (const auto& base : {src_, from.parent_path()}) {
            const fs::path p = base / name;
            if (fs::is_regular_file(p)) return p.lexically_normal();
        }
        return std::nullopt;
    }

    fs::path src_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += "  " + l + "\n";
    return text;
}

TEST(LightComponentHeaders, NoComponentFileReachesAHeavyHeader) {
    const fs::path src = fs::path(test_paths::source_dir()) / "src";
    ASSERT_TRUE(fs::is_directory(src / "component"));
    IncludeWalk walk(src);
    const auto found = walk.violations(src / "component");
    EXPECT_TRUE(found.empty()) << "component files must include only the light kit headers:\n" << joined(found);
}

// The walk itself, on a small tree: an indirect include is found with its
// chain, a cycle ends, angle-bracket system headers are matched by name, and
// the allow-list exempts only the file it names.
class IncludeWalkTree : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("sorvel-light-header-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

TEST_F(IncludeWalkTree, ReportsEachOffenderWithItsChain) {
    write("component/a/kit.h", "#pragma once\n#include \"util/middle.h\"\n#include <vector>\n");
    write("util/middle.h", "#pragma once\n  #  include \"util/cycle.h\"\n#include <nlohmann/json.hpp>\n");
    write("util/cycle.h", "#pragma once\n#include \"util/middle.h\"\n");
    write("component/a/pack.cpp", "#include \"component/a/kit.h\"\n");
    write("component/a/local.cpp", "#include \"near.h\"\n");
    write("component/a/near.h", "extern \"C\" {\n#include <libavcodec/avcodec.h>\n}\n");
    write("component/a/light.cpp", "#include \"component/a/light.h\"\n#include <cmath>\n// #include <cairo.h>\n");
    write("component/a/light.h", "#include <nlohmann/json_fwd.hpp>\n#include \"generated/missing.h\"\n");
    write("component/info.h", "#include <nlohmann/json.hpp>\n");
    write("component/uses_info.cpp", "#include \"component/info.h\"\n");

    IncludeWalk walk(root_);
    const auto found = walk.violations(root_ / "component");
    const std::vector<std::string> want = {
        "component/a/kit.h: the full JSON library via component/a/kit.h -> util/middle.h -> <nlohmann/json.hpp>",
        "component/a/local.cpp: FFmpeg via component/a/local.cpp -> component/a/near.h -> <libavcodec/avcodec.h>",
        "component/a/near.h: FFmpeg via component/a/near.h -> <libavcodec/avcodec.h>",
        "component/a/pack.cpp: the full JSON library via component/a/pack.cpp -> component/a/kit.h -> "
        "util/middle.h -> <nlohmann/json.hpp>",
        "component/uses_info.cpp: the component info record (JSON and schemas) via component/uses_info.cpp -> "
        "\"component/info.h\"",
    };
    EXPECT_EQ(found, want) << joined(found);
}

}  // namespace
