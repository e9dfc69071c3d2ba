// lyrics import | list
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <variant>

#include "cli/dispatch.h"
#include "cli/shared.h"
#include "cli/utf8.h"
#include "lyrics/keep_times.h"
#include "lyrics/parse_lyrics.h"
#include "util/numeric.h"
#include "util/regular_file.h"

namespace cli {

namespace {

constexpr const char* not_utf8 = "stream did not contain valid UTF-8";
constexpr const char* utf16 = "the text looks like UTF-16; save it as UTF-8";
// Far beyond any song's lyrics: reading stops there, so a device such as
// /dev/zero or a video named by mistake cannot exhaust the memory.
constexpr std::size_t kMaxLyricBytes = std::size_t{64} << 20;
constexpr const char* too_large = "the text is larger than 64 MiB";

constexpr const char* holds_nul = "the text holds a NUL byte; save it as plain UTF-8 text";

// Whether NUL bytes sit where UTF-16 puts them: its ASCII characters have a
// zero byte on one side, so nearly all NULs share an odd or an even offset,
// and there are many of them (one in every few characters). A binary file (a
// song picked by mistake) has them on both sides; a text with a stray NUL has
// too few to be UTF-16.
bool nuls_look_like_utf16(std::string_view bytes) {
    std::size_t at[2] = {0, 0};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++at[i % 2];
    const std::size_t most = std::max(at[0], at[1]);
    return most >= 9 * std::min(at[0], at[1]) && most * 8 >= bytes.size();
}

// The bytes read as lyric text. Editors on Windows save UTF-8 with a byte
// order mark, which would otherwise turn a first "[Verse]" heading into an
// invisible lyric line; UTF-16 files pass the UTF-8 check when their text is
// plain ASCII and would import as lines of NUL characters.
tl::expected<std::string, std::string> lyric_text(std::string bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const bool utf16_mark = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    const bool has_nul = bytes.find('\0') != std::string::npos;
    if (utf16_mark || (has_nul && nuls_look_like_utf16(bytes))) return tl::unexpected<std::string>(utf16);
    if (!is_valid_utf8(bytes)) return tl::unexpected<std::string>(not_utf8);
    if (has_nul) return tl::unexpected<std::string>(holds_nul);
    if (bytes.starts_with(bom)) bytes.erase(0, bom.size());
    return bytes;
}

// The whole file as UTF-8 text, or the system's reason.
tl::expected<std::string, std::string> read_text_file(const std::string& path) {
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // A regular file only: a FIFO would wait for a writer forever.
    auto fd = util::open_regular_file(path);
    if (!fd) return tl::unexpected<std::string>(fd.error().full());
    std::unique_ptr<std::FILE, Close> file(::fdopen(fd->get(), "rb"));
    if (!file) return tl::unexpected<std::string>(std::strerror(errno));
    fd->release();  // closed with the stream
    std::string text;
    char buf[65536];
    for (;;) {
        std::size_t n = std::fread(buf, 1, sizeof buf, file.get());
        text.append(buf, n);
        if (text.size() > kMaxLyricBytes) return tl::unexpected<std::string>(too_large);
        if (n < sizeof buf) break;
    }
    if (std::ferror(file.get())) return tl::unexpected<std::string>(std::strerror(errno));
    return lyric_text(std::move(text));
}

tl::expected<std::string, std::string> read_all(std::istream& in) {
    errno = 0;
    std::string text;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxLyricBytes) return tl::unexpected<std::string>(too_large);
    }
    if (in.bad()) return tl::unexpected<std::string>(errno ? std::strerror(errno) : "read error");
    // A closed standard input reads as empty; its reason tells it from an empty text.
    if (text.empty() && errno == EBADF) return tl::unexpected<std::string>(std::strerror(errno));
    return lyric_text(std::move(text));
}

namespace {

// The lines the import left out, named so that a mistyped heading ("[Chorus")
// does not vanish unnoticed: 'left out 2 lines with no lyric in it: line 3
// "[Chorus", line 5 "[]"'.
std::string dropped_text(const lyrics::DroppedLines& dropped) {
    constexpr std::size_t kShownChars = 40;
    std::string out = "left out " + std::to_string(dropped.count) + (dropped.count == 1 ? " line" : " lines") +
                      " with no lyric in it: ";
    for (std::size_t i = 0; i < dropped.first.size(); ++i) {
        const auto& line = dropped.first[i];
        std::string shown(util::utf8_prefix(line.text, kShownChars));
        if (shown.size() < line.text.size()) shown += "\u2026";
        out += (i > 0 ? ", line " : "line ") + std::to_string(line.number) + " " + util::quote_debug(shown);
    }
    if (dropped.count > dropped.first.size())
        out += ", and " + std::to_string(dropped.count - dropped.first.size()) + " more";
    return out;
}

}  // namespace

util::Result<void> lyrics_import(const LyricsImportArgs& a, Io io) {
    // The input is read before the library is touched.
    std::string text;
    if (a.file) {
        auto read = read_text_file(*a.file);
        if (!read) return util::fail("reading " + escape_controls(*a.file) + ": " + read.error());
        text = std::move(*read);
    } else {
        auto read = read_all(io.in);
        if (!read) return util::fail("reading stdin: " + read.error());
        text = std::move(*read);
    }

    auto store = TRY(open_store());
    auto loaded = TRY(load_project(store, a.project));
    lyrics::DroppedLines dropped;
    const auto parsed = TRY(lyrics::parse_lyrics_to_import(text, &dropped));
    std::size_t sections = 0;
    for (const auto& l : parsed) sections += model::is_section(l.kind) ? 1 : 0;

    // The lines whose text is unchanged keep their hand timing; matched
    // against whatever is stored when the save happens.
    lyrics::TimesKept times;
    const auto saved = TRY(update_project(
        store, a.project,
        [&](model::Project& p) -> util::Result<void> {
            auto lines = parsed;
            times = lyrics::keep_times(p.lines, lines);
            p.lines = std::move(lines);
            return {};
        },
        std::move(loaded)));
    if (a.json) io.out << to_json(saved.lines) << "\n";
    io.notes(a.json) << "imported " << parsed.size() - sections << " lines + " << sections
                     << " section headers into " << a.project << " (times kept: " << times.kept
                     << ", dropped: " << times.dropped << ")\n";
    if (dropped.count > 0) io.notes(a.json) << dropped_text(dropped) << "\n";
    return {};
}

std::string pad_right(std::string_view s, std::size_t width) {
    std::string out(s);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}
std::string pad_left(std::string_view s, std::size_t width) {
    std::string out(s);
    if (out.size() < width) out.insert(0, width - out.size(), ' ');
    return out;
}

util::Result<void> lyrics_list(const LyricsListArgs& a, Io io) {
    auto store = TRY(open_store());
    auto project = TRY(load_project(store, a.project));
    if (a.json) {
        io.out << to_json(project.lines) << "\n";
        return {};
    }
    for (const auto& l : project.lines) {
        std::string start = l.start_sec ? num::fixed(*l.start_sec, 2) : std::string("--");
        io.out << escape_controls(l.id) << "  " << pad_right(model::json_name(l.kind), 7) << " " << pad_left(start, 8) << "  " << escape_controls(l.text)
               << "\n";
    }
    return {};
}

}  // namespace

util::Result<void> lyrics_cmd(const LyricsCmd& cmd, Io io) {
    return std::visit(
        [&](const auto& a) -> util::Result<void> {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, LyricsImportArgs>) return lyrics_import(a, io);
            else return lyrics_list(a, io);
        },
        cmd);
}

}  // namespace cli
