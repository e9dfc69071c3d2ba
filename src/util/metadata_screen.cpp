#include "util/metadata_screen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "util/numeric.h"

namespace ff {
namespace {

// The file's headers, read one at a time where they are, counted.
class Headers {
public:
    explicit Headers(int fd) : fd_(fd) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) size_ = st.st_size;
    }
    std::int64_t size() const { return size_; }
    bool too_many() const { return read_ > kMostScreenedParts; }

    // `n` bytes at `at`, all of them or false.
    bool read(std::int64_t at, std::uint8_t* out, std::size_t n) {
        ++read_;
        if (too_many() || at < 0) return false;
        for (std::size_t done = 0; done < n;) {
            const ssize_t got = ::pread(fd_, out + done, n - done, at + static_cast<std::int64_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    std::int64_t size_ = 0;
    std::size_t read_ = 0;
};

std::uint32_t big_endian(const std::uint8_t* b, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[i];
    return v;
}
std::uint32_t little_endian32(const std::uint8_t* b) { return b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t{b[3]} << 24; }

bool named(const std::uint8_t* b, std::string_view name) { return std::memcmp(b, name.data(), name.size()) == 0; }
bool named_any(const std::uint8_t* b, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [b](std::string_view n) { return named(b, n); });
}

BytePatch patch(std::int64_t at, std::string_view shown) {
    BytePatch p;
    p.at = at;
    p.size = num::sat_int<std::uint8_t>(shown.size());
    std::memcpy(p.bytes.data(), shown.data(), shown.size());
    return p;
}

// Past the ID3v2 tags at `at`, one after the other (a tag may be followed by
// another, and FFmpeg reads them all).
std::int64_t past_id3v2(Headers& file, std::int64_t at) {
    std::uint8_t h[10];
    while (file.read(at, h, sizeof h) && named(h, "ID3") && h[3] != 0xff && h[4] != 0xff &&
           (h[6] | h[7] | h[8] | h[9]) < 0x80) {
        const std::int64_t body = std::int64_t{h[6]} << 21 | h[7] << 14 | h[8] << 7 | h[9];
        at += 10 + body + ((h[5] & 0x10) ? 10 : 0);  // a footer is flagged
    }
    return at;
}

// FLAC: the metadata blocks but the stream's info and its first seek table
// (when small) are cut out; the last kept is marked last.
constexpr std::uint8_t kFlacStreamInfo = 0, kFlacSeekTable = 3;
constexpr std::uint32_t kMostSeekTableBytes = 1 << 20;

void screen_flac(Headers& file, std::int64_t at, MetadataScreen& screen) {
    std::vector<ShownPart> kept{{at, 4}};  // "fLaC"
    at += 4;
    bool seek_table_kept = false;
    for (std::uint8_t h[4]; file.read(at, h, sizeof h);) {
        const std::uint8_t type = h[0] & 0x7f;
        const std::uint32_t length = big_endian(h + 1, 3);
        if (type == kFlacStreamInfo || (type == kFlacSeekTable && !seek_table_kept && length <= kMostSeekTableBytes)) {
            seek_table_kept = seek_table_kept || type == kFlacSeekTable;
            kept.push_back({at, 4 + std::int64_t{length}});
        }
        at += 4 + std::int64_t{length};
        if (h[0] & 0x80) break;
    }
    if (kept.size() < 2 || file.too_many()) return;  // not a FLAC FFmpeg reads: shown as it is
    for (std::size_t i = 1; i < kept.size(); ++i) {
        std::uint8_t h = 0;
        if (!file.read(kept[i].from, &h, 1)) return;
        const std::uint8_t shown = static_cast<std::uint8_t>((h & 0x7f) | (i + 1 == kept.size() ? 0x80 : 0));
        if (shown != h) screen.patches.push_back({kept[i].from, 1, {shown}});
    }
    kept.push_back({at, 0});  // the frames, to the end
    screen.parts = std::move(kept);
}

// RIFF (WAV) and AIFF: the chunks a reader reads for metadata (INFO lists,
// ID3 tags, comments, broadcast descriptions, cue points, markers) are
// renamed JUNK, which every reader skips. The walk follows the chunks as the
// readers do (to the end of the file, sizes padded to even) and stops at a
// chunk it cannot tell, or a sound chunk whose size says "to the end".
void screen_iff(Headers& file, std::int64_t at, bool big, std::initializer_list<std::string_view> hidden,
                std::vector<BytePatch>& out) {
    at += 12;
    for (std::uint8_t h[8]; file.read(at, h, sizeof h);) {
        if (!std::all_of(h, h + 4, [](std::uint8_t c) { return c >= 0x20 && c < 0x7f; })) return;
        const std::uint32_t length = big ? big_endian(h + 4, 4) : little_endian32(h + 4);
        if (named_any(h, hidden)) out.push_back(patch(at, "JUNK"));
        if ((named(h, "data") || named(h, "SSND")) && (length == 0 || length == 0xffffffff)) return;
        at += 8 + std::int64_t{length} + (length & 1);
    }
}

// MP4 and QuickTime: user data, metadata and unknown-uuid boxes at the top,
// in the movie and in each track are renamed free, which readers skip.
void screen_boxes(Headers& file, std::int64_t at, std::int64_t end, int depth, std::vector<BytePatch>& out) {
    for (std::uint8_t h[16]; at + 8 <= end && file.read(at, h, 8);) {
        std::int64_t size = big_endian(h, 4);
        std::int64_t header = 8;
        if (size == 1) {
            if (!file.read(at + 8, h + 8, 8)) return;
            const std::uint64_t large = std::uint64_t{big_endian(h + 8, 4)} << 32 | big_endian(h + 12, 4);
            if (large > static_cast<std::uint64_t>(end - at)) return;
            size = static_cast<std::int64_t>(large);
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        if (size < header || size > end - at) return;
        const std::uint8_t* type = h + 4;
        if (named_any(type, {"udta", "meta", "uuid"})) out.push_back(patch(at + 4, "free"));
        else if ((depth == 0 && named(type, "moov")) || (depth == 1 && named(type, "trak")))
            screen_boxes(file, at + header, at + size, depth + 1, out);
        at += size;
    }
}

// Matroska and WebM: a variable-length number of up to `most` bytes at
// `at`, with its length marker kept (an element's ID) or not (a size, where
// all ones mean "unknown", returned as -1).
struct Vint {
    std::int64_t value = 0;
    int length = 0;
};
bool read_vint(Headers& file, std::int64_t at, int most, bool keep_marker, Vint& v) {
    std::uint8_t b[8];
    if (!file.read(at, b, 1) || b[0] == 0) return false;
    v.length = 1;
    while (!(b[0] & (0x80 >> (v.length - 1)))) ++v.length;
    if (v.length > most || !file.read(at + 1, b + 1, static_cast<std::size_t>(v.length - 1))) return false;
    std::uint64_t value = keep_marker ? b[0] : b[0] & (0xff >> v.length);
    bool all_ones = value == (0xffu >> v.length);
    for (int i = 1; i < v.length; ++i) {
        value = value << 8 | b[i];
        all_ones = all_ones && b[i] == 0xff;
    }
    v.value = !keep_marker && all_ones ? -1 : static_cast<std::int64_t>(value);
    return true;
}

constexpr std::int64_t kEbmlHeader = 0x1A45DFA3, kSegment = 0x18538067, kTags = 0x1254C367,
                       kAttachments = 0x1941A469, kChapters = 0x1043A770;
constexpr std::uint8_t kVoid = 0xEC;

// The header of an element (`header` bytes, its data `data` bytes) shown as
// a Void element of the same whole length.
BytePatch as_void(std::int64_t at, int header, std::int64_t data) {
    BytePatch p;
    p.at = at;
    p.size = num::sat_int<std::uint8_t>(num::min(header, 9));
    const int length = p.size - 1;  // of the Void's size
    std::uint64_t value = static_cast<std::uint64_t>(data + (header - p.size));
    p.bytes[0] = kVoid;
    for (int i = length; i >= 1; --i, value >>= 8) p.bytes[static_cast<std::size_t>(i)] = value & 0xff;
    p.bytes[1] |= static_cast<std::uint8_t>(0x80 >> (length - 1));
    return p;
}

// Tags, attachments (cover pictures among them) and chapters of the first
// segment are shown as Void, which readers skip, also when a seek head
// leads them there.
void screen_matroska(Headers& file, std::int64_t at, std::vector<BytePatch>& out) {
    Vint id, size;
    if (!read_vint(file, at, 4, true, id) || id.value != kEbmlHeader || !read_vint(file, at + id.length, 8, false, size) ||
        size.value < 0)
        return;
    at += id.length + size.length + size.value;
    if (!read_vint(file, at, 4, true, id) || id.value != kSegment || !read_vint(file, at + id.length, 8, false, size))
        return;
    at += id.length + size.length;
    const std::int64_t end = size.value < 0 ? file.size() : num::min<std::int64_t>(file.size(), at + size.value);
    while (at < end && read_vint(file, at, 4, true, id) && read_vint(file, at + id.length, 8, false, size) &&
           size.value >= 0) {
        const int header = id.length + size.length;
        if (id.value == kTags || id.value == kAttachments || id.value == kChapters)
            out.push_back(as_void(at, header, size.value));
        at += header + size.value;
    }
}

}  // namespace

util::Result<MetadataScreen> screen_metadata(int fd) {
    Headers file(fd);
    MetadataScreen screen;
    const std::int64_t at = past_id3v2(file, 0);
    screen.parts = {{at, 0}};
    std::uint8_t h[12] = {};
    if (file.read(at, h, sizeof h)) {
        if (named(h, "fLaC"))
            screen_flac(file, at, screen);
        else if (named_any(h, {"RIFF", "RF64", "BW64"}) && named(h + 8, "WAVE"))
            screen_iff(file, at, false, {"LIST", "id3 ", "ID3 ", "bext", "cue ", "iXML", "axml", "_PMX"}, screen.patches);
        else if (named(h, "FORM") && named_any(h + 8, {"AIFF", "AIFC"}))
            screen_iff(file, at, true, {"NAME", "AUTH", "(c) ", "ANNO", "COMT", "ID3 ", "MARK", "INST"}, screen.patches);
        else if (named_any(h + 4, {"ftyp", "moov", "mdat", "free", "wide", "skip"}))
            screen_boxes(file, at, file.size(), 0, screen.patches);
        else if (big_endian(h, 4) == kEbmlHeader)
            screen_matroska(file, at, screen.patches);
    }
    if (file.too_many())
        return util::fail("its metadata is laid out in more than " + std::to_string(kMostScreenedParts) + " parts");
    return screen;
}

FileRun locate_shown(const MetadataScreen& screen, std::int64_t at) {
    if (at < 0) return {};
    for (std::size_t i = 0; i < screen.parts.size(); ++i) {
        const ShownPart& part = screen.parts[i];
        if (i + 1 == screen.parts.size()) return {part.from + at, -1};
        if (at < part.length) return {part.from + at, part.length - at};
        at -= part.length;
    }
    return {at, -1};
}

std::int64_t shown_size(const MetadataScreen& screen, std::int64_t file_size) {
    std::int64_t size = 0;
    for (std::size_t i = 0; i + 1 < screen.parts.size(); ++i) size += screen.parts[i].length;
    const std::int64_t last = screen.parts.empty() ? 0 : screen.parts.back().from;
    return size + num::max<std::int64_t>(file_size - last, 0);
}

void apply_screen(const MetadataScreen& screen, std::int64_t at, std::uint8_t* bytes, std::size_t size) {
    const std::int64_t end = at + static_cast<std::int64_t>(size);
    // The first patch that ends past `at`: patches are in order and apart.
    auto p = std::partition_point(screen.patches.begin(), screen.patches.end(),
                                  [at](const BytePatch& q) { return q.at + q.size <= at; });
    for (; p != screen.patches.end() && p->at < end; ++p)
        for (std::int64_t i = num::max(p->at, at); i < num::min<std::int64_t>(p->at + p->size, end); ++i)
            bytes[i - at] = p->bytes[static_cast<std::size_t>(i - p->at)];
}

}  // namespace ff
