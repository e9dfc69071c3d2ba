#include "util/media_input.h"

#include <array>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "util/fd_io.h"
#include "util/ffmpeg_quiet.h"
#include "util/numeric.h"
#include "util/picture_header.h"
#include "util/regular_file.h"

namespace ff {
namespace {

std::string megapixels(std::int64_t pixels) { return std::to_string(pixels / 1'000'000) + " megapixels"; }

util::Error too_large(std::int64_t width, std::int64_t height) {
    std::string text = "the picture is " + std::to_string(width) + " \u00d7 " + std::to_string(height) +
                       " pixels, more than the limit of " + megapixels(kMaxPicturePixels);
    if (width * height <= kMaxPicturePixels) text += " once its rows are padded for decoding";
    return util::Error(std::move(text));
}

constexpr std::int64_t kScratchRows = 320;

std::int64_t padded_width(std::int64_t width) { return (width + kDecodedRowAlign - 1) / kDecodedRowAlign * kDecodedRowAlign; }

// Readers of what a picture or clip is stored in. Every picture format has
// one that knows it by its content; the reader that goes by the file's name
// alone (image2) would take any of FFmpeg's dozens of picture formats.
constexpr std::array<std::string_view, 18> kPictureFormats{
    "mov", "matroska", "avi", "mpegts", "mpeg", "flv", "ogg", "ivf", "h264", "hevc",
    "gif", "apng", "png_pipe", "jpeg_pipe", "bmp_pipe", "tiff_pipe", "webp_pipe", "gif_pipe"};
// Readers of what a song or sound is stored in (a clip's sound track among them).
constexpr std::array<std::string_view, 17> kSoundFormats{
    "mp3", "wav", "w64", "flac", "ogg", "mov", "aac", "matroska", "aiff", "asf",
    "avi", "caf", "wv", "ac3", "eac3", "mpegts", "flv"};

// A picture of a kind that is not read is named, so the user knows the cause.
util::Error unread_picture(const std::filesystem::path& path) {
    if (const auto kind = util::unsupported_picture_kind_of(path))
        return util::Error("the file is " + std::string(*kind) + ", which is not supported");
    return util::Error("not a picture or video that can be read");
}

util::Error unread_format(const std::filesystem::path& path, MediaUse use) {
    return use == MediaUse::Picture ? unread_picture(path) : util::Error("not a sound that can be read");
}

util::Error too_slow(std::chrono::milliseconds deadline) {
    return util::Error("reading it took longer than " + std::to_string(deadline.count() / 1000) + " s");
}

// A time after which FFmpeg gives up what it is doing (reading, waiting) on
// an input whose interrupt callback points at it.
struct Deadline {
    std::chrono::steady_clock::time_point until;
    explicit Deadline(std::chrono::milliseconds d) : until(std::chrono::steady_clock::now() + d) {}
    bool passed() const { return std::chrono::steady_clock::now() >= until; }
    static int interrupt(void* self) { return static_cast<const Deadline*>(self)->passed() ? 1 : 0; }
};

// Whether stream `i` is read for `use`; `picture` is the video stream a
// picture uses (negative: not known before the stream info, so every stream).
bool used(const AVStream& stream, MediaUse use, int picture) {
    if (use == MediaUse::Sound) return stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
    return picture < 0 || stream.index == picture;
}

}  // namespace

bool format_read_for(std::string_view name, MediaUse use) {
    const auto* first = use == MediaUse::Picture ? kPictureFormats.data() : kSoundFormats.data();
    const auto* last = first + (use == MediaUse::Picture ? kPictureFormats.size() : kSoundFormats.size());
    while (!name.empty()) {
        const std::size_t comma = name.find(',');
        const std::string_view one = name.substr(0, comma);
        for (const auto* f = first; f != last; ++f)
            if (*f == one) return true;
        if (comma == std::string_view::npos) break;
        name.remove_prefix(comma + 1);
    }
    return false;
}

util::Result<Input> open_checked_input(const std::filesystem::path& path, MediaUse use,
                                       std::chrono::milliseconds deadline) {
    util::UniqueFd fd = TRY(util::open_regular_file(path));
    // Tags, comments and cover pictures are hidden before any reader holds them.
    MetadataScreen screen = TRY(screen_metadata(fd.get()));
    AVIOContext* io = TRY(open_screened_reader(std::move(fd), std::move(screen)));
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        close_fd_io(io);
        return util::fail(error(AVERROR(ENOMEM)));
    }
    raw->pb = io;
    Deadline until(deadline);
    raw->interrupt_callback = {&Deadline::interrupt, &until};
    // The format is told by the content (the name only hints it, by its
    // extension) and must be one read for `use`: a playlist named like a
    // clip is refused before its reader opens anything.
    const std::string url = local_url(path);
    const AVInputFormat* format = nullptr;
    int probed = av_probe_input_buffer2(io, &format, url.c_str(), nullptr, 0, 0);
    // The reader that goes by the name alone wins over the one that knows
    // the content when they tie (a photo named .jpg): the content decides.
    if (probed >= 0 && format != nullptr && format->name != nullptr && std::string_view(format->name) == "image2") {
        format = nullptr;
        probed = av_probe_input_buffer2(io, &format, "", nullptr, 0, 0);
    }
    if (probed < 0 || format == nullptr || format->name == nullptr || !format_read_for(format->name, use)) {
        avformat_free_context(raw);
        close_fd_io(io);
        return util::fail(until.passed() ? too_slow(deadline) : unread_format(path, use));
    }
    // Nothing else is opened by name either: a reader that would open other
    // files reaches local files only, never the network, and only readers
    // of the kind asked for.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", format->name, 0);
    const int rc = avformat_open_input(&raw, url.c_str(), format, &options);
    av_dict_free(&options);
    if (rc < 0) {  // FFmpeg freed the context, not the reader
        close_fd_io(io);
        return util::fail(until.passed() ? too_slow(deadline) : error(rc));
    }
    raw->interrupt_callback = {};
    return Input(raw);
}

util::Result<Input> open_media_input(const std::filesystem::path& path, MediaUse use) {
    Input input = TRY(open_checked_input(path, use));
    TRY_VOID(read_stream_info(input, use));
    return input;
}

util::Result<void> read_stream_info(Input& input, MediaUse use, std::chrono::milliseconds deadline) {
    // Stream info decodes a first picture of each stream whose header does
    // not tell its size (an image, cover art): only the stream used may, and
    // only within the limit; the others get a decoder that refuses any
    // picture, and their packets are dropped where the format allows.
    const int picture =
        use == MediaUse::Picture ? av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
    std::vector<AVDictionary*> per_stream(input->nb_streams, nullptr);
    const std::string limit = std::to_string(kMaxPicturePixels);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream& stream = *input->streams[i];
        const bool read = used(stream, use, picture);
        av_dict_set(&per_stream[i], "max_pixels", read ? limit.c_str() : "1", 0);
        if (!read) stream.discard = AVDISCARD_ALL;
    }
    int found = 0;
    {
        // What it says of the streams set aside (no size found, a picture
        // refused) is not the user's concern.
        const QuietLog quiet;
        Deadline until(deadline);
        input->interrupt_callback = {&Deadline::interrupt, &until};
        found = avformat_find_stream_info(input.get(), per_stream.data());
        input->interrupt_callback = {};
        // Interrupted, a reader may still report what it read as all there is.
        if (until.passed()) found = AVERROR_EXIT;
    }
    for (auto*& d : per_stream) av_dict_free(&d);
    if (found == AVERROR_EXIT) return util::fail(too_slow(deadline));
    if (found < 0) return util::fail(error(found));
    return {};
}

int find_used_stream(AVFormatContext& input, int type, const AVCodec** decoder) {
    const auto media = static_cast<AVMediaType>(type);
    int only = -1;
    bool set_aside = false;
    for (unsigned i = 0; i < input.nb_streams; ++i) {
        const AVStream& stream = *input.streams[i];
        if (stream.codecpar->codec_type != media) continue;
        if (stream.discard == AVDISCARD_ALL) set_aside = true;
        else if (only < 0) only = static_cast<int>(i);
    }
    if (set_aside && only < 0) return AVERROR_STREAM_NOT_FOUND;
    return av_find_best_stream(&input, media, set_aside ? only : -1, -1, decoder, 0);
}

void limit_picture_size(AVCodecContext& decoder) { decoder.max_pixels = kMaxPicturePixels; }

void limit_to_opened_size(AVCodecContext& decoder, std::int64_t width, std::int64_t height) {
    // The margin covers what decoders add to the size shown: rows padded,
    // blocks coded whole (1088 rows for 1080).
    // Decoders check their scratch buffers against the same limit: a row
    // and its edges wide and a few hundred rows tall whatever the clip's
    // height (MPEG-4 Part 2 asks 192 x 280 for a 64 x 48 clip).
    const std::int64_t most = (padded_width(width) + 2 * kDecodedRowAlign) *
                              num::max<std::int64_t>(height + kDecodedRowAlign, kScratchRows);
    decoder.max_pixels = width > 0 && height > 0 && most < kMaxPicturePixels ? most : kMaxPicturePixels;
}

bool picture_fits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && padded_width(width) * height <= kMaxPicturePixels;
}

util::Result<void> check_picture_size(const std::filesystem::path& path, std::int64_t width, std::int64_t height) {
    if (width > 0 && height > 0) {
        if (!picture_fits(width, height)) return util::fail(too_large(width, height));
        return {};
    }
    // No size: the decoder refused the picture, or could not read it at all.
    if (const auto declared = util::declared_picture_size(path);
        declared && declared->width > 0 && declared->height > 0 && !picture_fits(declared->width, declared->height))
        return util::fail(too_large(declared->width, declared->height));
    return util::fail(unread_picture(path));
}

}  // namespace ff
