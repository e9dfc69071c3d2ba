#include "backdrop/still.h"

#include <atomic>

#include "backdrop/decoder.h"

namespace backdrop {
namespace {
std::atomic<std::uint64_t> decoded{0};
}

std::uint64_t StaticBackdrop::decoded_count() { return decoded.load(std::memory_order_relaxed); }

util::Result<StaticBackdrop> StaticBackdrop::open(const std::filesystem::path& path, std::uint32_t box_width,
                                                  std::uint32_t box_height, std::uint64_t memory_limit,
                                                  std::uint64_t* decoder_bytes) {
    auto decoder = TRY(BackdropDecoder::open_sized(path, box_width, box_height, true));
    decoder.limit_memory(memory_limit);
    auto first = decoder.decode_until(0.0);
    if (decoder_bytes) *decoder_bytes = decoder.memory_bytes();
    TRY_VOID(first);
    if (!decoder.frame()) return util::fail("backdrop produced no frame");
    decoded.fetch_add(1, std::memory_order_relaxed);
    return StaticBackdrop{decoder.frame(), decoder.target_width(), decoder.target_height()};
}

}  // namespace backdrop
