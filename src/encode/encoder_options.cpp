#include "encode/encoder_options.h"

#include <string_view>

extern "C" {
#include <libavutil/dict.h>
}

#include "util/numeric.h"

namespace encode {
namespace {

// `value` may name the thread count as "{threads}"; the rows of one "…-params"
// key are joined with ":", that option's own separator. A limit is left out when
// the encoder keeps its own defaults; a speed setting never is (the AV1
// libraries' default speeds are far too slow for an export).
struct EncoderOption {
    std::string_view encoder;
    std::string_view key;
    std::string_view value;
    bool limit;
};
constexpr EncoderOption kEncoderOptions[] = {
    {"libsvtav1", "preset", "8", false},
    {"libsvtav1", "la_depth", "8", true},
    {"libsvtav1", "svtav1-params", "lp={threads}", true},
    {"libaom-av1", "cpu-used", "6", false},
    {"libaom-av1", "lag-in-frames", "10", true},
    {"libaom-av1", "threads", "{threads}", true},
    {"libx264", "rc-lookahead", "10", true},
    {"libx264", "threads", "{threads}", true},
    // x265 prints its settings and statistics to the terminal itself unless
    // told not to; it sizes its frame threads from its pool.
    {"libx265", "x265-params", "log-level=error", false},
    {"libx265", "x265-params", "rc-lookahead=10:pools={threads}", true},
    {"librav1e", "threads", "{threads}", true},
};

constexpr std::string_view kThreadsField = "{threads}";

std::string filled(std::string_view value, unsigned threads) {
    std::string out(value);
    if (const auto at = out.find(kThreadsField); at != std::string::npos)
        out.replace(at, kThreadsField.size(), std::to_string(threads));
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> option_values(const std::string& encoder, EncoderThreads threads) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& o : kEncoderOptions) {
        if (o.encoder != encoder || (o.limit && !threads)) continue;
        auto value = filled(o.value, num::max(threads.value_or(1), 1u));
        if (!out.empty() && out.back().first == o.key)
            out.back().second += ":" + value;
        else
            out.emplace_back(o.key, std::move(value));
    }
    return out;
}

ff::Dict private_options(const std::string& encoder, EncoderThreads threads) {
    AVDictionary* d = nullptr;
    for (const auto& [key, value] : option_values(encoder, threads)) av_dict_set(&d, key.c_str(), value.c_str(), 0);
    return ff::Dict(d);
}

}  // namespace encode
