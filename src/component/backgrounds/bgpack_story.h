// Storybook backgrounds: a candle on a study wall, a hearth with embers,
// blooming ink, an old map with a travelling route, a nursery sky, moonlit
// clouds, a swinging lantern, a forest edge with fireflies, self-drawing
// quill flourishes and a lit cottage window.
#pragma once

#include <span>

#include "component/member.h"

namespace component::backgrounds::bgpack_story {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

}  // namespace component::backgrounds::bgpack_story
