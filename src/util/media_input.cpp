#include "util/media_input.h"

#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "util/fd_io.h"
#include "util/ffmpeg_quiet.h"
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

std::int64_t padded_width(std::int64_t width) { return (width + kDecodedRowAlign - 1) / kDecodedRowAlign * kDecodedRowAlign; }

// Whether stream `i` is read for `use`; `picture` is the video stream a
// picture uses (negative: not known before the stream info, so every stream).
bool used(const AVStream& stream, MediaUse use, int picture) {
    if (use == MediaUse::Sound) return stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
    return picture < 0 || stream.index == picture;
}

}  // namespace

util::Result<Input> open_checked_input(const std::filesystem::path& path) {
    util::UniqueFd fd = TRY(util::open_regular_file(path));
    AVIOContext* io = TRY(open_fd_io(std::move(fd)));
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        close_fd_io(io);
        return util::fail(error(AVERROR(ENOMEM)));
    }
    raw->pb = io;
    // Nothing else is opened by name either: a playlist or a reference
    // pointing elsewhere reaches local files only, never the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The name only hints the format (by its extension); the descriptor is read.
    const int rc = avformat_open_input(&raw, local_url(path).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {  // FFmpeg freed the context, not the reader
        close_fd_io(io);
        return util::fail(error(rc));
    }
    return Input(raw);
}

util::Result<Input> open_media_input(const std::filesystem::path& path, MediaUse use) {
    Input input = TRY(open_checked_input(path));
    TRY_VOID(read_stream_info(input, use));
    return input;
}

util::Result<void> read_stream_info(Input& input, MediaUse use) {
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
        found = avformat_find_stream_info(input.get(), per_stream.data());
    }
    for (auto*& d : per_stream) av_dict_free(&d);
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
    const std::int64_t most = (padded_width(width) + kDecodedRowAlign) * (height + kDecodedRowAlign);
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
    return util::fail("not a picture or video that can be read");
}

}  // namespace ff
