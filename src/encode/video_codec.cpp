/*
 * Maps codec and quality settings to encoder names and a target bit rate. Text is parsed into an
 * enum value, and that value indexes a constant table, so the order of the rows must follow the
 * numbering of the enum. The bit rate combines the figures from both tables with the picture's
 * size and frame rate.
 */
#include "encode/video_codec.h"

#include <array>
#include <string>

#include "util/numeric.h"
#include "util/text.h"

namespace encode {
namespace {

// The spans view the constant name arrays below, so a row owns nothing and a list handed out stays
// valid for the whole run.
struct CodecRow {
    std::string_view debug_name;
    std::span<const std::string_view> hardware;
    std::span<const std::string_view> software;
    double bit_rate_factor;
};

constexpr std::string_view kH264Hw[] = {"h264_videotoolbox", "h264_nvenc", "h264_qsv", "h264_amf"};
constexpr std::string_view kH264Sw[] = {"libx264"};
constexpr std::string_view kHevcHw[] = {"hevc_videotoolbox", "hevc_nvenc", "hevc_qsv", "hevc_amf"};
constexpr std::string_view kHevcSw[] = {"libx265"};
constexpr std::string_view kAv1Hw[] = {"av1_nvenc", "av1_qsv", "av1_amf"};
constexpr std::string_view kAv1Sw[] = {"libsvtav1", "libaom-av1", "librav1e"};

// Indexed by VideoCodec::Value.
constexpr std::array<CodecRow, 3> kCodecs = {{
    {"H264", kH264Hw, kH264Sw, 1.0},
    {"Hevc", kHevcHw, kHevcSw, 0.6},
    {"Av1", kAv1Hw, kAv1Sw, 0.5},
}};

// Indexed by Quality::Value.
constexpr std::array<double, 3> kBitsPerPixel = {0.06, 0.1, 0.16};

constexpr std::uint64_t kMinBitRate = 100'000;

}  // namespace

VideoCodec VideoCodec::from_str_opt(std::string_view text) {
    const std::string t = util::ascii_lower(text);
    if (t == "av1") return Av1;
    if (t == "hevc" || t == "h265" || t == "h.265") return Hevc;
    return H264;
}

// The index is not range checked: a new enumerator needs its row in the table as well.
std::string_view VideoCodec::debug_name() const { return kCodecs[value_].debug_name; }
std::span<const std::string_view> VideoCodec::hardware_encoders() const { return kCodecs[value_].hardware; }
std::span<const std::string_view> VideoCodec::software_encoders() const { return kCodecs[value_].software; }
double VideoCodec::bit_rate_factor() const { return kCodecs[value_].bit_rate_factor; }

Quality Quality::from_str_opt(std::string_view text) {
    const std::string t = util::ascii_lower(text);
    if (t == "low") return Low;
    if (t == "high") return High;
    return Medium;
}

double Quality::bits_per_pixel() const { return kBitsPerPixel[value_]; }

std::uint64_t bit_rate(VideoCodec codec, Quality quality, std::uint32_t width, std::uint32_t height,
                       std::uint32_t fps) {
    // Computed in double, since the product of three 32-bit values can pass 64 bits.
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    // H264 at Medium, 1920x1080 and 30 fps: 62,208,000 pixels a second x 0.1 gives about 6.2
    // Mbit/s; Hevc takes 0.6 of that.
    const double rate = codec.bit_rate_factor() * ((pixels * fps) * quality.bits_per_pixel());
    const std::uint64_t bits = num::sat<std::uint64_t>(rate);
    // A zero size or frame rate gives 0 bits and so also ends at the minimum.
    return bits <= kMinBitRate ? kMinBitRate : bits;
}

}  // namespace encode
