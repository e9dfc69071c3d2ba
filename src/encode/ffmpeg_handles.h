// Owning handles for the FFmpeg objects of an encoder, and FFmpeg's error texts.
#pragma once

#include <memory>
#include <string>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace encode::ff {

struct OutputDeleter {
    // Closes the file (without a trailer) and frees the context.
    void operator()(AVFormatContext* c) const;
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const;
};
struct FrameDeleter {
    void operator()(AVFrame* f) const;
};
struct PacketDeleter {
    void operator()(AVPacket* p) const;
};
struct ScalerDeleter {
    void operator()(SwsContext* s) const;
};
struct DictDeleter {
    void operator()(AVDictionary* d) const;
};

using Output = std::unique_ptr<AVFormatContext, OutputDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Scaler = std::unique_ptr<SwsContext, ScalerDeleter>;
using Dict = std::unique_ptr<AVDictionary, DictDeleter>;

// FFmpeg's text for an error code ("No such file or directory").
std::string error_text(int code);

}  // namespace encode::ff
