// Newsroom pack: lyric lines in the motion language of television news:
// lower-third rules and bars, a footer ticker, a wire feed with a block
// cursor, a stamped headline, a punched-in statistic, an on-air tag with a
// pulsing lamp and a collapsing sign-off.
#pragma once

#include <span>

#include "component/member.h"
#include "component/templates/kit/front.h"

namespace component::templates::pack_news {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

// The members whose description asks their letters in from outside the frame.
std::span<const EntersFromOutside> entering_from_outside();

}  // namespace component::templates::pack_news
