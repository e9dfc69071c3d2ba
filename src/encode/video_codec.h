// Codecs and quality levels of an export, with what each means for encoding.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace encode {

class VideoCodec {
public:
    enum Value : std::uint8_t { H264 = 0, Hevc = 1, Av1 = 2 };

    constexpr VideoCodec(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }

    // "av1" gives Av1; "hevc", "h265" and "h.265" give Hevc; anything else
    // (the empty text too) gives H264. ASCII case is ignored; nothing is trimmed.
    static VideoCodec from_str_opt(std::string_view text);

    // "H264", "Hevc" or "Av1".
    std::string_view debug_name() const;
    // FFmpeg encoder names to try, best first.
    std::span<const std::string_view> hardware_encoders() const;
    std::span<const std::string_view> software_encoders() const;
    // Scales the bit rate: newer codecs need fewer bits for the same picture.
    double bit_rate_factor() const;

private:
    Value value_;
};

class Quality {
public:
    enum Value : std::uint8_t { Low = 0, Medium = 1, High = 2 };

    constexpr Quality(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }

    // "low" gives Low, "high" gives High, anything else gives Medium (ASCII
    // case ignored).
    static Quality from_str_opt(std::string_view text);

    double bits_per_pixel() const;

private:
    Value value_;
};

// Target bit rate in bits per second:
// factor(codec) x (width x height x fps x bpp(quality)), truncated, at least 100,000.
std::uint64_t bit_rate(VideoCodec codec, Quality quality, std::uint32_t width, std::uint32_t height,
                       std::uint32_t fps);

}  // namespace encode
