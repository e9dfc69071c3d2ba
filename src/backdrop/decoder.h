// Synchronous decoding of a backdrop clip (or still) into RGBA frames no
// larger than a box, looping over the clip's length.
//
//   auto dec = TRY(backdrop::BackdropDecoder::open_sized(path, 1920, 1080, true));
//   auto rgba = TRY(dec.rgba_at(12.5));   // the frame on screen at 12.5 s mod the clip length
//
// Which frame answers a time: the last frame whose presentation time is at
// most that time (the one a player would be showing), or, right after opening
// or a seek, the first frame decoded when every frame lies later. The decoder
// keeps one decoded frame of look-ahead to know when the current one ends, so
// asking again for the same time, or for times between two frames of the
// clip, decodes nothing; frames are converted to RGBA only when answered.
// It seeks only when asked for a time more than 1 ms before the frame it
// holds or more than 1 s after it; smaller steps decode on.
//
// Not thread-safe: one thread at a time (the player moves it to its thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "backdrop/frame.h"
#include "util/counted_pictures.h"
#include "util/ffmpeg.h"
#include "util/heap_growth.h"
#include "util/result.h"

namespace backdrop {

struct BackdropConfig;

class BackdropDecoder {
public:
    // Opens the clip at `path` and prepares frames scaled (bilinear) to the box
    // `box_width` x `box_height` (each taken as at least 2): to cover it when
    // `cover`, else to fit inside it; never enlarged; both sides even and at
    // least 2. A clip whose display matrix turns it by quarter turns (a phone
    // held upright), or a JPEG photo whose EXIF orientation does, is sized and
    // delivered turned, as players and viewers show it.
    // Decoding is in software, on two frame threads.
    // Errors: those of ff::open_media_input (not a regular file, FFmpeg's
    // own), "no video stream in backdrop clip", those of
    // ff::check_picture_size (too large, not readable), FFmpeg's (codec
    // parameters, decoder).
    static util::Result<BackdropDecoder> open_sized(const std::filesystem::path& path, std::uint32_t box_width,
                                                    std::uint32_t box_height, bool cover);

    // For callers that draw every frame (exports, the command line): software
    // decoding, sized for the way `backdrop::draw` places the picture in a
    // frame of `width` x `height` under `config` (cover unless set to contain),
    // so a covering picture is never decoded small and then enlarged.
    static util::Result<BackdropDecoder> open_for_drawing(const std::filesystem::path& path, std::uint32_t width,
                                                          std::uint32_t height, const BackdropConfig& config);

    BackdropDecoder(BackdropDecoder&&) noexcept;
    BackdropDecoder& operator=(BackdropDecoder&&) noexcept;
    BackdropDecoder(const BackdropDecoder&) = delete;
    BackdropDecoder& operator=(const BackdropDecoder&) = delete;
    ~BackdropDecoder();

    // The frame for time `t` in seconds: taken modulo the clip's duration
    // when that is known, else at least 0 (NaN counts as 0). The view is
    // valid until the decoder is used again. Errors: FFmpeg's (reading,
    // decoding, scaling), "backdrop produced no frame".
    util::Result<std::span<const std::uint8_t>> rgba_at(double t);

    // The last converted frame as a shared buffer (null before the first).
    // Each conversion makes a new buffer; an unchanged answer keeps its buffer.
    const SharedFrame& frame() const { return rgba_; }

    // Decodes forward to the frame for `t` (no wrapping, no seeking) and
    // converts it. Right after opening or a seek it takes at least the first
    // frame. At the end of the clip the last frame stays.
    util::Result<void> decode_until(double t);

    // Converts one decoded frame into `frame()`. Errors: FFmpeg's (scaler,
    // scaling).
    util::Result<void> cache_frame(const AVFrame* decoded);

    // The most memory the decoder's pictures have taken at once, as counted
    // while it decoded (in its own pixel format, with its references, delayed
    // pictures and threads, and the frames held ahead), the picture it was
    // refused when a limit stopped it, and its scaled pictures and answer.
    // What it holds beside its pictures (per-picture tables, its threads'
    // contexts, a library's own pools) is the heap's growth from opening to
    // the end of the first decode or measure, when that is more.
    std::uint64_t memory_bytes() const;

    // Decoded pictures that would take the decoder past `bytes` at once are
    // refused: decoding then fails as if out of memory. Set before decoding
    // to learn what a decoder needs without letting it take more.
    void limit_memory(std::uint64_t bytes) { pictures_->limit(bytes); }
    // Whether the limit refused a picture.
    bool over_limit() const { return pictures_->refused() != 0; }

    // Decodes the clip's first frames, holding them as playback does, until
    // the most its decoder holds has stopped growing (its references are
    // full), the clip ends or the limit refuses a picture; then goes back to
    // the start, with the diagnostics' counts as they were. memory_bytes()
    // then tells what the decoder needs. Errors: FFmpeg's (reading,
    // decoding), not the limit's.
    util::Result<void> measure_memory();
    // The size of the decoded pictures: the stream's, or a photo's first
    // picture's, whatever its header says (later pictures larger than that
    // one are skipped).
    std::uint32_t decoded_width() const { return static_cast<std::uint32_t>(decoded_width_); }
    std::uint32_t decoded_height() const { return static_cast<std::uint32_t>(decoded_height_); }

    std::uint32_t target_width() const { return target_width_; }
    std::uint32_t target_height() const { return target_height_; }
    double duration() const { return duration_; }    // seconds; 0 when unknown
    double time_base() const { return time_base_; }  // seconds per tick
    // Time of the frame held, from the stream's start; none after opening and after a seek.
    std::optional<double> last_time() const { return last_time_; }
    // Seeks made so far (diagnostics: a steady playback makes one).
    std::uint64_t seeks() const { return seeks_; }
    // Frames taken from the codec so far, converted or not (diagnostics: a
    // steady playback decodes each clip frame once).
    std::uint64_t frames_decoded() const { return frames_decoded_; }

private:
    // A decoded frame held for later, or its picture already scaled.
    struct Held {
        ff::Frame frame;
        SharedFrame scaled;
    };

    BackdropDecoder() = default;
    // The next decoded frame into `into` with its time; false at the end of
    // the stream.
    util::Result<bool> fetch(ff::Frame& into, double& time);
    // The same into a slot held for later; a large picture is scaled at once.
    util::Result<bool> fetch_held(Held& slot, double& time);
    void release(Held& slot);
    util::Result<SharedFrame> convert(const AVFrame* decoded);
    void seek(double t);
    // Decodes a photo's first picture, for its EXIF orientation and its real
    // size, and holds it.
    util::Result<void> read_first_frame();
    // Back to the first frame of the stream.
    void rewind();
    // Forgets the decoding position after a jump.
    void reset_position();

    ff::Input input_;
    int stream_index_ = -1;
    std::shared_ptr<ff::PictureCount> pictures_;  // of decoder_, which it outlives
    ff::Codec decoder_;
    double time_base_ = 0;
    double origin_ = 0;  // presentation time of the stream's start, in seconds
    double duration_ = 0;
    int decoded_width_ = 0;  // of the pictures as decoded (the first one's)
    int decoded_height_ = 0;
    bool size_known_ = false;  // a photo's first picture was decoded (or it has none)
    int threads_ = 1;
    bool intra_only_ = false;  // every frame decodes alone: no references held
    util::HeapGrowth heap_;       // from the start of opening
    bool sampling_heap_ = true;   // until the first decode or measure ends
    bool sets_pictures_aside_ = false;  // a GIF with frames to be undone after they are shown
    std::uint64_t largest_frame_ = 0;  // bytes of the largest decoded picture handed out
    std::uint32_t target_width_ = 2;   // of the picture as shown
    std::uint32_t target_height_ = 2;
    int turns_ = 0;  // quarter turns clockwise from the stored picture to the one shown

    ff::Sws scaler_;
    int scaler_format_ = -1;
    int scaler_width_ = 0;
    int scaler_height_ = 0;
    ff::Frame scaled_;  // RGBA at the target size, reused

    ff::Packet packet_;
    Held current_;  // the frame held, while not yet answered
    bool has_current_ = false;
    Held pending_;  // look-ahead: the frame after the one held
    bool has_pending_ = false;
    double pending_time_ = 0;
    bool at_end_ = false;   // end of stream signalled since the last seek
    std::optional<double> fetched_time_;  // time of the last frame fetched since the last seek
    double frame_step_ = 0;               // nominal frame duration, for frames without timestamps

    SharedFrame rgba_;
    std::optional<double> last_time_;
    std::uint64_t seeks_ = 0;
    std::uint64_t frames_decoded_ = 0;
};

}  // namespace backdrop
