#include "backdrop/decoder.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <utility>

#include "backdrop/config.h"
#include "util/media_input.h"
#include "util/memory_budget.h"
#include "util/numeric.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace backdrop {

namespace {

// A frame this close after the requested time still counts as on screen:
// absorbs rounding between the caller's clock and the stream's ticks.
constexpr double kTimeTolerance = 0.0001;
// Seeking backwards is avoided for requests at most this far before the frame
// held, forwards for requests at most this far after it.
constexpr double kBackwardSlack = 0.001;
constexpr double kForwardSlack = 1.0;
using util::kScaleAtDecodeBytes;

// Measuring a decoder's memory decodes until its count has not grown for
// this many frames (references fill within the first dozens of frames;
// frames that decode alone hold the most after the first), and at most this
// many frames in all.
constexpr int kSettledFrames = 8;
constexpr int kSettledIntraFrames = 2;
constexpr int kMeasuredFrames = 64;
// Reference slots of a decoder whose pictures are not counted (AV1 and VP9
// keep eight).
constexpr std::uint64_t kUncountedReferences = 8;

std::uint64_t picture_bytes(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 ? 4 * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) : 0;
}

// A frame, or null when FFmpeg is out of memory (reported as ENOMEM by the caller).
ff::Frame new_frame() { return ff::Frame(av_frame_alloc()); }

// A scaler from the decoded picture to RGBA. JPEG pictures decode to the old
// full-range ("J") formats, for which FFmpeg warns on every scaler made: they
// are the plain layouts holding full-range samples, so the scaler gets the
// plain layout and is told the range, as it does itself for them: the same
// pixels, without the warning.
SwsContext* rgba_scaler(const AVFrame& decoded, std::uint32_t width, std::uint32_t height) {
    auto format = static_cast<AVPixelFormat>(decoded.format);
    bool full_range = true;
    switch (format) {
        case AV_PIX_FMT_YUVJ420P: format = AV_PIX_FMT_YUV420P; break;
        case AV_PIX_FMT_YUVJ411P: format = AV_PIX_FMT_YUV411P; break;
        case AV_PIX_FMT_YUVJ422P: format = AV_PIX_FMT_YUV422P; break;
        case AV_PIX_FMT_YUVJ440P: format = AV_PIX_FMT_YUV440P; break;
        case AV_PIX_FMT_YUVJ444P: format = AV_PIX_FMT_YUV444P; break;
        default: full_range = false;
    }
    SwsContext* s = sws_getContext(decoded.width, decoded.height, format, static_cast<int>(width),
                                   static_cast<int>(height), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    int* inv_table = nullptr;
    int* table = nullptr;
    int src_range = 0, dst_range = 0, brightness = 0, contrast = 0, saturation = 0;
    if (s && full_range &&
        sws_getColorspaceDetails(s, &inv_table, &src_range, &table, &dst_range, &brightness, &contrast,
                                 &saturation) >= 0)
        sws_setColorspaceDetails(s, inv_table, 1, table, dst_range, brightness, contrast, saturation);
    return s;
}

// The target side of a scaled clip: rounded, at least 2, even.
std::uint32_t target_side(double scale, int side) {
    std::uint32_t v = num::round_to<std::uint32_t>(scale * side);
    if (v < 2) v = 2;
    return v & ~1u;
}

// Quarter turns clockwise that show a picture upright, from a display matrix
// (none: 0). Phones record portrait clips as landscape pictures with a matrix
// on the stream, and portrait photos with an EXIF orientation that the JPEG
// decoder hands on as a matrix on the frame. Turns other than whole quarters
// (and mirrorings) are not applied.
int quarter_turns(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < 9 * sizeof(std::int32_t)) return 0;
    const double counter_clockwise = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(data));
    if (!std::isfinite(counter_clockwise)) return 0;
    const double quarters = -counter_clockwise / 90.0;
    if (std::fabs(quarters - std::round(quarters)) > 1e-3) return 0;  // not a whole quarter turn
    const int turns = num::round_to<int>(quarters);
    return ((turns % 4) + 4) % 4;
}

int stream_turns(const AVStream& stream) {
    std::size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    return quarter_turns(data, size);
}

int frame_turns(const AVFrame& frame) {
    const AVFrameSideData* side = av_frame_get_side_data(&frame, AV_FRAME_DATA_DISPLAYMATRIX);
    return side ? quarter_turns(side->data, side->size) : 0;
}

// Copies a `w` x `h` RGBA picture (rows `stride` bytes apart) into `out`,
// turned clockwise by `turns` quarters (odd turns swap the sides).
void copy_turned(const std::uint8_t* src, std::ptrdiff_t stride, std::uint32_t w, std::uint32_t h, int turns,
                 std::uint8_t* out) {
    const std::uint32_t out_w = turns % 2 == 0 ? w : h;
    for (std::uint32_t y = 0; y < (turns % 2 == 0 ? h : w); ++y)
        for (std::uint32_t x = 0; x < out_w; ++x) {
            std::uint32_t sx = x, sy = y;
            if (turns == 1) sx = y, sy = h - 1 - x;
            else if (turns == 2) sx = w - 1 - x, sy = h - 1 - y;
            else if (turns == 3) sx = w - 1 - y, sy = x;
            std::memcpy(out + 4 * (std::size_t{y} * out_w + x), src + sy * stride + 4 * std::ptrdiff_t{sx}, 4);
        }
}

// Whether a GIF has a frame to be undone after it is shown (disposal 3),
// read from its blocks' headers; true when they cannot be read through.
bool gif_sets_pictures_aside(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char screen[13];
    if (!in.read(screen, sizeof screen)) return true;
    const auto skip = [&in](std::streamoff n) { in.seekg(n, std::ios::cur); };
    const auto skip_colours = [&](int flags) {
        if (flags & 0x80) skip(std::streamoff{3} << ((flags & 7) + 1));
    };
    const auto skip_sub_blocks = [&] {
        for (int n = in.get(); n > 0; n = in.get()) skip(n);
        return in.good();
    };
    skip_colours(static_cast<unsigned char>(screen[10]));
    for (;;) {
        const int kind = in.get();
        if (kind == 0x3B) return false;  // the trailer
        if (kind == 0x21) {
            if (in.get() == 0xF9) {  // a graphic control block: its disposal
                const int size = in.get();
                if (size >= 1 && (in.get() >> 2 & 7) == 3) return true;
                skip(size - 1);
            }
            if (!skip_sub_blocks()) return true;
        } else if (kind == 0x2C) {
            char image[9];
            if (!in.read(image, sizeof image)) return true;
            skip_colours(static_cast<unsigned char>(image[8]));
            in.get();  // the LZW code size
            if (!skip_sub_blocks()) return true;
        } else {
            return !in.good();
        }
    }
}

}  // namespace

BackdropDecoder::BackdropDecoder(BackdropDecoder&&) noexcept = default;
BackdropDecoder& BackdropDecoder::operator=(BackdropDecoder&&) noexcept = default;
BackdropDecoder::~BackdropDecoder() = default;

util::Result<BackdropDecoder> BackdropDecoder::open_sized(const std::filesystem::path& path,
                                                          std::uint32_t box_width, std::uint32_t box_height,
                                                          bool cover) {
    BackdropDecoder d;
    // A regular file only (a FIFO would block forever), read through the
    // descriptor that was checked: a name that looks like a protocol
    // ("http:", "concat:") or a playlist pointing elsewhere must not make
    // FFmpeg reach out. Only the video stream used is read.
    d.input_ = TRY(ff::open_media_input(path, ff::MediaUse::Picture));
    int r = 0;

    const int index = ff::find_used_stream(*d.input_, AVMEDIA_TYPE_VIDEO);
    if (index < 0) return util::fail("no video stream in backdrop clip");
    const AVStream* stream = d.input_->streams[index];
    d.stream_index_ = index;
    d.time_base_ = av_q2d(stream->time_base);
    // Clip time 0 is the stream's first frame: MPEG-TS clips, for one, start
    // their timestamps well above 0.
    if (stream->start_time != AV_NOPTS_VALUE) d.origin_ = d.time_base_ * static_cast<double>(stream->start_time);

    // A picture past the size limit, or one no decoder reads (an SVG), came
    // out of the stream info with no size.
    TRY_VOID(ff::check_picture_size(path, stream->codecpar->width, stream->codecpar->height));
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return util::fail(ff::error(AVERROR_DECODER_NOT_FOUND));
    d.sets_pictures_aside_ = stream->codecpar->codec_id == AV_CODEC_ID_GIF && gif_sets_pictures_aside(path);
    d.decoder_.reset(avcodec_alloc_context3(codec));
    if (!d.decoder_) return util::fail(ff::error(AVERROR(ENOMEM)));
    if ((r = ff::stream_to_decoder(*d.decoder_, *stream)) < 0) return util::fail(ff::error(r));
    d.pictures_ = ff::count_pictures(*d.decoder_);

    // Software decoding: these machines have no video hardware to ask for.
    // Every frame thread holds a picture of its own: a large one is decoded
    // on one thread.
    d.threads_ = util::backdrop_decode_threads(stream->codecpar->width, stream->codecpar->height);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream->codecpar->codec_id);
    d.intra_only_ = descriptor != nullptr && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY) != 0;
    d.decoder_->thread_count = d.threads_;
    d.decoder_->thread_type = FF_THREAD_FRAME;
    ff::limit_to_opened_size(*d.decoder_, stream->codecpar->width, stream->codecpar->height);
    if ((r = avcodec_open2(d.decoder_.get(), codec, nullptr)) < 0) return util::fail(ff::error(r));

    TRY_VOID(ff::check_picture_size(path, d.decoder_->width, d.decoder_->height));
    d.packet_.reset(av_packet_alloc());
    if (!d.packet_) return util::fail(ff::error(AVERROR(ENOMEM)));
    d.decoded_width_ = d.decoder_->width;
    d.decoded_height_ = d.decoder_->height;
    d.turns_ = stream_turns(*stream);
    if (d.turns_ == 0 && stream->codecpar->codec_id == AV_CODEC_ID_MJPEG) TRY_VOID(d.read_first_frame());
    // Sizes from here on are of the picture as shown, after its turn.
    const bool sideways = d.turns_ % 2 == 1;
    const int w = sideways ? d.decoded_height_ : d.decoded_width_;
    const int h = sideways ? d.decoded_width_ : d.decoded_height_;
    const double sx = num::max(box_width, 2u) / static_cast<double>(w);
    const double sy = num::max(box_height, 2u) / static_cast<double>(h);
    const double s = num::min(cover ? num::max(sx, sy) : num::min(sx, sy), 1.0);  // never enlarged
    d.target_width_ = target_side(s, w);
    d.target_height_ = target_side(s, h);

    if (stream->duration > 0)
        d.duration_ = d.time_base_ * static_cast<double>(stream->duration);
    else if (d.input_->duration > 0)
        d.duration_ = static_cast<double>(d.input_->duration) / AV_TIME_BASE;

    const AVRational rate = av_guess_frame_rate(d.input_.get(), d.input_->streams[index], nullptr);
    if (rate.num > 0 && rate.den > 0) d.frame_step_ = av_q2d(av_inv_q(rate));

    d.scaled_ = new_frame();
    if (!d.scaled_) return util::fail(ff::error(AVERROR(ENOMEM)));
    // The first picture, held since its size was read, is kept scaled as any
    // large one is.
    if (d.has_current_ && picture_bytes(d.decoded_width_, d.decoded_height_) > kScaleAtDecodeBytes) {
        d.current_.scaled = TRY(d.convert(d.current_.frame.get()));
        av_frame_unref(d.current_.frame.get());
    }
    d.heap_.sample();
    return d;
}

// A photo's orientation is known only once its first picture is decoded, and
// so is its own size, which its header can misstate. That picture is then
// held as if a first request had decoded it (image files cannot all be read
// again from their start).
util::Result<void> BackdropDecoder::read_first_frame() {
    double time = 0;
    const bool got = TRY(fetch(current_.frame, time));
    size_known_ = true;
    if (!got) return {};
    decoded_width_ = current_.frame->width;
    decoded_height_ = current_.frame->height;
    turns_ = frame_turns(*current_.frame);
    has_current_ = true;
    last_time_ = time;
    return {};
}

std::uint64_t BackdropDecoder::memory_bytes() const {
    std::uint64_t decoded = num::max(pictures_->peak(), pictures_->refused());
    if (!pictures_->counts()) {
        // A decoder that allocates its own pictures (libdav1d): its largest
        // picture for each reference slot, each thread and the two held ahead.
        const std::uint64_t picture = num::max(largest_frame_, picture_bytes(decoded_width_, decoded_height_));
        decoded = picture * (kUncountedReferences + static_cast<std::uint64_t>(threads_) + 2);
    }
    decoded = num::max(decoded, heap_.peak());
    // A GIF's decoder copies its whole picture aside, outside any count,
    // once a frame asks to be undone after it is shown: at any frame, the
    // thousandth as well as the first, so it is counted from the start when
    // the file has such a frame.
    if (sets_pictures_aside_) decoded += picture_bytes(decoded_width_, decoded_height_);
    // Then the scaler's output and the answer, at the drawn size (two held
    // ahead when scaled as decoded).
    return decoded + 4 * picture_bytes(target_width_, target_height_);
}

util::Result<void> BackdropDecoder::measure_memory() {
    const std::uint64_t seeks = seeks_, decoded = frames_decoded_;
    // Playback holds the frame on screen and the one after as decoded,
    // unless they are large enough to be scaled at once.
    const bool held_as_decoded = picture_bytes(decoded_width_, decoded_height_) <= kScaleAtDecodeBytes;
    std::array<ff::Frame, 2> held;
    const int settle = intra_only_ ? kSettledIntraFrames : kSettledFrames;
    std::uint64_t most = 0;
    util::Result<void> outcome;
    for (int n = 0, quiet = 0; n < kMeasuredFrames && quiet < settle && !over_limit(); ++n) {
        ff::Frame& slot = held[static_cast<std::size_t>(n) % held.size()];
        if (slot) av_frame_unref(slot.get());
        double time = 0;
        auto got = fetch(slot, time);
        if (!got) {
            if (!over_limit()) outcome = util::fail(std::move(got.error()));
            break;
        }
        if (!*got) break;
        if (!held_as_decoded) av_frame_unref(slot.get());
        quiet = pictures_->peak() > most ? 0 : quiet + 1;
        most = pictures_->peak();
    }
    held = {};
    sampling_heap_ = false;
    rewind();
    seeks_ = seeks;
    frames_decoded_ = decoded;
    return outcome;
}

util::Result<BackdropDecoder> BackdropDecoder::open_for_drawing(const std::filesystem::path& path,
                                                                std::uint32_t width, std::uint32_t height,
                                                                const BackdropConfig& config) {
    return open_sized(path, width, height, !config.contain);
}

util::Result<bool> BackdropDecoder::fetch(ff::Frame& into, double& time) {
    if (!into) into = new_frame();
    if (!into) return util::fail(ff::error(AVERROR(ENOMEM)));
    for (;;) {
        if (avcodec_receive_frame(decoder_.get(), into.get()) >= 0) {
            ++frames_decoded_;
            std::uint64_t bytes = 0;
            for (const AVBufferRef* buf : into->buf)
                if (buf) bytes += buf->size;
            largest_frame_ = num::max(largest_frame_, bytes);
            if (sampling_heap_) heap_.sample();
            // Larger than the first picture, which everything was sized
            // after: skipped like a damaged frame.
            if (size_known_ && std::int64_t{into->width} * into->height > std::int64_t{decoded_width_} * decoded_height_) {
                av_frame_unref(into.get());
                continue;
            }
            const std::int64_t ts = into->best_effort_timestamp;
            if (ts != AV_NOPTS_VALUE)
                time = time_base_ * static_cast<double>(ts) - origin_;
            else  // a stream without timestamps (raw H.264): count frames at the nominal rate
                time = fetched_time_ ? *fetched_time_ + frame_step_ : 0.0;
            fetched_time_ = time;
            return true;
        }
        // No frame: whatever the decoder's reason, feed it more, unless it
        // has already been drained, or a picture was refused by the memory
        // limit (every later one would be refused too).
        if (at_end_) return false;
        if (over_limit()) {
            if (sampling_heap_) heap_.sample();
            return util::fail(ff::error(AVERROR(ENOMEM)));
        }
        const int r = av_read_frame(input_.get(), packet_.get());
        if (r == AVERROR_EOF) {
            avcodec_send_packet(decoder_.get(), nullptr);  // drain; the answer does not matter
            at_end_ = true;
            continue;
        }
        if (r < 0) return util::fail(ff::error(r));
        int sent = 0;
        if (packet_->stream_index == stream_index_) sent = avcodec_send_packet(decoder_.get(), packet_.get());
        av_packet_unref(packet_.get());
        // A damaged packet is a decoding error like any other (with frame
        // threads FFmpeg reports those here): skip it and read on, so the
        // last good frame stays on screen instead of no picture at all.
        if (sent < 0 && sent != AVERROR_INVALIDDATA) return util::fail(ff::error(sent));
    }
}

util::Result<bool> BackdropDecoder::fetch_held(Held& slot, double& time) {
    if (!TRY(fetch(slot.frame, time))) return false;
    slot.scaled.reset();
    // A large picture is kept at the size it is shown at: two of them held
    // unscaled (this one and the look-ahead) cost more than converting the
    // few that are never shown.
    if (picture_bytes(slot.frame->width, slot.frame->height) > kScaleAtDecodeBytes) {
        slot.scaled = TRY(convert(slot.frame.get()));
        av_frame_unref(slot.frame.get());
    }
    return true;
}

util::Result<void> BackdropDecoder::decode_until(double t) {
    // A still is measured by its one decode.
    struct StopSampling {
        bool& flag;
        ~StopSampling() { flag = false; }
    } stop{sampling_heap_};
    if (!last_time_) {
        // A fresh position: the first frame answers even when it lies later.
        double time = 0;
        if (!TRY(fetch_held(current_, time))) return {};
        has_current_ = true;
        last_time_ = time;
    }
    for (;;) {
        if (!has_pending_) {
            if (!TRY(fetch_held(pending_, pending_time_))) break;  // the end: the frame held stays
            has_pending_ = true;
        }
        if (pending_time_ > t + kTimeTolerance) break;  // the frame held is the one on screen
        std::swap(current_, pending_);
        release(pending_);
        has_pending_ = false;
        has_current_ = true;
        last_time_ = pending_time_;
    }
    if (has_current_) {
        rgba_ = current_.scaled ? std::move(current_.scaled) : TRY(convert(current_.frame.get()));
        release(current_);
        has_current_ = false;
    }
    return {};
}

void BackdropDecoder::release(Held& slot) {
    if (slot.frame) av_frame_unref(slot.frame.get());
    slot.scaled.reset();
}

util::Result<void> BackdropDecoder::cache_frame(const AVFrame* decoded) {
    rgba_ = TRY(convert(decoded));
    return {};
}

util::Result<SharedFrame> BackdropDecoder::convert(const AVFrame* decoded) {
    // The scaler draws the picture as stored; a turned clip is turned after.
    const bool sideways = turns_ % 2 == 1;
    const std::uint32_t stored_width = sideways ? target_height_ : target_width_;
    const std::uint32_t stored_height = sideways ? target_width_ : target_height_;
    if (!scaler_ || scaler_format_ != decoded->format || scaler_width_ != decoded->width ||
        scaler_height_ != decoded->height) {
        SwsContext* s = rgba_scaler(*decoded, stored_width, stored_height);
        if (!s) return util::fail(ff::error(AVERROR(EINVAL)));
        scaler_.reset(s);
        scaler_format_ = decoded->format;
        scaler_width_ = decoded->width;
        scaler_height_ = decoded->height;
    }
    if (scaled_->buf[0] == nullptr) {
        scaled_->format = AV_PIX_FMT_RGBA;
        scaled_->width = static_cast<int>(stored_width);
        scaled_->height = static_cast<int>(stored_height);
        if (const int r = av_frame_get_buffer(scaled_.get(), 32); r < 0) return util::fail(ff::error(r));
    }
    const int rows = sws_scale(scaler_.get(), decoded->data, decoded->linesize, 0, decoded->height,
                               scaled_->data, scaled_->linesize);
    if (rows < 0) return util::fail(ff::error(rows));

    const std::size_t row_bytes = 4 * std::size_t{target_width_};
    auto out = std::make_shared<Frame>(row_bytes * target_height_);
    if (turns_ != 0) {
        copy_turned(scaled_->data[0], scaled_->linesize[0], stored_width, stored_height, turns_, out->data());
    } else {
        for (std::uint32_t y = 0; y < target_height_; ++y)
            std::memcpy(out->data() + y * row_bytes,
                        scaled_->data[0] + static_cast<std::ptrdiff_t>(y) * scaled_->linesize[0], row_bytes);
    }
    return SharedFrame(std::move(out));
}

void BackdropDecoder::seek(double t) {
    // Microseconds, truncated; any keyframe at or before the target will do.
    const std::int64_t ts = num::sat<std::int64_t>((t + origin_) * 1'000'000.0);
    if (avformat_seek_file(input_.get(), -1, std::numeric_limits<std::int64_t>::min(), ts,
                           num::max<std::int64_t>(ts, 1), 0) < 0) {
        // Not seekable by time (a raw stream). A failed seek leaves the
        // demuxer drained, so go back to the first byte and decode on from
        // there: slower, but every time still has its frame.
        av_seek_frame(input_.get(), -1, 0, AVSEEK_FLAG_BYTE);
    }
    reset_position();
}

void BackdropDecoder::rewind() {
    if (av_seek_frame(input_.get(), -1, 0, AVSEEK_FLAG_BYTE) < 0) {
        // No byte seeking (MP4): the stream's first timestamp. No index entry
        // lies at or before the smallest timestamp, so that one would fail.
        const AVStream* stream = input_->streams[stream_index_];
        const std::int64_t first = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        avformat_seek_file(input_.get(), stream_index_, std::numeric_limits<std::int64_t>::min(), first, first, 0);
    }
    reset_position();
}

void BackdropDecoder::reset_position() {
    avcodec_flush_buffers(decoder_.get());
    release(current_);
    release(pending_);
    has_current_ = has_pending_ = false;
    at_end_ = false;
    last_time_.reset();
    fetched_time_.reset();
    ++seeks_;
}

util::Result<std::span<const std::uint8_t>> BackdropDecoder::rgba_at(double t) {
    double at = 0;
    if (duration_ > 0) {
        at = std::fmod(t, duration_);
        if (at < 0) at += duration_;
        if (std::isnan(at)) at = 0;  // a NaN or infinite time
    } else {
        at = num::max(t, 0.0);  // NaN counts as 0
    }
    // Far ahead, a seek beats decoding on, unless the stream is already read
    // to its end (a clip of unknown length asked past its end): nothing lies
    // ahead, and the last frame stays.
    if (!last_time_ || at + kBackwardSlack < *last_time_ || (at > *last_time_ + kForwardSlack && !at_end_)) {
        seek(at);
        TRY_VOID(decode_until(at));
        // Containers without an index (MPEG-TS) may land after the target, or
        // nowhere: decode from the start instead of showing a later frame.
        if (!last_time_ || *last_time_ > at + kTimeTolerance) {
            rewind();
            TRY_VOID(decode_until(at));
        }
    } else {
        TRY_VOID(decode_until(at));
    }
    if (!rgba_) return util::fail("backdrop produced no frame");
    return std::span<const std::uint8_t>(*rgba_);
}

}  // namespace backdrop
