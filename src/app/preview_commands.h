// The live preview's pure helpers, exposed for tests.
#pragma once

#include <cstdint>

namespace app {

// A side of the backdrop decoding box: max(side, 2) rounded up to a multiple of 64.
inline std::uint32_t decode_box_side(std::uint32_t side) {
    const std::uint64_t s = side < 2 ? 2 : side;
    return static_cast<std::uint32_t>(((s + 63) & ~std::uint64_t(63)) > 0xFFFFFFC0u ? 0xFFFFFFC0u
                                                                                   : ((s + 63) & ~std::uint64_t(63)));
}

}  // namespace app
