// Subtitle pack: read-along captions. The whole line shows at once, centred,
// and a reading front crosses the text box linearly over the line's time;
// each member styles the glyphs by where they lie against that front and may
// add one mark (a tick row, a bouncing dot, a highlight block, an underline).
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_subtitle {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_subtitle
