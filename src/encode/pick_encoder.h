// Choosing the FFmpeg encoder for a codec.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encode/video_codec.h"
#include "util/result.h"

struct AVCodec;

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace encode {

// FFmpeg's id of the codec.
AVCodecID ffmpeg_codec_id(VideoCodec codec);

// What an FFmpeg build offers: encoders by name, and its default encoder for
// a codec. `linked()` asks the FFmpeg this program runs with; tests pass
// their own.
struct EncoderCatalog {
    std::function<bool(std::string_view name)> has_encoder;
    std::function<std::optional<std::string>(VideoCodec)> default_encoder;

    static const EncoderCatalog& linked();
};

// Every encoder worth trying for `codec`, best first: the listed hardware
// encoders the build holds (when allowed), then the listed software ones,
// then the build's default encoder for the codec when it is none of those.
std::vector<std::string> encoder_candidates(VideoCodec codec, bool hardware,
                                            const EncoderCatalog& catalog = EncoderCatalog::linked());

// The first candidate's name, or "no encoder available for {} in this FFmpeg build".
util::Result<std::string> pick_encoder_name(VideoCodec codec, bool hardware,
                                            const EncoderCatalog& catalog = EncoderCatalog::linked());

struct PickedEncoder {
    const AVCodec* encoder;
    std::string name;  // FFmpeg's name of `encoder`
};

// The encoder the linked FFmpeg build would use first for `codec`. Only its
// presence is known here; whether it runs on this machine shows when it is
// opened (Mp4Encoder then goes on to the next candidate).
util::Result<PickedEncoder> pick_encoder(VideoCodec codec, bool hardware);

}  // namespace encode
