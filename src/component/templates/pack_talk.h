// Talk pack: chat and messaging looks for spoken-word lines. The line sits in
// a chat bubble or a voice-note pill, lands after typing dots, slides in from
// one side of a thread, types in beside a reply thread, slaps on like a
// sticker, gets a heart or star reaction or read-receipt ticks, pops up word
// by word in small bubbles, or has its first word lit like a mention.
#pragma once

#include <span>

#include "component/member.h"

namespace component::templates::pack_talk {

// The registry's entries of this pack, in pack order.
std::span<const TemplateMember> members();

}  // namespace component::templates::pack_talk
