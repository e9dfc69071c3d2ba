// Renders registered components at a few frames into one PNG grid, so a
// person can look at them all at once.
//
//   contact_sheet OUT.png [--kind template|background|time-visual]
//                         [--size WxH] [--frames 0,34,120]
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "contact_sheet/sheet.h"
#include "thumbnail/png.h"

namespace {

bool parse_u32(std::string_view s, std::uint32_t& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parse_frames(std::string_view s, std::vector<std::uint32_t>& out) {
    while (!s.empty()) {
        const auto comma = s.find(',');
        std::uint32_t f = 0;
        if (!parse_u32(s.substr(0, comma), f)) return false;
        out.push_back(f);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return !out.empty();
}

int usage() {
    std::fprintf(stderr,
                 "usage: contact_sheet OUT.png [--kind template|background|time-visual] [--size WxH] "
                 "[--frames N,N,...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string out = argv[1];
    contact_sheet::Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string_view value = argv[++i];
        if (arg == "--kind") {
            o.kind = value;
        } else if (arg == "--size") {
            const auto x = value.find('x');
            if (x == std::string_view::npos || !parse_u32(value.substr(0, x), o.cell_width) ||
                !parse_u32(value.substr(x + 1), o.cell_height) || o.cell_width == 0 || o.cell_height == 0)
                return usage();
        } else if (arg == "--frames") {
            if (!parse_frames(value, o.frames)) return usage();
        } else {
            return usage();
        }
    }
    const auto sheet = contact_sheet::make_sheet(o);
    if (!sheet) {
        std::fprintf(stderr, "contact_sheet: %s\n", sheet.error().full().c_str());
        return 1;
    }
    const auto png = thumbnail::rgba_to_png(sheet->rgba, sheet->width, sheet->height);
    if (!png) {
        std::fprintf(stderr, "contact_sheet: %s\n", png.error().full().c_str());
        return 1;
    }
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    if (!file.flush()) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%zu components, %ux%u pixels: %s\n", sheet->components, sheet->width, sheet->height, out.c_str());
    return 0;
}
