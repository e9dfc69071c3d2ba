/*
 * Opens a file's container, picks its best audio stream and prepares a decoder for it, handing all
 * three back in one AudioSource. Each step needs the result of the one before, so the first
 * failure returns at once with an error naming that step.
 */
#include "mux/audio_source.h"

#include <string>

#include "util/media_input.h"

namespace mux {

util::Result<AudioSource> audio_params(const std::filesystem::path& path, std::string_view shown_as) {
    AudioSource src;
    const std::string shown = shown_as.empty() ? path.string() : std::string(shown_as);

    auto input = ff::open_media_input(path, ff::MediaUse::Sound);
    if (!input) return util::fail(std::move(input.error()).context("opening audio " + shown));
    src.input = std::move(*input);

    const int index = av_find_best_stream(src.input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return util::fail("no audio stream in " + shown);
    src.stream_index = index;
    const AVCodecParameters* par = src.input->streams[index]->codecpar;

    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    // A null codec is accepted here and gives a generic context, so a missing decoder is reported
    // only by the check further down, after the stream's parameters have been applied.
    src.decoder.reset(avcodec_alloc_context3(codec));
    if (!src.decoder) return util::fail("reading audio codec parameters");
    if (int rc = ff::stream_to_decoder(*src.decoder, *src.input->streams[index]); rc < 0)
        return ff::fail(rc, "reading audio codec parameters");
    if (!codec) return util::fail("opening audio decoder");
    if (int rc = avcodec_open2(src.decoder.get(), codec, nullptr); rc < 0)
        return ff::fail(rc, "opening audio decoder");

    src.layout = Layout::specified(src.decoder->ch_layout);
    if (src.layout.channels() > kMaxChannels)
        return util::fail(std::to_string(src.layout.channels()) + " audio channels, more than the " +
                          std::to_string(kMaxChannels) + " that can be mixed");
    return src;
}

}  // namespace mux
