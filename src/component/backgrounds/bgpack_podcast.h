// Podcast studio backgrounds: an on-air sign, a mixing desk, studio bokeh, a
// microphone in a spotlight, lower-third bars, chat bubbles, radio waves, a
// glowing grid, a duotone wash and an equaliser footer.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_podcast {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_podcast
