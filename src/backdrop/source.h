// Where a backdrop's frames come from: one tagged type over the synchronous
// decoder (single-frame renders, the command line), the preview's background
// player, a still image, and an export's shared feeder.
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include "backdrop/decoder.h"
#include "backdrop/feeder.h"
#include "backdrop/frame.h"
#include "backdrop/player.h"
#include "backdrop/still.h"

namespace backdrop {

class BackdropSource {
public:
    using Variant = std::variant<BackdropDecoder, BackdropPlayer, StaticBackdrop, FedBackdrop>;

    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    BackdropSource(T&& source) : source_(std::forward<T>(source)) {}  // NOLINT: implicit by design

    // The frame for time `t` in seconds, or null when there is none:
    // - Decoder: the decoder's frame for t; a failure is swallowed (null);
    // - Player: the newest frame decoded so far, never waiting;
    // - Static: the same buffer every time;
    // - Fed: the feeder's frame for the export frame at t.
    SharedFrame frame_at(double t);

    // Size of the frames handed out, fixed once opened.
    std::uint32_t width() const;
    std::uint32_t height() const;

    Variant& variant() { return source_; }
    const Variant& variant() const { return source_; }

private:
    Variant source_;
};

}  // namespace backdrop
