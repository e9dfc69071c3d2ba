// Storybook pack: lyric lines of a narration, audiobook or slow song in a
// bookish, ornamental style: illuminated initials, gold shimmer, ink halos,
// parchment cards, chapter ornaments, candlelight and closing flourishes.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_book {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_book
