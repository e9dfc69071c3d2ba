// The picture buffers a decoder takes, counted as it takes and frees them:
// what a decoder holds depends on its stream (bit depth, chroma, reference
// and delayed pictures, threads), which no table of codecs can tell, so it is
// measured. A limit makes the decoder fail instead of holding more.
//
//   auto count = ff::count_pictures(*decoder);   // before avcodec_open2
//   count->limit(600 << 20);
//   ... decode ...
//   count->peak();                                // the most it held at once
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

struct AVCodecContext;

namespace ff {

class PictureCount : public std::enable_shared_from_this<PictureCount> {
public:
    static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

    std::uint64_t live() const { return live_.load(); }
    std::uint64_t peak() const { return peak_.load(); }
    // Pictures that would take the decoder past `bytes` at once are refused
    // (the decoder reports being out of memory).
    void limit(std::uint64_t bytes) { limit_.store(bytes); }
    // The bytes the decoder would have held with the first picture refused,
    // 0 while none was.
    std::uint64_t refused() const { return refused_.load(); }
    // Whether the decoder takes its pictures from the count; a decoder that
    // allocates them itself is counted by nobody.
    bool counts() const { return counts_; }

    // Counting itself, for the allocator: false when `bytes` more would pass
    // the limit (`fits` only checks; both note the refusal).
    bool fits(std::uint64_t bytes);
    bool take(std::uint64_t bytes);
    void give_back(std::uint64_t bytes) { live_.fetch_sub(bytes); }

private:
    void refuse(std::uint64_t would_hold);
    friend std::shared_ptr<PictureCount> count_pictures(AVCodecContext& decoder);
    std::atomic<std::uint64_t> live_{0};
    std::atomic<std::uint64_t> peak_{0};
    std::atomic<std::uint64_t> limit_{kNoLimit};
    std::atomic<std::uint64_t> refused_{0};
    bool counts_ = false;
};

// Makes `decoder` (allocated, not yet opened) take its picture buffers
// through a new count. The count must outlive the decoder; buffers still
// held after it keep the count alive themselves.
std::shared_ptr<PictureCount> count_pictures(AVCodecContext& decoder);

}  // namespace ff
