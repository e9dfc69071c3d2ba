// The cassette tape: a cassette seen from the front with two spools turning
// in tempo and a beat-lit LED. Its spool is drawn by `draw_spool`
// (spool_traces.h).
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::cassette_tape {

// The registry's entry of this background.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::cassette_tape
