/*
 * Turns a codec into an ordered list of encoder names and takes the first. Availability is asked
 * through a catalog of two callbacks, so the ordering does not depend on the linked FFmpeg unless
 * the default catalog is used. Picking a name and picking an encoder both build on the candidate
 * list.
 */
#include "encode/pick_encoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace encode {
AVCodecID ffmpeg_codec_id(VideoCodec codec) {
    switch (codec) {
        case VideoCodec::H264: return AV_CODEC_ID_H264;
        case VideoCodec::Hevc: return AV_CODEC_ID_HEVC;
        case VideoCodec::Av1: return AV_CODEC_ID_AV1;
    }
    return AV_CODEC_ID_NONE;
}

const EncoderCatalog& EncoderCatalog::linked() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const EncoderCatalog catalog{
        [](std::string_view name) { return avcodec_find_encoder_by_name(std::string(name).c_str()) != nullptr; },
        [](VideoCodec codec) -> std::optional<std::string> {
            const AVCodec* c = avcodec_find_encoder(ffmpeg_codec_id(codec));
            if (c == nullptr) return std::nullopt;
            return std::string(c->name);
        },
    };
    return catalog;
}

std::vector<std::string> encoder_candidates(VideoCodec codec, bool hardware, const EncoderCatalog& catalog) {
    std::vector<std::string> names;
    const auto add_known = [&](std::span<const std::string_view> list) {
        for (std::string_view n : list)
            if (catalog.has_encoder(n)) names.emplace_back(n);
    };
    if (hardware) add_known(codec.hardware_encoders());
    add_known(codec.software_encoders());
    // The default joins only if not yet listed, so no opening attempt is repeated for it: a
    // default of libx264 adds nothing when libx264 is already there.
    if (auto fallback = catalog.default_encoder(codec);
        fallback && std::find(names.begin(), names.end(), *fallback) == names.end())
        names.push_back(std::move(*fallback));
    return names;
}

util::Result<std::string> pick_encoder_name(VideoCodec codec, bool hardware, const EncoderCatalog& catalog) {
    auto names = encoder_candidates(codec, hardware, catalog);
    if (names.empty())
        return util::fail("no encoder available for " + std::string(codec.debug_name()) + " in this FFmpeg build");
    return std::move(names.front());
}

util::Result<PickedEncoder> pick_encoder(VideoCodec codec, bool hardware) {
    std::string name = TRY(pick_encoder_name(codec, hardware));
    // Braced initialisers run left to right, so the lookup reads `name` before it is moved from;
    // keep the members in this order.
    return PickedEncoder{avcodec_find_encoder_by_name(name.c_str()), std::move(name)};
}

}  // namespace encode
