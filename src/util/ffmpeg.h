// Owning handles for FFmpeg objects, FFmpeg's error texts, and the URL under
// which FFmpeg opens a local file. Every media module (probing, encoding,
// muxing, decoding) uses these, so each object is released on every path by
// one deleter.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "util/result.h"

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

namespace ff {

struct InputCloser { void operator()(AVFormatContext* c) const; };
// An output context also owns the file it opened (when its format has one);
// closing it writes no trailer.
struct OutputCloser { void operator()(AVFormatContext* c) const; };
struct CodecCloser { void operator()(AVCodecContext* c) const; };
struct FrameCloser { void operator()(AVFrame* f) const; };
struct PacketCloser { void operator()(AVPacket* p) const; };
struct SwrCloser { void operator()(SwrContext* c) const; };
struct SwsCloser { void operator()(SwsContext* c) const; };
struct DictCloser { void operator()(AVDictionary* d) const; };

using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;
using Swr = std::unique_ptr<SwrContext, SwrCloser>;
using Sws = std::unique_ptr<SwsContext, SwsCloser>;
using Dict = std::unique_ptr<AVDictionary, DictCloser>;

// Allocation of frames and packets; throws std::bad_alloc when FFmpeg is out of memory.
Frame alloc_frame();
Packet alloc_packet();

// FFmpeg's text for an error code ("No such file or directory").
std::string error_text(int code);
// The same as an error value.
util::Error error(int code);
// FFmpeg's error wrapped in the step that failed ("opening audio {}").
inline tl::unexpected<util::Error> fail(int code, std::string context) {
    return util::fail(error(code).context(std::move(context)));
}

// The URL under which FFmpeg opens a local file: the "file:" protocol, so a
// name that looks like another protocol ("http:x", "concat:a|b") or like
// standard input ("-") is still read as a plain file.
// Fills a decoder context for `stream`: its codec parameters and the time
// base of its packets. Without that time base a decoder that drops leading
// samples (the encoder delay an MP3 declares) cannot move the frame's time
// past them, and says "Could not update timestamps for skipped samples" as a
// warning on every such song. Returns FFmpeg's code, negative on failure.
int stream_to_decoder(AVCodecContext& dec, const AVStream& stream);

inline std::string local_url(const std::filesystem::path& path) { return "file:" + path.string(); }

// A new output context writing to the local file `path`, in the container
// that the name `named_like` calls for (`path`'s own name when empty: a file
// reached through its descriptor has no telling name). FFmpeg's error code
// on failure.
int alloc_output(AVFormatContext** out, const std::filesystem::path& path, const std::filesystem::path& named_like);

}  // namespace ff
