/*
 * Encodes RGBA pixels as a PNG in memory through libpng, and turns such bytes into Base64 text for
 * a data URL. rgba_to_png checks the buffer size, sets up the libpng structures and hands them to
 * encode, where on_write gathers the output in a PngWrite. A libpng error goes through on_error,
 * which keeps the message there and jumps back to the setjmp in encode, so the failure comes out
 * as an ordinary error result.
 */
#include "thumbnail/png.h"

#include <png.h>

#include <csetjmp>
#include <filesystem>
#include <string_view>

#include "util/text.h"

namespace thumbnail {

util::Result<void> check_png_name(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    // The case is ignored, so x.PNG passes; a bare ".png" counts as a name without extension and
    // passes too, while "x." has the extension "." and is refused.
    if (extension.empty() || util::ascii_lower(extension) == ".png") return {};
    // The advice leads: the editor shows this on one line, cut where it runs out.
    return util::fail("name the file .png, not " + extension + " (the picture is written as PNG): " + path);
}

namespace {

// libpng reports errors through callbacks; the message is kept here and the
// call unwinds through longjmp back into rgba_to_png.
struct PngWrite {
    std::vector<std::uint8_t> out;
    std::string error;
};

// libpng requires that an error handler never returns, hence the jump; the message must be stored
// before it.
void on_error(png_structp png, png_const_charp message) {
    static_cast<PngWrite*>(png_get_error_ptr(png))->error = message ? message : "unknown PNG error";
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* w = static_cast<PngWrite*>(png_get_io_ptr(png));
    w->out.insert(w->out.end(), data, data + length);
}

// Nothing is buffered on the way to the vector, but the function must be given: for a null one
// libpng uses its own flush, which takes the io pointer for a FILE.
void on_flush(png_structp) {}

// Owns the libpng write and info structures.
struct PngHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Covers every return of rgba_to_png, including the one where the info structure could not be
    // made and info is still null.
    ~PngHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Runs the libpng calls; kept apart from anything with a destructor, since
// longjmp skips destructors of the frames it leaves.
bool encode(PngHandles& h, PngWrite& w, const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
            std::vector<png_bytep>& rows) {
    // Must come before the calls below, as any of them may jump here; setjmp then returns non-zero
    // and the encoding ends as failed.
    if (setjmp(png_jmpbuf(h.png))) return false;
    png_set_write_fn(h.png, &w, on_write, on_flush);
    png_set_IHDR(h.png, h.info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(h.png, h.info);
    // The offset is computed in std::size_t, since y * width * 4 can pass 32 bits on a large
    // picture. The cast only satisfies libpng's row type; the pixels are read, not changed.
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(rgba + std::size_t{y} * width * 4);
    png_write_image(h.png, rows.data());
    png_write_end(h.png, nullptr);
    return true;
}

}  // namespace

util::Result<std::vector<std::uint8_t>> rgba_to_png(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                                    std::uint32_t height) {
    // Widened before multiplying: 65536 x 65536 x 4 would wrap to 0 in 32 bits and match an empty
    // buffer. A zero width or height with no bytes passes here and is refused by png_set_IHDR.
    const std::uint64_t expected = std::uint64_t{width} * height * 4;
    if (rgba.size() != expected)
        return util::fail("PNG encoding: expected " + std::to_string(expected) + " bytes of RGBA for " +
                          std::to_string(width) + "x" + std::to_string(height) + ", got " +
                          std::to_string(rgba.size()));
    PngWrite w;
    PngHandles h;
    h.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, on_error, on_warning);
    if (!h.png) return util::fail("PNG encoding: out of memory");
    h.info = png_create_info_struct(h.png);
    if (!h.info) return util::fail("PNG encoding: out of memory");
    // Allocated here and lent to encode, so that a jump out of libpng cannot skip its destructor.
    std::vector<png_bytep> rows(height);
    if (!encode(h, w, rgba.data(), width, height, rows)) return util::fail("PNG encoding: " + w.error);
    return std::move(w.out);
}

std::string base64(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Written in place: appending char by char cost a second per 100 MB.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    // The string already has its full length, 4 characters for each started group of 3 bytes: 4
    // bytes give (4 + 2) / 3 * 4 = 8.
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
        // Three bytes become one 24-bit number, read back as four 6-bit indexes: "Man" is
        // 0x4D616E, giving 19, 22, 5, 46, or "TWFu".
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left sets two characters and two bytes set three; the "=" filled in at the start
    // stays as the padding. "M" gives 19 and 16, so "TQ==".
    if (rest > 0) {
        std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::string png_data_url(std::span<const std::uint8_t> png) { return "data:image/png;base64," + base64(png); }

}  // namespace thumbnail
