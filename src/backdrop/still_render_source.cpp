/*
 * Chooses the source by `image` alone, without looking at the path; TRY returns a failed open's
 * error before any source is built.
 */
#include "backdrop/still_render_source.h"

namespace backdrop {

util::Result<BackdropSource> open_still_render_source(const std::filesystem::path& path, bool image,
                                                      std::uint32_t box_width, std::uint32_t box_height) {
    if (image) return BackdropSource(TRY(StaticBackdrop::open(path, box_width, box_height)));
    return BackdropSource(TRY(BackdropDecoder::open_sized(path, box_width, box_height, false)));
}

}  // namespace backdrop
