// Fonts for the glyph tests: the project's own fonts when present, else any
// TrueType font the system has.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../support/build_paths.h"
#include "scene/scene.h"

namespace scene::testing {

// Loads the fonts once, on the first call to test_fonts, and then hands every caller the same list
// of file name, raw bytes and the Font made from those bytes.
struct TestFont {
    std::string name;
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // kept for the whole run
    Font font;
};

inline const std::vector<TestFont>& test_fonts() {
    static const std::vector<TestFont> fonts = [] {
        namespace fs = std::filesystem;
        std::vector<fs::path> files;
        std::error_code ec;
        // With the error code, a missing directory gives an empty range instead of throwing, so
        // the system fallback below gets its turn.
        for (const auto& e : fs::directory_iterator(fs::path(test_paths::source_dir()) / "assets" / "fonts", ec))
            if (e.path().extension() == ".ttf") files.push_back(e.path());
        if (files.empty())
            for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"})
                if (fs::exists(p)) files.emplace_back(p);
        // Directory iteration has no specified order; sorting keeps the fonts in the same order
        // from run to run.
        std::sort(files.begin(), files.end());
        std::vector<TestFont> out;
        for (const fs::path& f : files) {
            std::ifstream in(f, std::ios::binary);
            auto bytes = std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                      std::istreambuf_iterator<char>());
            const Font font = Font::from_memory(bytes->data(), bytes->size());
            // Moving the shared pointer leaves the vector where it is, so the address given to
            // from_memory stays valid.
            out.push_back({f.filename().string(), std::move(bytes), font});
        }
        return out;
    }();
    return fonts;
}

}  // namespace scene::testing
