#include "backdrop/still.h"

#include "backdrop/decoder.h"

namespace backdrop {

util::Result<StaticBackdrop> StaticBackdrop::open(const std::filesystem::path& path, std::uint32_t box_width,
                                                  std::uint32_t box_height) {
    auto decoder = TRY(BackdropDecoder::open_sized(path, box_width, box_height, true));
    TRY_VOID(decoder.decode_until(0.0));
    if (!decoder.frame()) return util::fail("backdrop produced no frame");
    return StaticBackdrop{decoder.frame(), decoder.target_width(), decoder.target_height()};
}

}  // namespace backdrop
