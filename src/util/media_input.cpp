#include "util/media_input.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "util/picture_header.h"
#include "util/regular_file.h"

namespace ff {
namespace {

std::string megapixels(std::int64_t pixels) { return std::to_string(pixels / 1'000'000) + " megapixels"; }

util::Error too_large(std::int64_t width, std::int64_t height) {
    return util::Error("the picture is " + std::to_string(width) + " \u00d7 " + std::to_string(height) +
                       " pixels, more than the limit of " + megapixels(kMaxPicturePixels));
}

}  // namespace

util::Result<Input> open_media_input(const std::filesystem::path& path) {
    TRY_VOID(util::check_regular_file(path));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const int rc = avformat_open_input(&raw, local_url(path).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) return util::fail(error(rc));  // FFmpeg freed the context
    Input input(raw);
    // Stream info decodes a first picture where the header does not tell
    // its size (an image): each stream's decoder gets the limit.
    std::vector<AVDictionary*> per_stream(input->nb_streams, nullptr);
    const std::string limit = std::to_string(kMaxPicturePixels);
    for (auto*& d : per_stream) av_dict_set(&d, "max_pixels", limit.c_str(), 0);
    const int found = avformat_find_stream_info(input.get(), per_stream.data());
    for (auto*& d : per_stream) av_dict_free(&d);
    if (found < 0) return util::fail(error(found));
    return input;
}

void limit_picture_size(AVCodecContext& decoder) { decoder.max_pixels = kMaxPicturePixels; }

util::Result<void> check_picture_size(const std::filesystem::path& path, std::int64_t width, std::int64_t height) {
    if (width > 0 && height > 0) {
        if (width * height > kMaxPicturePixels) return util::fail(too_large(width, height));
        return {};
    }
    // No size: the decoder refused the picture, or could not read it at all.
    if (const auto declared = util::declared_picture_size(path);
        declared && std::int64_t{declared->width} * declared->height > kMaxPicturePixels)
        return util::fail(too_large(declared->width, declared->height));
    return util::fail("not a picture or video that can be read");
}

}  // namespace ff
