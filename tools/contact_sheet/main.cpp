// Renders registered components at a few frames into a PNG grid, so a person
// can look at them all at once. A grid taller than the renderer's canvas is
// written as pages: OUT-1.png, OUT-2.png, ...
#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "contact_sheet/sheet.h"
#include "thumbnail/png.h"

namespace {

constexpr const char* kUsage =
    "usage: contact_sheet OUT.png [--kind template|background|time-visual] [--prefix ID_PREFIX]\n"
    "                     [--frame WxH] [--size WxH] [--frames N,N,...] [--line TEXT] [--seconds S]\n"
    "\n"
    "  --kind     one family only (default: all three)\n"
    "  --prefix   only components whose id starts with ID_PREFIX (a sheet per pack: \"k-\")\n"
    "  --frame    the frame each cell is drawn at before it is scaled down (default 1920x1080)\n"
    "  --size     the size of a cell on the sheet (default 320x180)\n"
    "  --frames   the frames shown in each row (default: a few per family)\n"
    "  --line     templates: the sample line's text (default: the template's preview text)\n"
    "  --seconds  templates: the sample line's length in seconds (default 8)\n"
    "  -h, --help print this and exit\n";

// The second condition rejects trailing text such as "12x", although out has already been set to
// 12 by then, so callers must not use it after a false return. Empty text and a leading sign fail
// in from_chars.
bool parse_u32(std::string_view s, std::uint32_t& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parse_size(std::string_view s, std::uint32_t& w, std::uint32_t& h) {
    const auto x = s.find('x');
    // The check for a missing x has to come first, because npos + 1 wraps to 0 and would parse the
    // whole text as the height. "1920x1080x2" fails since what follows the first x is not a
    // number.
    return x != std::string_view::npos && parse_u32(s.substr(0, x), w) && parse_u32(s.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 8192 && h <= 8192;
}

// Numbers are appended, so a repeated option adds to the earlier list. An empty piece, as in
// "8,,9", fails, while one comma at the very end is accepted because nothing is left to parse.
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

bool parse_seconds(std::string_view s, double& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The range test also turns away "nan" and "inf", which from_chars can read: no comparison
    // with a NaN holds, and infinity is above 600.
    return ec == std::errc() && end == s.data() + s.size() && out > 0 && out <= 600;
}

int usage_error(const std::string& why) {
    std::fprintf(stderr, "contact_sheet: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// OUT.png for a single page; OUT-1.png, OUT-2.png, ... for several.
std::string page_path(const std::string& out, std::size_t page, std::size_t pages) {
    if (pages == 1) return out;
    const auto dot = out.rfind('.');
    const auto slash = out.rfind('/');
    // A dot counts as an extension only after the last slash. Page 0 of "a.b/sheet" becomes
    // "a.b/sheet-1", and page 1 of "out/s.png" becomes "out/s-2.png".
    const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string suffix = "-" + std::to_string(page + 1);
    return has_ext ? out.substr(0, dot) + suffix + out.substr(dot) : out + suffix;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is looked for before anything is validated, so it works in any position and even beside
    // a bad option.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (argc < 2) return usage_error("no output file given");
    const std::string out = argv[1];
    // Catches a forgotten output name, which would otherwise create a file called "--kind".
    if (out.starts_with("-")) return usage_error("the first argument is the output PNG, not \"" + out + "\"");
    contact_sheet::Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options come strictly in pairs. This test runs before the name is looked up, so an
        // unknown option in last place is reported as needing a value.
        if (i + 1 >= argc) return usage_error(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        bool ok = true;
        // The kind is not checked here: an unknown one matches no row, and make_sheets then fails
        // with a message that names it.
        if (arg == "--kind") o.kind = value;
        else if (arg == "--prefix") o.id_prefix = value;
        else if (arg == "--frame") ok = parse_size(value, o.frame_width, o.frame_height);
        else if (arg == "--size") ok = parse_size(value, o.cell_width, o.cell_height);
        else if (arg == "--frames") ok = parse_frames(value, o.frames);
        else if (arg == "--line") o.line_text = value;
        else if (arg == "--seconds") ok = parse_seconds(value, o.line_seconds);
        else return usage_error("unknown option " + std::string(arg));
        if (!ok) return usage_error("bad value for " + std::string(arg) + ": " + std::string(value));
    }
    // All pages are rendered before the first file is opened, so a rendering error leaves no
    // partial set behind.
    const auto sheets = contact_sheet::make_sheets(o);
    if (!sheets) {
        std::fprintf(stderr, "contact_sheet: %s\n", sheets.error().full().c_str());
        return 1;
    }
    for (std::size_t p = 0; p < sheets->size(); ++p) {
        const auto& sheet = (*sheets)[p];
        const auto png = thumbnail::rgba_to_png(sheet.rgba, sheet.width, sheet.height);
        if (!png) {
            std::fprintf(stderr, "contact_sheet: %s\n", png.error().full().c_str());
            return 1;
        }
        const std::string path = page_path(out, p, sheets->size());
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        // Flushing pushes buffered bytes out while the result can still be tested. A failed open
        // ends up here too, since the stream stays in its failed state through the write.
        if (!file.flush()) {
            std::fprintf(stderr, "contact_sheet: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%zu components, %ux%u pixels: %s\n", sheet.components, sheet.width, sheet.height, path.c_str());
    }
    return 0;
}
