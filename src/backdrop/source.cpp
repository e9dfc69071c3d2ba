/*
 * Forwards each call to whichever source the variant holds, so a caller gets a frame or a size
 * without knowing its kind. The decoder works inside the call, the player answers with what is
 * ready, and the still hands out its one buffer. A new alternative needs a branch in all three
 * visits.
 */
#include "backdrop/source.h"

#include "util/overload.h"

namespace backdrop {

SharedFrame BackdropSource::frame_at(double t) {
    // The decode comes first because d.frame() hands out its result; a failed one gives null, not
    // an earlier frame.
    return std::visit(util::Overload{
                          [t](BackdropDecoder& d) -> SharedFrame { return d.rgba_at(t) ? d.frame() : nullptr; },
                          [t](BackdropPlayer& p) { return p.frame_at(t); },
                          [](StaticBackdrop& s) { return s.rgba; },
                          [t](FedBackdrop& f) { return f.frame_at(t); },
                      },
                      source_);
}

std::uint32_t BackdropSource::width() const {
    // A fed backdrop without a feeder has width 0, and height() does the same.
    return std::visit(util::Overload{
                          [](const BackdropDecoder& d) { return d.target_width(); },
                          [](const BackdropPlayer& p) { return p.width(); },
                          [](const StaticBackdrop& s) { return s.width; },
                          [](const FedBackdrop& f) { return f.feeder ? f.feeder->width() : 0u; },
                      },
                      source_);
}

std::uint32_t BackdropSource::height() const {
    return std::visit(util::Overload{
                          [](const BackdropDecoder& d) { return d.target_height(); },
                          [](const BackdropPlayer& p) { return p.height(); },
                          [](const StaticBackdrop& s) { return s.height; },
                          [](const FedBackdrop& f) { return f.feeder ? f.feeder->height() : 0u; },
                      },
                      source_);
}

}  // namespace backdrop
